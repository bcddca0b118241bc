// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/RafFile.h"
#include "replay/ReplayFolder.h"
#include "replay/SprHeaderReader.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

class CacheTableFile;
class ReferenceData;
class ReplayCache;
class ReplayFingerprint;

// Shared between a scan on a worker thread and the thread that waits for it.
struct ScanProgress
{
    std::atomic<int> filesDone{0};
    // Set to end the scan early; what it read is then thrown away.
    std::atomic<bool> cancel{false};
};

// What a single-player scan found, before anything was stored or shown.
struct SprScan
{
    QStringList records; // one per entry, empty for a file that cannot be used
    QList<SprFileRead> fresh;
    QStringList skipped;
};

// What a multiplayer scan found, before anything was stored.
struct MprScan
{
    struct Race
    {
        QString path;
        MprFileRead header;
        MprResultsReader::MprResultsRead results;
    };
    QStringList records;
    QHash<QString, QString> results; // the result lines of every race, by path
    QList<Race> fresh;
    QStringList skipped;
};

// What a scan of the RAF laps found, before anything was stored.
struct RafScan
{
    struct Fresh
    {
        QStringList lines;           // the record's lines
        FileAccess::FileStamp stamp; // unset when the read may not be cached
    };
    QStringList records; // one per entry, empty for a file that is gone
    QList<Fresh> fresh;
    QStringList skipped;
};

struct RafRecord;

// The scan of the game's RAF laps, cached as the replays are: a file that kept its stamp is
// answered from the cache without being opened, the others have their header read and their
// whole content fingerprinted on the thread pool. A file refused as damaged keeps its place with
// its reason, and is cached too: its reason stays while its bytes do.
class RafScanner final
{
public:
    RafScanner(ReferenceData &reference, QString carInfoPath);

    // cache may be null (no cache); as ReplayScanner collects, on any thread while nothing
    // writes to the cache.
    RafScan collect(const QString &gameFolder, CacheTableFile *cache, ScanProgress *progress,
                    const ReplayFolder::Listing *listed = nullptr) const;
    // Caches what the collect read; "<cache file>: <reason>" when it could not, else empty.
    static QString store(const RafScan &scan, CacheTableFile &cache);

    // The catalogue's record of a read: its header, or the reason it was refused.
    static RafRecord recordOf(const QString &path, const RafRead &read);

private:
    RafReader m_reader;
};

// The folder scans and the reads of one file. Cached files are answered from the cache without
// being opened; the others are fingerprinted and parsed (a scan does so on the thread pool), and
// a scan writes their rows in one transaction. Results keep the order of the directory listing.
//
// A scan comes in two halves: collecting reads the folder and the files and may run on any
// thread while nothing writes to the cache; storing reports and caches what was read and runs on
// the thread that owns the cache and the user interface.
class ReplayScanner final
{
public:
    ReplayScanner(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
                  QString trackInfoPath);

    // `listed`, when given, is a listing of the replay folder taken just before.
    SprScan collectSpr(const QString &gameFolder, bool useCache, ScanProgress *progress,
                       const ReplayFolder::Listing *listed = nullptr) const;
    MprScan collectMpr(const QString &gameFolder, bool useCache, ScanProgress *progress,
                       const ReplayFolder::Listing *listed = nullptr) const;
    void storeSpr(const SprScan &scan, bool useCache);
    void storeMpr(const MprScan &scan, bool useCache);

    // The record of one file, or empty text when the file cannot be used (missing, a folder, not
    // a replay of that kind). With useCache a cached record is answered without opening the file,
    // and a newly read one is cached. On the thread that owns the cache and the user interface.
    QString readSprRecord(const QString &path, bool useCache);
    QString readMprRecord(const QString &path, bool useCache);

    // How many files the last scan had to read (cached ones are not opened).
    int filesParsed() const { return m_filesParsed; }
    // The names, as shown, that the last scan had to leave out (ReplayFolder::listEntries).
    QStringList skippedFiles() const { return m_skipped; }
    // "<cache file>: <reason>" when the last scan could not store its new cache rows.
    QString cacheFailure() const { return m_cacheFailure; }

private:
    SprHeaderReader m_sprReader;
    MprHeaderReader m_mprReader;
    ReplayFingerprint &m_md5;
    ReplayCache &m_cache;
    int m_filesParsed = 0;
    QStringList m_skipped;
    QString m_cacheFailure;
};
