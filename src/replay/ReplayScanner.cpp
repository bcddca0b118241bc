#include "replay/ReplayScanner.h"

#include "base/ports/UserInterface.h"
#include "replay/MprResultsReader.h"
#include "replay/ReplayCache.h"
#include "replay/ReplayFolder.h"
#include "replay/TKxMD5.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

// Runs `work` over `items` on the thread pool in order; the UI thread keeps painting and steps
// the progress bar as items complete.
template <typename Result, typename Work>
QList<Result> mapInOrder(const QStringList &items, Work work, UserInterface *progress)
{
    QFuture<Result> future = QtConcurrent::mapped(items, work);
    if (progress) {
        QFutureWatcher<Result> watcher;
        QEventLoop loop;
        int shown = 0;
        QObject::connect(&watcher, &QFutureWatcher<Result>::progressValueChanged, &loop,
                         [&](int value) {
                             if (value > shown) {
                                 progress->stepProgress(value - shown);
                                 shown = value;
                             }
                         });
        QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (shown < items.size())
            progress->stepProgress(static_cast<int>(items.size()) - shown);
    }
    return future.results();
}

// One multiplayer file as the scan reads it: its header, and for a race its result lines.
struct MprScanRead
{
    MprFileRead header;
    MprResultsReader::MprResultsRead results;
};

} // namespace

ReplayScanner::ReplayScanner(ReferenceData &reference, TKxMD5 &md5, ReplayCache &cache,
                             QString trackInfoPath)
    : m_sprReader(reference, trackInfoPath), m_mprReader(reference, std::move(trackInfoPath)),
      m_md5(md5), m_cache(cache)
{
}

QStringList ReplayScanner::scanSprFolder(const QString &gameFolder, bool useCache,
                                         UserInterface *progress)
{
    const QString folder = ReplayFolder::sprFolder(gameFolder);
    m_skipped.clear();
    const QStringList names = ReplayFolder::listEntries(folder, QStringLiteral(".SPR"), &m_skipped);

    QStringList records;
    records.reserve(names.size());
    QStringList toParse;
    QList<int> parseSlots;
    for (const QString &name : names) {
        const QString path = folder + name;
        QString cached =
            useCache ? m_cache.readCachedRow(CacheKind::SinglePlayer, path) : QString();
        if (cached.isEmpty()) {
            parseSlots.append(static_cast<int>(records.size()));
            toParse.append(path);
        } else if (progress) {
            progress->stepProgress(1);
        }
        records.append(cached);
    }
    m_filesParsed = static_cast<int>(toParse.size());
    if (toParse.isEmpty())
        return records;

    const SprHeaderReader &reader = m_sprReader;
    const QList<SprFileRead> parsed = mapInOrder<SprFileRead>(
        toParse, [&reader](const QString &path) { return reader.read(path); }, progress);

    m_cacheFailure.clear();
    bool stored = true;
    if (useCache)
        m_cache.beginBatch(CacheKind::SinglePlayer);
    for (int i = 0; i < parsed.size(); ++i) {
        const SprFileRead &read = parsed.at(i);
        if (!read.fingerprintError.isEmpty())
            m_md5.reportFailure(read.fingerprintError);
        if (read.status != ReplayReadStatus::Ok)
            continue;
        records[parseSlots.at(i)] = read.record;
        if (useCache && read.stamp.regular)
            stored =
                m_cache.writeCacheRow(CacheKind::SinglePlayer, read.lines, read.stamp) && stored;
    }
    if (useCache)
        stored = m_cache.commitBatch(CacheKind::SinglePlayer) && stored;
    // The records are read all the same; only the next scan has to read them again.
    if (!stored)
        m_cacheFailure = m_cache.failureText(CacheKind::SinglePlayer);
    return records;
}

QStringList ReplayScanner::scanMprFolder(const QString &gameFolder, bool useCache,
                                         UserInterface *progress)
{
    const QString folder = ReplayFolder::mprFolder(gameFolder);
    m_skipped.clear();
    m_mprResults.clear();
    m_cacheFailure.clear();
    const QStringList names = ReplayFolder::listEntries(folder, QStringLiteral(".MPR"), &m_skipped);

    // A race is answered from the caches only when both its record and its result are there.
    QList<std::optional<QString>> records(names.size());
    QStringList toParse;
    QList<int> parseSlots;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = folder + names.at(i);
        if (useCache) {
            QString cached = m_cache.readCachedRow(CacheKind::Multiplayer, path);
            if (!cached.isEmpty()) {
                if (std::optional<QString> results = m_cache.readCachedResults(path)) {
                    m_mprResults.insert(path, *results);
                    records[i] = std::move(cached);
                    continue;
                }
            }
        }
        parseSlots.append(int(i));
        toParse.append(path);
    }
    m_filesParsed = static_cast<int>(toParse.size());

    const MprHeaderReader &reader = m_mprReader;
    // The multiplayer scan does not advance the bar; the list builder does.
    const QList<MprScanRead> parsed = mapInOrder<MprScanRead>(
        toParse,
        [&reader](const QString &path) {
            MprScanRead read{reader.read(path), {}};
            // Only a race that makes a record has results worth reading.
            if (read.header.status == ReplayReadStatus::Ok)
                read.results = MprResultsReader::readStamped(path);
            return read;
        },
        nullptr);
    Q_UNUSED(progress);

    bool stored = true;
    if (useCache) {
        m_cache.beginBatch(CacheKind::Multiplayer);
        m_cache.beginBatch(CacheKind::MultiplayerResults);
    }
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const MprScanRead &read = parsed.at(i);
        const QString &path = toParse.at(i);
        // Missing files and foreign magic are left out; an unreadable file keeps its place.
        if (read.header.status == ReplayReadStatus::Unreadable)
            records[parseSlots.at(i)] = read.header.record;
        if (read.header.status != ReplayReadStatus::Ok)
            continue;
        records[parseSlots.at(i)] = read.header.record;
        m_mprResults.insert(path, read.results.text);
        if (useCache && read.header.stamp.regular && read.results.stamp.regular) {
            stored = m_cache.writeCacheRow(CacheKind::Multiplayer, read.header.lines,
                                           read.header.stamp) &&
                     stored;
            stored =
                m_cache.writeCachedResults(path, read.results.text, read.results.stamp) && stored;
        }
    }
    if (useCache) {
        stored = m_cache.commitBatch(CacheKind::Multiplayer) && stored;
        stored = m_cache.commitBatch(CacheKind::MultiplayerResults) && stored;
        // The races are read all the same; only the next scan has to read them again.
        if (!stored) {
            m_cacheFailure = m_cache.failureText(CacheKind::Multiplayer);
            if (m_cacheFailure.isEmpty())
                m_cacheFailure = m_cache.failureText(CacheKind::MultiplayerResults);
        }
    }

    QStringList kept;
    kept.reserve(records.size());
    for (std::optional<QString> &record : records) {
        if (record)
            kept.append(std::move(*record));
    }
    return kept;
}
