// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"
#include "catalogue/SprRow.h"

#include <array>

// The columns of the single-player list, for the window, the command line and the exports.
class SprColumns
{
public:
    // The window's column numbers, which stored layouts keep: new columns go at the end.
    enum Column
    {
        MD5,
        PlayerName,
        Username,
        WRIcon,
        File,
        Filesize,
        Date,
        Notes,
        HLVC,
        User,
        Version,
        Car,
        Track,
        BLT,
        WR,
        WRDiff,
        WRDiffPC,
        Benchmark,
        BenchmarkDiff,
        BenchmarkDiffPC,
        OnlinePB,
        OnlinePBDiff,
        TheoreticalBest,
        TheoreticalBestDiff,
        Favourite,
    };
    static constexpr std::size_t Count = Favourite + 1;
    // The list's view name, which each column's view name begins with.
    static constexpr char View[] = "GridTableSPR";

    static const std::array<ListColumn<SprRow>, Count> &all();
};
