// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprRow.h"

#include "catalogue/LapTimeComparison.h"

CellStyle differenceStyle(const SprRow &row, SprDifferenceColumn column, bool highlight)
{
    switch (column) {
    case SprDifferenceColumn::WRDiff:
        return LapTimeComparison::differenceStyle(highlight, row.blt, row.wr);
    case SprDifferenceColumn::BenchmarkDiff:
        return LapTimeComparison::differenceStyle(highlight, row.blt, row.benchmark);
    case SprDifferenceColumn::OnlinePBDiff:
        return LapTimeComparison::differenceStyle(highlight, row.blt, row.onlinePB);
    }
    return CellStyle::Normal;
}
