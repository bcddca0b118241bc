// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"
#include "catalogue/PersonalRecords.h"

#include <array>

// The columns of the personal records, for the window, the command line and the exports. The
// comparison cells are those of the record's replay in the single-player list.
class PersonalRecordColumns
{
public:
    // The window's column numbers, which stored layouts keep: new columns go at the end.
    enum Column
    {
        Car,
        Track,
        BestLap,
        Date,
        Replays,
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
        Replay,
        Version,
        HLVC,
    };
    static constexpr std::size_t Count = HLVC + 1;
    // The level's view name, which each column's view name begins with.
    static constexpr char View[] = "GridTablePersonalRecords";

    static const std::array<ListColumn<PersonalRecord>, Count> &all();
};
