// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A world record for the XF GTI on Blackwood GP Track only.
const QByteArray WorldRecords = "2397 000 XFG 30100 66480 0 92900 1 manolixsvouros\n";

// One single-player replay for initTestCase to build and date.
struct Lap
{
    // File name under data/spr of the game folder.
    const char *file;
    QByteArray car;
    QByteArray venue;
    int config;
    QList<int> splits;   // milliseconds, the lap last; none for a replay without a lap
    const char *written; // the file's time, UTC
};

// Sectors of the XF GTI on Blackwood: first 30.500 35.500 29.000, second 30.200 35.600 27.700,
// aa_evening 30.000 36.100 26.850, zz_morning 30.100 35.900 26.950, slower 30.300 35.200 28.500:
// the best of them add up to 1:32.050.
const QList<Lap> Laps{
    {"aa_evening.spr", "XF GTI", "Blackwood", 1, {30000, 66100, 92950}, "2025-06-01T18:00:00"},
    {"first.spr", "XF GTI", "Blackwood", 1, {30500, 66000, 95000}, "2025-01-10T10:00:00"},
    {"city.spr", "XF GTI", "South City", 1, {20000, 40000, 65000}, "2025-02-01T12:00:00"},
    {"slower.spr", "XF GTI", "Blackwood", 1, {30300, 65500, 94000}, "2025-07-01T07:30:00"},
    {"zz_morning.spr", "XF GTI", "Blackwood", 1, {30100, 66000, 92950}, "2025-06-01T08:00:00"},
    {"second.spr", "XF GTI", "Blackwood", 1, {30200, 65800, 93500}, "2025-03-05T09:00:00"},
    {"nolap.spr", "XF GTI", "Blackwood", 1, {}, "2025-08-01T12:00:00"},
    {"fxo.spr", "FXO TURBO", "Blackwood", 1, {28000, 60000, 88500}, "2024-11-30T23:30:00"},
    {"fxo_nolap.spr", "FXO TURBO", "South City", 1, {}, "2025-01-01T12:00:00"},
};

} // namespace

// "records" and "progress" over byte-built replays with set file times, against a world record
// stored by "update wr" from a recorded answer.
class TestCliProgress final : public QObject
{
    Q_OBJECT

private:
    // Set up further in initTestCase and used by every test, so all runs share one configuration
    // home and its settings and caches.
    ProcessRunner m_cli = ProcessRunner::cli();
    QTemporaryDir m_dir;
    // The game folder that holds every replay in Laps; the data rows refer to it as "%1".
    QString m_game;

private slots:
    // Builds the replays and sets their file times. It then writes settings that point the
    // world-record service at a local server, and runs "update wr" so the record is stored before
    // any test.
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")), false);
        for (const Lap &lap : Laps) {
            ReplayBuilder replay = ReplayBuilder::spr();
            replay.track(lap.venue).config(lap.config).car(lap.car).username("alice");
            // Each split is given as minutes, seconds, hundredths and a last digit. For example,
            // 92950 ms gives 1, 32, 95, 0, and 66100 gives 1, 6, 10, 0.
            for (int n = 0; n < lap.splits.size(); ++n) {
                const int ms = lap.splits.at(n);
                replay.split(n + 1, ms / 60000, ms / 1000 % 60, ms % 1000 / 10, ms % 10);
            }
            const QString path = m_game + QStringLiteral("data/spr/") + QLatin1String(lap.file);
            replay.write(path);
            // Appending "Z" makes the UTC times in Laps parse as UTC, so the Date columns expected
            // below do not depend on the machine's zone.
            setModified(path, QDateTime::fromString(QLatin1String(lap.written) + QLatin1Char('Z'),
                                                    Qt::ISODate));
        }

