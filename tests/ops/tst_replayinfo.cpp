// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "base/IniStore.h"
#include "ops/ReplayInfo.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a record with fixed fields, varying only the car, the full track name and the split
// string. The player name carries ^1 and ^7 parts, which the rows remove when stripping is on.
SprRecord record(const QString &car, const QString &track, const QString &splits)
{
    SprRecord r;
    r.fileName = QStringLiteral("/game/data/spr/a.spr");
    r.username = QStringLiteral("racer");
    r.playerName = QStringLiteral("^1Fast ^7Racer");
    r.car = car;
    r.gameVersion = QStringLiteral("0.7F");
    r.track = QStringLiteral("BL1");
    r.trackFullName = track;
    r.bestLapTime = QStringLiteral("1:24.100");
    r.splitTimes = splits;
    r.bestLap = 3;
    r.numSplits = 2;
    r.numLapsHours = 5;
    return r;
}

// Indexes rows by name for lookup. A name that occurs twice keeps its last row.
QHash<QString, ReplayInfo::Row> byName(const QList<ReplayInfo::Row> &rows)
{
    QHash<QString, ReplayInfo::Row> result;
    for (const ReplayInfo::Row &row : rows)
        result.insert(row.name, row);
    return result;
}

} // namespace

class TestReplayInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsInPanelOrder();
    void splitRows_data();
    void splitRows();
    void worldRecordAndBenchmark_data();
    void worldRecordAndBenchmark();
    void weather_data();
    void weather();

private:
    // Holds the car and track ini files for the whole test case.
    QTemporaryDir m_dir;
    ReferenceData m_reference;
    // The world-record table, loaded in initTestCase and shared by every test.
    IniStore m_wr;
    QString carInfo() const { return m_dir.filePath(QStringLiteral("carinfo.ini")); }
    QString trackInfo() const { return m_dir.filePath(QStringLiteral("trackinfo.ini")); }
    // Builds the sources afresh for each call and returns the panel rows. The defaults are HLVC
    // "Yes", no note and stripping on.
    QList<ReplayInfo::Row> rowsOf(const SprRecord &r, const QString &hlvc = QStringLiteral("Yes"),
                                  const QString &note = {}, bool strip = true)
    {
        ReplayInfo::Sources sources{m_reference, carInfo(), trackInfo(), m_wr, strip};
        return ReplayInfo::rows(r, hlvc, note, sources);
    }
};

void TestReplayInfo::initTestCase()
{
    // "XF GTI" maps to code XFG, and "FXO Turbo" to FXO.
    writeFile(carInfo(), "[XFG]\nFullName=XF GTI\nCarCode=XFG\n"
                         "[FXO]\nFullName=FXO Turbo\nCarCode=FXO\n");
    // BL1 has the identifier 000 and a name for weather 1. AU1's identifier is empty, so it can
    // have no record.
    writeFile(trackInfo(), "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                           "Weather1=Bright, clear\n"
                           "[AU1]\nFullName=Autocross Lot\nTrackCode=AU1\nLFSWCode=\n");
    // Sections are named identifier.car code. 000.XFG holds 83456 ms, shown as 1:23.456. 000.fxo
    // is lower case and so never matches FXO.
    QVERIFY(m_wr.loadFromData("[000.XFG]\nTime=83456\nBenchmark=1\n"
                              "[000.fxo]\nTime=90000\n"));
}

void TestReplayInfo::rowsInPanelOrder()
{
    const QList<ReplayInfo::Row> rows =
        rowsOf(record(QStringLiteral("XF GTI"), QStringLiteral("Blackwood GP Track"),
                      QStringLiteral("0:30.100 1:00.200")),
               QStringLiteral("yes"), QStringLiteral("line one\nline two"));
    QStringList captions;
    for (const ReplayInfo::Row &row : rows)
        captions << row.caption;
    // Category rows (General Data, Session Data, Extra Data) stand among the value rows in panel
    // order.
    QCOMPARE(captions, (QStringList{"General Data",
                                    "File",
                                    "Damaged",
                                    "Game Version",
                                    "Username",
                                    "Player Name",
                                    "HLVC Valid",
                                    "Track Location and Configuration",
                                    "Car",
                                    "Weather",
                                    "Wind",
                                    "Skill Level",
                                    "Session Data",
                                    "Total Laps",
                                    "Best Lap Time",
                                    "World Record Lap Time",
                                    "Benchmark Lap Time",
                                    "Theoretical Best",
                                    "Best Time on Lap",
                                    "Number of Splits",
                                    "Split 1",
                                    "Split 2",
                                    "Split 3",
                                    "Split 4",
                                    "Extra Data",
                                    "Notes"}));
    // A filled panel has exactly as many rows as an empty one.
    QCOMPARE(captions.size(), ReplayInfo::emptyRows().size());
    const auto rowsByName = byName(rows);
    QVERIFY(rowsByName.value(QStringLiteral("VGridReplayInfoCatSessionData")).category);
    // The lower-case "yes" passed in is shown as "Yes".
    QCOMPARE(rowsByName.value(QStringLiteral("VGridReplayInfoHLVC")).value, QStringLiteral("Yes"));
    QCOMPARE(rowsByName.value(QStringLiteral("VGridReplayInfoPlr")).value,
             QStringLiteral("Fast Racer"));
    QCOMPARE(rowsByName.value(QStringLiteral("VGridReplayInfoReplayNotes")).value,
             QStringLiteral("line one\nline two"));
    QCOMPARE(rowsByName.value(QStringLiteral("VGridReplayInfoBestLap")).value, QStringLiteral("3"));

    // With an empty track, no splits, HLVC "No" and stripping off, the player name is shown raw.
    const auto plain = byName(rowsOf(record(QStringLiteral("XF GTI"), QString(), QString()),
                                     QStringLiteral("No"), QString(), false));
    QCOMPARE(plain.value(QStringLiteral("VGridReplayInfoPlr")).value,
             QStringLiteral("^1Fast ^7Racer"));
    QCOMPARE(plain.value(QStringLiteral("VGridReplayInfoHLVC")).value, QStringLiteral("No"));
    // An empty note gives an empty Notes value.
    QCOMPARE(plain.value(QStringLiteral("VGridReplayInfoReplayNotes")).value, QString());

    // The theoretical best shows only where the list knows one.
    const QString best = QStringLiteral("TheoreticalBest");
    QVERIFY(!plain.value(QStringLiteral("VGridReplayInfo") + best).visible);
    ReplayInfo::Sources sources{m_reference, carInfo(), trackInfo(), m_wr, true};
    // The extra argument is the theoretical best. Given, it is shown word for word and its row
    // becomes visible.
    const auto known = byName(ReplayInfo::rows(
        record(QStringLiteral("XF GTI"), QString(), QString()), QStringLiteral("Yes"), QString(),
        sources, QStringLiteral("1:27.500 (this lap +0:02.500)")));
    QVERIFY(known.value(QStringLiteral("VGridReplayInfo") + best).visible);
    QCOMPARE(known.value(QStringLiteral("VGridReplayInfo") + best).value,
             QStringLiteral("1:27.500 (this lap +0:02.500)"));
}

