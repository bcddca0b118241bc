// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/GameVersion.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// The digits from `from` on, at most `most` of them; the position after them through *end.
std::optional<int> number(const QString &text, qsizetype from, int most, qsizetype *end)
{
    qsizetype i = from;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    if (i == from || i - from > most)
        return std::nullopt;
    *end = i;
    return QStringView(text).mid(from, i - from).toInt();
}

} // namespace

// Traced on "0.5Z28": major 0 ends at the dot, minor 5 ends at 'Z', the letter is kept as its
// UTF-16 unit and "28" becomes the patch. An empty patch reads as 0, so "0.5X" and "0.5X0" parse
// equal.
std::optional<GameVersion> GameVersion::parse(const QString &text)
{
    qsizetype i = 0;
    const std::optional<int> major = number(text, 0, 4, &i);
    if (!major || i >= text.size() || text.at(i) != QLatin1Char('.'))
        return std::nullopt;
    const std::optional<int> minor = number(text, i + 1, 4, &i);
    if (!minor || i >= text.size() || !isAsciiLetter(text.at(i)))
        return std::nullopt;
    const QStringView patch = QStringView(text).mid(i + 1);
    if (patch.size() > 9 || !std::all_of(patch.begin(), patch.end(), isAsciiDigit))
        return std::nullopt;
    return GameVersion{*major, *minor, text.at(i).unicode(),
                       patch.isEmpty() ? 0 : patch.toLongLong()};
}
