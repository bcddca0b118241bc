#pragma once

#include "replay/FileAccess.h"
#include "replay/ReplayRecords.h"
#include "replay/ValueTexts.h"

#include <QString>
#include <QStringList>

class ReferenceData;
class ReplayCache;
class TKxMD5;
class UserInterface;

enum class ReplayReadStatus
{
    Ok,
    Missing,    // no regular file at the path (a folder named like a replay included)
    Unreadable, // the file cannot be opened
    WrongMagic, // not a replay of the kind asked for
};

enum class ReplayKind
{
    None,
    SinglePlayer,
    Multiplayer
};

// One single-player file read without cache or UI.
struct SprFileRead
{
    ReplayReadStatus status = ReplayReadStatus::Missing;
    QString record;              // the record text; empty unless status is Ok
    QStringList lines;           // the same record as lines, for a cache row
    QString fingerprintError;    // the message of a failed fingerprint, to be shown by the caller
    FileAccess::FileStamp stamp; // of the bytes read; unset when the read may not be cached
};

// One multiplayer header read without cache.
struct MprFileRead
{
    ReplayReadStatus status = ReplayReadStatus::Missing;
    QString record;
    QStringList lines;
    FileAccess::FileStamp stamp;
};

// The reader of one scan-and-build pass: replay readers, value texts, reference look-ups and the
// lists the pass fills. Not shared between threads; the static file readers are, for scans that
// parse files on a pool and do the cache and UI work afterwards on the UI thread.
class KxLFS final
{
public:
    KxLFS(ReferenceData &reference, TKxMD5 &md5, ReplayCache &cache, const QString &trackInfoPath);
    KxLFS(const KxLFS &) = delete;
    KxLFS &operator=(const KxLFS &) = delete;

    // Record text, or empty text when the file cannot be used. With useCache a cached record
    // is answered without opening the file, and a newly parsed one is added to the cache.
    QString ReadSPRHeader(const QString &path, bool useCache);
    // As above; the record is also appended to mprRecordList() unless the file is missing or not
    // a multiplayer replay (an unreadable one appends an empty record).
    QString ReadMPRHeader(const QString &path, bool useCache);
    // The result lines, each followed by CR LF; empty text when there are none.
    QString ReadMPRResults(const QString &path);

    // The folder scans: sprFiles gets one record per ".SPR" entry of <game>/data/spr/ in scan
    // order (empty text for an unusable file), the progress bar a step per file. The multiplayer
    // scan refills mprRecordList() and empties the companion list. Both return the entry count.
    int ScanSPRFolder(const QString &gameFolder, UserInterface *progress, bool useCache,
                      QStringList &sprFiles);
    int ScanMPRFolder(const QString &gameFolder, UserInterface *progress = nullptr);
    // How many files the last single-player scan had to open.
    int filesParsed() const { return m_filesParsed; }
    // The files, as shown, that the last scan left out because a record cannot carry their name.
    QStringList skippedFiles() const { return m_skipped; }
    // "<cache file>: <reason>" when the last single-player scan could not store its cache rows.
    QString cacheFailure() const { return m_cacheFailure; }

    // Thread-safe: touch no cache and no UI.
    static SprFileRead readSprFile(const QString &path, ReferenceData &reference,
                                   const QString &trackInfoPath);
    static MprFileRead readMprFile(const QString &path, ReferenceData &reference,
                                   const QString &trackInfoPath);
    static QString readMprResults(const QString &path);
    // The kind named by the file's magic; None when it names neither or cannot be read.
    static ReplayKind replayKind(const QString &path);
    // Whether a multiplayer file of this game version stores result times as milliseconds.
    static bool usesMillisecondTimes(const QString &gameVersion);

    // The multiplayer records of the last scan, in scan order.
    QStringList &mprRecordList() { return m_mprRecords; }

private:
    ReferenceData &m_reference;
    TKxMD5 &m_md5;
    ReplayCache &m_cache;
    QString m_trackInfoPath;
    int m_filesParsed = 0;
    QStringList m_skipped;
    QString m_cacheFailure;

    QStringList m_mprRecords;
};