void TestReplayInfo::splitRows_data()
{
    QTest::addColumn<QString>("splits");
    QTest::addColumn<QStringList>("shown"); // the values of Split 1..4, "hidden" when hidden
    QTest::newRow("none") << "" << QStringList{"hidden", "hidden", "hidden", "hidden"};
    // The leading space leaves the first field empty: Split 1 is visible but blank, Splits 2 and 3
    // take the times, and Split 4 is hidden.
    QTest::newRow("split 1 missing")
        << " 1:00.200 1:30.300" << QStringList{"", "1:00.200", "1:30.300", "hidden"};
    QTest::newRow("four") << "0:20.000 0:40.000 1:00.000 1:20.000"
                          << QStringList{"0:20.000", "0:40.000", "1:00.000", "1:20.000"};
}

void TestReplayInfo::splitRows()
{
    QFETCH(QString, splits);
    QFETCH(QStringList, shown);
    // Each replay is shown after one with all four splits: a row hidden now was visible before.
    rowsOf(record(QStringLiteral("XF GTI"), QString(), QStringLiteral("1 2 3 4")));
    const auto rows = byName(rowsOf(record(QStringLiteral("XF GTI"), QString(), splits)));
    for (int n = 1; n <= 4; ++n) {
        const ReplayInfo::Row row = rows.value(QStringLiteral("VGridReplayInfoSplit%1").arg(n));
        // Each split is compared by its value when visible, or by the word "hidden".
        QCOMPARE(row.visible ? row.value : QStringLiteral("hidden"), shown.at(n - 1));
    }
}

void TestReplayInfo::worldRecordAndBenchmark_data()
{
    QTest::addColumn<QString>("car");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("wr");
    QTest::addColumn<QString>("benchmark");
    QTest::newRow("83456 ms") << "XF GTI"
                              << "Blackwood GP Track"
                              << "1:23.456"
                              << "1:25.958";
    // Autocross Lot has an empty identifier, so both times show "-".
    QTest::newRow("no identifier") << "XF GTI"
                                   << "Autocross Lot"
                                   << "-"
                                   << "-";
    // A car missing from carinfo.ini has no code, so no record matches.
    QTest::newRow("no record") << "Unknown Car"
                               << "Blackwood GP Track"
                               << "-"
                               << "-";
    // Sections are matched with their letter case.
    QTest::newRow("section of other case") << "FXO Turbo"
                                           << "Blackwood GP Track"
                                           << "-"
                                           << "-";
}

void TestReplayInfo::worldRecordAndBenchmark()
{
    QFETCH(QString, car);
    QFETCH(QString, track);
    QFETCH(QString, wr);
    QFETCH(QString, benchmark);
    const auto rows = byName(rowsOf(record(car, track, QString())));
    QCOMPARE(rows.value(QStringLiteral("VGridReplayInfoWR")).value, wr);
    QCOMPARE(rows.value(QStringLiteral("VGridReplayInfoBenchmark")).value, benchmark);
}

void TestReplayInfo::weather_data()
{
    QTest::addColumn<QString>("track");
    QTest::addColumn<int>("weather");
    QTest::addColumn<QString>("shown");
    QTest::newRow("named") << "Blackwood" << 1 << "Bright, clear";
    // The track has no Weather3 entry, so the bare number is shown.
    QTest::newRow("not named for the track") << "Blackwood" << 3 << "3";
    // Weather is looked up by the record's track, not by trackFullName, which here still says
    // Blackwood GP Track. An unknown track shows the raw number.
    QTest::newRow("track unknown") << "Nowhere" << 0 << "0";
}

void TestReplayInfo::weather()
{
    QFETCH(QString, track);
    QFETCH(int, weather);
    QFETCH(QString, shown);
    SprRecord r = record(QStringLiteral("XF GTI"), QStringLiteral("Blackwood GP Track"), QString());
    r.track = track;
    r.weather = weather;
    QCOMPARE(byName(rowsOf(r)).value(QStringLiteral("VGridReplayInfoWeather")).value, shown);
}

// Provides main() without a GUI application. The moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestReplayInfo)
#include "tst_replayinfo.moc"
