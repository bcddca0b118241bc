// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprReferenceColumns.h"

#include "base/IniStore.h"
#include "catalogue/LapTimeComparison.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"
#include "replay/ValueTexts.h"

#include <QFileInfo>

#include <utility>

namespace {

// The difference shown when the best lap and the world record are the same text; it is set
// directly, without calling LapTimeComparison.
const QString EqualLap = QStringLiteral("+0:00.000");

// The millisecond form of a stored time; "-" for none and for a value that is no whole number.
QString storedTimeText(const QString &stored)
{
    // "-" passes through as it is. Any other value is trimmed and read as whole milliseconds, so "
    // 83450" is formatted from 83450, while "83.45" fails toLongLong and gives "-".
    if (stored == ValueTexts::NoTime)
        return ValueTexts::NoTime;
    bool ok = false;
    const qint64 ms = stored.trimmed().toLongLong(&ok);
    return ok ? ValueTexts::formatMilliseconds(ms) : ValueTexts::NoTime;
}

// "-" stays bare, so a missing percentage never shows as "-%".
QString withPercentSign(const QString &percentage)
{
    return percentage == ValueTexts::NoTime ? percentage : percentage + QLatin1Char('%');
}

// Returns the stored value for the key, or runs lookup once and stores whatever it gives, an empty
// text included, so a lookup is never repeated for the same key.
template <typename Lookup>
QString cached(QHash<QString, QString> &cache, const QString &key, Lookup lookup)
{
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QString value = lookup();
    cache.insert(key, value);
    return value;
}

} // namespace

SprReferenceColumns::SprReferenceColumns(ReferenceData &reference, QString carInfoPath,
                                         QString trackInfoPath)
    : m_reference(reference), m_carInfoPath(std::move(carInfoPath)),
      m_trackInfoPath(std::move(trackInfoPath))
{
}

// The first call for a full name reads the car info file through ReferenceData; later calls for
// that name return the stored code.
QString SprReferenceColumns::carCode(const QString &carFullName)
{
    return cached(m_carCodes, carFullName,
                  [&] { return m_reference.getCarCode(m_carInfoPath, carFullName); });
}

QString SprReferenceColumns::trackCode(const QString &trackFullName)
{
    return cached(m_trackCodes, trackFullName,
                  [&] { return m_reference.getTrackCode(m_trackInfoPath, trackFullName); });
}

// Sections are cached by track code, TAB, car code, so different full names that map to the same
// codes share one lookup.
QString SprReferenceColumns::lfswSection(const QString &carFullName, const QString &trackFullName)
{
    const QString car = carCode(carFullName);
    const QString track = trackCode(trackFullName);
    return cached(m_sections, track + QLatin1Char('\t') + car, [&] {
        return LFSWorldTables::getLFSWSection(m_reference, m_trackInfoPath, track, car);
    });
}

// row.car and row.track hold full names; they become codes and then a section before the stored
// record is read.
void SprReferenceColumns::fillWorldRecord(SprRow &row, const IniStore &wrIni)
{
    applyShownWorldRecord(row, shownWorldRecord(lfswSection(row.car, row.track), wrIni));
}

void SprReferenceColumns::fillPersonalBest(SprRow &row, const IniStore &pbIni)
{
    applyShownPersonalBest(row, shownPersonalBest(lfswSection(row.car, row.track), pbIni));
}

SprReferenceColumns::ShownRecord SprReferenceColumns::shownWorldRecord(const QString &section,
                                                                       const IniStore &wrIni)
{
    // The cache belongs to one store object: a call with a different IniStore drops every cached
    // section, so alternating between two stores rereads each time.
    if (m_wrStore != &wrIni) {
        m_wrStore = &wrIni;
        m_worldRecords.clear();
    }
    auto it = m_worldRecords.constFind(section);
    if (it == m_worldRecords.constEnd()) {
        const LFSWorldTables::WorldRecord stored = LFSWorldTables::worldRecord(wrIni, section);
        // An empty benchmark is shown as "-", the same as a missing time.
        it = m_worldRecords.insert(section, {storedTimeText(stored.time), stored.benchmark.isEmpty()
                                                                              ? ValueTexts::NoTime
                                                                              : stored.benchmark});
    }
    return *it;
}

