// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprTheoreticalBests.h"

#include "base/ParallelSlices.h"
#include "replay/ValueTexts.h"

#include <QHashFunctions>

#include <unordered_map>

namespace {

// Car, track and split count joined by tabs, so car "XRT", track "BL1" and 3 splits give
// "XRT\tBL1\t3"; m_bests is keyed by this text.
QString keyText(const SectorTimes::Key &key)
{
    return key.car + QLatin1Char('\t') + key.track + QLatin1Char('\t') +
           QString::number(key.splitCount);
}

// Laps are grouped for every row of a list: by the key itself, with no text made per row.
struct KeyHash
{
    std::size_t operator()(const SectorTimes::Key &key) const noexcept
    {
        return qHashMulti(0, key.car, key.track, key.splitCount);
    }
};

// The laps of one key that compare, by their row indexes, and their best.
struct Group
{
    QList<int> indexes;
    QList<SectorTimes::Sectors> laps;
    std::optional<SectorTimes::Best> best;
    QString theoreticalText;
};

using Groups = std::unordered_map<SectorTimes::Key, Group, KeyHash>;

// Each row's sectors, read once for its group and for its own difference.
std::vector<SectorTimes::Sectors> sectorsOfRows(const std::vector<SprRow> &rows)
{
    // Sized up front so each slice writes only the elements from begin to end and no two slices
    // touch the same element.
    std::vector<SectorTimes::Sectors> sectors(rows.size());
    ParallelSlices::run(int(rows.size()), [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i)
            sectors[std::size_t(i)] = SprLaps::sectorsOf(rows[std::size_t(i)]);
    });
    return sectors;
}

Groups groupsOf(const std::vector<SprRow> &rows, const std::vector<SectorTimes::Sectors> &sectors)
{
    Groups groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row with invalid sectors joins no group and adds nothing to any best.
        if (!sectors[i].valid())
            continue;
        Group &group = groups[SprLaps::keyOf(rows[i])];
        group.indexes.append(int(i));
        group.laps.append(sectors[i]);
    }
    for (auto &[key, group] : groups) {
        group.best = SectorTimes::best(group.laps);
        if (!group.best)
            continue;
        // SectorTimes::best reports holders and fastestLap as positions within group.laps; they
        // are mapped back to row indexes, so position 1 in a group with indexes {4, 9} becomes row
        // 9.
        for (int &holder : group.best->holders)
            holder = group.indexes.at(holder);
        group.best->fastestLap = group.indexes.at(group.best->fastestLap);
        // Formatted once per group and shared by every row of that group in fill.
        group.theoreticalText = ValueTexts::formatMilliseconds(group.best->theoretical);
    }
    return groups;
}

} // namespace

namespace SprLaps {

SectorTimes::Key keyOf(const SprRow &row)
{
    return {row.car, row.track, row.splitCount};
}

SectorTimes::Sectors sectorsOf(const SprRow &row)
{
    // A cut row gets empty sectors carrying a problem text, so it takes part in no group.
    if (row.cutShort()) {
        SectorTimes::Sectors none;
        none.problem = QStringLiteral("the file is cut short");
        return none;
    }
    return SectorTimes::fromRecord(row.splitCount, row.splitTimes);
}

} // namespace SprLaps

SprTheoreticalBests::SprTheoreticalBests(const std::vector<SprRow> &rows)
{
    // Keys whose laps give no best are left out, so of() returns nothing for them.
    for (const auto &[key, group] : groupsOf(rows, sectorsOfRows(rows))) {
        if (group.best)
            m_bests.insert(keyText(key), *group.best);
    }
}

std::optional<SectorTimes::Best> SprTheoreticalBests::of(const SectorTimes::Key &key) const
{
    const auto it = m_bests.constFind(keyText(key));
    if (it == m_bests.cend())
        return std::nullopt;
    return *it;
}

void SprTheoreticalBests::fill(std::vector<SprRow> &rows)
{
    const std::vector<SectorTimes::Sectors> sectors = sectorsOfRows(rows);
    const Groups groups = groupsOf(rows, sectors);
    // Each row's two cells are reset to "-" first, so a row whose key has no best never keeps a
    // value from an earlier fill.
    ParallelSlices::run(int(rows.size()), [&](int, int begin, int end) {
        for (std::size_t i = std::size_t(begin); i < std::size_t(end); ++i) {
            SprRow &row = rows[i];
            row.theoreticalBest = ValueTexts::NoTime;
            row.theoreticalBestDiff = ValueTexts::NoTime;
            const auto group = groups.find(SprLaps::keyOf(row));
            if (group == groups.end() || !group->second.best)
                continue;
            row.theoreticalBest = group->second.theoreticalText;
            // A row without valid sectors still shows its key's theoretical best; only its
            // difference stays "-".
            if (sectors[i].valid())
                row.theoreticalBestDiff =
                    SectorTimes::gapText(sectors[i].lap(), group->second.best->theoretical);
        }
    });
}
