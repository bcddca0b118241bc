// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PersonalRecords.h"
#include "replay/ValueTexts.h"

#include <QTest>

namespace {

// One replay of a list: "-" for no lap; time "" for a file whose time is not known.
struct Replay
{
    // The name that rowsOf copies into each row and that FileTimes matches a row against, so names
    // within one test row must differ.
    const char *file;
    const char *car;
    const char *track;
    // Copied unchanged into the row's lap cell; "-" gives a row that never becomes a record or a
    // progress point.
    const char *lap;
    const char *day; // yyyy-MM-dd, "" for none
    // Read only by FileTimes, never by rowsOf; replays left at the default share the moment 12:00
    // on their day, and "" makes the look-up answer an invalid QDateTime.
    const char *time = "12:00";
    // Only changes the header extent rowsOf sets; such a row is left out even when its lap is the
    // fastest.
    bool cutShort = false;
};
using Replays = QList<Replay>;

// One row per replay, in the same order, so a record's row index points back at the replay it came
// from, which records() and progress() check through the file name.
std::vector<SprRow> rowsOf(const Replays &replays)
{
    std::vector<SprRow> rows;
    for (const Replay &replay : replays) {
        SprRow row;
        row.file = QLatin1String(replay.file);
        row.car = QLatin1String(replay.car);
        row.track = QLatin1String(replay.track);
        row.blt = QLatin1String(replay.lap);
        // An empty day gives an invalid QDate.
        row.date = QDate::fromString(QLatin1String(replay.day), Qt::ISODate);
        // As a list build marks a file that ends inside its header.
        row.header = replay.cutShort ? ReplayFile::HeaderExtent::of(100, 192)
                                     : ReplayFile::HeaderExtent::of(4000, 192);
        rows.push_back(row);
    }
    return rows;
}

// The replays' file times as a table; each look-up is counted.
struct FileTimes
{
    Replays replays;
    int lookups = 0;

    // The returned function holds a pointer to this FileTimes, so the struct must outlive each
    // call; it lives in the test body for the whole call of PersonalRecords.
    PersonalRecords::FileTime lookup()
    {
        return [this](const SprRow &row) {
            // Counted before the search, so a look-up of a file without a time still counts.
            ++lookups;
            // A linear search by file name; the first replay with the name and both a day and a
            // time wins, e.g. "2025-02-01" and "09:15" give 2025-02-01 09:15 UTC.
            for (const Replay &replay : std::as_const(replays))
                if (row.file == QLatin1String(replay.file) && *replay.time != '\0' &&
                    *replay.day != '\0')
                    return QDateTime(QDate::fromString(QLatin1String(replay.day), Qt::ISODate),
                                     QTime::fromString(QLatin1String(replay.time)), Qt::UTC);
            // No replay of that name, or its day or time is empty: an invalid QDateTime, which the
            // "one without a file time" row shows wins a tie.
            return QDateTime();
        };
    }
};

} // namespace

