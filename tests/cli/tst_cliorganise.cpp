// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Outcome of one CLI process as text; run() fills it from a ProcessRun.
struct Run
{
    // Stays -1 only until run() copies the process's own code in.
    int exitCode = -1;
    QStringList lines; // stdout split at LF, without the final empty piece
    QString err;
};

using Entry = ReplayBuilder::MprEntry;

// Builds a multiplayer entry that finished all three laps in ms milliseconds, with a best lap of a
// third of that. For example, finisher("Ann", 200000) gives username "ann", an overall time of
// 200000 ms and a best lap of 66666 ms, because the division is on integers.
Entry finisher(const QByteArray &name, int ms)
{
    Entry entry;
    entry.playerName = name;
    entry.username = name.toLower();
    entry.car = "XFG";
    entry.lapsCompleted = 3;
    entry.overallTime = ReplayBuilder::msTime(ms);
    entry.bestLapTime = ReplayBuilder::msTime(ms / 3);
    return entry;
}

// Writes a one-split single-player hotlap whose lap time is one minute plus seconds and
// thousandths. The thousandths are split into hundredths and a last digit: 430 gives split(1, 1,
// 5, 43, 0), which is 1:05.430. The string that write() returns is what the tests pass on as the
// replay's path.
QString writeLap(const QString &path, const QByteArray &username, int seconds, int thousandths)
{
    // Makes the parent folder first, because tests write into data/spr and rename/delete folders
    // that do not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    return ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .config(1)
        .car("XF GTI")
        .username(username)
        .playerName("^1" + username)
        .hlvc(1)
        .bestLap(1)
        .split(1, 1, seconds, thousandths / 10, thousandths % 10)
        .write(path);
}

} // namespace

// The commands that find and organise replays, run as a process against a game folder and a
// data folder of their own.
class TestCliOrganise final : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves every test. Each test passes its own prefix to cli(), so
    // favourites, notes, caches and trash of one test never reach another.
    QTemporaryDir m_dir;

    // The runner keeps its configuration under <name>-config and its XDG data under <name>-share.
    // That is why the delete and tidy tests find the trash under delete-share/Trash and
    // tidy-share/Trash.
    ProcessRunner cli(const QString &name) const
    {
        ProcessRunner runner = ProcessRunner::cli()
                                   .withConfigHome(m_dir.filePath(name + QStringLiteral("-config")))
                                   .withCLocale()
                                   .withVariable(QStringLiteral("XDG_DATA_HOME"),
                                                 m_dir.filePath(name + QStringLiteral("-share")));
        return runner;
    }

    // Turns a ProcessRun into text lines and an error string, so each test can compare whole
    // lines.
    static Run run(const ProcessRunner &runner, const QStringList &arguments)
    {
        const ProcessRun run = runner.run(arguments);
        Run result;
        result.exitCode = run.exitCode;
        result.lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        // Output that ends in LF leaves an empty last piece, which is dropped here. Empty output
        // splits into one empty string, so it becomes an empty list; renameRefusals and
        // deleteWithoutATrash rely on that.
        if (result.lines.constLast().isEmpty())
            result.lines.removeLast();
        result.err = QString::fromUtf8(run.err);
        return result;
    }

    // The list's cells of one column by file name.
    static QHash<QString, QString> column(const Run &list, const QString &name)
    {
        // Expects the first line to be a tab-separated header holding "File". An empty run gives
        // an empty hash.
        QHash<QString, QString> cells;
        if (list.lines.isEmpty())
            return cells;
        const QStringList header = list.lines.first().split(QLatin1Char('\t'));
        const qsizetype file = header.indexOf(QStringLiteral("File"));
        const qsizetype at = header.indexOf(name);
        for (const QString &line : list.lines.mid(1)) {
            const QStringList cells_ = line.split(QLatin1Char('\t'));
            // value() gives an empty string for an index out of range. So a short row, or a column
            // missing from the header (indexOf gives -1), yields "" rather than failing. A file
            // name that appears twice keeps its last row.
            cells.insert(cells_.value(file), cells_.value(at));
        }
        return cells;
    }

