// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LapComparison.h"
#include "catalogue/SprTheoreticalBests.h"
#include "export/ExportDocument.h"
#include "export/LapCompareTable.h"

#include <QTest>

namespace {

SprRow lap(const char *file, const char *car, int splitCount, const char *splitTimes,
           const char *user = "racer")
{
    SprRow row;
    row.file = QLatin1String(file);
    // md5 copies the file name, giving each row its own value.
    row.md5 = row.file;
    row.user = QLatin1String(user);
    row.car = QLatin1String(car);
    row.track = QStringLiteral("Blackwood GP Track");
    row.splitCount = splitCount;
    row.splitTimes = QLatin1String(splitTimes);
    return row;
}

// Sectors 30/30/30, 29/32/28.5, backwards, two splits, another car, and a file cut short.
std::vector<SprRow> laps()
{
    std::vector<SprRow> rows{
        lap("a.spr", "XF GTI", 3, "0:30.000 1:00.000 1:30.000", "Ann"),
        lap("b.spr", "XF GTI", 3, "0:29.000 1:01.000 1:29.500", "Bob"),
        lap("back.spr", "XF GTI", 3, "0:30.000 0:29.000 1:28.000"),
        lap("two.spr", "XF GTI", 2, "0:45.000 1:31.000"),
        lap("fxo.spr", "FXO Turbo", 3, "0:20.000 0:40.000 1:00.000"),
        lap("cut.spr", "XF GTI", 3, "0:10.000 0:20.000 0:30.000"),
    };
    // cut.spr is the one given a header extent, and it is the one later reported as "the file is
    // cut short".
    rows[5].header = ReplayFile::HeaderExtent{100, 400};
    return rows;
}

SectorTimes::RecordLap record(qint64 lapMs, const QList<qint64> &splits)
{
    // The record's lap time is passed as a string of milliseconds, with "Champ" as its holder.
    return SectorTimes::recordLap(QString::number(lapMs), QStringLiteral("Champ"), splits);
}

} // namespace

class TestLapCompare final : public QObject
{
    Q_OBJECT

private slots:
    // Each row's theoretical best is that of its car, track and split count; a lap without
    // sectors adds nothing to it and has no difference.
    void theoreticalBestOfEachRow()
    {
        std::vector<SprRow> rows = laps();
        SprTheoreticalBests::fill(rows);
        // The XF GTI best is 29 (b) + 30 (a) + 28.5 (b) = 1:27.500, so a's 1:30.000 is +2.500 and
        // b's 1:29.500 is +2.000. back and cut have no usable sectors, so they show "-". two and
        // fxo are alone in their groups, so they match their own best.
        const QList<QStringList> expected{
            {"1:27.500", "+0:02.500"}, {"1:27.500", "+0:02.000"}, {"1:27.500", "-"},
            {"1:31.000", "0:00.000"},  {"1:00.000", "0:00.000"},  {"1:27.500", "-"},
        };
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE((QStringList{rows[i].theoreticalBest, rows[i].theoreticalBestDiff}),
                     expected.at(qsizetype(i)));

        // Without the lap that held two best sectors, the best moves.
        rows.erase(rows.begin() + 1);
        SprTheoreticalBests::fill(rows);
        // With b removed, only a's 30/30/30 remains, so its best becomes its own 1:30.000.
        QCOMPARE(rows[0].theoreticalBest, QStringLiteral("1:30.000"));
        QCOMPARE(rows[0].theoreticalBestDiff, QStringLiteral("0:00.000"));
    }

