// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Outcome of one CLI process, kept in a form the tests can compare line by line.
struct Run
{
    // Stays -1 unless run() copies in the process's exit code.
    int exitCode = -1;
    QStringList lines; // stdout split at LF, without the final empty piece
    // Raw stderr bytes, compared as bytes so that exact endings and non-UTF-8 text can be checked.
    QByteArray err;
};

using Entry = ReplayBuilder::MprEntry;

} // namespace

// The list and usage commands, run as a process against a game folder and a data folder of
// their own.
class TestCliList final : public QObject
{
    Q_OBJECT

private:
    // run() copies this runner before each call, so the config home and locale settings of one run
    // never stick to the shared runner.
    ProcessRunner m_cli = ProcessRunner::cli();
    // Holds the shared game folder and every test's config folder, all under one temporary path.
    QTemporaryDir m_dir;
    // Game folder built once in initTestCase with one spr and one mpr replay; most tests list it.
    QString m_game;

    // The result ends in a slash so file names append directly, e.g. config "x" gives
    // "x/.vnk/Tarvane/Tarvane.ini".
    QString dataFolder(const QString &config) const
    {
        return config + QStringLiteral("/.vnk/Tarvane/");
    }

    // With cLocale false the locale is left unset, as on the CI machines.
    Run run(const QStringList &arguments, const QString &config, bool cLocale = true)
    {
        ProcessRunner cli = m_cli;
        // The locale is cleared first so the host's settings do not reach the process; the C
        // locale is then set only when cLocale is true.
        cli.withConfigHome(config).withoutLocale();
        if (cLocale)
            cli.withCLocale();
        const ProcessRun run = cli.run(arguments);
        Run result;
        result.exitCode = run.exitCode;
        // Output ending in LF splits into a trailing empty piece, e.g. "a\nb\n" gives
        // ["a","b",""], which the next step trims to ["a","b"]; empty output gives [""], which
        // becomes an empty list, so an empty list means nothing was printed.
        result.lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        if (result.lines.constLast().isEmpty())
            result.lines.removeLast();
        result.err = run.err;
        return result;
    }

    // A data folder with settings (player names shown, colour codes kept) and statistics.
    QString makeConfig(const QString &name, const QByteArray &settings)
    {
        // Rows of a data-driven test pass the same name, so they share one folder and whatever an
        // earlier row left in it.
        const QString config = m_dir.filePath(name);
        writeFile(dataFolder(config) + QStringLiteral("Tarvane.ini"), settings);
        // World record 65430 ms and benchmark 1:07.392 for 000.XFG, which the spr list shows as WR
        // "1:05.430" and Benchmark "1:07.392".
        writeFile(dataFolder(config) + QStringLiteral("wr.ini"),
                  "[000.XFG]\nTime=65430\nBenchmark=1:07.392\n");
        // A personal best of 0 is listed as "-" in both the OnlinePB and OnlinePBDiff cells.
        writeFile(dataFolder(config) + QStringLiteral("pb.ini"), "[000.XFG]\nTime=0\n");
        return config;
    }

private slots:
    void initTestCase()
    {
        // Without a program to start, every test would fail, so the whole case is skipped instead.
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
        m_game = m_dir.filePath(QStringLiteral("game"));
        createGameFolder(m_game, false);

        // The player name holds a colour code and a TAB; the expected cells show only "^1Fast", so
        // the text after the TAB never reaches a cell.
        ReplayBuilder::spr()
            .version("0.6B")
            .track("Blackwood")
            .config(1)
            .car("XF GTI")
            .username("racer")
            .hlvc(1)
            .bestLap(1)
            .split(1, 1, 5, 43, 0)
            .playerName("^1Fast\tOne")
            .write(m_game + QStringLiteral("/data/spr/record.spr"));

        Entry winner;
        winner.playerName = "Ann";
        winner.car = "XFG";
        winner.username = "ann";
        winner.lapsCompleted = 3;
        winner.overallTime = ReplayBuilder::msTime(200000);
        winner.bestLapTime = ReplayBuilder::msTime(65000);
        winner.startPosition = 2;
        // Starts as a copy of the winner, so it keeps 3 laps and the 65000 ms best lap; only the
        // fields below differ.
        Entry second = winner;
        second.playerName = "^2Bob";
        // An empty username gives an empty Username cell in the results list.
        second.username = "";
        second.car = "XRG";
        // 1250 ms behind the winner's 200000, which the results show as Diff "0:01.250" and OT
        // "3:21.250".
        second.overallTime = ReplayBuilder::msTime(201250);
        second.startPosition = 0;
        second.value64 = 2 | 4;
        // The RaceStart cell shows this Unix time as an ISO UTC timestamp, and wind 2 is listed as
        // "Strong".
        ReplayBuilder::mpr()
            .version("0.7F")
            .raceStart(1700000000)
            .track("Blackwood")
            .config(1)
            .laps(3)
            .starters(2)
            .wind(2)
            .addEntry(winner)
            .addEntry(second)
            .write(m_game + QStringLiteral("/data/mpr/race.mpr"));
    }

