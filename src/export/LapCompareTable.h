// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTable.h"

class LapComparison;

namespace LapCompareTable {

// The comparison as the window shows and exports it: "Replay", "Driver", "Sector 1" ...
// "Sector N", "Lap", "Gap", one row per line, each sector cell in the colour of its loss.
ExportTable of(const LapComparison &comparison);

} // namespace LapCompareTable
