// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CellStyle.h"
#include "replay/ReplayFile.h"
#include "replay/ValueTexts.h"

#include <QDate>
#include <QString>

#include <optional>

// One row of the single-player list, its fields named after the list's columns. Missing values
// are "-"; size and date are kept raw so that views sort them as numbers and dates.
struct SprRow
{
    QString md5;
    QString playerName; // as stored, colour codes kept
    QString username;
    bool wrIcon = false;    // the best lap equals the world record
    QString file;           // without folder
    qint64 filesize = 0;    // bytes; 0 when the file cannot be opened
    QDate date;             // UTC day of the last write; invalid when unknown
    bool notes = false;     // a note exists for md5
    bool favourite = false; // md5 is among the favourites
    QString hlvc;           // "Yes" or "No"
    QString user;           // by the driver-name rule at build time
    QString version;
    QString car;
    QString track;
    QString blt;
    int splitCount = 0; // the header's, the lap included
    QString splitTimes; // as the record keeps them: blank-separated, the lap last
    QString wr = ValueTexts::NoTime;
    QString wrDiff = ValueTexts::NoTime;
    QString wrDiffPC = ValueTexts::NoTime;
    QString benchmark = ValueTexts::NoTime;
    QString benchmarkDiff = ValueTexts::NoTime;
    QString benchmarkDiffPC = ValueTexts::NoTime;
    QString onlinePB = ValueTexts::NoTime;
    QString onlinePBDiff = ValueTexts::NoTime;
    // The sum of the fastest sectors of the laps of this car, track and split count, and this
    // lap against it.
    QString theoreticalBest = ValueTexts::NoTime;
    QString theoreticalBestDiff = ValueTexts::NoTime;
    // The header against the file's size: a cut one holds no lap.
    ReplayFile::HeaderExtent header;
    // The shown texts and the note, folded for the search (RowSearch::sprText).
    QString searchText;

    bool cutShort() const { return header.cutShort(); }
};

// The lap the row shows, in milliseconds: none for "-" and for a file cut short inside its header,
// whatever its header held.
std::optional<qint64> shownLapMs(const SprRow &row);

// The highlighted difference columns.
enum class SprDifferenceColumn
{
    WRDiff,
    BenchmarkDiff,
    OnlinePBDiff
};

// The style of a difference cell of the row, by its lap and the column's reference.
CellStyle differenceStyle(const SprRow &row, SprDifferenceColumn column, bool highlight);
