// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListFormats.h"

#include "gui/mainwindow/Pictures.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace ListFormats {

QString dateText(const QDate &date)
{
    return DisplayTexts::formatListDate(date);
}

// There is one fixed brush for each side of the benchmark. Normal falls through to an empty
// variant.
QVariant background(CellStyle style)
{
    switch (style) {
    case CellStyle::LessThanBenchmark:
        return QBrush(QColor(189, 239, 186));
    case CellStyle::MoreThanBenchmark:
        return QBrush(QColor(240, 132, 132));
    case CellStyle::Normal:
        break;
    }
    return {};
}

// Both benchmark styles get the same fixed 8-point font. Normal returns an empty variant, which
// leaves the view's font in place.
QVariant font(CellStyle style)
{
    if (style == CellStyle::Normal)
        return {};
    return QFont(QStringLiteral("Tahoma"), 8);
}

} // namespace ListFormats

namespace ListFormats {

// Example: the file text "race.rpy" and an extent whose text is "no results" give "race.rpy: no
// results".
QVariant cutShortTip(const ReplayFile::HeaderExtent &extent, const QString &fileText)
{
    if (!extent.cutShort())
        return {};
    return fileText + QStringLiteral(": ") + extent.text();
}

// Any role other than decoration and tooltip gets an empty variant, so the star cell shows no
// text.
QVariant favouriteCell(const Pictures &pictures, bool favourite, int role)
{
    if (role == Qt::DecorationRole)
        return pictures.gridImage(favourite ? Pictures::Favourite : Pictures::NotFavourite);
    if (role == Qt::ToolTipRole)
        return favourite ? QStringLiteral("Favourite: click to unmark")
                         : QStringLiteral("Click to mark as a favourite");
    return {};
}

} // namespace ListFormats
