// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LapTimeComparison.h"

#include "replay/PlainNumber.h"
#include "replay/ValueTexts.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace LapTimeComparison {

namespace {

// A 32-bit number, as the times are stored; anything else counts as 0.
qint64 numberOrZero(QStringView text)
{
    if (const std::optional<int> plain = plainDecimal<int>(text))
        return *plain;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

double roundToSignificant(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    // Qt's digits (ties round up); read back without Qt's general number parsing, which costs
    // more than the rest of a row. from_chars is exact and ignores the locale, as toDouble does.
    const QByteArray text = QString::number(value, 'g', digits).toLatin1();
    double rounded = 0.0;
    const auto [end, error] =
        std::from_chars(text.constData(), text.constData() + text.size(), rounded);
    return error == std::errc() && end == text.constData() + text.size() ? rounded : value;
}

qint64 lapTimeMsOf(QStringView view)
{
    const qsizetype colon = view.indexOf(QLatin1Char(':'));
    const QStringView afterColon = colon < 0 ? view : view.mid(colon + 1);
    const qsizetype dot = afterColon.indexOf(QLatin1Char('.'));

    const qint64 minutes = colon < 0 ? 0 : numberOrZero(view.left(colon));
    const qint64 seconds = numberOrZero(dot < 0 ? afterColon : afterColon.left(dot));
    const qint64 thousandths = dot < 0 ? 0 : numberOrZero(afterColon.mid(dot + 1));
    return minutes * 60000 + seconds * 1000 + thousandths;
}

} // namespace

qint64 lapTimeMs(QStringView text)
{
    return lapTimeMsOf(text);
}

std::optional<qint64> signedTimeMs(const QString &text)
{
    if (text.isEmpty() || text == ValueTexts::NoTime)
        return std::nullopt;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const bool sign = negative || text.startsWith(QLatin1Char('+'));
    const qint64 ms = lapTimeMsOf(QStringView(text).mid(sign ? 1 : 0));
    return negative ? -ms : ms;
}

std::optional<qint64> percentThousandths(const QString &text)
{
    if (text.isEmpty() || text == ValueTexts::NoTime)
        return std::nullopt;
    // Always three decimals: the digits alone, separators skipped, count thousandths. Read
    // digit by digit, as the locale may write other digits than ASCII ones.
    qint64 value = 0;
    bool digits = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (value > std::numeric_limits<qint64>::max() / 10 - 9)
                return std::nullopt; // no percentage this list writes
            value = value * 10 + c.digitValue();
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    const bool negative =
        text.startsWith(QLatin1Char('-')) || text.startsWith(QLocale().negativeSign());
    return negative ? -value : value;
}

Result compare(const QString &lap, const QString &reference)
{
    const qint64 l = lapTimeMs(lap);
    const qint64 r = lapTimeMs(reference);
    // Under a second the lap is no real lap; a zero reference would divide by zero.
    const auto ratio = [l](qint64 numerator, qint64 denominator) {
        return l < 1000 || denominator == 0 ? 0.0 : double(numerator) / double(denominator);
    };

    Result result;
    if (l > r) {
        result.difference = QLatin1Char('+') + ValueTexts::formatMilliseconds(l - r);
        result.percentage = percentText(ratio(l, r) * 100.0);
    } else {
        result.difference = QLatin1Char('-') + ValueTexts::formatMilliseconds(r - l);
        result.percentage = percentText(l == r ? 100.0 : 100.0 - ratio(r, l) * 100.0);
    }
    return result;
}

QString percentText(double value)
{
    return QLocale().toString(roundToSignificant(value, 6), 'f', 3);
}

CellStyle differenceStyle(bool highlight, const QString &lap, const QString &reference)
{
    if (!highlight || lap == ValueTexts::NoTime || reference == ValueTexts::NoTime)
        return CellStyle::Normal;
    return lapTimeMs(lap) <= lapTimeMs(reference) ? CellStyle::LessThanBenchmark
                                                  : CellStyle::MoreThanBenchmark;
}

} // namespace LapTimeComparison
