// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LapCompare.h"

#include "base/ports/UserInterface.h"
#include "catalogue/SprRow.h"

bool lapCompare(UserInterface &ui, const std::vector<SprRow> &rows, const QList<int> &selectedRows)
{
    QList<const SprRow *> picked;
    for (int index : selectedRows) {
        // Out-of-range indexes are dropped without a message, so they count neither toward the
        // minimum of two nor in the car-and-track check.
        if (index >= 0 && size_t(index) < rows.size())
            picked.append(&rows[size_t(index)]);
    }
    if (picked.size() < 2) {
        ui.showMessage(MessageKind::Information,
                       QStringLiteral("Please select at least 2 replays to compare."));
        return false;
    }
    const SprRow &first = *picked.first();
    // Each picked row is checked against the first. The first equals itself, so any one row with
    // another car or track ends the check with the error.
    for (const SprRow *row : std::as_const(picked)) {
        if (row->car != first.car || row->track != first.track) {
            ui.showMessage(
                MessageKind::Error,
                QStringLiteral(
                    "Please select replays with the same car and track for comparison."));
            return false;
        }
    }
    return true;
}