    void singlePlayerList()
    {
        const QString config =
            makeConfig(QStringLiteral("spr"), "[Data]\nVersion=2\n[Display]\nUseLocalPlrName=1\n"
                                              "StripPlrColourCodes=0\n");
        const Run r = run({"list", "spr", "--game-folder", m_game}, config);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // A header line plus one line for the single replay.
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0],
                 QStringLiteral("MD5\tPlayerName\tUsername\tWRIcon\tFile\tFilesize\tDate\tNotes\t"
                                "HLVC\tUser\tVersion\tCar\tTrack\tBLT\tWR\tWRDiff\tWRDiffPC\t"
                                "Benchmark\tBenchmarkDiff\tBenchmarkDiffPC\tOnlinePB\t"
                                "OnlinePBDiff\tCutShort\tTheoreticalBest\tTheoreticalBestDiff\t"
                                "Favourite"));
        const QStringList cells = r.lines[1].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 26);
        const QFileInfo file(m_game + QStringLiteral("/data/spr/record.spr"));
        // The MD5 cell is 32 characters, the length of a hex MD5 digest; its value is not fixed by
        // the test.
        QCOMPARE(cells[0].size(), 32);
        // With UseLocalPlrName=1 the User cell shows the player name "^1Fast" rather than "racer",
        // and StripPlrColourCodes=0 keeps the "^1".
        QCOMPARE(cells.mid(1, 13),
                 (QStringList{"^1Fast", "racer", "1", "record.spr", QString::number(file.size()),
                              file.lastModified().toUTC().date().toString(Qt::ISODate), "", "Yes",
                              "^1Fast", "0.6B", "XF GTI", "Blackwood GP Track", "1:05.430"}));
        // Benchmark diff: 1:05.430 − 1:07.392 = −0:01.962, and −1962 ms against the 65430 ms lap
        // is "-2.999%".
        QCOMPARE(cells.mid(14),
                 (QStringList{"1:05.430", "+0:00.000", "100.000%", "1:07.392", "-0:01.962",
                              "-2.999%", "-", "-", "", "1:05.430", "0:00.000", ""}));
        // The first uncached run is what writes the cache file.
        QVERIFY(QFileInfo::exists(dataFolder(config) + QStringLiteral("DB/SPRCache.dat")));

        // The second run answers from the cache and lists the same.
        const Run again = run({"list", "spr", "--game-folder", m_game}, config);
        // Whole lines are compared, so the MD5, size and date must come back from the cache
        // unchanged.
        QCOMPARE(again.lines, r.lines);
    }

    void noCacheLeavesTheCacheAlone()
    {
        // No Display section, so the default settings apply.
        const QString config = makeConfig(QStringLiteral("nocache"), "[Data]\nVersion=2\n");
        const Run r = run({"list", "spr", "--no-cache", "--game-folder", m_game}, config);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 2);
        // Cell 9 is User: with the defaults it shows the username "racer", unlike "^1Fast" in
        // singlePlayerList.
        QCOMPARE(r.lines[1].section(QLatin1Char('\t'), 9, 9), QStringLiteral("racer"));
        // The "nocache" folder starts empty, so the absence of the file proves that --no-cache
        // wrote no cache.
        QVERIFY(!QFileInfo::exists(dataFolder(config) + QStringLiteral("DB/SPRCache.dat")));
    }

    void multiplayerListAndResults()
    {
        // The stored game folder is used when it holds LFS.exe.
        writeFile(m_game + QStringLiteral("/LFS.exe"), "MZ");
        const QString config =
            makeConfig(QStringLiteral("mpr"),
                       "[Data]\nVersion=2\n[Application]\nLFSRootPath=" + m_game.toUtf8() + "\n");
        const QFileInfo file(m_game + QStringLiteral("/data/mpr/race.mpr"));

        const Run list = run({"list", "mpr"}, config);
        QCOMPARE(list.exitCode, 0);
        QVERIFY2(list.err.isEmpty(), list.err.constData());
        // The race line carries the winner's data: 65000 ms gives BLT "1:05.000" and 200000 ms
        // gives OT "3:20.000".
        QCOMPARE(list.lines,
                 (QStringList{"File\tFilesize\tDate\tUser\tVersion\tCar\tTrack\tWind\tStarters\t"
                              "Finishers\tDuration\tCompleted\tBLT\tOT\tPlayerName\tUsername\t"
                              "RaceStart\tCutShort\tFavourite",
                              "race.mpr\t" + QString::number(file.size()) + '\t' +
                                  file.lastModified().toUTC().date().toString(Qt::ISODate) +
                                  "\tann\t0.7F\tXF GTI\tBlackwood GP Track\tStrong\t2\t2\t3 "
                                  "laps\t3 laps\t1:05.000\t3:20.000\tAnn\tann\t"
                                  "2023-11-14T22:13:20Z\t\t"}));

        const Run results = run({"list", "results"}, config);
        QCOMPARE(results.exitCode, 0);
        // One line per entry in finishing order; Bob's Diff is 201250 − 200000 ms = "0:01.250".
        QCOMPARE(results.lines,
                 (QStringList{"File\tAward\tStartPos\tPosition\tMoved\tUser\tCar\tCompleted\t"
                              "PitStops\tHandicapMass\tIntakeRestriction\tBLT\tOT\tDiff\t"
                              "PlayerName\tUsername\tPenalty\tPenaltySeconds",
                              "race.mpr\t1\t2\t1\t1\tann\tXF GTI\t3 laps\t0\t0\t0\t1:05.000\t"
                              "3:20.000\t0:00.000\tAnn\tann\t-\t0",
                              "race.mpr\t2\t0\t2\t0\tBob\tXR GT\t3 laps\t0\t0\t0\t1:05.000\t"
                              "3:21.250\t0:01.250\t^2Bob\t\tDrive-through\t0"}));
        // Removed so that m_game is left as initTestCase built it for the tests that follow.
        QFile::remove(m_game + QStringLiteral("/LFS.exe"));
    }

    // The lines the window's search field would keep: words of any shown text, the note and the
    // race's drivers, letter case and accents aside.
    void search_data()
    {
        // The kind of list to search.
        QTest::addColumn<QString>("kind");
        // The search words.
        QTest::addColumn<QString>("words");
        // Expected number of record lines, not counting the header.
        QTest::addColumn<int>("rows");
        // Words are matched regardless of letter case and may come from different cells.
        QTest::newRow("driver and car") << "spr"
                                        << "RACER gti" << 1;
        QTest::newRow("player name without colour code") << "spr"
                                                         << "fast" << 1;
        // "racer" matches but "aston" does not, and the row is dropped, so every word must match.
        QTest::newRow("a word it lacks") << "spr"
                                         << "racer aston" << 0;
        QTest::newRow("the note, accents aside") << "spr"
                                                 << "LATE apex cote" << 1;
        // Whitespace alone filters nothing out.
        QTest::newRow("blank") << "spr"
                               << " " << 1;
        QTest::newRow("second place of a race") << "mpr"
                                                << "bob" << 1;
        QTest::newRow("nobody of the race") << "mpr"
                                            << "carol" << 0;
    }

    void search()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        const QString config = makeConfig(QStringLiteral("search"), "[Data]\nVersion=2\n");
        // The note goes into this config's data folder and is set again for each row, which share
        // the folder.
        const Run noted = run({"note", m_game + QStringLiteral("/data/spr/record.spr"), "--set",
                               QStringLiteral("Late apex at Côte 2")},
                              config);
        QCOMPARE(noted.exitCode, 0);
        const Run r = run({"list", kind, "--game-folder", m_game, "--search", words}, config);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // The header line is printed even when nothing matches, so one is subtracted.
        QTEST(int(r.lines.size()) - 1, "rows");
    }

    void usage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("counted"); // the lines with a count above 0
        // Lines are "kind\tcode\tcount"; a spr counts its own car, while an mpr counts each
        // entry's car.
        QTest::newRow("spr") << "spr" << QStringList{"car\tXFG\t1", "track\tBL1\t1"};
        QTest::newRow("mpr") << "mpr" << QStringList{"car\tXFG\t1", "car\tXRG\t1", "track\tBL1\t1"};
    }

    void usage()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, counted);
        const QString config = makeConfig(QStringLiteral("usage"), "[Data]\nVersion=2\n");
        const Run r = run({"usage", kind, "--game-folder", m_game}, config);
        QCOMPARE(r.exitCode, 0);
        // More lines than the counted ones, so codes with a count of 0 are listed too.
        QVERIFY(r.lines.size() > counted.size());
        // Cars come first and tracks last.
        QCOMPARE(r.lines.first().section(QLatin1Char('\t'), 0, 1), QStringLiteral("car\tXFG"));
        QCOMPARE(r.lines.last().section(QLatin1Char('\t'), 0, 0), QStringLiteral("track"));
        QStringList nonZero;
        for (const QString &line : r.lines) {
            // Dropping the zero counts keeps the order of the output, which the comparison below
            // relies on.
            if (!line.endsWith(QLatin1String("\t0")))
                nonZero << line;
        }
        QCOMPARE(nonZero, counted);
    }

    // A settings file that cannot be read is said, and the list is built with the defaults.
    void unreadableSettingsAreSaid()
    {
        const QString config = m_dir.filePath(QStringLiteral("unreadable"));
        const QString settings = dataFolder(config) + QStringLiteral("Tarvane.ini");
        // Making a folder at the settings path leaves a name that exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkpath(settings));
        const Run r = run({"list", "spr", "--game-folder", m_game}, config);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.lines.isEmpty());
        QVERIFY2(r.err.contains("the settings file could not be read: " + settings.toUtf8()),
                 r.err.constData());
        // The run neither replaced nor removed the folder.
        QVERIFY(QFileInfo(settings).isDir());
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message"); // a part of the error line
        // Exit code 2 is used for usage mistakes, 1 for a folder that cannot be used.
        QTest::newRow("no kind") << QStringList{"list"} << 2 << QByteArray("list takes");
        QTest::newRow("unknown kind") << QStringList{"list", "hotlaps"} << 2 << QByteArray("list");
        QTest::newRow("usage of results")
            << QStringList{"usage", "results"} << 2 << QByteArray("usage");
        QTest::newRow("folder without value")
            << QStringList{"list", "spr", "--game-folder"} << 2 << QByteArray("--game-folder");
        QTest::newRow("unknown option")
            << QStringList{"list", "spr", "--fast"} << 2 << QByteArray("--fast");
        QTest::newRow("search without words")
            << QStringList{"list", "spr", "--search"} << 2 << QByteArray("--search");
        QTest::newRow("search in results")
            << QStringList{"list", "results", "--search", "ann"} << 2 << QByteArray("--search");
        QTest::newRow("missing folder")
            << QStringList{"list", "spr", "--game-folder", "/nonexistent/game"} << 1
            << QByteArray("/nonexistent/game: no such folder");
        const QString file = m_game + QStringLiteral("/data/spr/record.spr");
        QTest::newRow("file as folder") << QStringList{"list", "spr", "--game-folder", file} << 1
                                        << (file.toUtf8() + ": not a folder");
        // This config has no LFSRootPath and no --game-folder is given.
        QTest::newRow("no game folder stored")
            << QStringList{"usage", "mpr"} << 1 << QByteArray("no game folder");
    }

    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const QString config = makeConfig(QStringLiteral("errors"), "[Data]\nVersion=2\n");
        const Run r = run(arguments, config);
        QTEST(r.exitCode, "exitCode");
        // Nothing is printed on stdout when the run is refused.
        QVERIFY(r.lines.isEmpty());
        // Exactly one line on stderr.
        QVERIFY(r.err.endsWith('\n') && r.err.count('\n') == 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    // Names are bytes: one that is no UTF-8 is listed (shown with a replacement character) under
    // the locale CI runs with, none; one with a line break cannot be a record line and is named
    // on stderr.
    void namesOfAnyBytes_data()
    {
        QTest::addColumn<QStringList>("options");
        // Rows share the "bytes" folders: the first fills the cache, the second reads it, and the
        // third bypasses it, so their order matters.
        QTest::newRow("cache") << QStringList();
        QTest::newRow("cache again") << QStringList();
        QTest::newRow("no cache") << QStringList{"--no-cache"};
    }
    void namesOfAnyBytes()
    {
        QFETCH(QStringList, options);
        const QString game = m_dir.filePath(QStringLiteral("bytes-game"));
        QVERIFY(QDir().mkpath(game + QStringLiteral("/data/spr")));
        // The same replay bytes are written under both raw names; data() returns the bytes without
        // writing a file.
        const QByteArray lap = ReplayBuilder::spr().version("0.6B").bestLap(1).data();
        for (const QByteArray &name : {QByteArray("caf\xE9.spr"), QByteArray("two\nlines.spr")})
            writeRawName(game + QStringLiteral("/data/spr"), name, lap);
        const QString config = makeConfig(QStringLiteral("bytes"), "[Data]\nVersion=2\n");
        const Run r =
            run(QStringList{"list", "spr", "--game-folder", game} + options, config, false);
        QCOMPARE(r.exitCode, 0);
        // Header plus the café file only; the name with a line break gets no line.
        QCOMPARE(r.lines.size(), 2);
        // Cells 4 and 5 are File and Filesize: the byte that is not UTF-8 shows as U+FFFD, and the
        // size equals the byte count of lap.
        QCOMPARE(r.lines[1].section(QLatin1Char('\t'), 4, 5),
                 QStringLiteral("caf\uFFFD.spr\t") + QString::number(lap.size()));
        // The line break inside the name appears as EF BF BD, the UTF-8 encoding of U+FFFD, so the
        // message stays on one line.
        QCOMPARE(r.err, QByteArray("tarvane-cli: two\xEF\xBF\xBDlines.spr: left out, a replay "
                                   "name with a line break cannot be listed\n"));
    }

    // A rescan of unchanged replays answers every list from the caches without opening a
    // replay: after a first run the replays cannot be opened by the user of the second, which
    // lists the same. Without the caches the same user lists them differently, so the files
    // are unreadable indeed.
    void rescanOpensNoReplay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("spr") << "spr";
        QTest::newRow("mpr") << "mpr";
        QTest::newRow("results") << "results";
    }
    void rescanOpensNoReplay()
    {
#ifdef Q_OS_UNIX
        // The caches keep each file's change time, which a change of mode moves: the replays are
        // unreadable before the first run, which only root can read them through.
        if (geteuid() != 0)
            QSKIP("needs root, to fill the caches from replays no other user may read");
        QFETCH(QString, kind);
        const QString base = m_dir.filePath(QStringLiteral("locked-") + kind);
        const QString game = base + QStringLiteral("/game");
        createGameFolder(game, false);
        for (const char *name : {"/data/spr/record.spr", "/data/mpr/race.mpr"}) {
            QVERIFY(QFile::copy(m_game + QLatin1String(name), game + QLatin1String(name)));
            // No mode bits at all, so only root can open the copies.
            QVERIFY(QFile::setPermissions(game + QLatin1String(name), {}));
        }
        const QString config =
            makeConfig(QStringLiteral("locked-config-") + kind, "[Data]\nVersion=2\n");
        const QStringList list{"list", kind, "--game-folder", game};
        const Run first = run(list, config);
        QCOMPARE(first.exitCode, 0);
        // results lists one line per race entry: a header plus two.
        QCOMPARE(first.lines.size(), kind == QLatin1String("results") ? 3 : 2);

        // Everything but the replays becomes the other user's.
        const passwd *nobody = getpwnam("nobody");
        // 65534 is used when the system has no "nobody" entry.
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        // Owner rwx, others r-x: the other user can enter and read these folders but not write to
        // them.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadOther | QFile::ExeOther;
        // Each folder on the way to the game and config folders must be passable by the other
        // user.
        for (const QString &folder : {m_dir.path(), base, game, config})
            QVERIFY(QFile::setPermissions(folder, open));
        QDirIterator files(config, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        // The config folder itself, then every entry below it, so the other user can read and
        // write the data folder and its caches.
        QVERIFY(chown(QFile::encodeName(config).constData(), uid, gid) == 0);
        while (files.hasNext())
            QVERIFY(chown(QFile::encodeName(files.next()).constData(), uid, gid) == 0);

        // Returns 1 when the cached list differs from the first, 2 when the uncached list matches
        // it (the replays were readable after all) and 0 when both checks hold.
        const int failedStep = runUnprivileged([&] {
            if (run(list, config).lines != first.lines)
                return 1;
            const Run uncached = run(list + QStringList{"--no-cache"}, config);
            return uncached.lines != first.lines ? 0 : 2;
        });
        QCOMPARE(failedStep, 0);
#else
        QSKIP("file modes are Unix ones");
#endif
    }

    // File and driver names reach the terminal escaped: no escape sequence, and no TAB or line
    // break that would split a cell.
    void controlCharactersAreEscaped()
    {
        const QString game = m_dir.filePath(QStringLiteral("controls-game"));
        QVERIFY(QDir().mkpath(game + QStringLiteral("/data/spr")));
        // Both the username and the file name hold an ESC sequence; the file name also holds a
        // TAB.
        ReplayBuilder::spr()
            .version("0.6B")
            .bestLap(1)
            .username("a\x1b[2Jb")
            .write(game + QStringLiteral("/data/spr/red\x1b[31m\t.spr"));
        const QString config = makeConfig(QStringLiteral("controls"), "[Data]\nVersion=2\n");
        const Run r = run({"list", "spr", "--game-folder", game}, config);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 2);
        const QStringList cells = r.lines[1].split(QLatin1Char('\t'));
        // Still 26 cells, so the TAB in the file name did not split a cell.
        QCOMPARE(cells.size(), 26);
        QCOMPARE(cells[2], QStringLiteral("a\\x1b[2Jb"));
        // The TAB becomes "\x09" and the ESC becomes "\x1b".
        QCOMPARE(cells[4], QStringLiteral("red\\x1b[31m\\x09.spr"));
        // Every character must be a TAB or printable, and DEL counts as a control character here.
        for (const QString &line : r.lines) {
            for (const QChar c : line)
                QVERIFY2(c == QLatin1Char('\t') || (c.unicode() >= 0x20 && c.unicode() != 0x7f),
                         qPrintable(line));
        }
    }
};

// Builds main() with a QCoreApplication, which is enough for tests that only start processes.
QTEST_GUILESS_MAIN(TestCliList)
#include "tst_clilist.moc"