// The best lap per car and track, and the way the laps of one came down.
class TestPersonalRecords final : public QObject
{
    Q_OBJECT

private slots:
    // The lookups column is 0 wherever laps or days already separate the replays and 2 where two
    // laps tie on one day, one look-up per tied row.
    void records_data()
    {
        QTest::addColumn<Replays>("replays");
        // "car|track|file of the best lap|replays with a lap", in the order given back.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("lookups"); // of file times

        // On Blackwood 1:32.900 (c.spr) beats 1:32.950 and 1:33.000, so c.spr is best of 3
        // although it is listed third; Blackwood comes before South City.
        QTest::newRow("a car on two tracks, the faster lap wins")
            << Replays{{"a.spr", "XF GTI", "South City Classic", "1:05.000", "2025-01-02"},
                       {"b.spr", "XF GTI", "Blackwood GP Track", "1:33.000", "2025-01-03"},
                       {"c.spr", "XF GTI", "Blackwood GP Track", "1:32.900", "2025-01-01"},
                       {"d.spr", "XF GTI", "Blackwood GP Track", "1:32.950", "2025-01-04"}}
            << QStringList{"XF GTI|Blackwood GP Track|c.spr|3", "XF GTI|South City Classic|a.spr|1"}
            << 0;
        // "xf gti" and "XF GTI" form one car and "blackwood" and "Blackwood" one track, so d.spr's
        // 0:59.000 beats a.spr and the record shows d.spr's spelling with 2 replays; FXO TURBO
        // sorts before XF GTI, Aston before Blackwood.
        QTest::newRow("cars then tracks, letter case aside")
            << Replays{{"a.spr", "xf gti", "blackwood", "1:00.000", "2025-01-01"},
                       {"b.spr", "FXO TURBO", "Westhill", "1:00.000", "2025-01-01"},
                       {"c.spr", "XF GTI", "Aston", "1:00.000", "2025-01-01"},
                       {"d.spr", "XF GTI", "Blackwood", "0:59.000", "2025-01-02"}}
            << QStringList{"FXO TURBO|Westhill|b.spr|1", "XF GTI|Aston|c.spr|1",
                           "XF GTI|Blackwood|d.spr|2"}
            << 0;
        // Three equal laps on different days: b.spr's 2025-02-01 beats c.spr's 2025-02-02 even
        // though its 23:00 is later than 01:00; no file time is needed.
        QTest::newRow("equal laps: the earlier day, wherever it is listed")
            << Replays{{"a.spr", "XF GTI", "Blackwood", "1:32.900", "2025-03-01", "08:00"},
                       {"b.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01", "23:00"},
                       {"c.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-02", "01:00"}}
            << QStringList{"XF GTI|Blackwood|b.spr|3"} << 0;
        // One day, so the file times decide: 09:15 beats 18:30 and b.spr wins although a.spr sorts
        // first by name.
        QTest::newRow("equal laps of one day: the earlier file time, whatever the name")
            << Replays{{"a.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01", "18:30"},
                       {"b.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01", "09:15"}}
            << QStringList{"XF GTI|Blackwood|b.spr|2"} << 2;
        // Both keep the default 12:00, so day and time tie and the name decides: a.spr is listed
        // second but still wins.
        QTest::newRow("equal laps of one moment: the first name")
            << Replays{{"b.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01"},
                       {"a.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01"}}
            << QStringList{"XF GTI|Blackwood|a.spr|2"} << 2;
        // b.spr's time is "" so its look-up answers an invalid QDateTime, and it wins over a.spr's
        // 00:01.
        QTest::newRow("equal laps, one without a file time: that one")
            << Replays{{"a.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01", "00:01"},
                       {"b.spr", "XF GTI", "Blackwood", "1:32.900", "2025-02-01", ""}}
            << QStringList{"XF GTI|Blackwood|b.spr|2"} << 2;
        // nolap.spr has no lap and cut.spr is cut short, so only lap.spr counts (1 replay)
        // although cut.spr's 1:10.000 is faster; FXO TURBO has no lap at all and gets no record.
        QTest::newRow("replays without a lap count nowhere")
            << Replays{{"nolap.spr", "XF GTI", "Blackwood", "-", "2025-01-01"},
                       {"cut.spr", "XF GTI", "Blackwood", "1:10.000", "2025-01-01", "12:00", true},
                       {"lap.spr", "XF GTI", "Blackwood", "1:40.000", "2025-01-02"},
                       {"only.spr", "FXO TURBO", "Blackwood", "-", "2025-01-01"}}
            << QStringList{"XF GTI|Blackwood|lap.spr|1"} << 0;
        // No rows: no records and no look-ups.
        QTest::newRow("none") << Replays{} << QStringList{} << 0;
    }

    void records()
    {
        QFETCH(Replays, replays);
        QFETCH(QStringList, expected);
        QFETCH(int, lookups);

        FileTimes times{replays};
        const std::vector<SprRow> rows = rowsOf(replays);
        QStringList found;
        // Each record is turned into "car|track|file|count" in the order PersonalRecords::of gives
        // them, which must match the expected order.
        for (const PersonalRecord &record : PersonalRecords::of(rows, times.lookup())) {
            found << record.best.car + QLatin1Char('|') + record.best.track + QLatin1Char('|') +
                         record.best.file + QLatin1Char('|') + QString::number(record.replays);
            // record.row must index the row of the best lap in the input list.
            QCOMPARE(rows[size_t(record.row)].file, record.best.file);
        }
        QCOMPARE(found, expected);
        // Only laps of one day need their files' times; a list of thousands asks for few.
        QCOMPARE(times.lookups, lookups);
    }