private slots:
    // Every test starts the CLI as a process, so without its program path the whole case is
    // skipped rather than failed.
    void initTestCase()
    {
        if (ProcessRunner::cli().program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
    }

    // A favourite is the contents': a renamed replay stays one, another file of the same size
    // (the multiplayer list looks at those only) does not become one.
    void favouriteFollowsTheContents()
    {
        // Two laps by different players, and two races made to be the same size. Only lap and race
        // are starred, then lap is renamed; the listings must still mark renamed.spr and race.mpr,
        // and nothing else.
        const ProcessRunner runner = cli(QStringLiteral("star"));
        const QString game = createGameFolder(m_dir.filePath(QStringLiteral("star-game")), false);
        const QString lap = writeLap(game + QStringLiteral("data/spr/lap.spr"), "ann", 5, 430);
        writeLap(game + QStringLiteral("data/spr/other.spr"), "bob", 6, 0);
        const QString race = ReplayBuilder::mpr()
                                 .version("0.7F")
                                 .track("Blackwood")
                                 .laps(3)
                                 .addEntry(finisher("Ann", 200000))
                                 .write(game + QStringLiteral("data/mpr/race.mpr"));
        ReplayBuilder::mpr()
            .version("0.7F")
            .track("Blackwood")
            .laps(3)
            .addEntry(finisher("Bob", 200000))
            .write(game + QStringLiteral("data/mpr/same size.mpr"));
        // A precondition: "Ann" and "Bob" have the same length and the entries the same times, so
        // the files match in size. Without that, the unmarked same size.mpr would prove nothing.
        QCOMPARE(QFileInfo(game + QStringLiteral("data/mpr/same size.mpr")).size(),
                 QFileInfo(race).size());

        // Both files are starred in one call, and nothing may appear on stderr.
        const Run starred = run(runner, {"star", lap, race});
        QCOMPARE(starred.exitCode, 0);
        QVERIFY2(starred.err.isEmpty(), qPrintable(starred.err));
        // A pattern without fields becomes the whole new name, and the .spr extension is kept.
        // Each move is reported as "old → new".
        const Run renamed = run(runner, {"rename", "--pattern", "renamed", lap});
        QCOMPARE(renamed.exitCode, 0);
        QCOMPARE(renamed.lines, QStringList{QStringLiteral("lap.spr → renamed.spr")});

        const Run spr = run(runner, {"list", "spr", "--game-folder", game});
        QCOMPARE(spr.exitCode, 0);
        // The Favourite column comes last, after TheoreticalBestDiff; for multiplayer it comes
        // after CutShort.
        QVERIFY(spr.lines.first().endsWith(QStringLiteral("\tTheoreticalBestDiff\tFavourite")));
        // A favourite shows "1"; any other replay shows an empty cell.
        QCOMPARE(column(spr, QStringLiteral("Favourite")),
                 (QHash<QString, QString>{{"renamed.spr", "1"}, {"other.spr", ""}}));
        const Run mpr = run(runner, {"list", "mpr", "--game-folder", game});
        QCOMPARE(mpr.exitCode, 0);
        QVERIFY(mpr.lines.first().endsWith(QStringLiteral("\tCutShort\tFavourite")));
        QCOMPARE(column(mpr, QStringLiteral("Favourite")),
                 (QHash<QString, QString>{{"race.mpr", "1"}, {"same size.mpr", ""}}));

        // Unstarring goes by the new name, and the following listing must show the mark gone.
        QCOMPARE(
            run(runner, {"star", "--off", game + QStringLiteral("data/spr/renamed.spr")}).exitCode,
            0);
        QCOMPARE(
            column(run(runner, {"list", "spr", "--game-folder", game}), QStringLiteral("Favourite"))
                .value(QStringLiteral("renamed.spr")),
            QString());
    }

    // One file that cannot be used is named; the others are marked all the same.
    void starNamesWhatItCannotMark()
    {
        // A text file next to a real lap. star without files is a usage error (exit 2). With a bad
        // file the exit is 1, the bad file is named on stderr, and the good lap is still marked.
        const ProcessRunner runner = cli(QStringLiteral("starfail"));
        const QString game =
            createGameFolder(m_dir.filePath(QStringLiteral("starfail-game")), false);
        const QString lap = writeLap(game + QStringLiteral("data/spr/lap.spr"), "ann", 5, 430);
        const QString text = game + QStringLiteral("data/spr/notes.txt");
        QVERIFY(writeFile(text, "not a replay"));
        QCOMPARE(run(runner, {"star"}).exitCode, 2);
        const Run r = run(runner, {"star", text, lap});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(text + QStringLiteral(": not a Live for Speed replay")),
                 qPrintable(r.err));
        // notes.txt is not a row of the listing at all, so the hash holds lap.spr alone.
        QCOMPARE(column(run(runner, {"list", "spr", "--game-folder", game}),
                        QStringLiteral("Favourite")),
                 (QHash<QString, QString>{{"lap.spr", "1"}}));
    }

    // The pattern's fields from the replay, the file's own day, counters for names taken on
    // disk or earlier in the batch; --dry-run moves nothing.
    void renameByPattern()
    {
        // a and b have the same player and time, so the default pattern gives both the name
        // ann_BL1_XFG_132665 (the lap 1:32.665). That name is already on disk, so a gets " (2)". b
        // then gets " (3)", because " (2)" is taken earlier in the same batch. c, at 1:05.000,
        // gives 105000.
        const ProcessRunner runner = cli(QStringLiteral("rename"));
        const QString folder = m_dir.filePath(QStringLiteral("rename")) + QLatin1Char('/');
        const QString a = writeLap(folder + QStringLiteral("a.spr"), "ann", 32, 665);
        const QString b = writeLap(folder + QStringLiteral("b.spr"), "ann", 32, 665);
        const QString c = writeLap(folder + QStringLiteral("c.spr"), "bob", 5, 0);
        // 23:30 UTC would already be 6 March in any zone east of UTC, so the expected 2024-03-05
        // fixes {date} to the UTC day of the file's time.
        setModified(c, QDateTime(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC));
        QVERIFY(writeFile(folder + QStringLiteral("ann_BL1_XFG_132665.spr"), "in the way"));
        // With --dry-run the planned names are printed but no file moves, as the check on a shows.
        const Run race = run(runner, {"rename", "--dry-run", a, b, c});
        QCOMPARE(race.exitCode, 0);
        QCOMPARE(race.lines, (QStringList{"a.spr → ann_BL1_XFG_132665 (2).spr",
                                          "b.spr → ann_BL1_XFG_132665 (3).spr",
                                          "c.spr → bob_BL1_XFG_105000.spr"}));
        QVERIFY(QFile::exists(a));
        // b keeps the time of writing, so its expected day is computed the same way, in UTC, when
        // the test runs.
        const QString day = QFileInfo(b).lastModified().toUTC().date().toString(Qt::ISODate);
        // {n} counts in argument order: c, given first, is 1 and b is 2.
        const Run dated = run(runner, {"rename", "--pattern", "{n} {date} {player}", c, b});
        QCOMPARE(dated.exitCode, 0);
        QCOMPARE(dated.lines,
                 (QStringList{"c.spr → 1 2024-03-05 bob.spr", "b.spr → 2 " + day + " ann.spr"}));
        // The file that blocked the default name is left untouched through both runs.
        QCOMPARE(readAll(folder + QStringLiteral("ann_BL1_XFG_132665.spr")),
                 QByteArray("in the way"));
        QVERIFY(!QFile::exists(c));
    }

    // Usage errors (no file, unknown field) exit with 2. A file that cannot be read exits with 1.
    void renameRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // a part of the error line
        // The message column holds only part of the stderr text; the test checks that it is
        // contained.
        QTest::newRow("no file") << QStringList{"rename", "--pattern", "{car}"} << 2 << "takes";
        QTest::newRow("unknown field")
            << QStringList{"rename", "--pattern", "{laptime}", "x.spr"} << 2 << "{laptime}";
        QTest::newRow("not a replay")
            << QStringList{"rename", "/nonexistent/x.spr"} << 1 << "no such file";
    }

    // Every refusal leaves stdout empty and names its reason on stderr. All rows share the
    // "refusals" folders.
    void renameRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run r = run(cli(QStringLiteral("refusals")), arguments);
        QTEST(r.exitCode, "exitCode");
        QVERIFY(r.lines.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // To the trash, an entry a file manager restores by its name; for good with --permanently;
    // only replays.
    void deleteToTheTrash()
    {
        // a and b are written with the same arguments, so comparing the trashed copy of a with b
        // checks that a's contents reached the trash unchanged.
        const ProcessRunner runner = cli(QStringLiteral("delete"));
        const QString folder = m_dir.filePath(QStringLiteral("delete")) + QLatin1Char('/');
        const QString a = writeLap(folder + QStringLiteral("a lap.spr"), "ann", 5, 0);
        const QString b = writeLap(folder + QStringLiteral("b.spr"), "ann", 5, 0);
        const QString text = folder + QStringLiteral("notes.txt");
        QVERIFY(writeFile(text, "mine"));
        // One replay and one text file: the replay goes to the trash, the text file is refused and
        // stays, and the exit code is 1.
        const Run r = run(runner, {"delete", a, text});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines, QStringList{"moved to the trash: " + a});
        QVERIFY(r.err.contains(text + QStringLiteral(": not a Live for Speed replay")));
        QVERIFY(QFile::exists(text));
        // The trash sits under the XDG_DATA_HOME that cli("delete") set, with files/ and info/
        // folders as in the freedesktop trash layout.
        const QString trash = m_dir.filePath(QStringLiteral("delete-share/Trash/"));
        QCOMPARE(readAll(trash + QStringLiteral("files/a lap.spr")), readAll(b));
        const QString info =
            QString::fromUtf8(readAll(trash + QStringLiteral("info/a lap.spr.trashinfo")));
        // The path the file came from, by which it is restored.
        const QStringList lines = info.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("[Trash Info]"));
        // The Path key is percent-encoded, so the space in "a lap.spr" appears as %20; it is
        // decoded before the comparison.
        QCOMPARE(QUrl::fromPercentEncoding(lines.value(1).toUtf8()), QStringLiteral("Path=") + a);

        // With --permanently the file is removed and no copy goes to the trash.
        const Run forGood = run(runner, {"delete", "--permanently", b});
        QCOMPARE(forGood.exitCode, 0);
        QCOMPARE(forGood.lines, QStringList{"deleted: " + b});
        QVERIFY(!QFile::exists(b));
        QVERIFY(!QFile::exists(trash + QStringLiteral("files/b.spr")));
    }

    // Where the trash cannot take a file, it stays and is named; nothing is deleted for good
    // unless asked.
    void deleteWithoutATrash()
    {
        // A plain file used as XDG_DATA_HOME, so no Trash folder can be created under it.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        QVERIFY(writeFile(blocked, "no folder can be made under a file"));
        // The variable is set again after cli(), this time pointing at the blocked file.
        const ProcessRunner runner =
            cli(QStringLiteral("notrash")).withVariable(QStringLiteral("XDG_DATA_HOME"), blocked);
        const QString lap =
            writeLap(m_dir.filePath(QStringLiteral("notrash/lap.spr")), "ann", 5, 0);
        // The move to the trash fails. The command must report it with exit 1 and print nothing on
        // stdout, and the lap must still exist, so it never falls back to deleting for good.
        const Run r = run(runner, {"delete", lap});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.lines.isEmpty());
        QVERIFY2(r.err.contains(lap + QStringLiteral(": cannot be moved to the trash")),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(lap));
    }

    // The best laps of each car and track, the favourites and the noted replays stay.
    void tidyKeepsTheBestAndTheKept()
    {
        // Six laps of one car and track, at 1:05 up to 1:12. --keep 2 keeps best and second. noted
        // and starred stay for their note and star, which leaves slow and slower to go.
        const ProcessRunner runner = cli(QStringLiteral("tidy"));
        const QString game = createGameFolder(m_dir.filePath(QStringLiteral("tidy-game")), false);
        const QString spr = game + QStringLiteral("data/spr/");
        writeLap(spr + QStringLiteral("best.spr"), "ann", 5, 0);
        writeLap(spr + QStringLiteral("second.spr"), "ann", 6, 0);
        const QString slow = writeLap(spr + QStringLiteral("slow.spr"), "ann", 9, 0);
        const QString noted = writeLap(spr + QStringLiteral("noted.spr"), "ann", 10, 0);
        const QString starred = writeLap(spr + QStringLiteral("starred.spr"), "ann", 11, 0);
        const QString slower = writeLap(spr + QStringLiteral("slower.spr"), "ann", 12, 0);
        // Gives noted.spr a note and stars starred.spr; these marks are what keep them.
        QCOMPARE(run(runner, {"note", noted, "--set", "first clean lap"}).exitCode, 0);
        QCOMPARE(run(runner, {"star", starred}).exitCode, 0);

        // The expected lines use slow.spr's size for slower.spr as well, because both are written
        // alike except for the split time.
        const QString size = QString::number(QFileInfo(slow).size());
        const Run preview =
            run(runner, {"tidy", "--keep", "2", "--dry-run", "--game-folder", game});
        QCOMPARE(preview.exitCode, 0);
        // The last line of the preview is a total ("2 replays", then the bytes). It is taken off
        // first, and the file lines are sorted so their order does not matter.
        QStringList going = preview.lines;
        const QString total = going.takeLast();
        going.sort();
        QCOMPARE(going, (QStringList{"slow.spr\t" + size, "slower.spr\t" + size}));
        QCOMPARE(total, "2 replays\t" + QString::number(2 * QFileInfo(slow).size()));
        QVERIFY(QFile::exists(slow));

        // The real run prints the same three lines: two files and the total.
        const Run tidied = run(runner, {"tidy", "--keep", "2", "--game-folder", game});
        QCOMPARE(tidied.exitCode, 0);
        QCOMPARE(tidied.lines.size(), 3);
        QStringList left = QDir(spr).entryList(QDir::Files, QDir::Name);
        QCOMPARE(left, (QStringList{"best.spr", "noted.spr", "second.spr", "starred.spr"}));
        // Tidying moves files to the trash rather than deleting them.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("tidy-share/Trash/files/slower.spr"))));
        // --keep 0 is refused as a usage error.
        QCOMPARE(run(runner, {"tidy", "--keep", "0"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliOrganise)
#include "tst_cliorganise.moc"
