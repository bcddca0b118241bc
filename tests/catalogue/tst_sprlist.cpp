// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"

#include "base/DebugLog.h"
#include "base/IniStore.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprListBuilder.h"
#include "catalogue/SprReferenceColumns.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Car names map to codes here. The usage chart lists its car categories in this order, XFG, XRG,
// FZR, even for a car with no replays.
const char *const carInfo = R"([XFG]
FullName=XF GTI
CarCode=XFG
[XRG]
FullName=XR GT
CarCode=XRG
[FZR]
FullName=FZ50 GTR
CarCode=FZR
)";

// A track's LFSWCode and a car code name the sections of the record and personal-best stores, as
// in "000.XFG". Autocross Lot has no LFSWCode, so its rows get no comparison values.
const char *const trackInfo = R"([BL1]
FullName=Blackwood GP Track
TrackCode=BL1
LFSWCode=000
[BL1R]
FullName=Blackwood GP Track Reversed
TrackCode=BL1R
LFSWCode=001
[AU1]
FullName=Autocross Lot
TrackCode=AU1
)";

// BL1 XFG: record 1:05.430, benchmark from it; BL1R XFG: record only, and a personal best of 0.
const char *const wrInfo = R"([000.XFG]
ID=1
Time=65430
Benchmark=1:07.392
[001.XFG]
Time=60000
Benchmark=1:01.800
[001.XRG]
Benchmark=1:00.000
)";

// Personal bests: 1:06.000 for XFG on BL1, and a zero time on BL1R that is shown as "-".
const char *const pbInfo = R"([000.XFG]
Time=66000
[001.XFG]
Time=0
)";

} // namespace

// Tests SprListBuilder turning record texts into rows. The stores and info files are written once
// into a temporary directory by initTestCase.
class TestSprList : public QObject
{
    Q_OBJECT

private:
    // Holds the info files, the stores and the game folder. It lives as long as the test object,
    // so every test reads the same files.
    QTemporaryDir m_dir;
    // Ends in a slash, so paths are made by appending "data/spr/" and a file name.
    QString m_gameFolder;
    ReferenceData m_reference;
    IniStore m_wr;
    IniStore m_pb;
    // Path of a file that is never written, used for stores whose file is absent.
    QString m_missing;

    // Only the game folder and the two info paths are set. Every other option keeps its default
    // unless a test changes it.
    ListBuildOptions options() const
    {
        ListBuildOptions o;
        o.gameFolder = m_gameFolder;
        o.carInfoPath = m_dir.filePath(QStringLiteral("carinfo.ini"));
        o.trackInfoPath = m_dir.filePath(QStringLiteral("trackinfo.ini"));
        return o;
    }

    // The record's file name is a full path inside the game folder's data/spr, while rows show
    // only the file name. The track code stays "BL" in every record, so the comparison columns
    // follow the track's full name: the reversed track finds the "001" sections.
    SprRecord record(const QString &file, const QString &car, const QString &track,
                     const QString &blt) const
    {
        SprRecord r;
        r.fileName = m_gameFolder + QStringLiteral("data/spr/") + file;
        r.isHLVC = 1;
        r.username = QStringLiteral("driver");
        r.car = car;
        r.gameVersion = QStringLiteral("0.6B");
        r.track = QStringLiteral("BL");
        r.trackFullName = track;
        r.bestLapTime = blt;
        r.playerName = QStringLiteral("^1Red^7Driver");
        r.md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
        return r;
    }

    // The builder takes record texts, so each record is written out with toText first. The marks
    // carry notes keyed by md5.
    SprList build(const QList<SprRecord> &records, const ListBuildOptions &o,
                  const ReplayMarks &marks = {})
    {
        QStringList texts;
        for (const SprRecord &r : records)
            texts << r.toText();
        SprListBuilder builder(m_reference, o);
        return builder.buildSPRList(texts, m_wr, m_pb, marks);
    }

private slots:
    void initTestCase()
    {
        // The default locale is fixed before any list is built, so texts formatted with it do not
        // depend on the machine running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_dir.isValid());
        m_gameFolder = m_dir.filePath(QStringLiteral("game")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(m_gameFolder + QStringLiteral("data/spr")));
        writeFile(m_dir.filePath(QStringLiteral("carinfo.ini")), carInfo);
        writeFile(m_dir.filePath(QStringLiteral("trackinfo.ini")), trackInfo);
        writeFile(m_dir.filePath(QStringLiteral("wr.ini")), wrInfo);
        writeFile(m_dir.filePath(QStringLiteral("pb.ini")), pbInfo);
        m_wr.setFileName(m_dir.filePath(QStringLiteral("wr.ini")));
        m_pb.setFileName(m_dir.filePath(QStringLiteral("pb.ini")));
        // Both loads must succeed, or every comparison cell would fall back to "-" as in
        // missingStatisticsFiles.
        QVERIFY(m_wr.load());
        QVERIFY(m_pb.load());
        m_missing = m_dir.filePath(QStringLiteral("absent.ini"));
    }

