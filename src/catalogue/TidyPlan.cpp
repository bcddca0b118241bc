// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TidyPlan.h"

#include "catalogue/LapTimeComparison.h"

#include <QHash>

#include <algorithm>

TidyPlan TidyPlan::of(const std::vector<SprRow> &rows, int keepBest)
{
    // The rows with a lap, by car and track.
    QHash<QString, std::vector<std::pair<qint64, int>>> laps;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<qint64> ms = LapTimeComparison::signedTimeMs(rows[i].blt);
        // Only positive laps of rows not cut short compete, so "-" and zero times never enter a
        // group.
        if (ms && *ms > 0 && !rows[i].cutShort())
            laps[rows[i].car + QLatin1Char('\t') + rows[i].track].emplace_back(*ms, int(i));
    }
    std::vector<bool> kept(rows.size(), false);
    for (auto &group : laps) {
        // Sorted by time, then by row: equal laps keep the earlier row.
        std::sort(group.begin(), group.end());
        // A negative keepBest counts as 0, and the count stops at the group's size: keepBest 3
        // with two laps keeps both.
        const std::size_t count = std::min(group.size(), std::size_t(std::max(keepBest, 0)));
        for (std::size_t k = 0; k < count; ++k)
            kept[std::size_t(group[k].second)] = true;
    }
    TidyPlan plan;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SprRow &row = rows[i];
        // The kept best laps, favourites, rows with notes and rows with no date all stay out of
        // the plan.
        if (kept[i] || row.favourite || row.notes || !row.date.isValid())
            continue;
        plan.rows.push_back(int(i));
        plan.files.append(row.file);
        plan.bytes += row.filesize;
    }
    return plan;
}
