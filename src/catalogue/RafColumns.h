// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"
#include "catalogue/RafRow.h"

#include <array>

// The columns of the list of RAF laps, for the window, the command line and the exports.
class RafColumns
{
public:
    // The window's column numbers, which stored layouts keep: new columns go at the end.
    enum Column
    {
        MD5,
        File,
        Filesize,
        Date,
        Notes,
        Favourite,
        PlayerName,
        Car,
        Track,
        LapTime,
        Splits,
        Hotlap,
        Version,
        Damage,
    };
    static constexpr std::size_t Count = Damage + 1;
    // The list's view name, which each column's view name begins with.
    static constexpr char View[] = "GridTableRAF";

    static const std::array<ListColumn<RafRow>, Count> &all();
};
