// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TraceLines.h"

#include <algorithm>
#include <cmath>

namespace TraceLines {

QList<QPointF> forScreen(const std::vector<double> &x, const std::vector<double> &y, int columns)
{
    // Extra values in the longer vector are ignored.
    const size_t count = std::min(x.size(), y.size());
    QList<QPointF> points;
    // A zero or negative width is treated as one column, so the column edges below never divide by
    // zero.
    columns = std::max(columns, 1);
    // Up to four points per column would be kept anyway, so short data is returned whole with only
    // the non-finite points dropped; e.g. 500 columns take up to 2000 points as they are.
    if (count <= size_t(columns) * 4) {
        points.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            if (std::isfinite(x[i]) && std::isfinite(y[i]))
                points.append(QPointF(x[i], y[i]));
        }
        return points;
    }
    const double first = x.front();
    const double width = x[count - 1] - first;
    points.reserve(qsizetype(columns) * 4);
    size_t i = 0;
    for (int column = 0; column < columns && i < count; ++column) {
        // Columns split the x range evenly: x from 0 to 1000 over 500 columns gives ends 2, 4, 6
        // and so on; the last column ends exactly at the last x, and the loop condition also lets
        // it take every remaining point.
        const double end =
            column + 1 == columns ? x[count - 1] : first + width * double(column + 1) / columns;
        size_t from = i;
        size_t lowest = i;
        size_t highest = i;
        size_t last = i;
        bool any = false;
        for (; i < count && (x[i] <= end || column + 1 == columns); ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
                continue;
            if (!any) {
                from = lowest = highest = i;
                any = true;
            }
            if (y[i] < y[lowest])
                lowest = i;
            if (y[i] > y[highest])
                highest = i;
            last = i;
        }
        // A column whose points are all non-finite adds nothing.
        if (!any)
            continue;
        // In the order they come, each once.
        size_t kept[] = {from, std::min(lowest, highest), std::max(lowest, highest), last};
        // No point has index count, so the first kept index is always appended; the indices are in
        // ascending order, so repeats sit side by side and a column with one point adds it once.
        size_t previous = count;
        for (size_t k : kept) {
            if (k == previous)
                continue;
            points.append(QPointF(x[k], y[k]));
            previous = k;
        }
    }
    return points;
}

} // namespace TraceLines