        // Every request gets WorldRecords as its answer. The server only lives until initTestCase
        // returns, which is enough because "update wr" runs before then.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = LoopbackHttpServer::body(WorldRecords);
        // The result of this chain is not kept, so these settings reach later runs only by
        // changing m_cli itself.
        m_cli.withConfigHome(m_dir.filePath(QStringLiteral("config")))
            .withCLocale()
            .withoutVariable(QStringLiteral("TARVANE_IDENT_KEY"));
        IniStore settings(m_cli.dataFolder() + QStringLiteral("Tarvane.ini"));
        settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                              Settings::CurrentVersion);
        settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                             QStringLiteral("K3y"));
        settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"),
                             server.url());
        settings.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
        // The data folder is made before saving, so the ini file has a folder to go in.
        QVERIFY(QDir().mkpath(m_cli.dataFolder()));
        QVERIFY(settings.save());
        // If fetching the record fails, every later comparison would be wrong, so the case stops
        // here and shows stderr.
        const ProcessRun update = m_cli.run({QStringLiteral("update"), QStringLiteral("wr")});
        QVERIFY2(update.exitCode == 0, update.err.constData());
    }

    void command_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%1": the game folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // XF GTI on Blackwood counts five replays, because nolap.spr has no lap. zz_morning and
        // aa_evening tie at 1:32.950, and the row names zz_morning, the earlier of the two on that
        // day. Against the stored 1:32.900 the diff is +0.050 and 92950 / 92900 gives 100.054%.
        // Cars without a record show "-".
        const QString records =
            QStringLiteral("Car\tTrack\tBest Lap\tDate\tReplays\tWR\tWR Diff\tWR %\t"
                           "Theoretical Best\tReplay\n"
                           "FXO TURBO\tBlackwood GP Track\t1:28.500\t2024-11-30\t1\t-\t-\t-\t"
                           "1:28.500\tfxo.spr\n"
                           "XF GTI\tBlackwood GP Track\t1:32.950\t2025-06-01\t5\t1:32.900\t"
                           "+0:00.050\t100.054%\t1:32.050\tzz_morning.spr\n"
                           "XF GTI\tSouth City Classic\t1:05.000\t2025-02-01\t1\t-\t-\t-\t"
                           "1:05.000\tcity.spr\n");
        // The first run scans the files, the second reads them from the cache it stored.
        QTest::newRow("records, scanned")
            << QStringList{"records", "--game-folder", "%1"} << 0 << records << QString();
        // The same expected text must come back when the lap data are read from the cache.
        QTest::newRow("records, from the cache")
            << QStringList{"records", "--game-folder", "%1"} << 0 << records << QString();
        // With --no-cache the result must still be the same.
        QTest::newRow("records without the cache")
            << QStringList{"records", "--game-folder", "%1", "--no-cache"} << 0 << records
            << QString();

        const QString header = QStringLiteral("Date\tLap\tBest So Far\tReplay\n");
        // The car code is accepted in lower case. Rows go by file time, so zz_morning (08:00)
        // comes before aa_evening (18:00) on the same day. Best So Far is the running minimum, so
        // slower.spr's 1:34.000 leaves it at 1:32.950. Skipping nolap.spr is only noted on stderr,
        // and the exit code stays 0.
        QTest::newRow("progress by codes: a car on one of its two tracks")
            << QStringList{"progress", "xfg", "BL1", "--game-folder", "%1"} << 0
            << header + "2025-01-10\t1:35.000\t1:35.000\tfirst.spr\n"
                        "2025-03-05\t1:33.500\t1:33.500\tsecond.spr\n"
                        "2025-06-01\t1:32.950\t1:32.950\tzz_morning.spr\n"
                        "2025-06-01\t1:32.950\t1:32.950\taa_evening.spr\n"
                        "2025-07-01\t1:34.000\t1:32.950\tslower.spr\n"
            << "tarvane-cli: nolap.spr: left out: no lap time\n";
        QTest::newRow("progress by full names")
            << QStringList{"progress", "XF GTI", "South City Classic", "--game-folder", "%1"} << 0
            << header + "2025-02-01\t1:05.000\t1:05.000\tcity.spr\n"
            << QString();
        // With no lap left there is nothing to show, so the exit is 1, after the note about the
        // skipped file.
        QTest::newRow("progress: only a replay without a lap")
            << QStringList{"progress", "FXO", "SO1", "--game-folder", "%1"} << 1 << QString()
            << "tarvane-cli: fxo_nolap.spr: left out: no lap time\n"
               "tarvane-cli: no single-player replay with a lap time of FXO TURBO on South City "
               "Classic\n";
        // The message names the car and track in full, though they were given as codes.
        QTest::newRow("progress: no replay of the car")
            << QStringList{"progress", "FBM", "BL1", "--game-folder", "%1"} << 1 << QString()
            << "tarvane-cli: no single-player replay of FORMULA BMW FB02 on Blackwood GP Track\n";
        QTest::newRow("progress: no track")
            << QStringList{"progress", "XFG", "--game-folder", "%1"} << 2 << QString()
            << "tarvane-cli: expected \"CAR TRACK\"; see tarvane-cli progress --help\n";
        QTest::newRow("records: an unknown option")
            << QStringList{"records", "--sorted"} << 2 << QString()
            << "tarvane-cli: unexpected argument \"--sorted\"; see tarvane-cli --help\n";
    }

    // stderr is compared first, so a failing row reports the CLI's own message before a bare exit
    // code.
    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        // Stands in the game folder for the "%1" placeholder in the data rows.
        arguments.replaceInStrings(QStringLiteral("%1"), m_game);
        const ProcessRun run = m_cli.run(arguments);
        QCOMPARE(QString::fromUtf8(run.err), err);
        QCOMPARE(QString::fromUtf8(run.out), out);
        QCOMPARE(run.exitCode, exitCode);
    }

    // Names from the files reach the terminal escaped, like every outside text.
    void outsideTextIsEscaped()
    {
        // A folder of its own, so the replay with control characters never reaches the shared game
        // folder and cannot change the records rows above.
        QTemporaryDir dir;
        const QString game = createGameFolder(dir.filePath(QStringLiteral("game")), false);
        // The car name holds an ESC and the file name a BEL. The output must show them as the
        // literal text \x1b and \x07.
        ReplayBuilder::spr()
            .track("Blackwood")
            .config(1)
            .car("XF\x1b]0;GTI")
            .split(1, 1, 32, 90, 0)
            .write(game + QStringLiteral("data/spr/evil\x07.spr"));
        const ProcessRun run =
            m_cli.run({QStringLiteral("records"), QStringLiteral("--game-folder"), game,
                       QStringLiteral("--no-cache")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("XF\\x1b]0;GTI\t")), run.out.constData());
        QVERIFY2(lines.value(1).endsWith(QStringLiteral("\tevil\\x07.spr")), run.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliProgress)
#include "tst_cliprogress.moc"