QString SprReferenceColumns::shownPersonalBest(const QString &section, const IniStore &pbIni)
{
    if (m_pbStore != &pbIni) {
        m_pbStore = &pbIni;
        m_personalBests.clear();
    }
    auto it = m_personalBests.constFind(section);
    if (it == m_personalBests.constEnd()) {
        const QString stored = LFSWorldTables::personalBest(pbIni, section);
        // A stored "0" means no personal best and shows "-"; any other value goes through
        // storedTimeText.
        it = m_personalBests.insert(section, stored == QLatin1String("0") ? ValueTexts::NoTime
                                                                          : storedTimeText(stored));
    }
    return *it;
}

void SprReferenceColumns::applyShownWorldRecord(SprRow &row, const ShownRecord &record)
{
    row.wr = record.worldRecord;
    row.wrIcon = false;
    // Either side missing leaves both difference cells "-" and the icon off.
    if (row.wr == ValueTexts::NoTime || row.blt == ValueTexts::NoTime) {
        row.wrDiff = ValueTexts::NoTime;
        row.wrDiffPC = ValueTexts::NoTime;
    } else if (row.blt == row.wr) {
        row.wrIcon = true;
        row.wrDiff = EqualLap;
        row.wrDiffPC = withPercentSign(LapTimeComparison::percentText(100.0));
    } else {
        const LapTimeComparison::Result result = LapTimeComparison::compare(row.blt, row.wr);
        row.wrDiff = result.difference;
        row.wrDiffPC = withPercentSign(result.percentage);
    }

    row.benchmark = record.benchmark;
    // The benchmark has no icon and its missing case is checked apart from the record's, so a row
    // can have a record difference and no benchmark difference.
    if (row.benchmark == ValueTexts::NoTime || row.blt == ValueTexts::NoTime) {
        row.benchmarkDiff = ValueTexts::NoTime;
        row.benchmarkDiffPC = ValueTexts::NoTime;
    } else {
        const LapTimeComparison::Result result = LapTimeComparison::compare(row.blt, row.benchmark);
        row.benchmarkDiff = result.difference;
        row.benchmarkDiffPC = withPercentSign(result.percentage);
    }
}

void SprReferenceColumns::applyShownPersonalBest(SprRow &row, const QString &personalBest)
{
    row.onlinePB = personalBest;
    // The personal best gets only a difference; there is no percentage cell for it.
    row.onlinePBDiff = row.onlinePB == ValueTexts::NoTime || row.blt == ValueTexts::NoTime
                           ? ValueTexts::NoTime
                           : LapTimeComparison::compare(row.blt, row.onlinePB).difference;
}

// Copies exactly the seven cells that applyShownWorldRecord sets.
void SprReferenceColumns::copyWRColumns(SprRow &row, const SprRow &refreshed)
{
    row.wr = refreshed.wr;
    row.wrIcon = refreshed.wrIcon;
    row.wrDiff = refreshed.wrDiff;
    row.wrDiffPC = refreshed.wrDiffPC;
    row.benchmark = refreshed.benchmark;
    row.benchmarkDiff = refreshed.benchmarkDiff;
    row.benchmarkDiffPC = refreshed.benchmarkDiffPC;
}

void SprReferenceColumns::copyPBColumns(SprRow &row, const SprRow &refreshed)
{
    row.onlinePB = refreshed.onlinePB;
    row.onlinePBDiff = refreshed.onlinePBDiff;
}

void SprReferenceColumns::refreshWRColumns(std::vector<SprRow> &rows, const IniStore &wrIni)
{
    // When the file is absent the rows keep their present cells rather than being reset to "-".
    if (!storeFileExists(wrIni))
        return;
    for (SprRow &row : rows)
        fillWorldRecord(row, wrIni);
}

void SprReferenceColumns::refreshPBColumns(std::vector<SprRow> &rows, const IniStore &pbIni)
{
    if (!storeFileExists(pbIni))
        return;
    for (SprRow &row : rows)
        fillPersonalBest(row, pbIni);
}

bool SprReferenceColumns::storeFileExists(const IniStore &store)
{
    // An empty file name is rejected before QFileInfo is asked; a directory of that name also
    // counts as missing, since isFile is false for it.
    return !store.fileName().isEmpty() && QFileInfo(store.fileName()).isFile();
}
