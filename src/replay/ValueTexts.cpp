// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ValueTexts.h"

#include <QStringList>

#include <charconv>
#include <cstdlib>
#include <utility>

namespace ValueTexts {

QString formatMilliseconds(qint64 ms)
{
    // Division truncates toward zero, so a negative time spreads its sign: -1500 gives minutes 0,
    // seconds -1, thousandths 500, written "0:-1.500"; 92665 gives "1:32.665".
    const qint64 minutes = ms / 60000;
    const qint64 seconds = (ms / 1000) % 60;
    const qint64 thousandths = std::llabs(ms % 1000);
    // "%lld:%02lld.%03lld" by hand: a list formats several times per row, and printf costs more
    // than the rest of the row. A negative second keeps its sign, which fills its width.
    char text[48];
    // Any qint64 needs at most 20 characters with its sign, so 24 is room enough, and the rest
    // fits in 48.
    char *end = std::to_chars(text, text + 24, minutes).ptr;
    *end++ = ':';
    if (seconds < 0) {
        end = std::to_chars(end, end + 4, seconds).ptr;
    } else {
        *end++ = char('0' + seconds / 10);
        *end++ = char('0' + seconds % 10);
    }
    *end++ = '.';
    *end++ = char('0' + thousandths / 100);
    *end++ = char('0' + thousandths / 10 % 10);
    *end++ = char('0' + thousandths % 10);
    return QString::fromLatin1(text, end - text);
}

QString lapDigits(qint64 ms)
{
    // 92665 formats as "1:32.665" and becomes "132665".
    return formatMilliseconds(ms).remove(QLatin1Char(':')).remove(QLatin1Char('.'));
}

QString formatTimeGap(qint64 base, qint64 t)
{
    if (t == base)
        return NoSplit;
    return formatMilliseconds(t - base);
}

QString lapsBehindText(int laps)
{
    // Only exactly one lap is singular; 0 gives "+0 laps".
    return laps == 1 ? QStringLiteral("+1 lap") : QStringLiteral("+%1 laps").arg(laps);
}

QString splitText(int minutes, int seconds, int hundredths, int thousandths)
{
    // A byte past the end (-1) is printed as "-1" in its place.
    return QString::asprintf("%d:%02d.%02d%01d", minutes, seconds, hundredths, thousandths);
}

QString penaltyText(int confirmFlags)
{
    static const std::pair<int, const char *> penalties[] = {
        {4, "Drive-through"}, {8, "Stop-go"}, {16, "+30 s"}, {32, "+45 s"}, {64, "Did not pit"},
    };
    QStringList names;
    // A flags byte past the end of the file (-1) names nothing.
    if (confirmFlags > 0) {
        for (const auto &[flag, name] : penalties) {
            if (confirmFlags & flag)
                names.append(QLatin1String(name));
        }
    }
    return names.isEmpty() ? NoTime : names.join(QStringLiteral(", "));
}

QString windText(int wind)
{
    switch (wind) {
    case 0:
        return QStringLiteral("None");
    case 1:
        return QStringLiteral("Weak");
    case 2:
        return QStringLiteral("Strong");
    default:
        // An unknown wind value gives an empty text, not NoTime.
        return {};
    }
}

QString skillText(int skill)
{
    switch (skill) {
    case 1:
        return QStringLiteral("Learner");
    case 2:
        return QStringLiteral("OK");
    case 3:
        return QStringLiteral("Quick");
    case 4:
        return QStringLiteral("Pro");
    default:
        // 0 and every value outside 1 to 4 read as "Newbie".
        return QStringLiteral("Newbie");
    }
}

QString raceLengthText(int n)
{
    if (n == 0)
        return QStringLiteral("Practice");
    if (n == 1)
        return QStringLiteral("1 lap");
    if (n >= 2 && n <= 99)
        return QString::number(n) + QStringLiteral(" laps");
    // Counts above 99 go up in tens: 100 → 100 laps, 101 → 110, 190 → 1000.
    if (n >= 100 && n <= 190)
        return QString::number(n * 10 - 900) + QStringLiteral(" laps");
    if (n == 191)
        return QStringLiteral("1 hour");
    // 192 → 2 hours, 238 → 48 hours; 239 and above, and negatives, are "Unknown".
    if (n >= 192 && n <= 238)
        return QString::number(n - 190) + QStringLiteral(" hours");
    return QStringLiteral("Unknown");
}

QString stripColourCodes(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const QChar next = i + 1 < name.size() ? name.at(i + 1) : QChar();
        // "^1Name" becomes "Name"; a caret at the very end has a null next character and is kept.
        if (c == QLatin1Char('^') && next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            ++i;
            continue;
        }
        // An escaped caret is a caret, and what follows it is text.
        if (c == QLatin1Char('^') && next == QLatin1Char('^'))
            ++i;
        result.append(c);
    }
    return result;
}

} // namespace ValueTexts
