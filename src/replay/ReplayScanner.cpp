// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayScanner.h"

#include "replay/CacheTableFile.h"
#include "replay/ReplayCache.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"

#include <QtConcurrent>

#include <charconv>
#include <optional>

namespace {

// Runs `work` over `items` on the thread pool in order and waits for all of them. A cancelled
// scan skips the items not yet started; their results are default ones.
template <typename Result, typename Work>
QList<Result> mapInOrder(const QStringList &items, Work work, ScanProgress *progress)
{
    // blockingMapped keeps the order of the input, so result i always belongs to items[i]; every
    // caller maps results back to their listing slot through this, via a parallel list of slot
    // indices.
    return QtConcurrent::blockingMapped<QList<Result>>(items, [&](const QString &item) {
        // The flag is only a stop signal and carries no other data, so a relaxed load is enough; a
        // cancelled item still takes a result slot, filled with a default Result, so positions
        // never shift.
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            return Result();
        Result result = work(item);
        // Counted after the work finishes, so filesDone tracks finished files; cancelled items are
        // never counted.
        if (progress)
            progress->filesDone.fetch_add(1, std::memory_order_relaxed);
        return result;
    });
}

// The listing a scan works from: the one taken ahead when it is of this folder and carries the
// stamps a cached scan compares, else one made now.
ReplayFolder::Listing listingFor(const QString &folder, const QString &extension, bool useCache,
                                 const ReplayFolder::Listing *listed)
{
    // A listing taken ahead is reused only for the same folder and extension; without stamps it
    // still serves a scan that does not use the cache, since stamps are only compared against
    // cached rows. For example, a listing of ".MPR" offered to an SPR scan is ignored and a new
    // one is made.
    const bool usable = listed && listed->folder == folder && listed->extension == extension &&
                        (listed->stamped || !useCache);
    return usable ? *listed : ReplayFolder::listFolder(folder, extension, useCache);
}

// Adds a whole batch of files answered from the cache, so that together with mapInOrder's per-file
// increments the counter reaches the number of listed names.
void step(ScanProgress *progress, int files)
{
    if (progress)
        progress->filesDone.fetch_add(files, std::memory_order_relaxed);
}

} // namespace

// Members are initialised in declaration order, and m_sprReader is declared before m_mprReader, so
// the copy of trackInfoPath is taken before the move; swapping the declarations would leave the
// SPR reader with a moved-from path.
ReplayScanner::ReplayScanner(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
                             QString trackInfoPath)
    : m_sprReader(reference, trackInfoPath), m_mprReader(reference, std::move(trackInfoPath)),
      m_md5(md5), m_cache(cache)
{
}

SprScan ReplayScanner::collectSpr(const QString &gameFolder, bool useCache, ScanProgress *progress,
                                  const ReplayFolder::Listing *listed) const
{
    SprScan scan;
    const QString folder = ReplayFolder::sprFolder(gameFolder);
    const ReplayFolder::Listing listing =
        listingFor(folder, QStringLiteral(".SPR"), useCache, listed);
    scan.skipped = listing.skipped;
    const QStringList &names = listing.names;
    const QList<FileAccess::FileStamp> &stamps = listing.stamps;

    // Exactly one record is appended per listed name, so scan.records keeps listing order and
    // index i of the listing is index i of the records.
    scan.records.reserve(names.size());
    QStringList toParse;
    QList<int> parseSlots;
    int cachedFiles = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = folder + names.at(i);
        QString cached =
            useCache ? m_cache.readCachedRowStamped(CacheKind::SinglePlayer, path, stamps.at(i))
                     : QString();
        // An empty cached row means no usable cache entry for this path and stamp, so the file is
        // queued for parsing and its slot index is remembered.
        if (cached.isEmpty()) {
            parseSlots.append(static_cast<int>(scan.records.size()));
            toParse.append(path);
        } else {
            ++cachedFiles;
        }
        scan.records.append(std::move(cached));
    }
    step(progress, cachedFiles);
    // With nothing to parse, fresh stays empty, and storeSpr then touches no cache and reports
    // zero files parsed.
    if (toParse.isEmpty())
        return scan;

    // The lambda captures only a const reference to the reader, and read is a const method.
    const SprHeaderReader &reader = m_sprReader;
    scan.fresh = mapInOrder<SprFileRead>(
        toParse, [&reader](const QString &path) { return reader.read(path); }, progress);
    // fresh[i] belongs to toParse[i] and so to parseSlots[i]. Example: names A, B, C with only B
    // cached gives parseSlots {0, 2}, and fresh[1] fills records[2]. A read that is not Ok leaves
    // its slot as empty text.
    for (qsizetype i = 0; i < scan.fresh.size(); ++i) {
        if (scan.fresh.at(i).status == ReplayReadStatus::Ok)
            scan.records[parseSlots.at(i)] = scan.fresh.at(i).record;
    }
    return scan;
}

