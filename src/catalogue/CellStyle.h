// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The content styles a list cell can take; the views map them to colours and fonts.
enum class CellStyle
{
    Normal,
    LessThanBenchmark, // the lap is as fast as the reference or faster
    MoreThanBenchmark, // the lap is slower; also the mark of an obsolete version
};
