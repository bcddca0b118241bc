// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Display texts the lists, footers and status bar share.
namespace DisplayTexts {

// "bytes" up to 1024, then "KB" with two decimals up to 1048576, then "MB" (thousands grouped).
QString formatFileSize(qint32 size);
// As above with "GB" above 2^30.
QString formatFileSize64(qint64 size);
// Local time as "dd/MM/yy", with " HH:mm" and then ":ss" when asked (24-hour clock).
QString formatUnixDate(qint64 secondsSince1970, bool withTime, bool withSeconds);
// A date as "dd/MM/yyyy" (DayFirst) or "yyyy-MM-dd" (YearFirst), exactly as QDate::toString
// writes those patterns, set digit by digit for the years 1 to 9999; empty for an unknown date.
enum class DateOrder
{
    DayFirst,
    YearFirst
};
QString digitDate(const QDate &date, DateOrder order);
// A replay's date as the lists and exports show it, "dd/MM/yyyy"; empty for an unknown date.
QString formatListDate(const QDate &date);
// A moment in the lists' date form with hours and minutes, in local time: "dd/MM/yyyy HH:mm".
QString formatListDateTime(qint64 secondsSince1970);

} // namespace DisplayTexts
