// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprRow.h"

#include "catalogue/LapTimeComparison.h"

std::optional<qint64> shownLapMs(const SprRow &row)
{
    // A row cut short shows no lap even when blt holds a time, so callers treat it like "-".
    if (row.cutShort())
        return std::nullopt;
    return LapTimeComparison::signedTimeMs(row.blt);
}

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
    // Reached only for a column value outside the three named ones.
    return CellStyle::Normal;
}
