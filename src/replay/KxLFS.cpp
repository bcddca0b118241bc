/*
 * Wraps the single- and multiplayer header readers with the replay cache: a header read answers a
 * cached row or parses the file and stores an Ok result, and multiplayer reads also collect their
 * records. Folder scans hand the work to a fresh ReplayScanner, feeding it a listing started
 * earlier on another thread when there is one. They then copy its counts, skipped names and cache
 * failure into members for the getters. The last multiplayer scan's results are kept by path, so a
 * later results read need not open the file.
 */
#include "replay/KxLFS.h"

#include "replay/ReplayCache.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayScanner.h"

#include <QtConcurrent>

#include <optional>

KxLFS::KxLFS(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
             const QString &trackInfoPath)
    : m_reference(reference), m_md5(md5), m_cache(cache), m_trackInfoPath(trackInfoPath),
      m_sprReader(reference, trackInfoPath), m_mprReader(reference, trackInfoPath)
{
}

QString KxLFS::readSPRHeader(const QString &path, bool useCache)
{
    if (!ReplayFile::isUsable(path))
        return {};
    if (useCache && m_cache.isCached(CacheKind::SinglePlayer, path))
        return m_cache.readCachedRow(CacheKind::SinglePlayer, path);

    const SprFileRead read = m_sprReader.read(path);
    // A fingerprint error is reported whatever the status; only an Ok read is cached, so a failed
    // or odd file is parsed again on the next pass.
    if (!read.fingerprintError.isEmpty())
        m_md5.reportFailure(read.fingerprintError);
    if (read.status == ReplayReadStatus::Ok && useCache)
        m_cache.writeCacheRow(CacheKind::SinglePlayer, read.lines, read.stamp);
    return read.record;
}

QString KxLFS::readMPRHeader(const QString &path, bool useCache)
{
    if (!ReplayFile::isUsable(path))
        return {};
    QString record;
    if (useCache && m_cache.isCached(CacheKind::Multiplayer, path)) {
        record = m_cache.readCachedRow(CacheKind::Multiplayer, path);
    } else {
        const MprFileRead read = m_mprReader.read(path);
        // Missing and wrong-magic files add nothing to the list, while an Unreadable one falls
        // through and still appends its record.
        if (read.status == ReplayReadStatus::Missing || read.status == ReplayReadStatus::WrongMagic)
            return {};
        if (read.status == ReplayReadStatus::Ok && useCache)
            m_cache.writeCacheRow(CacheKind::Multiplayer, read.lines, read.stamp);
        record = read.record;
    }
    m_mprRecords.append(record);
    return record;
}

QString KxLFS::readMPRResults(const QString &path)
{
    const auto scanned = m_mprResults.constFind(path);
    return scanned != m_mprResults.cend() ? *scanned : MprResultsReader::read(path);
}

KxLFS::~KxLFS()
{
    // Both listings run on pool threads; waiting here means neither is still running once the
    // object is gone.
    m_sprListedAhead.waitForFinished();
    m_mprListedAhead.waitForFinished();
}

void KxLFS::listSPRFolderAhead(const QString &gameFolder)
{
    // Waits for any earlier listing first, so at most one runs per folder kind and the future
    // being replaced is not left running.
    m_sprListedAhead.waitForFinished();
    m_sprListedAhead =
        QtConcurrent::run(ReplayFolder::listFolder, ReplayFolder::sprFolder(gameFolder),
                          QStringLiteral(".SPR"), true);
}

void KxLFS::listMPRFolderAhead(const QString &gameFolder)
{
    m_mprListedAhead.waitForFinished();
    m_mprListedAhead =
        QtConcurrent::run(ReplayFolder::listFolder, ReplayFolder::mprFolder(gameFolder),
                          QStringLiteral(".MPR"), true);
}

std::optional<ReplayFolder::Listing> KxLFS::takeListing(QFuture<ReplayFolder::Listing> &listedAhead)
{
    // A default future is not valid, so nothing was listed ahead and the scanner lists the folder
    // itself. result() blocks until the listing ends, and clearing the future keeps the next scan
    // from reusing an old listing.
    if (!listedAhead.isValid())
        return std::nullopt;
    std::optional<ReplayFolder::Listing> listed = listedAhead.result();
    listedAhead = {};
    return listed;
}

int KxLFS::scanSPRFolder(const QString &gameFolder, UserInterface *progress, bool useCache,
                         QStringList &sprFiles)
{
    const std::optional<ReplayFolder::Listing> listed = takeListing(m_sprListedAhead);
    ReplayScanner scanner(m_reference, m_md5, m_cache, m_trackInfoPath);
    sprFiles = scanner.scanSprFolder(gameFolder, useCache, progress, listed ? &*listed : nullptr);
    m_filesParsed = scanner.filesParsed();
    m_skipped = scanner.skippedFiles();
    m_cacheFailure = scanner.cacheFailure();
    return static_cast<int>(sprFiles.size());
}

int KxLFS::scanMPRFolder(const QString &gameFolder, UserInterface *progress, bool useCache)
{
    m_mprRecords.clear();
    const std::optional<ReplayFolder::Listing> listed = takeListing(m_mprListedAhead);
    ReplayScanner scanner(m_reference, m_md5, m_cache, m_trackInfoPath);
    m_mprRecords =
        scanner.scanMprFolder(gameFolder, useCache, progress, listed ? &*listed : nullptr);
    m_mprResults = scanner.mprResults();
    m_filesParsed = scanner.filesParsed();
    m_skipped = scanner.skippedFiles();
    m_cacheFailure = scanner.cacheFailure();
    return static_cast<int>(m_mprRecords.size());
}
