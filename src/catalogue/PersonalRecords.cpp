// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PersonalRecords.h"

#include "catalogue/LapTimeComparison.h"
#include "replay/ReplayFolder.h"

#include <QHash>

#include <algorithm>

namespace PersonalRecords {

namespace {

// Builds the personal-record table and the lap progression of one car and track from single-player
// rows. of() groups rows by car and track, letter case aside, keeps the lowest shown lap of each
// group and breaks ties with ReplayAge. ReplayAge orders rows by day, then file time, then file
// name, then row index, and asks for each file time only when needed, caching the answer.
// progressOf() picks the rows of one car and track, sets aside those whyNoLap refuses, orders the
// rest with the same ReplayAge and keeps a running best lap. The FileTime callback, such as one
// from fileTimesIn(), is only reached through ReplayAge.
bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The order of replays by their age. File times are looked up once each, and only when two
// replays share a day.
class ReplayAge final
{
public:
    ReplayAge(const std::vector<SprRow> &rows, const FileTime &fileTime)
        : m_rows(rows), m_fileTime(fileTime)
    {
    }

    // A strict order that std::sort can use: each tie falls to the next key and the row index
    // settles the last, so two different rows never compare equal. Example: two rows of the same
    // day, one with a known file time and one without; the one without comes first.
    bool earlier(int a, int b)
    {
        const SprRow &x = m_rows[size_t(a)];
        const SprRow &y = m_rows[size_t(b)];
        // An invalid day's Julian day is below every valid one's.
        if (x.date != y.date)
            return x.date.toJulianDay() < y.date.toJulianDay();
        // File times are asked for only once the days match, so most comparisons never touch the
        // file system.
        const QDateTime tx = time(a);
        const QDateTime ty = time(b);
        if (tx.isValid() != ty.isValid())
            return !tx.isValid();
        if (tx != ty)
            return tx < ty;
        if (x.file != y.file)
            return x.file < y.file;
        return a < b;
    }

    QDateTime time(int row)
    {
        const auto it = m_times.constFind(row);
        if (it != m_times.cend())
            return *it;
        // A null FileTime gives an invalid time, and the order then falls to file name and index.
        // Invalid answers are cached too, so an unknown time is not asked for twice.
        const QDateTime found = m_fileTime ? m_fileTime(m_rows[size_t(row)]) : QDateTime();
        m_times.insert(row, found);
        return found;
    }

private:
    // References to the caller's rows and callback, so a ReplayAge must not outlive either.
    const std::vector<SprRow> &m_rows;
    const FileTime &m_fileTime;
    QHash<int, QDateTime> m_times;
};

} // namespace

FileTime fileTimesIn(const QString &sprFolder)
{
    // The folder is captured by value and joined to row.file as text, with no separator added.
    return [sprFolder](const SprRow &row) {
        return ReplayFolder::fileFacts(sprFolder + row.file).utc;
    };
}

QString whyNoLap(const SprRow &row)
{
    // Checked first, so a cut-short file is reported as such even when a lap could be shown for
    // it.
    if (row.cutShort())
        return QStringLiteral("the file is cut short");
    if (!shownLapMs(row))
        return QStringLiteral("no lap time");
    return {};
}

std::vector<PersonalRecord> of(const std::vector<SprRow> &rows, const FileTime &fileTime)
{
    ReplayAge age(rows, fileTime);
    std::vector<PersonalRecord> records;
    std::vector<qint64> bestLaps;
    // A list holds a few names in many rows: each name pair is folded once.
    QHash<QString, int> recordOfNames;
    QHash<QString, int> recordOfFolded;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SprRow &row = rows[i];
        const std::optional<qint64> lap = shownLapMs(row);
        if (!lap)
            continue;
        const QString names = row.car + QLatin1Char('\t') + row.track;
        auto named = recordOfNames.constFind(names);
        if (named == recordOfNames.cend()) {
            const QString folded = names.toCaseFolded();
            auto found = recordOfFolded.constFind(folded);
            if (found == recordOfFolded.cend()) {
                found = recordOfFolded.insert(folded, int(records.size()));
                records.push_back({});
                // bestLaps runs parallel to records by index; its starting 0 is never compared,
                // because record.row < 0 lets the first lap in unconditionally.
                bestLaps.push_back(0);
            }
            named = recordOfNames.insert(names, *found);
        }
        PersonalRecord &record = records[size_t(*named)];
        qint64 &bestLap = bestLaps[size_t(*named)];
        ++record.replays;
        // A lap replaces the record when it is lower, or equal and from an older replay as
        // ReplayAge judges it; replays counts every lap whether it wins or not.
        if (record.row < 0 || *lap < bestLap ||
            (*lap == bestLap && age.earlier(int(i), record.row))) {
            record.row = int(i);
            bestLap = *lap;
        }
    }
    // Every record got a row in the loop above, so record.row is a valid index here.
    for (PersonalRecord &record : records)
        record.best = rows[size_t(record.row)];
    std::sort(records.begin(), records.end(), [](const PersonalRecord &a, const PersonalRecord &b) {
        const int car = a.best.car.compare(b.best.car, Qt::CaseInsensitive);
        if (car != 0)
            return car < 0;
        return a.best.track.compare(b.best.track, Qt::CaseInsensitive) < 0;
    });
    return records;
}

LapProgress progressOf(const std::vector<SprRow> &rows, const QString &car, const QString &track,
                       const FileTime &fileTime)
{
    LapProgress progress;
    progress.car = car;
    progress.track = track;
    QList<int> laps;
    bool first = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SprRow &row = rows[i];
        // Matching ignores case, so the first matching row's spelling replaces the caller's in the
        // result.
        if (!sameText(row.car, car) || !sameText(row.track, track))
            continue;
        if (first) {
            // Every replay of the car and track shows the same references.
            progress.car = row.car;
            progress.track = row.track;
            // The references are taken from the first matching row only.
            progress.worldRecord = LapTimeComparison::signedTimeMs(row.wr);
            progress.benchmark = LapTimeComparison::signedTimeMs(row.benchmark);
            progress.onlinePB = LapTimeComparison::signedTimeMs(row.onlinePB);
            first = false;
        }
        const QString why = whyNoLap(row);
        if (why.isEmpty())
            laps.append(int(i));
        else
            progress.leftOut.append({row.file, why});
    }

    ReplayAge age(rows, fileTime);
    std::sort(laps.begin(), laps.end(), [&age](int a, int b) { return age.earlier(a, b); });
    std::optional<qint64> best;
    for (int index : std::as_const(laps)) {
        const SprRow &row = rows[size_t(index)];
        // whyNoLap returned empty for this row, which needs shownLapMs to have given a value, so
        // dereferencing is valid.
        const qint64 lap = *shownLapMs(row);
        best = best ? std::min(*best, lap) : lap;
        const QDateTime fileTime = age.time(index);
        // The file time is kept only when its UTC day is the row's date, otherwise noon UTC of
        // that date. Example: a file written at 23:30 UTC on the row's day keeps 23:30; a file
        // with no known time, or one written on another day, lands at 12:00.
        const QDateTime time = fileTime.isValid() && fileTime.toUTC().date() == row.date
                                   ? fileTime.toUTC()
                                   : QDateTime(row.date, QTime(12, 0), Qt::UTC);
        progress.points.push_back({index, row.file, row.date, time, lap, *best});
    }
    return progress;
}

} // namespace PersonalRecords
