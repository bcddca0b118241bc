// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SprRow.h"

#include <QStringList>

#include <vector>

// What Tidy Up would clear out of the single-player list: of each car and track the best
// keepBest laps stay, and so does every favourite and every replay with a note; every other
// replay goes. A replay without a lap (cut short, or no lap driven) is never among the best, so
// it goes unless it is kept for itself. Equal laps keep the earlier row. A row whose file was not
// there at the build (no date) is left out: there is nothing to move.
struct TidyPlan
{
    std::vector<int> rows; // the indexes of the rows that go, in list order
    QStringList files;     // their files, without folder
    qint64 bytes = 0;      // the space their files take

    static TidyPlan of(const std::vector<SprRow> &rows, int keepBest);
};