    void progress_data()
    {
        QTest::addColumn<Replays>("replays");
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("track");
        // "day time|lap|best so far|file", oldest first.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("leftOut");

        // Shared by two rows: laps of another car or track, one without a lap, one cut short, and
        // the spellings "xf gti" and "BLACKWOOD".
        const Replays laps{
            {"late.spr", "XF GTI", "Blackwood", "1:31.500", "2025-06-01", "20:00"},
            {"fxo.spr", "FXO TURBO", "Blackwood", "1:20.000", "2025-01-01"},
            {"first.spr", "XF GTI", "Blackwood", "1:35.000", "2024-12-31", "23:59"},
            {"evening.spr", "XF GTI", "Blackwood", "1:33.000", "2025-03-01", "19:00"},
            {"morning.spr", "XF GTI", "Blackwood", "1:34.000", "2025-03-01", "07:00"},
            {"other.spr", "XF GTI", "Aston", "1:00.000", "2025-03-02"},
            {"nolap.spr", "XF GTI", "Blackwood", "-", "2025-04-01"},
            {"cut.spr", "xf gti", "BLACKWOOD", "1:10.000", "2025-04-02", "12:00", true},
            {"slower.spr", "XF GTI", "Blackwood", "1:36.000", "2025-07-01", "06:00"},
            // Its file changed after the list was built: placed at its day's noon.
            {"moved.spr", "XF GTI", "Blackwood", "1:31.500", "2025-08-01", ""},
        };
        // Asked for in lower case, so case is ignored: the points run oldest first, morning.spr
        // (07:00) before evening.spr (19:00) on one day; slower.spr's 1:36.000 leaves the best so
        // far at 1:31.500; moved.spr has no file time and sits at 12:00; fxo.spr and other.spr
        // vanish silently, while nolap.spr and cut.spr are named with a reason.
        QTest::newRow("oldest first, the best so far stepping down")
            << laps << "xf gti"
            << "blackwood" << QStringList{"2024-12-31 23:59|1:35.000|1:35.000|first.spr",
                                          "2025-03-01 07:00|1:34.000|1:34.000|morning.spr",
                                          "2025-03-01 19:00|1:33.000|1:33.000|evening.spr",
                                          "2025-06-01 20:00|1:31.500|1:31.500|late.spr",
                                          "2025-07-01 06:00|1:36.000|1:31.500|slower.spr",
                                          "2025-08-01 12:00|1:31.500|1:31.500|moved.spr"}
            << QStringList{"nolap.spr: no lap time", "cut.spr: the file is cut short"};
        // A track no replay has: no points and nothing left out.
        QTest::newRow("no replay of the car and track")
            << laps << "XF GTI"
            << "Fern Bay" << QStringList{} << QStringList{};
        // Only a lapless replay of the car and track: no points, but it is still named as left
        // out.
        QTest::newRow("only replays without a lap")
            << Replays{{"nolap.spr", "XF GTI", "Blackwood", "-", "2025-04-01"}} << "XF GTI"
            << "Blackwood" << QStringList{} << QStringList{"nolap.spr: no lap time"};
    }

    void progress()
    {
        QFETCH(Replays, replays);
        QFETCH(QString, car);
        QFETCH(QString, track);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, leftOut);

        FileTimes times{replays};
        const std::vector<SprRow> rows = rowsOf(replays);
        // The same counting look-up as records() is passed, though progress() does not check its
        // count.
        const LapProgress progress = PersonalRecords::progressOf(rows, car, track, times.lookup());
        QStringList found;
        for (const ProgressPoint &point : progress.points) {
            // Each point becomes "day time|lap|best so far|file"; the lap and best so far go
            // through ValueTexts::formatMilliseconds, so 1:35.000 must come back as "1:35.000".
            found << point.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('|') +
                         ValueTexts::formatMilliseconds(point.lap) + QLatin1Char('|') +
                         ValueTexts::formatMilliseconds(point.bestSoFar) + QLatin1Char('|') +
                         point.file;
            // Like records(), each point's row index must lead back to its file.
            QCOMPARE(rows[size_t(point.row)].file, point.file);
            // The point's date must be the day of its time, also for a point placed at noon.
            QCOMPARE(point.date, point.time.date());
        }
        QCOMPARE(found, expected);
        // Left-out replays become "file: reason" in the order given.
        QStringList left;
        for (const LapProgress::LeftOut &replay : progress.leftOut)
            left << replay.file + QStringLiteral(": ") + replay.reason;
        QCOMPARE(left, leftOut);
    }

    // The chart's reference lines are the list's cells of the car and track; "-" gives none.
    void progressCarriesTheListsReferences()
    {
        // Two laps of one car and track, with the world record and benchmark cells set on both
        // rows.
        std::vector<SprRow> rows =
            rowsOf({{"a.spr", "XF GTI", "Blackwood", "1:33.000", "2025-01-01"},
                    {"b.spr", "XF GTI", "Blackwood", "1:32.000", "2025-01-02"}});
        for (SprRow &row : rows) {
            row.wr = QStringLiteral("1:29.500");
            row.benchmark = QStringLiteral("1:31.000");
        }
        // An empty FileTime is passed; the two laps fall on different days and both still become
        // points.
        const LapProgress progress = PersonalRecords::progressOf(rows, QStringLiteral("XF GTI"),
                                                                 QStringLiteral("Blackwood"), {});
        // "1:29.500" comes back as 89500, i.e. 60000 + 29500 ms; "1:31.000" below as 91000.
        QCOMPARE(progress.worldRecord, std::optional<qint64>(89500));
        QCOMPARE(progress.benchmark, std::optional<qint64>(91000));
        // No row sets an online PB cell, so there is none.
        QCOMPARE(progress.onlinePB, std::nullopt);
        QCOMPARE(progress.points.size(), size_t(2));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestPersonalRecords)
#include "tst_personalrecords.moc"
