// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/LapTimeComparison.h"
#include "catalogue/ListBuildOptions.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// What a column's cells hold besides their text. It decides how the window sorts the column,
// how the command line prints it and how the exports write it.
enum class CellKind
{
    Text,     // sorts by its text, letter case aside
    Time,     // a lap time or a signed difference, "-" for none: sorts by the time; the CSV
              // files write it after a blank
    Percent,  // a signed share with "%", "-" for none: sorts by the share
    Number,   // value(): a count or a place; the text shows it as it is or as "-"
    Quantity, // value(): an amount the text shows with its unit; the exports write it bare
    Picture,  // value(): which picture, 0 for none; the cell has no text
    Date,     // value(): the day as QDate::toJulianDay; no day sorts first
    Moment,   // value(): seconds since 1970 UTC, 0 when not known
};

// One column of a list as the window, the command line and the exports all see it. A list's
// table holds its columns in the order of their ids.
template <typename Row> struct ListColumn
{
    // The column's number in the window, which stored layouts keep: new columns go at the end.
    int id;
    // Stable: the command line's header, and after the list's view name the column's view name.
    const char *name;
    const char *caption;
    CellKind kind;
    // The cell as the window shows it.
    QString (*text)(const Row &row, const DriverNameOptions &names);
    // The value of the kinds that have one.
    qint64 (*value)(const Row &row) = nullptr;

    // The time in milliseconds of a Time cell or the share in thousandths of a Percent cell;
    // none for "-", for any other text and for the other kinds.
    std::optional<qint64> shownAmount(const Row &row, const DriverNameOptions &names) const
    {
        if (kind == CellKind::Time)
            return LapTimeComparison::signedTimeMs(text(row, names));
        if (kind == CellKind::Percent)
            return LapTimeComparison::percentThousandths(text(row, names));
        return std::nullopt;
    }
};

namespace ListColumns {

constexpr bool hasValue(CellKind kind)
{
    switch (kind) {
    case CellKind::Number:
    case CellKind::Quantity:
    case CellKind::Picture:
    case CellKind::Date:
    case CellKind::Moment:
        return true;
    case CellKind::Text:
    case CellKind::Time:
    case CellKind::Percent:
        break;
    }
    return false;
}

constexpr bool sameName(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A table the lists can rely on: every column at the place its id names, no name twice (scripts
// find the command line's fields by it, and it makes the column's view name), and a value
// exactly where the kind has one, so that no reader calls a missing one.
template <typename Row, std::size_t N>
constexpr bool wellFormed(const std::array<ListColumn<Row>, N> &columns)
{
    for (std::size_t i = 0; i < N; ++i) {
        const ListColumn<Row> &column = columns[i];
        if (column.id != int(i) || column.text == nullptr ||
            hasValue(column.kind) != (column.value != nullptr))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (sameName(columns[j].name, column.name))
                return false;
        }
    }
    return true;
}

} // namespace ListColumns