void ReplayScanner::storeSpr(const SprScan &scan, bool useCache)
{
    // The reported state is reset on every store, so the getters always describe the latest scan.
    m_skipped = scan.skipped;
    m_filesParsed = static_cast<int>(scan.fresh.size());
    m_cacheFailure.clear();
    // Returns before beginBatch, so a fully cached scan opens no transaction.
    if (scan.fresh.isEmpty())
        return;
    bool stored = true;
    if (useCache)
        m_cache.beginBatch(CacheKind::SinglePlayer);
    for (const SprFileRead &read : scan.fresh) {
        // Fingerprint failures are reported whether or not the cache is in use.
        if (!read.fingerprintError.isEmpty())
            m_md5.reportFailure(read.fingerprintError);
        // A stamp that is not regular marks a read that may not be cached.
        if (useCache && read.status == ReplayReadStatus::Ok && read.stamp.regular)
            stored =
                m_cache.writeCacheRow(CacheKind::SinglePlayer, read.lines, read.stamp) && stored;
    }
    // The batch is committed even after a failed write, so the rows that did succeed are kept.
    if (useCache)
        stored = m_cache.commitBatch(CacheKind::SinglePlayer) && stored;
    // The records are read all the same; only the next scan has to read them again.
    if (!stored)
        m_cacheFailure = m_cache.failureText(CacheKind::SinglePlayer);
}

MprScan ReplayScanner::collectMpr(const QString &gameFolder, bool useCache, ScanProgress *progress,
                                  const ReplayFolder::Listing *listed) const
{
    MprScan scan;
    const QString folder = ReplayFolder::mprFolder(gameFolder);
    const ReplayFolder::Listing listing =
        listingFor(folder, QStringLiteral(".MPR"), useCache, listed);
    scan.skipped = listing.skipped;
    const QStringList &names = listing.names;
    const QList<FileAccess::FileStamp> &stamps = listing.stamps;

    // A race is answered from the caches only when both its record and its result are there.
    QList<std::optional<QString>> records(names.size());
    QStringList toParse;
    QList<int> parseSlots;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = folder + names.at(i);
        if (useCache) {
            QString cached =
                m_cache.readCachedRowStamped(CacheKind::Multiplayer, path, stamps.at(i));
            if (!cached.isEmpty()) {
                // A cached row without cached results counts as a miss, and both are read again.
                if (std::optional<QString> results =
                        m_cache.readCachedResultsStamped(path, stamps.at(i))) {
                    scan.results.insert(path, *results);
                    records[i] = std::move(cached);
                    continue;
                }
            }
        }
        parseSlots.append(int(i));
        toParse.append(path);
    }
    // Listed names minus queued ones gives the number of races answered from the caches.
    step(progress, static_cast<int>(names.size() - toParse.size()));

    const MprHeaderReader &reader = m_mprReader;
    scan.fresh = mapInOrder<MprScan::Race>(
        toParse,
        [&reader](const QString &path) {
            // A header that is not Ok leaves results default-constructed.
            MprScan::Race race{path, reader.read(path), {}};
            // Only a race that makes a record has results worth reading.
            if (race.header.status == ReplayReadStatus::Ok)
                race.results = MprResultsReader::readStamped(path);
            return race;
        },
        progress);
    for (qsizetype i = 0; i < scan.fresh.size(); ++i) {
        const MprScan::Race &race = scan.fresh.at(i);
        // Missing files and foreign magic are left out; an unreadable file keeps its place.
        if (race.header.status == ReplayReadStatus::Unreadable ||
            race.header.status == ReplayReadStatus::Ok)
            records[parseSlots.at(i)] = race.header.record;
        // Results are keyed by path; cached races were inserted earlier, so the hash ends up
        // holding every race that produced a record.
        if (race.header.status == ReplayReadStatus::Ok)
            scan.results.insert(race.path, race.results.text);
    }

    // The slots that stayed empty are dropped, so scan.records can be shorter than the listing.
    scan.records.reserve(records.size());
    for (std::optional<QString> &record : records) {
        if (record)
            scan.records.append(std::move(*record));
    }
    return scan;
}

