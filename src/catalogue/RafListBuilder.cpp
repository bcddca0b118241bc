// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RafListBuilder.h"

#include "catalogue/RowSearch.h"
#include "replay/RafFile.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"

namespace RafListBuilder {

namespace {

// Turns each readable RAF record text into a list row. build() copies the file facts and damage
// text and calls fillLap() only for undamaged records. fillLap() copies the lap fields and turns
// the blank-separated split text into milliseconds and shown texts. build() then marks notes and
// favourites by md5 and makes the search text, keeping record order and dropping texts that are no
// record.
void fillLap(RafRow &row, const RafRecord &record)
{
    row.playerName = record.playerName;
    row.car = record.car;
    row.carName = record.carName;
    row.track = record.trackCode;
    row.venue = record.venue;
    row.configName = record.configName;
    row.version = record.gameVersion;
    row.hotlap = RafFile::hotlapText(record.hotlap);
    row.intervalMs = record.intervalMs;
    row.frames = record.frames;
    row.trackLength = record.trackLength;
    QStringList shownSplits;
    // Each split token is read with toInt; a token that is no number becomes 0, which lapMs
    // refuses when it is the last.
    for (const QStringView split : QStringView(record.splits).split(u' ', Qt::SkipEmptyParts)) {
        row.splitsMs.push_back(split.toInt());
        shownSplits.append(ValueTexts::formatMilliseconds(row.splitsMs.back()));
    }
    // The last split is the lap: when lapMs accepts it, it becomes lapTime and leaves the shown
    // splits; otherwise no splits are shown, though splitsMs keeps them. Example: "30000 61000
    // 92500" shows two splits and a lap of 92500 ms.
    if (const std::optional<qint64> lap = RafRows::lapMs(row)) {
        row.lapTime = ValueTexts::formatMilliseconds(*lap);
        shownSplits.removeLast();
    } else {
        shownSplits.clear();
    }
    row.splits = shownSplits.join(QLatin1Char(' '));
}

} // namespace

std::vector<RafRow> build(const QStringList &records, const ReplayMarks &marks)
{
    std::vector<RafRow> rows;
    rows.reserve(std::size_t(records.size()));
    for (const QString &text : records) {
        const std::optional<RafRecord> record = RafRecord::fromText(text);
        if (!record)
            continue;
        RafRow row;
        row.md5 = record->md5;
        row.path = record->fileName;
        row.file = ReplayFolder::fileNameOf(record->fileName);
        const ReplayFolder::ListedFile file = ReplayFolder::listedFile(
            record->fileName, record->fromCache, record->fileSize, record->date);
        row.filesize = file.size;
        row.date = file.date;
        row.damage = record->damage;
        if (!row.damaged())
            fillLap(row, *record);
        const auto note = marks.notes.constFind(row.md5);
        // An empty md5 never matches a note or a favourite, and the note iterator is read only
        // when notes is true.
        row.notes = !row.md5.isEmpty() && note != marks.notes.cend();
        row.favourite = !row.md5.isEmpty() && marks.favourites.contains(row.md5);
        row.searchText = RowSearch::rafText(row, row.notes ? *note : QString());
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace RafListBuilder
