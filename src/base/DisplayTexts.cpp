// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayTexts.h"

#include <QDateTime>
#include <QLocale>

namespace DisplayTexts {

namespace {

// Sizes group thousands even where the process runs in the plain "C" locale.
QString decimal2(double value)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 2);
}

constexpr qint64 KB = 1024;
constexpr qint64 MB = KB * 1024;
constexpr qint64 GB = MB * 1024;

// Bytes, KB and MB; the 32-bit form stops there.
QString upToMegabytes(qint64 size)
{
    if (size > MB)
        return decimal2(double(size) / double(MB)) + QStringLiteral(" MB");
    if (size > KB)
        return decimal2(double(size) / double(KB)) + QStringLiteral(" KB");
    return QString::number(size) + QStringLiteral(" bytes");
}

} // namespace

QString formatFileSize(qint32 size)
{
    return upToMegabytes(size);
}

QString formatFileSize64(qint64 size)
{
    if (size > GB)
        return decimal2(double(size) / double(GB)) + QStringLiteral(" GB");
    return upToMegabytes(size);
}

QString formatUnixDate(qint64 secondsSince1970, bool withTime, bool withSeconds)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSince1970).toLocalTime();
    QString pattern = QStringLiteral("dd/MM/yy");
    if (withTime) {
        pattern += QStringLiteral(" HH:mm");
        if (withSeconds)
            pattern += QStringLiteral(":ss");
    }
    return local.toString(pattern);
}

QString digitDate(const QDate &date, DateOrder order)
{
    if (!date.isValid())
        return QString();
    const bool dayFirst = order == DateOrder::DayFirst;
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Lists show a date on every row: the digits are set directly, without QDate::toString's
    // pattern and locale lookups, for the years that pattern writes as four plain digits.
    if (year < 1 || year > 9999)
        return date.toString(dayFirst ? QStringLiteral("dd/MM/yyyy")
                                      : QStringLiteral("yyyy-MM-dd"));
    const auto digit = [](int value) { return QChar(u'0' + value); };
    const QChar dd[] = {digit(day / 10), digit(day % 10)};
    const QChar mm[] = {digit(month / 10), digit(month % 10)};
    const QChar yyyy[] = {digit(year / 1000), digit(year / 100 % 10), digit(year / 10 % 10),
                          digit(year % 10)};
    const QChar separator = dayFirst ? u'/' : u'-';
    QString text;
    text.reserve(10);
    text.append(dayFirst ? dd : yyyy, dayFirst ? 2 : 4).append(separator).append(mm, 2);
    text.append(separator).append(dayFirst ? yyyy : dd, dayFirst ? 4 : 2);
    return text;
}

QString formatListDate(const QDate &date)
{
    return digitDate(date, DateOrder::DayFirst);
}

QString formatListDateTime(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970)
        .toLocalTime()
        .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace DisplayTexts