    void comparesTheLapsThatShareSplits()
    {
        QStringList leftOut;
        // Indices 0, 1, 2, 3, 5 pick a, b, back, two and cut. The record's splits 28000 and 57000
        // of an 85000 lap give sectors 28, 29 and 28.
        const std::optional<LapComparison> comparison =
            LapComparison::of(laps(), {0, 1, 2, 3, 5}, record(85000, {28000, 57000}),
                              QStringLiteral("1:29.000"), &leftOut);
        QVERIFY(comparison);
        QCOMPARE(leftOut,
                 (QStringList{"back.spr: split 2 (0:29.000) is not after split 1 (0:30.000)",
                              "cut.spr: the file is cut short",
                              "two.spr: it has 2 splits, the others 3"}));
        QCOMPARE(comparison->leftOut(), leftOut);
        const ExportTable table = LapCompareTable::of(*comparison);
        QCOMPARE(table.title, QStringLiteral("Lap Compare: XF GTI on Blackwood GP Track"));
        QCOMPARE(table.captions, (QStringList{"Replay", "Driver", "Sector 1", "Sector 2",
                                              "Sector 3", "Lap", "Gap"}));
        QList<QStringList> texts;
        for (const ExportRow &row : table.rows) {
            QStringList cells;
            for (const ExportCell &cell : row.cells)
                cells << cell.text;
            texts << cells;
        }
        // Gaps are taken from b's 1:29.500, the best replay: a +0.500, the record -4.500, the
        // online PB 1:29.000 -0.500, the theoretical best -2.000.
        QCOMPARE(texts,
                 (QList<QStringList>{
                     {"a.spr", "Ann", "0:30.000", "0:30.000", "0:30.000", "1:30.000", "+0:00.500"},
                     {"b.spr", "Bob", "0:29.000", "0:32.000", "0:28.500", "1:29.500", "0:00.000"},
                     {"World Record", "Champ", "0:28.000", "0:29.000", "0:28.000", "1:25.000",
                      "-0:04.500"},
                     {"Online PB", "-", "-", "-", "-", "1:29.000", "-0:00.500"},
                     {"Theoretical Best", "-", "0:29.000", "0:30.000", "0:28.500", "1:27.500",
                      "-0:02.000"}}));

        // The best of the replays green, a faster record purple, the largest loss red.
        const auto colour = [&table](int row, int sector) {
            // Sector cells start at index 2, after Replay and Driver.
            return table.rows.at(row).cells.at(2 + sector).background;
        };
        QCOMPARE(colour(1, 0), LapComparison::FastestColour);
        QCOMPARE(colour(0, 1), LapComparison::FastestColour);
        QCOMPARE(colour(2, 0), LapComparison::FasterColour);
        // b's second sector, 32 against a best of 30, is the largest loss and gets the red.
        QCOMPARE(colour(1, 1), QStringLiteral("#f08080"));
        QVERIFY(colour(0, 0) != colour(1, 1) && colour(0, 0) != LapComparison::FastestColour);
        QCOMPARE(colour(4, 2), LapComparison::FastestColour);
        // The online PB line has no sectors, so its cells carry no background.
        QCOMPARE(table.rows.at(3).cells.at(2).background, QString());

        // The export writes the same cells.
        const QByteArray csv = ExportDocument::bytes(table, ExportFormat::Csv);
        QVERIFY2(csv.contains("Theoretical Best"), csv.constData());
    }

    // The record keeps its lap when its sectors cannot line up with the replays'.
    void worldRecordWithoutMatchingSectors_data()
    {
        // Each split list fails to give three sectors: none at all, one split where the laps have
        // two, or splits that run backwards.
        QTest::addColumn<QList<qint64>>("splits");
        QTest::addRow("no splits kept") << QList<qint64>{};
        QTest::addRow("other split count") << QList<qint64>{40000};
        QTest::addRow("backwards") << QList<qint64>{40000, 30000};
    }
    void worldRecordWithoutMatchingSectors()
    {
        QFETCH(QList<qint64>, splits);
        const std::optional<LapComparison> comparison =
            LapComparison::of(laps(), {0, 1}, record(85000, splits), QStringLiteral("-"), nullptr);
        QVERIFY(comparison);
        // The record line comes right after the two compared laps, at index 2.
        const LapComparison::Line &wr = comparison->lines().at(2);
        QCOMPARE(wr.kind, LapComparison::Line::Kind::WorldRecord);
        QVERIFY(wr.sectors.isEmpty());
        QCOMPARE(*wr.lap, qint64(85000));
        // No personal best: the theoretical best follows.
        QCOMPARE(comparison->lines().at(3).kind, LapComparison::Line::Kind::TheoreticalBest);
    }

    void fewerThanTwoLapsCompare()
    {
        QStringList leftOut;
        // With back and two left out, only a remains, so there is no comparison; both leave-outs
        // are still reported.
        QVERIFY(!LapComparison::of(laps(), {0, 2, 3}, {}, QStringLiteral("-"), &leftOut));
        QCOMPARE(leftOut.size(), 2);
        // fxo.spr is another car, which leaves a alone again.
        QVERIFY(!LapComparison::of(laps(), {0, 4}, {}, QStringLiteral("-"), &leftOut));
        QCOMPARE(leftOut, (QStringList{"fxo.spr: another car or track"}));
    }
};

QTEST_GUILESS_MAIN(TestLapCompare)
#include "tst_lapcompare.moc"
