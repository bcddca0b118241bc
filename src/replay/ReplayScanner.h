#pragma once

#include "replay/MprHeaderReader.h"
#include "replay/SprHeaderReader.h"

#include <QHash>
#include <QString>
#include <QStringList>

class ReferenceData;
class ReplayCache;
class TKxMD5;
class UserInterface;

// The folder scans. Cached single-player files are answered from the cache without being
// opened; the others are fingerprinted and parsed on the thread pool while the UI thread keeps
// the progress bar moving, and their rows are written in one transaction. Results keep the
// order of the directory listing.
class ReplayScanner final
{
public:
    ReplayScanner(ReferenceData &reference, TKxMD5 &md5, ReplayCache &cache, QString trackInfoPath);

    // One record text per ".SPR" entry of <game folder>/data/spr/, empty text for a file that
    // cannot be used. `progress` (may be null) is stepped once per file and kept painting.
    QStringList scanSprFolder(const QString &gameFolder, bool useCache, UserInterface *progress);
    // The multiplayer records of <game folder>/data/mpr/ in scan order; missing files and files
    // that are not multiplayer replays are left out. With useCache a race whose record and
    // result are cached under the file's stamp is not opened, and the others are cached.
    QStringList scanMprFolder(const QString &gameFolder, bool useCache, UserInterface *progress);
    // The result lines of every race of the last multiplayer scan, by path.
    const QHash<QString, QString> &mprResults() const { return m_mprResults; }

    // How many files the last scan had to read (cached ones are not opened).
    int filesParsed() const { return m_filesParsed; }
    // The names, as shown, that the last scan had to leave out (ReplayFolder::listEntries).
    QStringList skippedFiles() const { return m_skipped; }
    // "<cache file>: <reason>" when the last scan could not store its new cache rows.
    QString cacheFailure() const { return m_cacheFailure; }

private:
    SprHeaderReader m_sprReader;
    MprHeaderReader m_mprReader;
    TKxMD5 &m_md5;
    ReplayCache &m_cache;
    int m_filesParsed = 0;
    QStringList m_skipped;
    QString m_cacheFailure;
    QHash<QString, QString> m_mprResults;
};