void ReplayScanner::storeMpr(const MprScan &scan, bool useCache)
{
    m_skipped = scan.skipped;
    m_filesParsed = static_cast<int>(scan.fresh.size());
    m_cacheFailure.clear();
    // Unlike storeSpr, this returns before any batch when the cache is off, and fingerprint errors
    // are not reported here.
    if (!useCache || scan.fresh.isEmpty())
        return;
    bool stored = true;
    m_cache.beginBatch(CacheKind::Multiplayer);
    m_cache.beginBatch(CacheKind::MultiplayerResults);
    for (const MprScan::Race &race : scan.fresh) {
        // A race is stored only when its header and its results are both cacheable, so rows and
        // results are always written together, which is what collectMpr requires before it answers
        // a race from the caches.
        if (race.header.status != ReplayReadStatus::Ok || !race.header.stamp.regular ||
            !race.results.stamp.regular)
            continue;
        stored =
            m_cache.writeCacheRow(CacheKind::Multiplayer, race.header.lines, race.header.stamp) &&
            stored;
        stored =
            m_cache.writeCachedResults(race.path, race.results.text, race.results.stamp) && stored;
    }
    stored = m_cache.commitBatch(CacheKind::Multiplayer) && stored;
    // Both commits always run, because the results commit does not depend on the row commit
    // succeeding.
    stored = m_cache.commitBatch(CacheKind::MultiplayerResults) && stored;
    // The races are read all the same; only the next scan has to read them again.
    if (!stored) {
        m_cacheFailure = m_cache.failureText(CacheKind::Multiplayer);
        // The failure text of the record cache is preferred; the results cache is asked only when
        // the first has none.
        if (m_cacheFailure.isEmpty())
            m_cacheFailure = m_cache.failureText(CacheKind::MultiplayerResults);
    }
}

QString ReplayScanner::readSprRecord(const QString &path, bool useCache)
{
    // An unusable path yields empty text, as the header promises, before any cache lookup.
    if (!ReplayFile::isUsable(path))
        return {};
    if (useCache && m_cache.isCached(CacheKind::SinglePlayer, path))
        return m_cache.readCachedRow(CacheKind::SinglePlayer, path);

    const SprFileRead read = m_sprReader.read(path);
    if (!read.fingerprintError.isEmpty())
        m_md5.reportFailure(read.fingerprintError);
    // A single read writes its row on its own, outside any batch.
    if (read.status == ReplayReadStatus::Ok && useCache)
        m_cache.writeCacheRow(CacheKind::SinglePlayer, read.lines, read.stamp);
    return read.record;
}

QString ReplayScanner::readMprRecord(const QString &path, bool useCache)
{
    if (!ReplayFile::isUsable(path))
        return {};
    if (useCache && m_cache.isCached(CacheKind::Multiplayer, path))
        return m_cache.readCachedRow(CacheKind::Multiplayer, path);

    const MprFileRead read = m_mprReader.read(path);
    if (read.status == ReplayReadStatus::Ok && useCache)
        m_cache.writeCacheRow(CacheKind::Multiplayer, read.lines, read.stamp);
    return read.record;
}