    void rowFromRecordAndFile()
    {
        const QString path = m_gameFolder + QStringLiteral("data/spr/lap.spr");
        // 1234 bytes, the size the row must report.
        writeFile(path, QByteArray(1234, 'x'));
        QFile file(path);
        // The file is opened so its modification time can be set.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Late in the UTC day: a local-time conversion could move it to another day.
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC),
                                 QFileDevice::FileModificationTime));
        file.close();

        SprRecord withNote =
            record(QStringLiteral("lap.spr"), QStringLiteral("XF GTI"),
                   QStringLiteral("Blackwood GP Track"), QStringLiteral("1:06.000"));
        // gone.spr is never written, so its row gets size 0 and no date, yet it is still listed.
        SprRecord vanished = record(QStringLiteral("gone.spr"), QStringLiteral("XF GTI"),
                                    QStringLiteral("Blackwood GP Track"), QStringLiteral("-"));
        // isHLVC 1 shows as "Yes" and 2 as "No".
        vanished.isHLVC = 2;
        // A different md5 keeps the note, which is keyed by md5, off this row.
        vanished.md5 = QStringLiteral("ffffffffffffffffffffffffffffffff");

        ReplayMarks marks;
        marks.notes.insert(withNote.md5, QStringLiteral("a note"));
        const SprList list = build({withNote, vanished}, options(), marks);
        // Rows follow the order of the records.
        QCOMPARE(list.rows.size(), size_t(2));
        const SprRow &row = list.rows[0];
        QCOMPARE(row.file, QStringLiteral("lap.spr"));
        QCOMPARE(row.filesize, qint64(1234));
        QCOMPARE(row.date, QDate(2024, 3, 5));
        QCOMPARE(row.md5, withNote.md5);
        QCOMPARE(row.playerName, QStringLiteral("^1Red^7Driver"));
        QCOMPARE(row.username, QStringLiteral("driver"));
        QCOMPARE(row.hlvc, QStringLiteral("Yes"));
        QCOMPARE(row.version, QStringLiteral("0.6B"));
        QCOMPARE(row.car, QStringLiteral("XF GTI"));
        QCOMPARE(row.track, QStringLiteral("Blackwood GP Track"));
        QCOMPARE(row.blt, QStringLiteral("1:06.000"));
        QVERIFY(row.notes);

        const SprRow &gone = list.rows[1];
        QCOMPARE(gone.filesize, qint64(0));
        QVERIFY(!gone.date.isValid());
        QCOMPARE(gone.hlvc, QStringLiteral("No"));
        QVERIFY(!gone.notes);
    }

    // The search finds a row by the words of its note, read with the notes for the build.
    void searchFindsTheNote()
    {
        SprRecord noted = record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                                 QStringLiteral("Blackwood GP Track"), QStringLiteral("1:06.000"));
        // The copy gets its own md5, so the note attaches to the first record only.
        SprRecord other = noted;
        other.fileName = QStringLiteral("b.spr");
        other.md5 = QStringLiteral("ffffffffffffffffffffffffffffffff");
        ReplayMarks marks;
        marks.notes.insert(noted.md5, QStringLiteral("Wet; slid wide at Turn 2"));
        const SprList list = build({noted, other}, options(), marks);
        // Folded words from the note find only row 0, while the colour-stripped player name that
        // both rows share finds both.
        QCOMPARE(RowSearch::matchingRows(list.rows, u"SLID turn"), std::vector<int>{0});
        QCOMPARE(RowSearch::matchingRows(list.rows, u"reddriver"), (std::vector<int>{0, 1}));
    }

    // The scan checked a cached record against the file's stamp: its size and date stand
    // without another look; one whose date cannot be read looks at the file.
    void cachedRecordCarriesSizeAndDate()
    {
        const QString path = m_gameFolder + QStringLiteral("data/spr/present.spr");
        writeFile(path, QByteArray(321, 'x'));
        // absent.spr does not exist, so its size of 777 and its date can only come from the cached
        // record.
        SprRecord cached = record(QStringLiteral("absent.spr"), QStringLiteral("XF GTI"),
                                  QStringLiteral("Blackwood GP Track"), QStringLiteral("-"));
        cached.fromCache = true;
        cached.fileSize = 777;
        // A one-digit day still parses as a date.
        cached.date = QStringLiteral("2023-11-9");
        SprRecord badDate = cached;
        badDate.fileName = path;
        // "2023-11" lacks a day, so this row reads the file instead. It takes 321 bytes and the
        // UTC date of the file's modification time, not the cached 777.
        badDate.date = QStringLiteral("2023-11");

        const SprList list = build({cached, badDate}, options(), {});
        QCOMPARE(list.rows.size(), size_t(2));
        QCOMPARE(list.rows[0].filesize, qint64(777));
        QCOMPARE(list.rows[0].date, QDate(2023, 11, 9));
        QCOMPARE(list.rows[1].filesize, qint64(321));
        QCOMPARE(list.rows[1].date, QFileInfo(path).lastModified().toUTC().date());
    }

    void comparisonColumns_data()
    {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("blt");
        // wr, icon, wrDiff, wrDiffPC, benchmark, benchmarkDiff, benchmarkDiffPC, pb, pbDiff
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("icon");

        const QString bl1 = QStringLiteral("Blackwood GP Track");
        const QString bl1r = QStringLiteral("Blackwood GP Track Reversed");
        // 1:05.430 equals the BL1 record of 65430, so the icon shows and the record gap is
        // +0:00.000. Against the benchmark of 67392 the gap is 65430 - 67392 = -1962 ms, and
        // against the personal best of 66000 it is -570 ms.
        QTest::newRow("equal to the record")
            << "XF GTI" << bl1 << "1:05.430"
            << QStringList{"1:05.430",  "+0:00.000", "100.000%", "1:07.392",
                           "-0:01.962", "-2.999%",   "1:06.000", "-0:00.570"}
            << true;
        // A slower time is shown as a share of the record: 65431 / 65430 gives 100.002%. Being one
        // ms off is enough to drop the icon.
        QTest::newRow("1 ms slower")
            << "XF GTI" << bl1 << "1:05.431"
            << QStringList{"1:05.430",  "+0:00.001", "100.002%", "1:07.392",
                           "-0:01.961", "-2.997%",   "1:06.000", "-0:00.569"}
            << false;
        // 67392 / 65430 gives 102.999%, and the personal-best gap is 67392 - 66000 = +1392 ms.
        QTest::newRow("equal to the benchmark")
            << "XF GTI" << bl1 << "1:07.392"
            << QStringList{"1:05.430",  "+0:01.962", "102.999%", "1:07.392",
                           "-0:00.000", "100.000%",  "1:06.000", "+0:01.392"}
            << false;
        // Without a best lap only the stored values are shown, and every gap is "-".
        QTest::newRow("no best lap")
            << "XF GTI" << bl1 << "-"
            << QStringList{"1:05.430", "-", "-", "1:07.392", "-", "-", "1:06.000", "-"} << false;
        // A faster time is shown as a negative share of the lap itself. Against the BL1R record of
        // 60000, 59000 gives -1000 / 59000 = -1.695%, and against the benchmark of 61800 it gives
        // -2800 / 59000 = -4.746%. The stored personal best of 0 counts as none.
        QTest::newRow("personal best 0")
            << "XF GTI" << bl1r << "0:59.000"
            << QStringList{"1:00.000",  "-0:01.000", "-1.695%", "1:01.800",
                           "-0:02.800", "-4.746%",   "-",       "-"}
            << false;
        // The XRG section on BL1R holds only a benchmark, so the record cells are "-" while the
        // benchmark cells are filled.
        QTest::newRow("benchmark without record")
            << "XR GT" << bl1r << "1:00.000"
            << QStringList{"-", "-", "-", "1:00.000", "-0:00.000", "100.000%", "-", "-"} << false;
        // Without an LFSWCode no section name can be formed, so nothing is looked up.
        QTest::newRow("track without LFSWCode")
            << "XF GTI"
            << "Autocross Lot"
            << "1:05.430" << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << false;
        // A car missing from the car info has no code, and so gets no values.
        QTest::newRow("unknown car")
            << "Unknown Car" << bl1 << "1:05.430"
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << false;
    }

    void comparisonColumns()
    {
        QFETCH(QString, car);
        QFETCH(QString, track);
        QFETCH(QString, blt);
        QFETCH(QStringList, cells);
        QFETCH(bool, icon);

        const SprList list = build({record(QStringLiteral("a.spr"), car, track, blt)}, options());
        QCOMPARE(list.rows.size(), size_t(1));
        const SprRow &row = list.rows[0];
        const QStringList actual{row.wr,        row.wrDiff,        row.wrDiffPC,
                                 row.benchmark, row.benchmarkDiff, row.benchmarkDiffPC,
                                 row.onlinePB,  row.onlinePBDiff};
        QCOMPARE(actual, cells);
        QCOMPARE(row.wrIcon, icon);
    }

    void missingStatisticsFiles()
    {
        // The stores hold data, but the files behind them are gone: no references.
        IniStore wr(m_missing);
        IniStore pb(m_missing);
        QVERIFY(wr.loadFromData(wrInfo));
        QVERIFY(pb.loadFromData(pbInfo));
        SprListBuilder builder(m_reference, options());
        const SprList list = builder.buildSPRList(
            {record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                    QStringLiteral("Blackwood GP Track"), QStringLiteral("1:05.430"))
                 .toText()},
            wr, pb, {});
        const SprRow &row = list.rows.at(0);
        QCOMPARE(row.wr, QStringLiteral("-"));
        QCOMPARE(row.benchmark, QStringLiteral("-"));
        QCOMPARE(row.onlinePB, QStringLiteral("-"));
        QCOMPARE(row.wrDiff, QStringLiteral("-"));
        QVERIFY(!row.wrIcon);
    }

    void storedTimeThatIsNoNumber()
    {
        // The store's file name is the wr.ini written in initTestCase, so the file is present and
        // only its data is bad.
        IniStore wr(m_dir.filePath(QStringLiteral("wr.ini")));
        QVERIFY(wr.loadFromData("[000.XFG]\nTime=garbage\nBenchmark=1:07.392\n"));
        SprListBuilder builder(m_reference, options());
        const SprList list = builder.buildSPRList(
            {record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                    QStringLiteral("Blackwood GP Track"), QStringLiteral("1:05.430"))
                 .toText()},
            wr, m_pb, {});
        // A time that is no number gives no record and no record gap. The benchmark in the same
        // section still gives its gap, 65430 - 67392 = -1962 ms.
        QCOMPARE(list.rows.at(0).wr, QStringLiteral("-"));
        QCOMPARE(list.rows.at(0).wrDiff, QStringLiteral("-"));
        QCOMPARE(list.rows.at(0).benchmarkDiff, QStringLiteral("-0:01.962"));
    }

    void driverName_data()
    {
        QTest::addColumn<bool>("useLocal");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("user");

        QTest::newRow("user name") << false << true << "driver";
        QTest::newRow("player name stripped") << true << true << "RedDriver";
        QTest::newRow("player name as stored") << true << false << "^1Red^7Driver";
    }

    void driverName()
    {
        QFETCH(bool, useLocal);
        QFETCH(bool, strip);
        ListBuildOptions o = options();
        // useLocalPlrName picks the player name over the user name, and stripPlrColourCodes then
        // removes the "^1" and "^7" codes.
        o.names.useLocalPlrName = useLocal;
        o.names.stripPlrColourCodes = strip;
        const SprList list =
            build({record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                          QStringLiteral("Blackwood GP Track"), QStringLiteral("-"))},
                  o);
        QTEST(list.rows.at(0).user, "user");
    }

    void usageCounts_data()
    {
        QTest::addColumn<bool>("onlyMe");
        QTest::addColumn<QString>("lfswUsername");
        QTest::addColumn<QList<int>>("cars");   // XFG XRG FZR
        QTest::addColumn<QList<int>>("tracks"); // BL1 BL1R AU1

        // Across all replays, XFG appears three times, XRG once and FZR never; BL1 appears twice,
        // and BL1R and Autocross Lot once each.
        QTest::newRow("all replays") << false << "" << QList<int>{3, 1, 0} << QList<int>{2, 1, 1};
        // The name matches "driver" regardless of case, so only the replay with no user name is
        // left out of the counts.
        QTest::newRow("only mine, any case")
            << true << "DRIVER" << QList<int>{3, 0, 0} << QList<int>{2, 1, 0};
        // With an empty name, only the replay whose user name is empty is counted: XRG on
        // Autocross Lot.
        QTest::newRow("only mine, no name")
            << true << "" << QList<int>{0, 1, 0} << QList<int>{0, 0, 1};
    }

    void usageCounts()
    {
        QFETCH(bool, onlyMe);
        QFETCH(QString, lfswUsername);
        ListBuildOptions o = options();
        o.calculateOnlyMe = onlyMe;
        o.lfswUsername = lfswUsername;

        const QString bl1 = QStringLiteral("Blackwood GP Track");
        const QString xfg = QStringLiteral("XF GTI");
        SprRecord other = record(QStringLiteral("d.spr"), QStringLiteral("XR GT"),
                                 QStringLiteral("Autocross Lot"), QStringLiteral("-"));
        // This record alone has no user name, which the "only mine" rows rely on.
        other.username.clear();
        const SprList list =
            build({record(QStringLiteral("a.spr"), xfg, bl1, QStringLiteral("-")),
                   record(QStringLiteral("b.spr"), xfg, bl1, QStringLiteral("-")),
                   record(QStringLiteral("c.spr"), xfg,
                          QStringLiteral("Blackwood GP Track Reversed"), QStringLiteral("-")),
                   other},
                  o);
        QCOMPARE(list.rows.size(), size_t(4)); // counted or not, every replay is listed
        QCOMPARE(list.usage.cars.categories, QStringList({"XFG", "XRG", "FZR"}));
        QCOMPARE(list.usage.tracks.categories, QStringList({"BL1", "BL1R", "AU1"}));
        QTEST(list.usage.cars.values, "cars");
        QTEST(list.usage.tracks.values, "tracks");
    }

    void unreadableRecordsGiveNoRowButStepProgress()
    {
        FakeUserInterface ui;
        SprListBuilder builder(m_reference, options(), &ui);
        const QString good = record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                                    QStringLiteral("Blackwood GP Track"), QStringLiteral("-"))
                                 .toText();
        // An empty text and a text that is no record give no row, but each still steps the
        // progress: 3 texts give position 3.
        const SprList list = builder.buildSPRList(
            {QString(), good, QStringLiteral("not\na\nrecord")}, m_wr, m_pb, {});
        QCOMPARE(list.rows.size(), size_t(1));
        QCOMPARE(list.rows[0].file, QStringLiteral("a.spr"));
        QCOMPARE(ui.progressMaximum, 3);
        QCOMPARE(ui.progressPosition, 3);
    }

    // A long list is built in slices on several threads: it must equal the one-thread build that
    // a debug log forces, row for row, with the charts counted and the progress stepped once per
    // record.
    void longListInSlicesEqualsOneThread()
    {
        // Enough records for more than one slice.
        constexpr int Count = 50001;
        const QStringList cars{"XF GTI", "XR GT", "FZ50 GTR"};
        const QStringList tracks{"Blackwood GP Track", "Blackwood GP Track Reversed",
                                 "Autocross Lot"};
        QStringList texts;
        // Every 997th text, counted from 0, is unreadable: 0, 997, up to 49850, which is 51 texts
        // in all. That leaves 50001 - 51 = 49950 rows.
        for (int i = 0; i < Count; ++i) {
            if (i % 997 == 0) {
                texts << QStringLiteral("not\na\nrecord");
                continue;
            }
            SprRecord r =
                record(QStringLiteral("r%1.spr").arg(i), cars.at(i % 3), tracks.at((i / 3) % 3),
                       QStringLiteral("1:%1.%2").arg(i % 50 + 10).arg(i % 900 + 100));
            // Records whose i is divisible by 4 belong to "other" and are left out of the counts.
            r.username = i % 4 ? QStringLiteral("driver") : QStringLiteral("other");
            r.numSplits = 2;
            r.splitTimes = QStringLiteral("%1 %2").arg(30000 + i % 700).arg(70000 + i % 900);
            texts << r.toText();
        }
        ListBuildOptions o = options();
        o.calculateOnlyMe = true;
        // Compared with "driver" regardless of case, so three records in four are counted.
        o.lfswUsername = QStringLiteral("Driver");

        FakeUserInterface slicedUi;
        const SprList sliced =
            SprListBuilder(m_reference, o, &slicedUi).buildSPRList(texts, m_wr, m_pb, {});
        DebugLog log;
        log.setEnabled(true);
        log.setFileName(m_dir.filePath(QStringLiteral("debug.log")));
        FakeUserInterface oneUi;
        const SprList one =
            SprListBuilder(m_reference, o, &oneUi, &log).buildSPRList(texts, m_wr, m_pb, {});

        QCOMPARE(sliced.rows.size(), size_t(Count - 51));
        QCOMPARE(sliced.rows.size(), one.rows.size());
        // Rows are compared in order, so the slices must come back in record order.
        for (std::size_t i = 0; i < one.rows.size(); ++i) {
            const SprRow &a = sliced.rows[i];
            const SprRow &b = one.rows[i];
            QCOMPARE(a.file, b.file);
            QCOMPARE(a.wr, b.wr);
            QCOMPARE(a.onlinePB, b.onlinePB);
            QCOMPARE(a.theoreticalBest, b.theoreticalBest);
            QCOMPARE(a.theoreticalBestDiff, b.theoreticalBestDiff);
        }
        QCOMPARE(sliced.usage.cars.values, one.usage.cars.values);
        QCOMPARE(sliced.usage.tracks.values, one.usage.tracks.values);
        // XF GTI rows have i divisible by 3. Of the 16667 such i from 0 to 50000, 4167 are also
        // divisible by 4 and belong to "other", which leaves 12500. Of those, 12 are unreadable
        // multiples of 2991, giving 12488.
        QCOMPARE(sliced.usage.cars.values.value(0), 12488); // XF GTI, "driver" only
        // Progress counts every text, unreadable ones included.
        QCOMPARE(slicedUi.progressMaximum, Count);
        QCOMPARE(slicedUi.progressPosition, Count);
    }

    void refreshRecomputesFromTheRowsCells()
    {
        // A store on a file that does not exist, so the first build has no records.
        IniStore none(m_missing);
        SprListBuilder builder(m_reference, options());
        SprList list = builder.buildSPRList(
            {record(QStringLiteral("a.spr"), QStringLiteral("XF GTI"),
                    QStringLiteral("Blackwood GP Track"), QStringLiteral("1:05.000"))
                 .toText(),
             record(QStringLiteral("b.spr"), QStringLiteral("XF GTI"),
                    QStringLiteral("Blackwood GP Track"), QStringLiteral("1:05.430"))
                 .toText()},
            none, none, {});
        QCOMPARE(list.rows[0].wr, QStringLiteral("-"));

        // Built from the same info files as the builder, so its lookups match the build's.
        SprReferenceColumns columns(m_reference, options().carInfoPath, options().trackInfoPath);
        columns.refreshWRColumns(list.rows, none); // no file: nothing changes
        QCOMPARE(list.rows[1].wr, QStringLiteral("-"));

        columns.refreshWRColumns(list.rows, m_wr);
        // Row 1's 1:05.430 equals the record, so it gets the icon. Row 0's 1:05.000 is 430 ms
        // faster.
        QCOMPARE(list.rows[1].wr, QStringLiteral("1:05.430"));
        QVERIFY(list.rows[1].wrIcon);
        QCOMPARE(list.rows[1].wrDiff, QStringLiteral("+0:00.000"));
        QCOMPARE(list.rows[0].wrDiff, QStringLiteral("-0:00.430"));
        QCOMPARE(list.rows[0].benchmark, QStringLiteral("1:07.392"));
        QCOMPARE(list.rows[0].onlinePB, QStringLiteral("-")); // personal bests untouched

        // A new, faster record clears the picture.
        const QString newer = m_dir.filePath(QStringLiteral("wr-new.ini"));
        writeFile(newer, "[000.XFG]\nTime=65000\nBenchmark=1:06.950\n");
        IniStore newWr(newer);
        QVERIFY(newWr.load());
        // With the record now at 65000, the icon moves to row 0, and row 1 is 65430 / 65000 =
        // 100.662% of it.
        columns.refreshWRColumns(list.rows, newWr);
        QVERIFY(!list.rows[1].wrIcon);
        QVERIFY(list.rows[0].wrIcon);
        QCOMPARE(list.rows[1].wrDiffPC, QStringLiteral("100.662%"));

        columns.refreshPBColumns(list.rows, m_pb);
        QCOMPARE(list.rows[0].onlinePB, QStringLiteral("1:06.000"));
        // Row 0's 65000 against the personal best of 66000 gives -1000 ms.
        QCOMPARE(list.rows[0].onlinePBDiff, QStringLiteral("-0:01.000"));
        QCOMPARE(list.rows[0].wr, QStringLiteral("1:05.000")); // world records untouched
    }
};

QTEST_GUILESS_MAIN(TestSprList)
#include "tst_sprlist.moc"
