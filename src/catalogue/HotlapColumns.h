// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"

#include <QStringList>

#include <array>

// The columns of the ranks views over LFSWorld's hotlap answers, one text per column and row
// (HotlapAnswers::View): the hotlap chart of a car on a track, and the user's own hotlaps.
class HotlapColumns
{
public:
    static constexpr std::size_t Count = 4;
    // The views' names, which each of their columns' view names begin with.
    static constexpr char ChartView[] = "GridTableHLChart";
    static constexpr char MineView[] = "GridTableMyHotlaps";

    // "Position", "Racer", "Lap Time", "Difference".
    static const std::array<ListColumn<QStringList>, Count> &chart();
    // "ID", "Car", "Track", "Lap Time".
    static const std::array<ListColumn<QStringList>, Count> &mine();
};
