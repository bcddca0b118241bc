// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderRig.h"
#include "ReplayBuilder.h"
#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/ReplayRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Entry = ReplayBuilder::MprEntry;

// Builds an entry with a fixed car and the player name lower-cased as username. This is where the
// "a" and "b" username fields in the expected lines come from.
Entry entry(const QByteArray &name, const QByteArray &overall, const QByteArray &best)
{
    Entry e;
    e.playerName = name;
    e.car = "XFG";
    e.username = name.toLower();
    e.overallTime = overall;
    e.bestLapTime = best;
    return e;
}

// Results lines are tab-separated with 16 fields. The checks read index 7 for the overall time, 8
// for the best lap and 13 for the difference to the first entry.
QStringList fieldsOf(const QString &line)
{
    return line.split(QLatin1Char('\t'));
}

} // namespace

// Drives the multiplayer replay readers on files made by ReplayBuilder. The scanner's
// readMprRecord runs through ReaderRig and a RecordingCache, MprHeaderReader gives the header
// record and how much of the file was held, and MprResultsReader gives the tab-separated finisher
// lines.
class TestMprReader final : public QObject
{
    Q_OBJECT

private:
    // Every file is written here, and several tests reuse the name r.mpr, so each write replaces
    // the last.
    QTemporaryDir m_dir;
    // Path of the track information file, written once before any test and passed to every reader.
    QString m_trackInfo;
    ReferenceData m_reference;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes the builder to r.mpr, reads its finishers and splits them into lines. A file with no
    // readable finisher gives an empty list.
    QStringList results(const ReplayBuilder &builder)
    {
        return ResultLine::splitText(
            MprResultsReader::read(builder.write(path(QStringLiteral("r.mpr")))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The track file must exist before any ReaderRig or MprHeaderReader is built.
        m_trackInfo = writeTrackInfo(m_dir.path());
    }

    // The record holds one value per line. These are the path, the header fields in file order,
    // the finisher count, a full track name built from the track, config and reversed values, and
    // the race start as an unsigned number.
    void headerRecord()
    {
        const QString file = ReplayBuilder::mpr()
                                 .midRaceJoin(1)
                                 .laps(30)
                                 .skill(4)
                                 .wind(2)
                                 .starters(15)
                                 .version("0.7F")
                                 .track("Blackwood")
                                 .config(2)
                                 .reversed(1)
                                 .weather(3)
                                 .raceStart(3000000000u) // above the range of an int
                                 .addEntry(Entry())
                                 .addEntry(Entry())
                                 .write(path(QStringLiteral("header.mpr")));
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);
        const QString text = rig.scanner.readMprRecord(file, false);
        QCOMPARE(text.split(QLatin1Char('\n')),
                 (QStringList{file, "1", "30", "4", "2", "15", "0.7F", "Blackwood", "2", "1", "3",
                              "2", "Blackwood Rallycross Reversed", "3000000000"}));
        // With false as the second argument the cache is neither read nor written.
        QCOMPARE(cache.lookups, 0);
        QVERIFY(cache.written.isEmpty());
    }

    // Each row cuts the file at a byte count. Numeric fields the cut removed read -1, except the
    // race length, which reads 65535; text fields read empty and the race start reads 0. A text
    // field cut part-way keeps what it held, such as "0." of the version at 26 bytes.
    void shortHeader_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected"); // lines 1 to 13
        QTest::newRow("cut before the race length")
            << 18
            << QStringList{"1", "65535", "-1", "-1", "-1", "", "", "-1", "-1", "-1", "-1", "", "0"};
        QTest::newRow("cut inside the version")
            << 26
            << QStringList{"1", "30", "4", "2", "15", "0.", "", "-1", "-1", "-1", "-1", "", "0"};
        QTest::newRow("cut inside the race start")
            << 38
            << QStringList{"1", "30", "4", "2", "15", "0.7F", "", "-1", "-1", "-1", "-1", "", "0"};
    }
    void shortHeader()
    {
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        const QString file = ReplayBuilder::mpr()
                                 .midRaceJoin(1)
                                 .laps(30)
                                 .skill(4)
                                 .wind(2)
                                 .starters(15)
                                 .version("0.7F")
                                 .track("Blackwood")
                                 .raceStart(1700000000)
                                 .addEntry(entry("A", ReplayBuilder::msTime(1), {}))
                                 .truncate(size)
                                 .write(path(QStringLiteral("short.mpr")));
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);
        // true lets the record go through the cache, which the written-row check below relies on.
        const QStringList lines = rig.scanner.readMprRecord(file, true).split(QLatin1Char('\n'));
        // The path plus thirteen fields, whatever the cut removed.
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.mid(1), expected);
        // Its cache row keeps the file's size, which marks it cut short when listed.
        QCOMPARE(cache.written.size(), 1);
        QCOMPARE(MprResultsReader::read(file), QString());
        const MprFileRead read = MprHeaderReader(m_reference, m_trackInfo).read(file);
        QVERIFY(read.extent.cutShort());
        QCOMPARE(read.extent.held, qint64(size));
        // wanted is the 80-byte header alone: the cut also removed the finisher count that would
        // add 80 bytes per entry.
        QCOMPARE(read.extent.wanted, qint64(80));
    }

    // Each row names a file the reader must refuse without writing a cache row: one with the
    // single-player magic, one shorter than the magic, and one never created.
    void unusableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: nothing is written
        QTest::newRow("single-player magic") << "solo.mpr" << ReplayBuilder::spr().data();
        QTest::newRow("shorter than the magic") << "tiny.mpr" << QByteArray("LFSM");
        QTest::newRow("missing") << "missing.mpr" << QByteArray();
    }
    void unusableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = path(name);
        // Empty content means nothing is written, so the "missing" row's file does not exist.
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);
        QCOMPARE(rig.scanner.readMprRecord(file, true), QString());
        QVERIFY(cache.written.isEmpty());
    }

    // A folder with a replay's name must give empty results from both readers.
    void folderNamedLikeReplay()
    {
        const QString folder = path(QStringLiteral("old.mpr"));
        QVERIFY(QDir().mkpath(folder));
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);
        QCOMPARE(rig.scanner.readMprRecord(folder, true), QString());
        QCOMPARE(MprResultsReader::read(folder), QString());
    }

    // The first read is stored as CacheKind::Multiplayer with the record's lines. A later read
    // finds a row stored under the upper-cased path, so paths that differ only in letter case
    // share a row, and a hit writes no second row.
    void cache()
    {
        const QString file =
            ReplayBuilder::mpr().version("0.6B").write(path(QStringLiteral("c.mpr")));
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);

        const QString fresh = rig.scanner.readMprRecord(file, true);
        QCOMPARE(cache.written.size(), 1);
        QCOMPARE(cache.written.at(0).first, CacheKind::Multiplayer);
        QCOMPARE(cache.written.at(0).second, fresh.split(QLatin1Char('\n')));

        const QString cached = QStringLiteral("cached\n");
        cache.rows.insert(RecordingCache::key(CacheKind::Multiplayer, file.toUpper()), cached);
        QCOMPARE(rig.scanner.readMprRecord(file, true), cached);
        QCOMPARE(cache.written.size(), 1);

        // MprHeaderReader takes no cache, so it returns the freshly read record, not the cached
        // text.
        const MprFileRead read = MprHeaderReader(m_reference, m_trackInfo).read(file);
        QCOMPARE(read.status, ReplayReadStatus::Ok);
        QCOMPARE(read.record, fresh);
    }

    // Rows expect millisecond times from 0.5X on and the older byte layout before it. Major and
    // minor compare as numbers, then the letter, then any trailing number. A version with no
    // letter after the minor, or text that is no version at all, counts as the old layout.
    void timeLayoutByVersion_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("milliseconds");
        QTest::newRow("0.5P") << QByteArray("0.5P") << false;
        QTest::newRow("0.5W") << QByteArray("0.5W") << false;
        QTest::newRow("0.5W9") << QByteArray("0.5W9") << false;
        QTest::newRow("0.5X") << QByteArray("0.5X") << true;
        QTest::newRow("0.5X9") << QByteArray("0.5X9") << true;
        QTest::newRow("0.5Y") << QByteArray("0.5Y") << true;
        QTest::newRow("0.5Z28") << QByteArray("0.5Z28") << true;
        QTest::newRow("0.6A") << QByteArray("0.6A") << true;
        QTest::newRow("0.6E") << QByteArray("0.6E") << true;
        QTest::newRow("0.7F") << QByteArray("0.7F") << true;
        QTest::newRow("0.8A") << QByteArray("0.8A") << true;
        // The minor compares as a number, so 10 ranks above 5 even though "1" sorts before "5".
        QTest::newRow("0.10A, a two-digit minor") << QByteArray("0.10A") << true;
        QTest::newRow("1.0A") << QByteArray("1.0A") << true;
        QTest::newRow("2.3C12") << QByteArray("2.3C12") << true;
        QTest::newRow("0.4Z, an older minor") << QByteArray("0.4Z") << false;
        // A larger trailing number does not lift W past X, because the letter decides first.
        QTest::newRow("0.5W99") << QByteArray("0.5W99") << false;
        QTest::newRow("0.5 alone") << QByteArray("0.5") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("unknown text") << QByteArray("S2 ALPHA") << false;
        QTest::newRow("0.1") << QByteArray("0.1") << false;
    }
    void timeLayoutByVersion()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, milliseconds);
        // The two overall times differ by 1500 ms, so in the millisecond layout B is 0:01.500
        // behind.
        const QStringList lines = results(
            ReplayBuilder::mpr()
                .version(version)
                .addEntry(entry("A", ReplayBuilder::msTime(600000), ReplayBuilder::msTime(90100)))
                .addEntry(entry("B", ReplayBuilder::msTime(601500), ReplayBuilder::msTime(90100))));
        QCOMPARE(lines.size(), 2);
        const QStringList a = fieldsOf(lines.at(0));
        const QStringList b = fieldsOf(lines.at(1));
        QCOMPARE(a.size(), 16);
        if (milliseconds) {
            QCOMPARE((QStringList{a.at(7), a.at(8), a.at(13)}),
                     (QStringList{"10:00.000", "1:30.100", "0:00.000"}));
            QCOMPARE((QStringList{b.at(7), b.at(13)}), (QStringList{"10:01.500", "0:01.500"}));
        } else {
            // The same bytes read as minutes, seconds, hundredths, thousandths.
            QCOMPARE((QStringList{a.at(7), a.at(8), a.at(13)}),
                     (QStringList{"192:39.090", "244:95.010", "-"}));
            QCOMPARE((QStringList{b.at(7), b.at(13)}), (QStringList{"156:45.090", "-"}));
        }
    }

    // splitTime takes minutes, seconds, hundredths and thousandths. The decimals are hundredths
    // times ten plus thousandths, so 10, 2, 30, 5 reads as 10:02.305 and 1, 6, 0, 9 as 1:06.009.
    void byteTimes()
    {
        const QStringList lines =
            results(ReplayBuilder::mpr()
                        .version("0.5W")
                        .addEntry(entry("A", ReplayBuilder::splitTime(10, 2, 30, 5),
                                        ReplayBuilder::splitTime(1, 5, 20, 1)))
                        .addEntry(entry("B", ReplayBuilder::splitTime(10, 9, 0, 0),
                                        ReplayBuilder::splitTime(1, 6, 0, 9))));
        // The byte layout gives - for both the difference and the penalty text. Every field not
        // set by entry() reads 0 or empty.
        QCOMPARE(lines,
                 (QStringList{"A\t\tXFG\t0\t0\t0\t0\t10:02.305\t1:05.201\ta\t0\t0\t0\t-\t-\t0",
                              "B\t\tXFG\t0\t0\t0\t0\t10:09.000\t1:06.009\tb\t0\t0\t0\t-\t-\t0"}));
    }

    // Each difference is taken from the first entry, so a later entry with a smaller time gets a
    // negative difference, written with the minus on the seconds.
    void gaps_data()
    {
        QTest::addColumn<QList<qint32>>("times");
        QTest::addColumn<QStringList>("differences");
        QTest::newRow("equal times")
            << QList<qint32>{600000, 600000} << QStringList{"0:00.000", "0:00.000"};
        QTest::newRow("three") << QList<qint32>{600000, 601500, 675250}
                               << QStringList{"0:00.000", "0:01.500", "1:15.250"};
        QTest::newRow("later entry faster")
            << QList<qint32>{601500, 600000} << QStringList{"0:00.000", "0:-1.500"};
    }
    void gaps()
    {
        QFETCH(QList<qint32>, times);
        QFETCH(QStringList, differences);
        ReplayBuilder b = ReplayBuilder::mpr().version("0.6B");
        for (qint32 t : times)
            b.addEntry(entry("P", ReplayBuilder::msTime(t), ReplayBuilder::msTime(0)));
        QStringList got;
        for (const QString &line : results(b))
            got << fieldsOf(line).at(13);
        QCOMPARE(got, differences);
    }

    void entryFields()
    {
        Entry winner;
        winner.playerName = "Winner";
        winner.plate = "ABCDEFGH"; // all eight bytes, no NUL
        winner.car = "FZ50";       // all four bytes, no NUL
        winner.username = "winner";
        winner.lapsCompleted = 300; // needs the high byte of the word
        // 0x0106 is 262, the value the results line shows.
        winner.value62 = 0x0106;    // both bytes of the flags word
        winner.value64 = 2 | 8;     // confirmed, stop-go
        winner.pitStops = 1;
        winner.penaltySeconds = 0x012C; // 300: needs the high byte of the word
        winner.overallTime = ReplayBuilder::msTime(600000);
        winner.bestLapTime = ReplayBuilder::msTime(90100);
        winner.startPosition = 4;
        winner.handicapMass = 20;
        winner.intakeRestriction = 15;
        Entry second = winner;
        second.playerName = QByteArray(24, 'n'); // fills its width
        second.plate = "";
        second.car = "XRT";
        second.lapsCompleted = 300;
        second.overallTime = ReplayBuilder::msTime(650000);
        // 1 | 4 | 16 | 64 is 85. Its set bits show as three penalty texts joined by commas.
        second.value64 = 1 | 4 | 16 | 64;
        second.penaltySeconds = 0;

        const QString file =
            ReplayBuilder::mpr().version("0.6B").addEntry(winner).addEntry(second).write(
                path(QStringLiteral("entries.mpr")));
        // Every line ends in CRLF, including the last. The second entry's difference, 0:50.000, is
        // 650000 - 600000 ms, and its 24-byte name appears whole.
        QCOMPARE(
            MprResultsReader::read(file),
            QStringLiteral("Winner\tABCDEFGH\tFZ50\t300\t262\t10\t1\t10:00.000\t1:30.100\twinner\t4"
                           "\t20\t15\t0:00.000\tStop-go\t300\r\n") +
                QString(24, QLatin1Char('n')) +
                QStringLiteral("\t\tXRT\t300\t262\t85\t1\t10:50.000\t1:30.100\twinner\t4\t20\t15"
                               "\t0:50.000\tDrive-through, +30 s, Did not pit\t0\r\n"));
    }

    void noFinishers()
    {
        RecordingCache cache;
        ReaderRig rig(cache, m_trackInfo);
        const QString file =
            ReplayBuilder::mpr().version("0.6B").write(path(QStringLiteral("none.mpr")));
        // Index 11 of the record is the finisher count, 0 when no entry was added, and the results
        // text is then empty.
        QCOMPARE(rig.scanner.readMprRecord(file, false).split(QLatin1Char('\n')).at(11),
                 QStringLiteral("0"));
        QCOMPARE(MprResultsReader::read(file), QString());
    }

    // A file cut short lists the finishers it holds whole, never ones made of missing bytes.
    void cutFiles_data()
    {
        // held and wanted count bytes. wanted is an 80-byte header plus 80 per announced entry, so
        // 3 announced give 80 + 3 * 80 = 320. held is the file size capped at wanted.
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("entries");    // entries built
        QTest::addColumn<int>("finishers");  // entries announced
        QTest::addColumn<int>("truncateTo"); // -1: the file as built
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("wanted");
        const QString winner =
            "A\t\tXFG\t0\t0\t0\t0\t10:00.000\t0:00.000\ta\t0\t0\t0\t0:00.000\t-\t0";
        QTest::newRow("three announced, one held")
            << QByteArray("0.5X") << 1 << 3 << -1 << QStringList{winner} << qint64(160)
            << qint64(320);
        // 80 + 80 + 40 bytes hold the first entry whole and only half of the second, so only the
        // first is listed.
        QTest::newRow("second entry partly held")
            << QByteArray("0.5X") << 2 << 3 << 80 + 80 + 40 << QStringList{winner} << qint64(200)
            << qint64(320);
        // The cut at 150 bytes leaves 70 of the entry's 80 bytes, too few for a whole entry, so
        // nothing is listed.
        QTest::newRow("cut inside the first time") << QByteArray("0.6B") << 1 << 1 << 80 + 70
                                                   << QStringList() << qint64(150) << qint64(160);
        QTest::newRow("byte layout")
            << QByteArray("0.5W") << 1 << 2 << -1
            << QStringList{"A\t\tXFG\t0\t0\t0\t0\t192:39.090\t0:00.000\ta\t0\t0\t0\t-\t-\t0"}
            << qint64(160) << qint64(240);
        QTest::newRow("all held") << QByteArray("0.6B") << 1 << 1 << -1 << QStringList{winner}
                                  << qint64(160) << qint64(160);
        // Two entries are built but none announced, so held stops at the 80 header bytes although
        // the file has 240.
        QTest::newRow("more entries than announced")
            << QByteArray("0.6B") << 2 << 0 << -1 << QStringList() << qint64(80) << qint64(80);
    }
    void cutFiles()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, entries);
        QFETCH(int, finishers);
        QFETCH(int, truncateTo);
        QFETCH(QStringList, expected);
        QFETCH(qint64, held);
        QFETCH(qint64, wanted);
        ReplayBuilder b = ReplayBuilder::mpr().version(version);
        // The first entry is A and the others are B, each 1 ms slower, so the expected lines can
        // tell them apart.
        for (int i = 0; i < entries; ++i)
            b.addEntry(entry(i == 0 ? "A" : "B", ReplayBuilder::msTime(600000 + i),
                             ReplayBuilder::msTime(0)));
        // finishers overrides the announced count after the entries are added. This is how rows
        // announce more or fewer entries than the file holds.
        b.finishers(finishers);
        if (truncateTo >= 0)
            b.truncate(truncateTo);
        QCOMPARE(results(b), expected);
        // results() wrote this same r.mpr, so the header reader sees the file just checked.
        const MprFileRead read =
            MprHeaderReader(m_reference, m_trackInfo).read(path(QStringLiteral("r.mpr")));
        QCOMPARE(read.status, ReplayReadStatus::Ok);
        QCOMPARE(read.extent.held, held);
        QCOMPARE(read.extent.wanted, wanted);
        QCOMPARE(read.extent.cutShort(), held < wanted);
    }

    // 255 announced entries with no entry bytes behind the header list nothing.
    void fullCountWithoutEntries()
    {
        QVERIFY(results(ReplayBuilder::mpr().version("0.6B").finishers(255)).isEmpty());
    }

    // A finisher who completed fewer laps than the winner is behind by laps, whatever the times.
    void lappedFinishers_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QStringList>("differences");
        // The first entry is the reference. Same-lap entries get a time difference, or - in the
        // byte layout, while fewer laps give "+n lap" or "+n laps" in both layouts.
        QTest::newRow("millisecond layout")
            << QByteArray("0.6B")
            << QStringList{"0:00.000", "0:02.000", "+1 lap", "+3 laps", "0:00.500"};
        QTest::newRow("byte layout")
            << QByteArray("0.5W") << QStringList{"-", "-", "+1 lap", "+3 laps", "-"};
    }
    void lappedFinishers()
    {
        QFETCH(QByteArray, version);
        QFETCH(QStringList, differences);
        ReplayBuilder b = ReplayBuilder::mpr().version(version);
        // The fifth entry, with more laps than the first, is still measured by time: 600500 -
        // 600000 gives 0:00.500.
        const QList<QPair<int, qint32>> finishers{
            {5, 600000}, {5, 602000}, {4, 540000}, {2, 300000}, {6, 600500}};
        for (const auto &[laps, time] : finishers) {
            Entry e = entry("P", ReplayBuilder::msTime(time), ReplayBuilder::msTime(0));
            e.lapsCompleted = laps;
            b.addEntry(e);
        }
        QStringList got;
        for (const QString &line : results(b))
            got << fieldsOf(line).at(13);
        QCOMPARE(got, differences);
    }

    void midRaceJoinByte_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("joined at the start") << 0;
        QTest::newRow("joined a running race") << 1;
    }
    void midRaceJoinByte()
    {
        QFETCH(int, value);
        const QString file =
            ReplayBuilder::mpr().midRaceJoin(value).write(path(QStringLiteral("join.mpr")));
        const MprFileRead read = MprHeaderReader(m_reference, m_trackInfo).read(file);
        // Index 1 of the header reader's lines carries the mid-race-join byte unchanged.
        QCOMPARE(read.lines.at(1), QString::number(value));
    }
};

QTEST_GUILESS_MAIN(TestMprReader)
#include "tst_mprreader.moc"
