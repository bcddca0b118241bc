// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprTheoreticalBests.h"

#include "replay/ValueTexts.h"

namespace {

QString keyText(const SectorTimes::Key &key)
{
    return key.car + QLatin1Char('\t') + key.track + QLatin1Char('\t') +
           QString::number(key.splitCount);
}

} // namespace

namespace SprLaps {

SectorTimes::Key keyOf(const SprRow &row)
{
    return {row.car, row.track, row.splitCount};
}

SectorTimes::Sectors sectorsOf(const SprRow &row)
{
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
    // Each row's sectors are read once; a key's laps keep their row indexes for the holders.
    QHash<QString, std::pair<QList<int>, QList<SectorTimes::Sectors>>> laps;
    for (size_t i = 0; i < rows.size(); ++i) {
        SectorTimes::Sectors sectors = SprLaps::sectorsOf(rows[i]);
        if (!sectors.valid())
            continue;
        auto &group = laps[keyText(SprLaps::keyOf(rows[i]))];
        group.first.append(int(i));
        group.second.append(std::move(sectors));
    }
    for (auto it = laps.cbegin(); it != laps.cend(); ++it) {
        const auto &[indexes, sectors] = it.value();
        SectorTimes::Best best = *SectorTimes::best(sectors);
        for (int &holder : best.holders)
            holder = indexes.at(holder);
        best.fastestLap = indexes.at(best.fastestLap);
        m_bests.insert(it.key(), best);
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
    const SprTheoreticalBests bests(rows);
    for (SprRow &row : rows) {
        row.theoreticalBest = ValueTexts::NoTime;
        row.theoreticalBestDiff = ValueTexts::NoTime;
        const std::optional<SectorTimes::Best> best = bests.of(SprLaps::keyOf(row));
        if (!best)
            continue;
        row.theoreticalBest = ValueTexts::formatMilliseconds(best->theoretical);
        const SectorTimes::Sectors sectors = SprLaps::sectorsOf(row);
        if (sectors.valid())
            row.theoreticalBestDiff = SectorTimes::gapText(sectors.lap(), best->theoretical);
    }
}
