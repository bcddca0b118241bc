// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CellStyle.h"

#include <QString>

#include <optional>

// How a replay's lap time is set against a reference time (world record, benchmark, personal
// best): the signed difference, the percentage, and the colour of the difference cell. The
// single-player list builder and the refreshes after a statistics update all go through here.
namespace LapTimeComparison {

// Minutes, seconds and the digits after "." as thousandths, whatever their count; a part that is
// missing or not a number counts as 0.
qint64 lapTimeMs(QStringView text);

// What a lap, reference or difference text of the list stands for, for ordering rows: a
// difference's sign is kept ("-0:00.500" is -500); nothing for "-" or an empty text.
std::optional<qint64> signedTimeMs(const QString &text);
// A percentage as percentText wrote it, "%" or not, in thousandths (-1.695 is -1695), whatever
// the locale's separators; nothing for "-" or an empty text.
std::optional<qint64> percentThousandths(const QString &text);

struct Result
{
    QString difference; // "+" or "-" followed by the millisecond form
    QString percentage; // three decimals in the current locale, without "%"
};

// Neither text may be "-".
Result compare(const QString &lap, const QString &reference);

// Rounded to six significant digits, three decimals, the current locale's separators.
QString percentText(double value);

// The style of a difference cell: Normal unless highlighting is on and both times are present.
CellStyle differenceStyle(bool highlight, const QString &lap, const QString &reference);

} // namespace LapTimeComparison
