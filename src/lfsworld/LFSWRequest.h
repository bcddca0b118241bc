// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the downloader is fetching; routes the answer to its handler. The value travels as the
// downloader's tag, so each kind keeps its number.
enum class LFSWRequest : int
{
    None = 0,
    WR = 1,
    PB = 2,
    WRReplay = 3,
    HotlapChart = 4,
    MyHotlaps = 5,
    HotlapReplay = 6
};
