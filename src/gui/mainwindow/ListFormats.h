// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DisplayTexts.h"
#include "catalogue/CellStyle.h"
#include "replay/ReplayFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class Pictures;

// How the lists show dates and the content styles of their cells.
namespace ListFormats {

// Empty for an unknown date.
QString dateText(const QDate &date);
// The background of a styled cell; nothing for a normal one, which keeps the row colours.
QVariant background(CellStyle style);
QVariant font(CellStyle style);
// The tooltip of a replay file cut short, on its File cell beside the grid image
// Pictures::CutShort: the file and what it lacks. Nothing for a whole file.
QVariant cutShortTip(const ReplayFile::HeaderExtent &extent, const QString &fileText);
// The star cell of a row: its picture and what a click on it does.
QVariant favouriteCell(const Pictures &pictures, bool favourite, int role);

// The rows a footer sums up: those of the indexes in only, or every row when only is null.
template <typename Row, typename Visit>
void forFooterRows(const std::vector<Row> &rows, const QList<int> *only, Visit visit)
{
    if (!only) {
        for (const Row &r : rows)
            visit(r);
        return;
    }
    for (int index : *only) {
        if (index >= 0 && size_t(index) < rows.size())
            visit(rows[size_t(index)]);
    }
}

// The footers both replay lists show: how many replays, their total size, the latest date.
template <typename Row>
QString replayCountFooter(const std::vector<Row> &rows, const QList<int> *only)
{
    qsizetype count = 0;
    forFooterRows(rows, only, [&count](const Row &) { ++count; });
    return QStringLiteral("Replays: %1").arg(count);
}

template <typename Row>
QString totalSizeFooter(const std::vector<Row> &rows, const QList<int> *only)
{
    qint64 total = 0;
    forFooterRows(rows, only, [&total](const Row &r) { total += r.filesize; });
    return DisplayTexts::formatFileSize64(total);
}

// dateOf: a row's date, its own by default.
template <typename Row, typename DateOf>
QString latestDateFooter(const std::vector<Row> &rows, const QList<int> *only, DateOf dateOf)
{
    QDate latest;
    forFooterRows(rows, only, [&latest, &dateOf](const Row &r) {
        const QDate date = dateOf(r);
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    });
    return QStringLiteral("Latest: ") + dateText(latest);
}

template <typename Row>
QString latestDateFooter(const std::vector<Row> &rows, const QList<int> *only)
{
    return latestDateFooter(rows, only, [](const Row &r) { return r.date; });
}

} // namespace ListFormats
