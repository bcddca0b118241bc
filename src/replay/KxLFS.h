#pragma once

#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"
#include "replay/ValueTexts.h"

#include <QFuture>

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class ReferenceData;
class ReplayCache;
class ReplayFingerprint;
class UserInterface;

// The reader of one scan-and-build pass: the cache and fingerprint reports around the file
// readers (SprHeaderReader, MprHeaderReader, MprResultsReader), the folder scans, and the lists
// the pass fills. Not shared between threads.
class KxLFS final
{
public:
    KxLFS(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
          const QString &trackInfoPath);
    ~KxLFS();
    KxLFS(const KxLFS &) = delete;
    KxLFS &operator=(const KxLFS &) = delete;

    // Record text, or empty text when the file cannot be used. With useCache a cached record
    // is answered without opening the file, and a newly parsed one is added to the cache.
    QString readSPRHeader(const QString &path, bool useCache);
    // As above; the record is also appended to mprRecordList() unless the file is missing or not
    // a multiplayer replay (an unreadable one appends an empty record).
    QString readMPRHeader(const QString &path, bool useCache);
    // The result lines, each followed by CR LF; empty text when there are none. A race of the
    // last multiplayer scan is answered from what that scan read.
    QString readMPRResults(const QString &path);

    // The folder scans: sprFiles gets one record per ".SPR" entry of <game>/data/spr/ in scan
    // order (empty text for an unusable file), the progress bar a step per file. The multiplayer
    // scan refills mprRecordList() and empties the companion list. Both return the entry count.
    int scanSPRFolder(const QString &gameFolder, UserInterface *progress, bool useCache,
                      QStringList &sprFiles);
    // List a replay folder, with the stamps a cached scan compares, on another thread while the
    // caller opens the caches; the next scan of that folder takes the listing instead of making
    // its own.
    void listSPRFolderAhead(const QString &gameFolder);
    void listMPRFolderAhead(const QString &gameFolder);
    // With useCache, races cached under their file's stamp are answered without opening them.
    int scanMPRFolder(const QString &gameFolder, UserInterface *progress = nullptr,
                      bool useCache = false);
    // How many files the last scan had to open.
    int filesParsed() const { return m_filesParsed; }
    // The files, as shown, that the last scan left out because a record cannot carry their name.
    QStringList skippedFiles() const { return m_skipped; }
    // "<cache file>: <reason>" when the last scan could not store its cache rows.
    QString cacheFailure() const { return m_cacheFailure; }

    // The multiplayer records of the last scan, in scan order.
    QStringList &mprRecordList() { return m_mprRecords; }

private:
    ReferenceData &m_reference;
    ReplayFingerprint &m_md5;
    ReplayCache &m_cache;
    QString m_trackInfoPath;
    SprHeaderReader m_sprReader;
    MprHeaderReader m_mprReader;
    int m_filesParsed = 0;
    QStringList m_skipped;
    QString m_cacheFailure;

    // The listing taken ahead, once it is taken; empty otherwise.
    static std::optional<ReplayFolder::Listing>
    takeListing(QFuture<ReplayFolder::Listing> &listedAhead);

    QFuture<ReplayFolder::Listing> m_sprListedAhead;
    QFuture<ReplayFolder::Listing> m_mprListedAhead;

    QStringList m_mprRecords;
    QHash<QString, QString> m_mprResults;
};
