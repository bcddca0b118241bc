// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SectorTimes.h"
#include "catalogue/SprRow.h"

#include <QHash>

#include <optional>
#include <vector>

// The theoretical best of each car, track and split count among single-player rows: the sum of
// the fastest sectors of every lap that compares.
class SprTheoreticalBests final
{
public:
    explicit SprTheoreticalBests(const std::vector<SprRow> &rows);

    // The best of the laps of a key, with holders and fastestLap as indexes of the rows given;
    // nothing when none of them has sectors.
    std::optional<SectorTimes::Best> of(const SectorTimes::Key &key) const;

    // Sets each row's theoretical best and its lap's difference to it.
    static void fill(std::vector<SprRow> &rows);

private:
    QHash<QString, SectorTimes::Best> m_bests; // by keyText
};

namespace SprLaps {

SectorTimes::Key keyOf(const SprRow &row);
// The sectors of a row's lap; a file cut short inside its header has none.
SectorTimes::Sectors sectorsOf(const SprRow &row);

} // namespace SprLaps
