// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/HotlapColumns.h"

namespace {

using Names = const DriverNameOptions &;
using K = CellKind;

// One getter per column index. QStringList::value gives an empty text when the answer row is
// shorter than Index + 1, so a short row still yields a cell.
template <int Index> QString cell(const QStringList &row, Names)
{
    return row.value(Index);
}

// The first column holds a number; a text that is none counts as 0.
qint64 leadingNumber(const QStringList &row)
{
    return row.value(0).toLongLong();
}

constexpr std::array<ListColumn<QStringList>, HotlapColumns::Count> Chart{{
    {0, "Position", "Position", K::Number, cell<0>, leadingNumber},
    {1, "Racer", "Racer", K::Text, cell<1>},
    {2, "LapTime", "Lap Time", K::Text, cell<2>},
    {3, "Difference", "Difference", K::Text, cell<3>},
}};
// Whatever ListColumns::wellFormed demands of the table is checked at compile time, so a table
// failing it stops the build.
static_assert(ListColumns::wellFormed(Chart));

constexpr std::array<ListColumn<QStringList>, HotlapColumns::Count> Mine{{
    {0, "ID", "ID", K::Number, cell<0>, leadingNumber},
    {1, "Car", "Car", K::Text, cell<1>},
    {2, "Track", "Track", K::Text, cell<2>},
    {3, "LapTime", "Lap Time", K::Text, cell<3>},
}};
static_assert(ListColumns::wellFormed(Mine));

} // namespace

// Returns a reference to the single static table, so every caller sees the same columns without
// building them again.
const std::array<ListColumn<QStringList>, HotlapColumns::Count> &HotlapColumns::chart()
{
    return Chart;
}

const std::array<ListColumn<QStringList>, HotlapColumns::Count> &HotlapColumns::mine()
{
    return Mine;
}
