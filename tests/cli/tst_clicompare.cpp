// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The layout the program asks for; the FXO's record comes without splits.
const QByteArray WorldRecords = "2397 000 XFG 30100 66480 0 92900 1 manolixsvouros\n"
                                "2398 000 FXO 0 0 0 88000 1 nosplits\n";

// One replay for initTestCase to build; replays are compared only within a group that shares car,
// track and split count, as the expected messages show.
struct Lap
{
    // The name inside the replay folder; rows pass it relative to that folder.
    const char *file;
    QByteArray car;
    QByteArray driver;
    QList<int> splits; // milliseconds, the lap last
};

// Blackwood GP Track. Sectors: a 30.100 36.380 26.420, b 30.000 36.800 26.200, c 30.500
// 36.000 26.300; fxo 28.000 32.000 28.500, fxo2 28.100 31.800 28.400.
const QList<Lap> Laps{
    {"a.spr", "XF GTI", "alice", {30100, 66480, 92900}},
    {"b.spr", "XF GTI", "bob", {30000, 66800, 93000}},
    {"c.spr", "XF GTI", "cat", {30500, 66500, 92800}},
    {"fewer.spr", "XF GTI", "dan", {50000, 95000}},
    {"backwards.spr", "XF GTI", "eve", {40000, 30000, 93000}},
    {"fxo.spr", "FXO TURBO", "fay", {28000, 60000, 88500}},
    {"fxo2.spr", "FXO TURBO", "gus", {28100, 59900, 88300}},
};

} // namespace

