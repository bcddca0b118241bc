// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/ValueTexts.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class ReferenceData;
struct SprRow;

// One row of the list of RAF laps, its fields named after the list's columns. Missing values are
// "-"; size and date are kept raw so that views sort them as numbers and dates.
struct RafRow
{
    QString md5;
    QString path;           // the whole path, to open the lap
    QString file;           // without folder
    qint64 filesize = 0;    // bytes; 0 when the file cannot be looked at
    QDate date;             // UTC day of the last write; invalid when unknown
    bool notes = false;     // a note exists for md5
    bool favourite = false; // md5 is among the favourites
    QString playerName;     // as stored, colour codes kept
    QString car;            // the short code, or the name shown where no code is known
    QString carName;        // as the game shows it
    QString track;          // the short code
    QString venue;
    QString configName;
    QString lapTime = ValueTexts::NoTime;
    std::vector<qint32> splitsMs; // as the file holds them, the lap last
    QString splits;               // the splits before the lap, blank-separated
    QString hotlap = ValueTexts::NoTime;
    QString version;
    int intervalMs = 0;
    qint64 frames = 0;
    QString trackLength;
    // Why the file was refused; empty for a lap that was read. A damaged row holds no lap.
    QString damage;
    // The shown texts and the note, folded for the search (RowSearch::rafText).
    QString searchText;

    bool damaged() const { return !damage.isEmpty(); }
};

namespace RafRows {

// The lap of a row in milliseconds; none for a damaged row or one without a lap.
std::optional<qint64> lapMs(const RafRow &row);
// The rows of laps of that car (code or name shown, letter case aside) on that track (short
// code, letter case aside), damaged rows never, in list order.
std::vector<int> lapsOf(const std::vector<RafRow> &rows, const QString &car,
                        const QString &trackCode);
// The same for the car and track of a single-player row, which names them in full: the reference
// data gives their codes.
std::vector<int> lapsOf(const std::vector<RafRow> &rows, const SprRow &sprRow,
                        ReferenceData &reference, const QString &carInfoPath,
                        const QString &trackInfoPath);

} // namespace RafRows
