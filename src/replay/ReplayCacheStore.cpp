// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayCacheStore.h"

#include "replay/ReplayRecords.h"

namespace {

// A record kind's cache columns are its fields, under their names and in line order.
template <typename Record, std::size_t N>
QList<CacheTableFile::Field> cacheColumns(const std::array<RecordField<Record>, N> &fields)
{
    QList<CacheTableFile::Field> columns;
    columns.reserve(qsizetype(N));
    // Each field becomes one column, with its name and its number flag, in table order, so column
    // i holds line i of the record's text.
    for (const RecordField<Record> &field : fields)
        columns.append({field.name, field.isNumber()});
    return columns;
}

} // namespace

// dbFolder is joined to the file names as it stands, so it must already end with a separator. The
// results table's two text columns match the {path, results} rows that writeCachedResults stores.
ReplayCacheStore::ReplayCacheStore(const QString &dbFolder)
    : m_spr(dbFolder + QStringLiteral("SPRCache.dat"), QStringLiteral("SPRCache"),
            cacheColumns(SprRecord::fields())),
      m_mpr(dbFolder + QStringLiteral("MPRCache.dat"), QStringLiteral("MPRCache"),
            cacheColumns(MprRecord::fields())),
      m_results(dbFolder + QStringLiteral("MPRResultsCache.dat"), QStringLiteral("MPRResultsCache"),
                {{"FileName", false}, {"Results", false}}, CacheTableFile::Answer::LastField)
{
}

QStringList ReplayCacheStore::open()
{
    // The three kinds are opened in this order, so moved-aside names come back in the same order.
    return open({CacheKind::SinglePlayer, CacheKind::Multiplayer, CacheKind::MultiplayerResults});
}

QStringList ReplayCacheStore::open(std::initializer_list<CacheKind> kinds)
{
    QStringList movedAside;
    for (CacheKind kind : kinds) {
        QString aside;
        // A table that moved its file aside reports the new name through the out-parameter; an
        // empty name means the file was kept.
        table(kind).open(&aside);
        if (!aside.isEmpty())
            movedAside.append(aside);
    }
    return movedAside;
}

void ReplayCacheStore::close()
{
    m_spr.close();
    m_mpr.close();
    m_results.close();
}

QStringList ReplayCacheStore::clear(CacheKind kind)
{
    QStringList failures;
    // The results rows belong to multiplayer records, so clearing the multiplayer cache also
    // clears them. Every table is tried even after one fails, and each failure is collected.
    QList<CacheTableFile *> tables{&table(kind)};
    if (kind == CacheKind::Multiplayer)
        tables.append(&m_results);
    for (CacheTableFile *cache : tables) {
        if (!cache->clear())
            failures.append(cache->errorString());
    }
    return failures;
}

CacheTableFile &ReplayCacheStore::table(CacheKind kind)
{
    // MultiplayerResults, and any value outside the three listed, ends at the results table.
    switch (kind) {
    case CacheKind::SinglePlayer:
        return m_spr;
    case CacheKind::Multiplayer:
        return m_mpr;
    case CacheKind::MultiplayerResults:
        break;
    }
    return m_results;
}

QString ReplayCacheStore::failureText(CacheKind kind) const
{
    // The array is indexed by the enum's value, so its order must stay SinglePlayer 0, Multiplayer
    // 1, MultiplayerResults 2.
    const CacheTableFile *tables[] = {&m_spr, &m_mpr, &m_results};
    return tables[int(kind)]->errorString();
}

QStringList ReplayCacheStore::takeMovedAside()
{
    // The names are joined in the order single-player, multiplayer, results.
    return m_spr.takeMovedAside() + m_mpr.takeMovedAside() + m_results.takeMovedAside();
}

bool ReplayCacheStore::isCached(CacheKind kind, const QString &path)
{
    // A stored empty text still counts as cached, because only the optional's presence is tested.
    return table(kind).cachedText(path).has_value();
}

QString ReplayCacheStore::readCachedRow(CacheKind kind, const QString &path)
{
    return table(kind).cachedRecord(path);
}

bool ReplayCacheStore::writeCacheRow(CacheKind kind, const QStringList &lines,
                                     const FileAccess::FileStamp &stamp)
{
    return table(kind).writeRow(lines, stamp);
}

QString ReplayCacheStore::readCachedRowStamped(CacheKind kind, const QString &path,
                                               const FileAccess::FileStamp &stamp)
{
    // The caller's stamp is passed on, so the table can judge the row without looking at the file
    // again.
    return table(kind).cachedRecord(path, stamp);
}

std::optional<QString> ReplayCacheStore::readCachedResults(const QString &path)
{
    // The stamp is taken here, once, and then the read goes the same way as the stamped variant.
    return readCachedResultsStamped(path, FileAccess::stampOf(path));
}

std::optional<QString>
ReplayCacheStore::readCachedResultsStamped(const QString &path, const FileAccess::FileStamp &stamp)
{
    return m_results.cachedText(path, stamp);
}

bool ReplayCacheStore::writeCachedResults(const QString &path, const QString &results,
                                          const FileAccess::FileStamp &stamp)
{
    // The row's two values fill the table's FileName and Results columns in that order.
    return m_results.writeRow({path, results}, stamp);
}

// The RAF cache uses the same column scheme as the replay tables, in a single file beside them.
RafCache::RafCache(const QString &dbFolder)
    : m_table(dbFolder + QStringLiteral("RAFCache.dat"), QStringLiteral("RAFCache"),
              cacheColumns(RafRecord::fields()))
{
}
