// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"
#include "catalogue/MprRow.h"

#include <array>

// The columns of the multiplayer list, one row per race, for the window, the command line and
// the exports.
class MprColumns
{
public:
    // The window's column numbers, which stored layouts keep: new columns go at the end.
    enum Column
    {
        File,
        Filesize,
        Date,
        User,
        Version,
        Car,
        Track,
        Wind,
        Starters,
        Finishers,
        Duration,
        Completed,
        BLT,
        OT,
        PlayerName,
        Username,
        RaceStart,
        Favourite,
    };
    static constexpr std::size_t Count = Favourite + 1;
    // The list's view name, which each column's view name begins with.
    static constexpr char View[] = "GridTableMPR";

    static const std::array<ListColumn<MprRow>, Count> &all();
};
