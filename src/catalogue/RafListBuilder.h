// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/RafRow.h"
#include "catalogue/ReplayMarks.h"

#include <QStringList>

#include <vector>

// Turns the RAF records of a scan into the rows of the list of laps.
namespace RafListBuilder {

// One row per record text, in order; a text that is no record gives no row. marks: the notes and
// favourites, which mark the rows and whose note texts the search finds.
std::vector<RafRow> build(const QStringList &records, const ReplayMarks &marks);

} // namespace RafListBuilder
