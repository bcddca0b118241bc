// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/LapCompareTable.h"

#include "catalogue/LapComparison.h"
#include "replay/ValueTexts.h"

namespace LapCompareTable {

ExportTable of(const LapComparison &comparison)
{
    // The number of sector columns comes from the best sectors. With 3 the captions are Replay,
    // Driver, Sector 1 to 3, Lap and Gap, seven in all.
    const qsizetype count = comparison.bestSectors().size();
    ExportTable table;
    table.title = QStringLiteral("Lap Compare: ") + comparison.key().car + QStringLiteral(" on ") +
                  comparison.key().track;
    table.captions = {QStringLiteral("Replay"), QStringLiteral("Driver")};
    for (qsizetype k = 1; k <= count; ++k)
        table.captions << QStringLiteral("Sector %1").arg(k);
    table.captions << QStringLiteral("Lap") << QStringLiteral("Gap");
    for (const LapComparison::Line &line : comparison.lines()) {
        ExportRow row = ExportRow::dataRow({line.name, line.driver});
        // A line whose sector count differs from the best sectors' count gets NoTime in every
        // sector cell, with no colour, so its Lap and Gap stay under their captions.
        const bool sectors = line.sectors.size() == count;
        for (qsizetype k = 0; k < count; ++k)
            row.cells.append(sectors
                                 ? ExportCell{ValueTexts::formatMilliseconds(line.sectors.at(k)),
                                              comparison.sectorColour(line, k)}
                                 : ExportCell{ValueTexts::NoTime, QString()});
        // A line without a lap time shows NoTime.
        row.cells.append(
            {line.lap ? ValueTexts::formatMilliseconds(*line.lap) : ValueTexts::NoTime, {}});
        // The gap text comes from the comparison, with no colour.
        row.cells.append({comparison.gapText(line), {}});
        table.rows.append(row);
    }
    return table;
}

} // namespace LapCompareTable
