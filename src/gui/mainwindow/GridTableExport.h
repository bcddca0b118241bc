// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ListPanel;
class UsageChartView;

// What a list or a chart of the main window shows, taken for the exports: the shown columns in
// their order, the rows in the shown order with their group rows and highlight colours, the
// footer while it is shown; a chart's values and its picture.
namespace GridTableExport {

// Only the selected rows with onlySelected, the footer then summing up only them; the rows of
// collapsed groups with expandGroups.
ExportTable table(const ListPanel &panel, const QString &title, bool onlySelected,
                  bool expandGroups);
// The core rows in the shown order, collapsed groups included.
QList<int> shownRows(const ListPanel &panel);

// Every category of the chart with its value, in the chart's order, not only the page shown.
ExportTable chartTable(const UsageChartView &chart, const QString &title,
                       const QString &categoryCaption);
// The chart as drawn, as PNG bytes; empty when it could not be drawn.
QByteArray chartPicture(const UsageChartView &chart);

} // namespace GridTableExport
