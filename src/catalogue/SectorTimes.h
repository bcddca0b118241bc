// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

class IniStore;

// Sector times of single-player laps and the theoretical best of laps that compare: those of one
// car, one track and one number of splits. A replay header holds up to four split times from the
// start of the lap, the last of them the lap; sector k runs from split k - 1 to split k.
namespace SectorTimes {

// The sectors of one lap, or why it has none.
struct Sectors
{
    QList<qint64> times; // milliseconds, in track order
    QString problem;     // why the lap cannot be compared; empty when times holds its sectors

    bool valid() const { return problem.isEmpty(); }
    // The sum of the sectors: the lap.
    qint64 lap() const;
};

// splits: milliseconds from the start of the lap, the lap last. Each must come after the one
// before it.
Sectors fromSplits(const QList<qint64> &splits);
// A lap as the single-player record keeps it: the header's split count (the lap included) and
// the split texts, separated by blanks, in which a split the header leaves at zero is missing.
Sectors fromRecord(int splitCount, const QString &splitTimes);

// A world record as a lap.
struct RecordLap
{
    bool known = false; // wr.ini holds a time for the car and track
    qint64 lap = 0;
    QString holder;
    int splitCount = 0; // the lap included, as a header counts them; 0 when none are kept
    Sectors sectors;    // valid when its splits are kept and increase
};

// time: the record's milliseconds as wr.ini keeps them ("-" when there is none); splits: those
// kept for it, before the lap.
RecordLap recordLap(const QString &time, const QString &holder, const QList<qint64> &splits);
// The world record of a wr.ini section, with the splits the splits file keeps for it.
RecordLap recordLapOf(const IniStore &wrIni, const IniStore &splitsIni, const QString &section);

// What decides whether two laps compare.
struct Key
{
    QString car;
    QString track;
    int splitCount = 0;

    bool operator==(const Key &other) const
    {
        return splitCount == other.splitCount && car == other.car && track == other.track;
    }
    bool operator!=(const Key &other) const { return !(*this == other); }
};

// The indexes of the laps of the key most of them share; on a tie, that of the first such lap.
QList<int> largestGroup(const QList<Key> &keys);

// The best of laps with one number of sectors.
struct Best
{
    QList<qint64> sectors;  // the fastest time of each sector
    QList<int> holders;     // per sector, the index of the first lap with that time
    qint64 theoretical = 0; // the sum of the fastest sectors
    int fastestLap = -1;    // the index of the first lap with the least lap time
};

// Laps that are not valid, or whose number of sectors differs from the first valid one, are not
// counted; nothing when no lap is left.
std::optional<Best> best(const QList<Sectors> &laps);

// A time against a reference as the lists write differences: "+" slower, "-" faster, in the
// millisecond form; equal times give "0:00.000".
QString gapText(qint64 time, qint64 reference);

} // namespace SectorTimes