RafScanner::RafScanner(ReferenceData &reference, QString carInfoPath)
    : m_reader(reference, std::move(carInfoPath))
{
}

// A non-null cache both enables cache lookups and makes listingFor require stamps.
RafScan RafScanner::collect(const QString &gameFolder, CacheTableFile *cache,
                            ScanProgress *progress, const ReplayFolder::Listing *listed) const
{
    RafScan scan;
    const QString folder = ReplayFolder::rafFolder(gameFolder);
    const ReplayFolder::Listing listing =
        listingFor(folder, QStringLiteral(".RAF"), cache != nullptr, listed);
    scan.skipped = listing.skipped;

    QStringList toParse;
    QList<int> parseSlots;
    for (qsizetype i = 0; i < listing.names.size(); ++i) {
        const QString path = folder + listing.names.at(i);
        // Empty text means a cache miss.
        QString cached = cache ? cache->cachedRecord(path, listing.stamps.at(i)) : QString();
        if (cached.isEmpty()) {
            parseSlots.append(int(i));
            toParse.append(path);
        }
        scan.records.append(std::move(cached));
    }
    step(progress, int(listing.names.size() - toParse.size()));

    const RafReader &reader = m_reader;
    const QList<RafRead> reads = mapInOrder<RafRead>(
        toParse, [&reader](const QString &path) { return reader.readHeader(path); }, progress);
    for (qsizetype i = 0; i < reads.size(); ++i) {
        const RafRead &read = reads.at(i);
        // A file that vanished keeps empty text in its slot and is not cached.
        if (read.result == RafRead::Result::Missing)
            continue;
        // A damaged read still yields a record, carrying its reason and fingerprint, and is cached
        // like a good one.
        const RafRecord record = recordOf(toParse.at(i), read);
        scan.records[parseSlots.at(i)] = record.toText();
        scan.fresh.append({record.toLines(), read.stamp});
    }
    return scan;
}

QString RafScanner::store(const RafScan &scan, CacheTableFile &cache)
{
    if (scan.fresh.isEmpty())
        return {};
    bool stored = true;
    cache.beginBatch();
    for (const RafScan::Fresh &fresh : scan.fresh) {
        if (fresh.stamp.regular)
            stored = cache.writeRow(fresh.lines, fresh.stamp) && stored;
    }
    // The batch is committed even after a failed write, so the rows that were written are kept.
    stored = cache.commitBatch() && stored;
    // The laps are read all the same; only the next scan has to read them again.
    return stored ? QString() : cache.errorString();
}

RafRecord RafScanner::recordOf(const QString &path, const RafRead &read)
{
    RafRecord record;
    record.fileName = path;
    record.md5 = read.md5;
    // A refused read fills only the file name, the fingerprint and the damage reason; every other
    // field keeps its default.
    if (!read.ok()) {
        record.damage = read.reason;
        return record;
    }
    const RafHeader &h = read.lap.header;
    record.playerName = h.playerName;
    record.car = h.car;
    record.carName = h.carName;
    record.trackCode = h.trackCode;
    record.venue = h.venue;
    record.configName = h.configName;
    record.weather = h.weather;
    record.gameVersion = h.gameVersion;
    record.hotlap = h.hotlap;
    QStringList splits;
    for (const qint32 split : h.splitsMs)
        splits.append(QString::number(split));
    // For example, splits {30500, 61200, 92000} become "30500 61200 92000".
    record.splits = splits.join(QLatin1Char(' '));
    record.intervalMs = h.intervalMs;
    record.frames = h.blockCount;
    record.wheels = h.wheels;
    // The shortest text that reads back as the header's float.
    char digits[32];
    // Without a format argument, to_chars writes the shortest text that parses back to the same
    // float; 0.1f gives "0.1", not "0.100000001". An error leaves the length empty.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, float(h.trackLength));
    record.trackLength =
        error == std::errc() ? QString::fromLatin1(digits, end - digits) : QString();
    return record;
}
