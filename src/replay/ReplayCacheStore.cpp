#include "replay/ReplayCacheStore.h"

namespace {

const QList<CacheTableFile::Field> SprFields = {
    {"FileName", false},    {"IsHLVC", true},       {"Username", false},   {"Car", false},
    {"GameVersion", false}, {"Track", false},       {"TrackConfig", true}, {"TrackReversed", true},
    {"Weather", true},      {"BestLap", true},      {"NumSplits", true},   {"TrackFullName", false},
    {"BestLapTime", false}, {"SplitTimes", false},  {"Wind", true},        {"NumCars", true},
    {"SkillLevel", true},   {"NumLapsHours", true}, {"PlayerName", false}, {"MD5", false},
};

const QList<CacheTableFile::Field> MprFields = {
    {"FileName", false},      {"MidRaceJoin", true}, {"NumLapsHours", true},
    {"SkillLevel", true},     {"Wind", true},        {"NumRaceStarters", true},
    {"GameVersion", false},   {"Track", false},      {"TrackConfig", true},
    {"TrackReversed", true},  {"Weather", true},     {"NumRaceFinishers", true},
    {"TrackFullName", false},
};

} // namespace

ReplayCacheStore::ReplayCacheStore(const QString &dbFolder)
    : m_spr(dbFolder + QStringLiteral("SPRCache.dat"), QStringLiteral("SPRCache"), SprFields),
      m_mpr(dbFolder + QStringLiteral("MPRCache.dat"), QStringLiteral("MPRCache"), MprFields),
      m_results(dbFolder + QStringLiteral("MPRResultsCache.dat"), QStringLiteral("MPRResultsCache"),
                {})
{
}

QStringList ReplayCacheStore::open()
{
    QStringList movedAside;
    for (CacheTableFile *table : {&m_spr, &m_mpr, &m_results}) {
        QString aside;
        table->open(&aside);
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

CacheTableFile &ReplayCacheStore::table(CacheKind kind)
{
    return kind == CacheKind::SinglePlayer ? m_spr : m_mpr;
}

bool ReplayCacheStore::isCached(CacheKind kind, const QString &path)
{
    return !table(kind).cachedRecord(path).isEmpty();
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
