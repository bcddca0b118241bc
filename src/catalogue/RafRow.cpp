// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RafRow.h"

#include "catalogue/SprRow.h"
#include "replay/ReferenceData.h"

namespace RafRows {

// Reads a RAF row's lap and finds the rows of one car and track. lapMs takes the last split when
// it is positive. lapsOf walks the rows in order, skipping damaged ones, and matches the track
// code and either car field, letter case aside. The SprRow overload first maps the full names to
// codes through ReferenceData.
std::optional<qint64> lapMs(const RafRow &row)
{
    if (row.damaged() || row.splitsMs.empty() || row.splitsMs.back() <= 0)
        return std::nullopt;
    return row.splitsMs.back();
}

std::vector<int> lapsOf(const std::vector<RafRow> &rows, const QString &car,
                        const QString &trackCode)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RafRow &row = rows[i];
        if (row.damaged() || row.track.compare(trackCode, Qt::CaseInsensitive) != 0)
            continue;
        if (row.car.compare(car, Qt::CaseInsensitive) == 0 ||
            row.carName.compare(car, Qt::CaseInsensitive) == 0)
            found.push_back(int(i));
    }
    return found;
}

std::vector<int> lapsOf(const std::vector<RafRow> &rows, const SprRow &sprRow,
                        ReferenceData &reference, const QString &carInfoPath,
                        const QString &trackInfoPath)
{
    const QString trackCode = reference.getTrackCode(trackInfoPath, sprRow.track);
    // A track with no known code matches no row.
    if (trackCode.isEmpty())
        return {};
    const QString carCode = reference.getCarCode(carInfoPath, sprRow.car);
    // An unknown car code falls back to the full name, which can still match carName.
    return lapsOf(rows, carCode.isEmpty() ? sprRow.car : carCode, trackCode);
}

} // namespace RafRows
