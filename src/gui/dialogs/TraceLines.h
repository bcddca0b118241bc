// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>

#include <vector>

// What a trace needs on the screen. A lap sampled every metre has thousands of points; a chart
// a thousand pixels wide shows no more than one rise and fall per pixel column, so each column
// keeps its first, lowest, highest and last point, in their order. The values under the cursor
// are read from the whole data, never from these.
namespace TraceLines {

// x ascending, y one value per x (no number passes over the point); columns: the pixel columns
// of the chart's plot, at least 1. Short data comes back whole.
QList<QPointF> forScreen(const std::vector<double> &x, const std::vector<double> &y, int columns);

} // namespace TraceLines
