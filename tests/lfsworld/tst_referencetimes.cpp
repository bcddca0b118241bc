// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the benchmark arithmetic and the time format. It then checks the look-ups that turn a
// track and car into a table section and that read world records and personal bests from loaded
// tables.
class TestReferenceTimes : public QObject
{
    Q_OBJECT

private slots:
    // Every row fits benchmark = record + 3 × (record / 100, truncated). For example, 83456 gives
    // 834 × 3 = 2502, so 85958, shown as 1:25.958.
    void benchmark_data()
    {
        QTest::addColumn<qint64>("record");
        QTest::addColumn<qint64>("benchmark");
        QTest::addColumn<QString>("text");

        QTest::newRow("83456") << qint64(83456) << qint64(85958) << "1:25.958";
        // 99 / 100 truncates to 0, so times under 100 ms get nothing added.
        QTest::newRow("99 stays") << qint64(99) << qint64(99) << "0:00.099";
        QTest::newRow("100") << qint64(100) << qint64(103) << "0:00.103";
        QTest::newRow("0") << qint64(0) << qint64(0) << "0:00.000";
        // 58253 gives 582 × 3 = 1746, so 59999. One more millisecond, 58254, still adds 1746 and
        // reaches 60000, so the format rolls over to 1:00.000.
        QTest::newRow("58253 to a minute") << qint64(58253) << qint64(59999) << "0:59.999";
        QTest::newRow("58254 past a minute") << qint64(58254) << qint64(60000) << "1:00.000";
    }

    void benchmark()
    {
        QFETCH(qint64, record);
        QFETCH(qint64, benchmark);
        QCOMPARE(LFSWorldTables::benchmarkTime(record), benchmark);
        QTEST(LFSWorldTables::formatTimeMs(benchmark), "text");
    }

    // Each look-up gets a table this test builds itself, so nothing depends on the files of other
    // tests.
    void lookups()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString trackInfo = dir.filePath(QStringLiteral("trackinfo.ini"));
        QFile file(trackInfo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                   "[AU1]\nFullName=Autocross Lot\nTrackCode=AU1\nLFSWCode=\n");
        file.close();

        ReferenceData reference;
        // A section is the track's LFSWCode, a dot and the car.
        QCOMPARE(LFSWorldTables::getLFSWSection(reference, trackInfo, QStringLiteral("BL1"),
                                                QStringLiteral("XFG")),
                 QStringLiteral("000.XFG"));
        // A track with an empty LFSWCode gives no section, the same as a track that is missing
        // from trackinfo.ini.
        QCOMPARE(LFSWorldTables::getLFSWSection(reference, trackInfo, QStringLiteral("AU1"),
                                                QStringLiteral("XFG")),
                 QString());
        QCOMPARE(LFSWorldTables::getLFSWSection(reference, trackInfo, QStringLiteral("ZZ1"),
                                                QStringLiteral("XFG")),
                 QString());

        IniStore wr;
        QVERIFY(wr.loadFromData("[000.XFG]\nID=123\nTime=83456\nUsername=fast\n"));
        const LFSWorldTables::WorldRecord record =
            LFSWorldTables::worldRecord(wr, QStringLiteral("000.XFG"));
        QCOMPARE(record.time, QStringLiteral("83456"));
        // The table has no Benchmark key, and a missing value reads as "-".
        QCOMPARE(record.benchmark, QStringLiteral("-"));
        QCOMPARE(record.id, QStringLiteral("123"));
        QCOMPARE(record.username, QStringLiteral("fast"));
        // An empty section gives "-" for the time, while an unknown section leaves the ID empty.
        QCOMPARE(LFSWorldTables::worldRecord(wr, QString()).time, QStringLiteral("-"));
        QCOMPARE(LFSWorldTables::worldRecord(wr, QStringLiteral("000.XRG")).id, QString());

        IniStore pb;
        QVERIFY(pb.loadFromData("[000.XFG]\nTime=0\n[001.XFG]\nTime=61000\n"));
        // A time of 0 and a missing section both read as "-".
        QCOMPARE(LFSWorldTables::personalBest(pb, QStringLiteral("000.XFG")), QStringLiteral("-"));
        QCOMPARE(LFSWorldTables::personalBest(pb, QStringLiteral("001.XFG")),
                 QStringLiteral("61000"));
        QCOMPARE(LFSWorldTables::personalBest(pb, QStringLiteral("002.XFG")), QStringLiteral("-"));
    }
};

QTEST_GUILESS_MAIN(TestReferenceTimes)
#include "tst_referencetimes.moc"
