// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SprRow.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The best lap of one car on one track among the single-player replays.
struct PersonalRecord
{
    SprRow best;     // the replay of the best lap, as the list shows it
    int row = -1;    // its index among the rows the records were made from
    int replays = 0; // the replays of the car and track that have a lap
};

// One replay's lap on the way to the record.
struct ProgressPoint
{
    int row = -1; // index among the rows given
    QString file;
    QDate date;
    // Where a chart places the replay: its file's time when that falls on its day, else the
    // day's noon (UTC).
    QDateTime time;
    qint64 lap = 0;
    qint64 bestSoFar = 0; // the best lap of this replay and those before it
};

// How the laps of one car on one track came down over time.
struct LapProgress
{
    QString car;
    QString track;
    std::vector<ProgressPoint> points; // oldest first
    // The replays of the car and track that have no lap, and why.
    struct LeftOut
    {
        QString file;
        QString reason;
    };
    QList<LeftOut> leftOut;
    // The references the list shows for the car and track; none where it shows "-".
    std::optional<qint64> worldRecord;
    std::optional<qint64> benchmark;
    std::optional<qint64> onlinePB;
};

// A car and track are the same whatever their letter case. Replays are ordered oldest first by
// their file's day (an unknown day first), then by the file's time, then by file name; of
// equal laps the earliest replay holds the record.
namespace PersonalRecords {

// The modification time of a row's file; an invalid time when it is not known.
using FileTime = std::function<QDateTime(const SprRow &row)>;
// The times of the files in a single-player folder, as the file system keeps them.
FileTime fileTimesIn(const QString &sprFolder);

// Why a row has no lap to count; empty when it has one.
QString whyNoLap(const SprRow &row);

// One record per car and track with a lap, ordered by car, then track (as text, letter case
// aside). fileTime is asked only to order equal laps of one day.
std::vector<PersonalRecord> of(const std::vector<SprRow> &rows, const FileTime &fileTime);

// The laps of a car and track, oldest first; car and track as the list names them.
LapProgress progressOf(const std::vector<SprRow> &rows, const QString &car, const QString &track,
                       const FileTime &fileTime);

} // namespace PersonalRecords
