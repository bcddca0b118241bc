// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The info and note commands, run as a process against a data folder of their own.
class TestCliNotes final : public QObject
{
    Q_OBJECT

private:
    // Unlike the list tests, both streams are decoded as UTF-8 text.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QTemporaryDir m_dir;
    // Initialised after m_dir because m_dir is declared first; moving m_dir below this member
    // would call filePath on an unconstructed temporary dir.
    ProcessRunner m_cli =
        ProcessRunner::cli().withConfigHome(m_dir.filePath(QStringLiteral("config")));
    // Path of the replay built in initTestCase, shared by every test.
    QString m_replay;

    Run run(const QStringList &arguments)
    {
        const ProcessRun run = m_cli.run(arguments);
        Run result;
        result.exitCode = run.exitCode;
        result.out = QString::fromUtf8(run.out);
        result.err = QString::fromUtf8(run.err);
        return result;
    }

private slots:
    void initTestCase();
    void infoPrintsThePanel();
    void noteFollowsTheContents();
    void refusals_data();
    void refusals();
    void heldNotesAreLeftAlone_data();
    void heldNotesAreLeftAlone();
    void outsideTextIsEscaped();
    void listCarriesTheNotes();
};

void TestCliNotes::initTestCase()
{
    QVERIFY2(QFileInfo(m_cli.program()).isExecutable(), "TARVANE_CLI must name tarvane-cli");
    // The data folder lies under the config home inside m_dir, so the runs never touch the user's
    // own files.
    const QString data = m_cli.dataFolder();
    QVERIFY(QDir().mkpath(data));
    QFile wr(data + QStringLiteral("wr.ini"));
    QVERIFY(wr.open(QIODevice::WriteOnly));
    // A world record of 83456 ms is shown by info as "1:23.456".
    wr.write("[000.XFG]\nTime=83456\n");
    wr.close();
    // Two splits are declared but only split 2 is given a time.
    m_replay = ReplayBuilder::spr()
                   .version("0.7F")
                   .track("Blackwood")
                   .config(1)
                   .car("XF GTI")
                   .username("racer")
                   .playerName("^1Racer")
                   .numSplits(2)
                   .split(2, 0, 41, 10, 0)
                   .write(m_dir.filePath(QStringLiteral("lap.spr")));
}

void TestCliNotes::infoPrintsThePanel()
{
    const Run result = run({QStringLiteral("info"), m_replay});
    QCOMPARE(result.exitCode, 0);
    // Output ends in LF, so the last piece is empty and the Notes line is the second last.
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    // A section heading is printed as a line with an empty value.
    QCOMPARE(lines.first(), QStringLiteral("General Data\t"));
    QVERIFY(lines.contains(QStringLiteral("File\t") + QDir::toNativeSeparators(m_replay)));
    QVERIFY(lines.contains(QStringLiteral("World Record Lap Time\t1:23.456")));
    QVERIFY(lines.contains(QStringLiteral("Benchmark Lap Time\t1:25.958")));
    // Split 1 was not recorded: an empty value; splits 3 and 4 do not exist.
    QVERIFY(lines.contains(QStringLiteral("Split 1\t")));
    QVERIFY(!result.out.contains(QStringLiteral("Split 3")));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("Notes\t"));
}

void TestCliNotes::noteFollowsTheContents()
{
    // A replay with no note prints nothing at all.
    QCOMPARE(run({QStringLiteral("note"), m_replay}).out, QString());
    // Surrounding blanks are trimmed from each line: "  late apex\nbrake earlier \n" is stored as
    // "late apex\nbrake earlier\n".
    QCOMPARE(run({QStringLiteral("note"), m_replay, QStringLiteral("--set"),
                  QStringLiteral("  late apex\nbrake earlier \n")})
                 .exitCode,
             0);
    // A copy under another name has the same contents, so the same note.
    const QString copy = m_dir.filePath(QStringLiteral("renamed.spr"));
    QVERIFY(QFile::copy(m_replay, copy));
    QCOMPARE(run({QStringLiteral("note"), copy}).out, QStringLiteral("late apex\nbrake earlier\n"));
    // Further note lines are printed after a TAB, under the value column.
    QVERIFY(run({QStringLiteral("info"), copy})
                .out.endsWith(QStringLiteral("Notes\tlate apex\n\tbrake earlier\n")));
    // Removing the note through the copy also removes it for the original, since both have the
    // same contents.
    QCOMPARE(run({QStringLiteral("note"), copy, QStringLiteral("--remove")}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("note"), m_replay}).out, QString());
}

void TestCliNotes::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString missing = m_dir.filePath(QStringLiteral("missing.spr"));
    // A note of blanks only is refused with exit code 2.
    QTest::newRow("empty note") << QStringList{"note", m_replay, "--set", " \n "} << 2
                                << "a note cannot be empty";
    QTest::newRow("missing file") << QStringList{"note", missing} << 1 << "no such file";
    QTest::newRow("info of a missing file") << QStringList{"info", missing} << 1 << "no such file";
    QTest::newRow("unknown option") << QStringList{"note", m_replay, "--drop"} << 2 << "note takes";
}

void TestCliNotes::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // A refusal prints nothing on stdout.
    QCOMPARE(result.out, QString());
}

void TestCliNotes::heldNotesAreLeftAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Index 1 is a placeholder that the test replaces with the replay path.
    QTest::newRow("set") << QStringList{"note", "lap.spr", "--set", "overwritten"};
    QTest::newRow("print") << QStringList{"note", "lap.spr"};
    QTest::newRow("info") << QStringList{"info", "lap.spr"};
}