// "compare" and "best" over byte-built replays, against world records stored by "update wr"
// from a recorded answer.
class TestCliCompare final : public QObject
{
    Q_OBJECT

private:
    // This runner is set up in initTestCase, and every command row reuses it.
    ProcessRunner m_cli = ProcessRunner::cli();
    QTemporaryDir m_dir;
    QString m_game;
    // Built by appending "data/spr/" straight onto m_game, so it relies on m_game ending in a
    // separator.
    QString m_spr;

private slots:
    void initTestCase()
    {
        // Without a program path none of the rows can run, so the whole case is skipped.
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")), false);
        m_spr = m_game + QStringLiteral("data/spr/");
        // Every lap is on Blackwood config 1, so only car and split count separate the groups.
        for (const Lap &lap : Laps) {
            ReplayBuilder replay = ReplayBuilder::spr();
            replay.track("Blackwood")
                .config(1)
                .car(lap.car)
                .username(lap.driver)
                .playerName(lap.driver);
            for (int n = 0; n < lap.splits.size(); ++n) {
                const int ms = lap.splits.at(n);
                // Each cumulative time is split into minutes, seconds, hundredths and the last
                // millisecond digit, and splits are numbered from 1: 66480 gives 1, 6, 48, 0, and
                // 92900 gives 1, 32, 90, 0.
                replay.split(n + 1, ms / 60000, ms / 1000 % 60, ms % 1000 / 10, ms % 10);
            }
            replay.write(m_spr + QLatin1String(lap.file));
        }

        // The server exists only during initTestCase; it answers the one update wr request below.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = LoopbackHttpServer::body(WorldRecords);
        // The C locale keeps the time formats fixed; the ident key variable is removed from the
        // environment, so none is inherited; relative names such as a.spr resolve against m_spr,
        // as the none.spr row's message shows.
        m_cli.withConfigHome(m_dir.filePath(QStringLiteral("config")))
            .withCLocale()
            .withoutVariable(QStringLiteral("TARVANE_IDENT_KEY"))
            .inFolder(m_spr);
        // These settings give the ident key, the loopback URL and a zero pause between requests.
        IniStore settings(m_cli.dataFolder() + QStringLiteral("Tarvane.ini"));
        settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                              Settings::CurrentVersion);
        settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                             QStringLiteral("K3y"));
        settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"),
                             server.url());
        settings.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
        // The data folder has to exist before the settings file can be saved into it.
        QVERIFY(QDir().mkpath(m_cli.dataFolder()));
        QVERIFY(settings.save());
        // The records stored by this run are what the --wr and best rows compare against; on
        // failure, stderr becomes the message.
        const ProcessRun update = m_cli.run({QStringLiteral("update"), QStringLiteral("wr")});
        QVERIFY2(update.exitCode == 0, update.err.constData());
    }

    void command_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // "%1": the replay folder

        // Each column of the header and rows is separated by a tab.
        const QString header =
            QStringLiteral("Replay\tDriver\tSector 1\tSector 2\tSector 3\tLap\tGap\n");
        const QString a = QStringLiteral("a.spr\talice\t0:30.100\t0:36.380\t0:26.420\t1:32.900\t");
        const QString c = QStringLiteral("c.spr\tcat\t0:30.500\t0:36.000\t0:26.300\t1:32.800\t");
        // Gaps are measured from the best lap, c at 1:32.800, so a is +0.100 and b is +0.200; the
        // theoretical best adds the best sector of each column, 30.000 + 36.000 + 26.200 =
        // 1:32.200, which is 0.600 under c; the record's splits 30100, 66480 and 92900 give its
        // sectors.
        QTest::newRow("compare: three laps and the record")
            << QStringList{"compare", "a.spr", "b.spr", "c.spr", "--wr"} << 0
            << header + a + "+0:00.100\n" +
                   "b.spr\tbob\t0:30.000\t0:36.800\t0:26.200\t1:33.000\t+0:00.200\n" + c +
                   "0:00.000\n" +
                   "Theoretical Best\t-\t0:30.000\t0:36.000\t0:26.200\t1:32.200\t-0:00.600\n"
                   "World Record\tmanolixsvouros\t0:30.100\t0:36.380\t0:26.420\t1:32.900\t"
                   "+0:00.100\n"
            << QString();
        // fewer.spr has 2 splits and backwards.spr has a second split below its first, so both are
        // dropped; with b absent, the theoretical best is 30.100 + 36.000 + 26.300 = 1:32.400. The
        // split-order message comes before the grouping message, even though fewer.spr is given
        // first.
        QTest::newRow("compare: fewer splits and backwards splits are left out")
            << QStringList{"compare", "a.spr", "fewer.spr", "backwards.spr", "c.spr"} << 0
            << header + a + "+0:00.100\n" + c + "0:00.000\n" +
                   "Theoretical Best\t-\t0:30.100\t0:36.000\t0:26.300\t1:32.400\t-0:00.400\n"
            << "tarvane-cli: backwards.spr: left out: split 2 (0:30.000) is not after split 1 "
               "(0:40.000)\n"
               "tarvane-cli: fewer.spr: left out: XF GTI on Blackwood GP Track, 2 splits; the "
               "others are XF GTI on Blackwood GP Track, 3 splits\n";
        // The FXO record has no splits, so its sectors show "-" and only its lap counts: 1:28.000
        // is 0.300 under fxo2's 1:28.300. Here --wr comes before the files.
        QTest::newRow("compare: a record without splits")
            << QStringList{"compare", "--wr", "fxo.spr", "fxo2.spr"} << 0
            << header + "fxo.spr\tfay\t0:28.000\t0:32.000\t0:28.500\t1:28.500\t+0:00.200\n" +
                   "fxo2.spr\tgus\t0:28.100\t0:31.800\t0:28.400\t1:28.300\t0:00.000\n" +
                   "Theoretical Best\t-\t0:28.000\t0:31.800\t0:28.400\t1:28.200\t-0:00.100\n" +
                   "World Record\tnosplits\t-\t-\t-\t1:28.000\t-0:00.300\n"
            << QString();
        // The same file given twice still counts as two replays; with 2 splits the header has only
        // two sector columns.
        QTest::newRow("compare: the lap alone")
            << QStringList{"compare", "fewer.spr", "fewer.spr"} << 0
            << "Replay\tDriver\tSector 1\tSector 2\tLap\tGap\n"
               "fewer.spr\tdan\t0:50.000\t0:45.000\t1:35.000\t0:00.000\n"
               "fewer.spr\tdan\t0:50.000\t0:45.000\t1:35.000\t0:00.000\n"
               "Theoretical Best\t-\t0:50.000\t0:45.000\t1:35.000\t0:00.000\n"
            << QString();
        // A missing file is reported by its full path and skipped, while the rest still compare
        // with exit code 0.
        QTest::newRow("compare: a file that is no replay")
            << QStringList{"compare", "a.spr", "none.spr", "c.spr"} << 0
            << header + a + "+0:00.100\n" + c + "0:00.000\n" +
                   "Theoretical Best\t-\t0:30.100\t0:36.000\t0:26.300\t1:32.400\t-0:00.400\n"
            << "tarvane-cli: %1none.spr: no such file\n";
        // When no group holds two replays, every replay's group is listed and the exit code is 1.
        QTest::newRow("compare: different cars")
            << QStringList{"compare", "a.spr", "fxo.spr", "fewer.spr"} << 1 << QString()
            << "tarvane-cli: a.spr: XF GTI on Blackwood GP Track, 3 splits\n"
               "tarvane-cli: fxo.spr: FXO TURBO on Blackwood GP Track, 3 splits\n"
               "tarvane-cli: fewer.spr: XF GTI on Blackwood GP Track, 2 splits\n"
               "tarvane-cli: no two replays share car, track and split count\n";
        // Once backwards.spr is dropped, only a.spr is left, which ends with exit code 1.
        QTest::newRow("compare: one lap left")
            << QStringList{"compare", "backwards.spr", "a.spr"} << 1 << QString()
            << "tarvane-cli: backwards.spr: left out: split 2 (0:30.000) is not after split 1 "
               "(0:40.000)\n"
               "tarvane-cli: a.spr: XF GTI on Blackwood GP Track, 3 splits\n"
               "tarvane-cli: fewer than two replays can be compared\n";
        // A single file is a usage error, so the exit code is 2 even with --wr.
        QTest::newRow("compare: one file")
            << QStringList{"compare", "a.spr", "--wr"} << 2 << QString()
            << "tarvane-cli: compare takes two or more FILEs; see "
               "tarvane-cli compare --help\n";

        const QString best = QStringLiteral("Splits\tPart\tTime\tReplay\tDriver\n");
        // A lower-case car code is accepted. For each split count there is a best lap, the best of
        // each sector and a theoretical best; the record comes last with its sectors, and
        // backwards.spr is left out as in compare.
        QTest::newRow("best: by codes, with the record's sectors")
            << QStringList{"best", "xfg", "BL1", "--game-folder", m_game, "--no-cache"} << 0
            << best + "3\tBest Lap\t1:32.800\tc.spr\tcat\n"
                      "3\tSector 1\t0:30.000\tb.spr\tbob\n"
                      "3\tSector 2\t0:36.000\tc.spr\tcat\n"
                      "3\tSector 3\t0:26.200\tb.spr\tbob\n"
                      "3\tTheoretical Best\t1:32.200\t-\t-\n"
                      "2\tBest Lap\t1:35.000\tfewer.spr\tdan\n"
                      "2\tSector 1\t0:50.000\tfewer.spr\tdan\n"
                      "2\tSector 2\t0:45.000\tfewer.spr\tdan\n"
                      "2\tTheoretical Best\t1:35.000\t-\t-\n"
                      "3\tWorld Record\t1:32.900\t-\tmanolixsvouros\n"
                      "3\tWorld Record Sector 1\t0:30.100\t-\tmanolixsvouros\n"
                      "3\tWorld Record Sector 2\t0:36.380\t-\tmanolixsvouros\n"
                      "3\tWorld Record Sector 3\t0:26.420\t-\tmanolixsvouros\n"
            << "tarvane-cli: backwards.spr: left out: split 2 (0:30.000) is not after split 1 "
               "(0:40.000)\n";
        // A record without splits shows "-" in the Splits column and has no sector rows.
        QTest::newRow("best: by full names, a record without splits")
            << QStringList{"best", "FXO TURBO", "Blackwood GP Track", "--game-folder", m_game} << 0
            << best + "3\tBest Lap\t1:28.300\tfxo2.spr\tgus\n"
                      "3\tSector 1\t0:28.000\tfxo.spr\tfay\n"
                      "3\tSector 2\t0:31.800\tfxo2.spr\tgus\n"
                      "3\tSector 3\t0:28.400\tfxo2.spr\tgus\n"
                      "3\tTheoretical Best\t1:28.200\t-\t-\n"
                      "-\tWorld Record\t1:28.000\t-\tnosplits\n"
            << QString();
        // FBM is a known code that the message expands to the car's full name, but no replay uses
        // that car, so the exit code is 1.
        QTest::newRow("best: no replay of the car")
            << QStringList{"best", "FBM", "BL1", "--game-folder", m_game} << 1 << QString()
            << "tarvane-cli: no single-player replay of FORMULA BMW FB02 on Blackwood GP Track\n";
        // A car without a track is a usage error, exit code 2.
        QTest::newRow("best: no track")
            << QStringList{"best", "XFG", "--game-folder", m_game} << 2 << QString()
            << "tarvane-cli: expected \"CAR TRACK\"; see tarvane-cli best --help\n";
    }

    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const ProcessRun run = m_cli.run(arguments);
        // stderr is compared before stdout, so a failing row reports the program's messages first.
        QCOMPARE(QString::fromUtf8(run.err),
                 err.contains(QLatin1String("%1")) ? err.arg(m_spr) : err);
        QCOMPARE(QString::fromUtf8(run.out), out);
        QCOMPARE(run.exitCode, exitCode);
    }

    // Names from the files reach the terminal escaped, like every outside text.
    void outsideTextIsEscaped()
    {
        // The name contains control bytes, and the file sits outside the replay folder, so it is
        // passed by full path.
        const QString evil = m_dir.filePath(QStringLiteral("evil\x1b]0;t.spr"));
        ReplayBuilder::spr()
            .track("Blackwood")
            .config(1)
            .car("XF GTI")
            .username("Ev\x07il")
            .playerName("Ev\x07il")
            .split(1, 0, 30, 10, 0)
            .split(2, 1, 6, 48, 0)
            .split(3, 1, 32, 90, 0)
            .write(evil);
        const ProcessRun run =
            m_cli.run({QStringLiteral("compare"), evil, QStringLiteral("a.spr")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        QVERIFY2(lines.value(1).startsWith(m_dir.filePath(QStringLiteral("evil\\x1b]0;t.spr")) +
                                           QStringLiteral("\tEv\\x07il\t")),
                 run.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliCompare)
#include "tst_clicompare.moc"
