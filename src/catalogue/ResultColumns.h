// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"
#include "catalogue/MprRow.h"

#include <array>

// The columns of a race's result table, one row per result line.
class ResultColumns
{
public:
    // The window's column numbers, which stored layouts keep: new columns go at the end.
    enum Column
    {
        Award,
        StartPos,
        Position,
        Moved,
        User,
        Car,
        Completed,
        PitStops,
        HandicapMass,
        IntakeRestriction,
        BLT,
        OT,
        Diff,
        PlayerName,
        Username,
        Penalty,
        PenaltySeconds,
    };
    static constexpr std::size_t Count = PenaltySeconds + 1;
    // The table's view name, which each column's view name begins with.
    static constexpr char View[] = "GridTableMPRResults";

    static const std::array<ListColumn<MprResultRow>, Count> &all();
};