void TestCliNotes::heldNotesAreLeftAlone()
{
    QFETCH(QStringList, arguments);
    arguments.replace(1, m_replay);
    // A note is set first so the notes file exists and has a note that must survive.
    QCOMPARE(
        run({QStringLiteral("note"), m_replay, QStringLiteral("--set"), QStringLiteral("kept")})
            .exitCode,
        0);
    const QString db = m_cli.dataFolder() + QStringLiteral("DB");
    const QString file = db + QStringLiteral("/SPRNotes.dat");
    const QString holder = QStringLiteral("holder");
    Run result;
    {
        // Another program in the middle of a write holds the file past the busy timeout.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(file);
        QVERIFY(other.open());
        // The exclusive SQLite lock keeps the CLI from the file until the rollback below releases
        // it.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        result = run(arguments);
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
    }
    // Called after the block, once the connection object is gone, so Qt does not find the
    // connection still in use.
    QSqlDatabase::removeDatabase(holder);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, QStringLiteral("tarvane-cli: ") + file +
                             QStringLiteral(": the notes are in use by another program\n"));
    // The DB folder holds only the notes file: the refused run left no other file behind.
    QCOMPARE(QDir(db).entryList(QDir::Files), QStringList{QStringLiteral("SPRNotes.dat")});
    // The note is still "kept", even for the "set" row.
    QCOMPARE(run({QStringLiteral("note"), m_replay}).out, QStringLiteral("kept\n"));
    QCOMPARE(run({QStringLiteral("note"), m_replay, QStringLiteral("--remove")}).exitCode, 0);
}

void TestCliNotes::outsideTextIsEscaped()
{
    // The player name carries an OSC sequence ending in BEL, and the file name carries an ESC
    // sequence.
    const QString replay = ReplayBuilder::spr()
                               .version("0.7F")
                               .track("Blackwood")
                               .car("XF GTI")
                               .playerName("\x1b]0;title\x07Racer")
                               .write(m_dir.filePath(QStringLiteral("esc\x1b[2J.spr")));
    // The note holds an ESC sequence, a line break, a TAB and DEL.
    QCOMPARE(run({QStringLiteral("note"), replay, QStringLiteral("--set"),
                  QStringLiteral("in \x1b[31mred\nleft\tright\x7f!")})
                 .exitCode,
             0);
    const Run note = run({QStringLiteral("note"), replay});
    // ESC, TAB and DEL are printed as \x escapes, while the line break stays a real one.
    QCOMPARE(note.out, QStringLiteral("in \\x1b[31mred\nleft\\x09right\\x7f!\n"));

    const Run info = run({QStringLiteral("info"), replay});
    QCOMPARE(info.exitCode, 0);
    const QStringList lines = info.out.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("File\t") + QDir::toNativeSeparators(m_dir.filePath(
                                                          QStringLiteral("esc\\x1b[2J.spr")))));
    QVERIFY2(lines.contains(QStringLiteral("Player Name\t\\x1b]0;title\\x07Racer")),
             qPrintable(info.out));
    QVERIFY(info.out.endsWith(QStringLiteral("Notes\tin \\x1b[31mred\n\tleft\\x09right\\x7f!\n")));
    // Outside LF and TAB, a control character or DEL anywhere in either output fails the test.
    for (const QString &out : {note.out, info.out}) {
        for (const QChar c : out)
            QVERIFY2(c.unicode() >= 0x20 ? c.unicode() != 0x7f
                                         : c == QLatin1Char('\n') || c == QLatin1Char('\t'),
                     qPrintable(out));
    }
}

// The list marks the replays that have a note, as the window does; a notes table that cannot be
// read leaves the marks out, says why and fails, but the list is still printed.
void TestCliNotes::listCarriesTheNotes()
{
    const QString game = createGameFolder(m_dir.filePath(QStringLiteral("listed-game")), false);
    const QString noted = game + QStringLiteral("/data/spr/noted.spr");
    QVERIFY(QFile::copy(m_replay, noted));
    ReplayBuilder::spr().version("0.7F").car("XF GTI").write(game +
                                                             QStringLiteral("/data/spr/plain.spr"));
    QCOMPARE(run({QStringLiteral("note"), noted, QStringLiteral("--set"), QStringLiteral("keep")})
                 .exitCode,
             0);
    // Skips the header and pairs cell 4 (File) with cell 7 (Notes); sorting makes the check
    // independent of listing order.
    const auto notesByFile = [](const QString &out) {
        QStringList marks;
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            marks << cells.at(4) + QLatin1Char('=') + cells.at(7);
        }
        marks.sort();
        return marks;
    };
    const QStringList list{QStringLiteral("list"), QStringLiteral("spr"),
                           QStringLiteral("--game-folder"), game, QStringLiteral("--no-cache")};
    const Run listed = run(list);
    QCOMPARE(listed.exitCode, 0);
    // The noted replay is marked "1" and the plain one is left empty.
    QCOMPARE(notesByFile(listed.out), (QStringList{"noted.spr=1", "plain.spr="}));

    const QString file = m_cli.dataFolder() + QStringLiteral("DB/SPRNotes.dat");
    const QString holder = QStringLiteral("list-holder");
    Run held;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        held = run(list);
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(holder);
    // Exit code 1 even though the list is still printed, just without the note marks.
    QCOMPARE(held.exitCode, 1);
    QCOMPARE(notesByFile(held.out), (QStringList{"noted.spr=", "plain.spr="}));
    QVERIFY2(held.err.contains(file + QStringLiteral(": the notes are in use by another program")),
             qPrintable(held.err));
    // Removed so that later tests see no note on the replay.
    QCOMPARE(run({QStringLiteral("note"), noted, QStringLiteral("--remove")}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestCliNotes)
#include "tst_clinotes.moc"
