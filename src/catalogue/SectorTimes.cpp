// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SectorTimes.h"

#include "catalogue/LapTimeComparison.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ValueTexts.h"

#include <QStringList>

namespace SectorTimes {

// The sectors are differences between successive splits, so their sum equals the last split, which
// is the lap time.
qint64 Sectors::lap() const
{
    qint64 sum = 0;
    for (const qint64 time : times)
        sum += time;
    return sum;
}

// For example, splits of 30000, 65000 and 90000 give sectors of 30000, 35000 and 25000. The first
// split is compared with 0, the start of the lap.
Sectors fromSplits(const QList<qint64> &splits)
{
    Sectors sectors;
    if (splits.isEmpty()) {
        sectors.problem = QStringLiteral("no lap time");
        return sectors;
    }
    qint64 previous = 0;
    for (qsizetype k = 0; k < splits.size(); ++k) {
        const qint64 split = splits.at(k);
        if (split <= previous) {
            // A sector of no time or less would make the best of it a lap nobody can drive.
            sectors.times.clear();
            sectors.problem = k == 0 ? QStringLiteral("split 1 (%1) is not after the start")
                                           .arg(ValueTexts::formatMilliseconds(split))
                                     : QStringLiteral("split %1 (%2) is not after split %3 (%4)")
                                           .arg(k + 1)
                                           .arg(ValueTexts::formatMilliseconds(split))
                                           .arg(k)
                                           .arg(ValueTexts::formatMilliseconds(previous));
            return sectors;
        }
        sectors.times.append(split - previous);
        previous = split;
    }
    return sectors;
}

// Each blank-separated text is read with lapTimeMs. A split count below 1, or no texts at all,
// gives the same "no lap time" problem as an empty split list.
Sectors fromRecord(int splitCount, const QString &splitTimes)
{
    // Read for every row of a list: the texts are walked in place.
    QList<qint64> splits;
    for (const QStringView text : QStringView(splitTimes).tokenize(u' ', Qt::SkipEmptyParts))
        splits.append(LapTimeComparison::lapTimeMs(text));
    if (splitCount < 1 || splits.isEmpty())
        return fromSplits({});
    // A count that disagrees with the header is reported without reading any sectors. For example,
    // a split count of 3 with two texts gives "it lacks 1 of its 3 split times".
    if (splits.size() != splitCount) {
        Sectors sectors;
        sectors.problem = QStringLiteral("it lacks %1 of its %2 split times")
                              .arg(splitCount - splits.size())
                              .arg(splitCount);
        return sectors;
    }
    return fromSplits(splits);
}

RecordLap recordLap(const QString &time, const QString &holder, const QList<qint64> &splits)
{
    RecordLap record;
    record.known = LFSWorldTables::isTime(time);
    if (!record.known) {
        record.sectors.problem = QStringLiteral("no world record is kept");
        return record;
    }
    // The time is read as a number only after isTime has accepted it.
    record.lap = time.toLongLong();
    record.holder = holder;
    if (splits.isEmpty()) {
        record.sectors.problem = QStringLiteral("no split times are kept for it");
        return record;
    }
    // The kept splits come before the lap, and the lap becomes the last split. For example, two
    // kept splits give a split count of 3 and three sectors.
    record.splitCount = int(splits.size()) + 1;
    record.sectors = fromSplits(splits + QList<qint64>{record.lap});
    return record;
}

RecordLap recordLapOf(const IniStore &wrIni, const IniStore &splitsIni, const QString &section)
{
    const LFSWorldTables::WorldRecord record = LFSWorldTables::worldRecord(wrIni, section);
    return recordLap(record.time, record.username,
                     LFSWorldTables::worldRecordSplits(splitsIni, section, record));
}

// Every lap is grouped with the equal keys at or after it. Because only a strictly larger group
// replaces the current one, the earliest group wins a tie. For example, keys A, B, B, A, C give
// {0, 3}.
QList<int> largestGroup(const QList<Key> &keys)
{
    QList<int> largest;
    for (int first = 0; first < keys.size(); ++first) {
        QList<int> group;
        for (int i = first; i < keys.size(); ++i)
            if (keys.at(i) == keys.at(first))
                group.append(i);
        if (group.size() > largest.size())
            largest = group;
    }
    return largest;
}

std::optional<Best> best(const QList<Sectors> &laps)
{
    std::optional<Best> result;
    for (int i = 0; i < laps.size(); ++i) {
        const Sectors &lap = laps.at(i);
        if (!lap.valid())
            continue;
        // The first valid lap sets the sector count, the starting best times and the fastest lap.
        if (!result) {
            result = Best{lap.times, QList<int>(lap.times.size(), i), 0, i};
            continue;
        }
        // A lap with a different number of sectors cannot be compared sector by sector, so it is
        // skipped.
        if (lap.times.size() != result->sectors.size())
            continue;
        for (qsizetype k = 0; k < lap.times.size(); ++k) {
            // The strict comparison keeps the earlier lap as holder when two sector times are
            // equal.
            if (lap.times.at(k) < result->sectors.at(k)) {
                result->sectors[k] = lap.times.at(k);
                result->holders[k] = i;
            }
        }
        if (lap.lap() < laps.at(result->fastestLap).lap())
            result->fastestLap = i;
    }
    // The theoretical best is summed once, from the final fastest sectors.
    if (result)
        for (const qint64 sector : std::as_const(result->sectors))
            result->theoretical += sector;
    return result;
}

// For example, a time of 61500 against a reference of 60000 gives "+" followed by 1500 in the
// millisecond form. Equal times give ValueTexts::NoSplit.
QString gapText(qint64 time, qint64 reference)
{
    if (time == reference)
        return ValueTexts::NoSplit;
    return time > reference ? QLatin1Char('+') + ValueTexts::formatMilliseconds(time - reference)
                            : QLatin1Char('-') + ValueTexts::formatMilliseconds(reference - time);
}

} // namespace SectorTimes
