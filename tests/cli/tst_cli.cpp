// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "base/AppFolders.h"
#include "replay/MprHeaderReader.h"
#include "replay/ReferenceData.h"
#include "replay/SprHeaderReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Entry = ReplayBuilder::MprEntry;

} // namespace

// Runs the built command-line program as a child process and checks its exit code, stdout and
// stderr byte for byte. Replay files are made with ReplayBuilder in a temporary folder.
class TestCli final : public QObject
{
    Q_OBJECT

private:
    // Gives the program to run. An empty path makes initTestCase skip every test.
    ProcessRunner m_cli = ProcessRunner::cli();
    // Holds every replay written by the tests for the whole run.
    QTemporaryDir m_dir;
    ReferenceData m_reference;

    // The program echoes this path as the first record line, so the expected text uses the same
    // native separators.
    QString path(const QString &name) const
    {
        return QDir::toNativeSeparators(m_dir.filePath(name));
    }

    ProcessRun run(const QStringList &arguments) { return m_cli.run(arguments); }

    // Finds the trackinfo.ini in the program data folder derived from the program's own location.
    // This lets the in-process readers build the record from the same reference file as the
    // program.
    QString trackInfoPath() const
    {
        return AppFolders::programDataFolder(QFileInfo(m_cli.program()).absolutePath()) +
               QStringLiteral("trackinfo.ini");
    }

    // True only for text that ends in its single newline and has at least one character before it.
    // A bare "\n" or two lines both fail.
    static bool isOneLine(const QByteArray &text)
    {
        return text.endsWith('\n') && text.count('\n') == 1 && text.size() > 1;
    }

private slots:
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(QFileInfo(m_cli.program()).isExecutable());
        QVERIFY(m_dir.isValid());
    }

    // Both help options print the summary of every command to stdout and exit 0. Help after a
    // command shows only that command.
    void help()
    {
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const ProcessRun r = run({option});
            QCOMPARE(r.exitCode, 0);
            QVERIFY(r.err.isEmpty());
            QVERIFY(r.out.contains("record FILE"));
            QVERIFY(r.out.contains("results FILE"));
        }
        const ProcessRun one = run({QStringLiteral("results"), QStringLiteral("--help")});
        QCOMPARE(one.exitCode, 0);
        QVERIFY(one.out.contains("results FILE"));
        QVERIFY(!one.out.contains("record FILE"));
    }

    // The local commands run in a program that loads no network, zip or drawing library; the
    // others, and the help, in the whole command line beside it, which a broken install lacks.
    void localCommandsLoadNoNetworkZipOrDrawing()
    {
        // The local program starts a sibling tarvane-cli-full. If no such file exists, the build
        // has only one program and there is nothing to split.
        const QString whole =
            QFileInfo(m_cli.program()).absolutePath() + QStringLiteral("/tarvane-cli-full");
        if (!QFileInfo::exists(whole))
            QSKIP("built as one program");
        const ProcessRun ldd = ProcessRunner(QStringLiteral("ldd")).run({m_cli.program()});
        if (ldd.exitCode != 0)
            QSKIP("ldd cannot tell the libraries");
        // Requiring libQt6Core first keeps an empty ldd output from passing the absence checks.
        QVERIFY2(ldd.out.contains("libQt6Core"), ldd.out.constData());
        for (const char *library : {"libQt6Network", "libzip", "libQt6Gui", "libQt6Svg"})
            QVERIFY2(!ldd.out.contains(library), ldd.out.constData());
    }
    // Copies the program alone into alone/bin, where it looks for alone/libexec/tarvane-cli-full.
    // --version then fails with a one-line "cannot start" error and exit 1. The local list command
    // still runs and fails only because the game folder is missing.
    void withoutTheWholeProgram()
    {
        if (!QFileInfo::exists(QFileInfo(m_cli.program()).absolutePath() +
                               QStringLiteral("/tarvane-cli-full")))
            QSKIP("built as one program");
        const QString alone = m_dir.filePath(QStringLiteral("alone/bin/tarvane-cli"));
        QVERIFY(QDir().mkpath(QFileInfo(alone).absolutePath()));
        QVERIFY(QFile::copy(m_cli.program(), alone));
        ProcessRunner runner(alone);
        // Points the configuration home at the temporary folder for this copy.
        runner.withConfigHome(m_dir.filePath(QStringLiteral("alone-config")));
        const ProcessRun version = runner.run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 1);
        QVERIFY(version.out.isEmpty());
        QCOMPARE(version.err, "tarvane-cli: cannot start " +
                                  QFile::encodeName(m_dir.filePath(
                                      QStringLiteral("alone/libexec/tarvane-cli-full"))) +
                                  ": No such file or directory\n");
        // A local command still runs.
        const ProcessRun list = runner.run({QStringLiteral("list"), QStringLiteral("spr"),
                                            QStringLiteral("--game-folder"),
                                            m_dir.filePath(QStringLiteral("no-such-game"))});
        QCOMPARE(list.exitCode, 1);
        QVERIFY2(!list.err.contains("cannot start"), list.err.constData());
    }

    // Each of these argument lists counts as a usage error.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"lists"};
        QTest::newRow("record without a file") << QStringList{"record"};
        QTest::newRow("record with two files") << QStringList{"record", "a.spr", "b.spr"};
        QTest::newRow("results without a file") << QStringList{"results"};
    }
    // Usage errors exit 2, print nothing on stdout and give exactly one error line.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const ProcessRun r = run(arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(isOneLine(r.err), r.err.constData());
    }

    void singlePlayerRecord()
    {
        const QString file = ReplayBuilder::spr()
                                 .version("0.6B")
                                 .track("Blackwood")
                                 .config(1)
                                 .car("XF GTI")
                                 .hlvc(1)
                                 .bestLap(2)
                                 .split(1, 0, 45, 12, 0)
                                 .split(2, 1, 32, 90, 0)
                                 .playerName("^3J\xF6rg")
                                 .write(path(QStringLiteral("hotlap.spr")));
        // The record has 20 lines and ends in exactly one newline.
        const ProcessRun r = run({QStringLiteral("record"), file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        QVERIFY(r.out.endsWith("\n"));
        QVERIFY(!r.out.endsWith("\n\n"));

        // Dropping the final newline first keeps split() from adding an empty last element.
        const QStringList lines = QString::fromUtf8(r.out).chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.at(0), file);
        QCOMPARE(lines.at(12), QStringLiteral("1:32.900"));
        QCOMPARE(lines.at(13), QStringLiteral("0:45.120 1:32.900"));
        QVERIFY(r.out.contains("^3J\xC3\xB6rg\n")); // Latin-1 in, UTF-8 out
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The last line is the hex MD5 of the whole file's bytes.
        QCOMPARE(lines.at(19),
                 QString::fromLatin1(
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex()));
        // What the reader itself builds with the program's reference data.
        QCOMPARE(QString::fromUtf8(r.out),
                 SprHeaderReader(m_reference, trackInfoPath()).read(file).record + '\n');
    }

    // The first eight lines carry the path, the config, the 5 laps, two zeros, the 8 starters, the
    // version and the track, in that order. The full text must equal the in-process reader's
    // record.
    void multiplayerRecord()
    {
        const QString file = ReplayBuilder::mpr()
                                 .version("0.7F")
                                 .track("Blackwood")
                                 .config(1)
                                 .laps(5)
                                 .starters(8)
                                 .midRaceJoin(1)
                                 .addEntry(Entry())
                                 .write(path(QStringLiteral("race.mpr")));
        const ProcessRun r = run({QStringLiteral("record"), file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QStringList lines = QString::fromUtf8(r.out).chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.mid(0, 8),
                 (QStringList{file, "1", "5", "0", "0", "8", "0.7F", "Blackwood"}));
        QCOMPARE(lines.at(11), QStringLiteral("1"));
        QCOMPARE(lines.at(13), QStringLiteral("0")); // no race start recorded
        QCOMPARE(QString::fromUtf8(r.out),
                 MprHeaderReader(m_reference, trackInfoPath()).read(file).record + '\n');
    }

    // A race file shorter than its header and the entries it announces: its record is printed,
    // the shortfall said, and the exit is a failure.
    void cutRaceRecord_data()
    {
        QTest::addColumn<int>("truncateTo"); // -1: whole
        QTest::addColumn<QByteArray>("error");
        // The whole file has two entries, giving 240 bytes against the 320 needed for the three
        // finishers announced. That is 80 bytes per entry after an 80-byte header, which a cut at
        // 50 bytes shows alone.
        QTest::newRow("two of three entries")
            << -1 << QByteArray(": cut short (240 of 320 header bytes)");
        QTest::newRow("inside the second entry")
            << 200 << QByteArray(": cut short (200 of 320 header bytes)");
        QTest::newRow("inside the header")
            << 50 << QByteArray(": cut short (50 of 80 header bytes)");
    }
    void cutRaceRecord()
    {
        QFETCH(int, truncateTo);
        QFETCH(QByteArray, error);
        // Two entries are added while finishers(3) announces three, so even the untruncated file
        // falls short.
        ReplayBuilder b =
            ReplayBuilder::mpr().version("0.7F").addEntry(Entry()).addEntry(Entry()).finishers(3);
        if (truncateTo >= 0)
            b.truncate(truncateTo);
        const QString file = b.write(path(QStringLiteral("cut.mpr")));
        const ProcessRun r = run({QStringLiteral("record"), file});
        // A short file still prints its full record on stdout, but exits 1 with one error line
        // naming the file and the shortfall.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(isOneLine(r.err) && r.err.contains(file.toUtf8() + error), r.err.constData());
        QCOMPARE(QString::fromUtf8(r.out),
                 MprHeaderReader(m_reference, trackInfoPath()).read(file).record + '\n');
    }

    void cutSinglePlayerRecord()
    {
        const QString file = ReplayBuilder::spr()
                                 .version("0.7F")
                                 .bestLap(1)
                                 .split(1, 1, 5, 0, 0)
                                 .truncate(150)
                                 .write(path(QStringLiteral("cut.spr")));
        const ProcessRun r = run({QStringLiteral("record"), file});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(isOneLine(r.err) &&
                     r.err.contains(file.toUtf8() + ": cut short (150 of 192 header bytes)"),
                 r.err.constData());
        // The output is not chopped here, and index 12 is the same either way.
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(12), QStringLiteral("-")); // no lap from a cut header
    }

    // Run inside the temporary folder, "./relative.spr" must come back on the first line as the
    // absolute path the test wrote.
    void relativePathBecomesAbsolute()
    {
        const QString file = ReplayBuilder::spr().write(path(QStringLiteral("relative.spr")));
        const ProcessRun r = ProcessRunner(m_cli)
                                 .inFolder(m_dir.path())
                                 .run({QStringLiteral("record"), QStringLiteral("./relative.spr")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out).section(QLatin1Char('\n'), 0, 0), file);
    }

    // A working folder removed under the command cannot be read: a relative path is then left
    // as given, never taken from the root folder.
    void relativePathInARemovedFolder()
    {
        // Bash enters the folder, removes it and then execs the program ($0) with a relative path.
        // The program must report "relative.spr" as missing instead of resolving it against some
        // other folder.
        QTemporaryDir removed;
        const ProcessRun r =
            ProcessRunner(QStringLiteral("bash"))
                .run({QStringLiteral("-c"),
                      QStringLiteral(
                          "cd \"$1\" && rmdir \"$1\" && exec \"$0\" record ./relative.spr"),
                      m_cli.program(), removed.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, QByteArray("tarvane-cli: relative.spr: no such file\n"));
    }

    // A null content writes nothing, while QByteArray("") writes an empty file. A name starting
    // with "folder" becomes a directory instead.
    void unusableFiles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: nothing is written
        QTest::newRow("record, wrong magic") << "record"
                                             << "notes.spr" << QByteArray("LFSXPR and more text");
        QTest::newRow("record, empty file") << "record"
                                            << "empty.spr" << QByteArray("");
        QTest::newRow("record, missing") << "record"
                                         << "missing.spr" << QByteArray();
        QTest::newRow("record, folder") << "record"
                                        << "folder.spr" << QByteArray();
        QTest::newRow("results, single-player") << "results"
                                                << "solo.mpr" << ReplayBuilder::spr().data();
        QTest::newRow("results, wrong magic") << "results"
                                              << "junk.mpr" << QByteArray("not a replay");
        QTest::newRow("results, missing") << "results"
                                          << "missing.mpr" << QByteArray();
    }
    void unusableFiles()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = path(name);
        if (name.startsWith(QLatin1String("folder"))) {
            QVERIFY(QDir().mkpath(file));
        } else if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const ProcessRun r = run({command, file});
        // Every unusable input exits 1, prints nothing on stdout and gives one error line naming
        // the file.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(isOneLine(r.err), r.err.constData());
        QVERIFY(r.err.contains(name.toUtf8()));
    }

    // The file name reaches the program as bytes, with no locale set (as on the CI machines).
    void recordOfAnyNameBytes_data()
    {
        // A lone 0xE9 byte is no valid UTF-8 and is expected back as the replacement character EF
        // BF BD. A newline in the name is refused outright.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("expected"); // line 0 of the record, or a part of the error
        QTest::newRow("Latin-1 byte")
            << QByteArray("caf\xE9.spr") << 0 << QByteArray("caf\xEF\xBF\xBD.spr\n");
        QTest::newRow("line break") << QByteArray("two\nlines.spr") << 1
                                    << QByteArray("a file name with a line break cannot be");
    }
    void recordOfAnyNameBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, expected);
        // Writes the replay under the exact bytes of the name, with no text conversion.
        writeRawName(m_dir.path(), name, ReplayBuilder::spr().version("0.6B").bestLap(1).data());

        // The shell turns the hex back into the name's own bytes.
        const ProcessRun r =
            ProcessRunner(QStringLiteral("bash"))
                .withoutLocale()
                .withVariable(QStringLiteral("REPLAY_NAME"), QString::fromLatin1(name.toHex()))
                .inFolder(m_dir.path())
                .run({QStringLiteral("-c"),
                      QStringLiteral("exec \"$0\" record \"$(printf \"$(sed "
                                     "'s/../\\\\x&/g' <<< \"$REPLAY_NAME\")\")\""),
                      m_cli.program()});
        // On success the first line ends in '/' and the name, so the name is the last part of the
        // absolute path. The output holds 20 newlines, as in the single-player record.
        QCOMPARE(r.exitCode, exitCode);
        const QByteArray &out = r.out;
        const QByteArray &err = r.err;
        if (exitCode == 0) {
            QVERIFY2(err.isEmpty(), err.constData());
            const QByteArray first = out.left(out.indexOf('\n') + 1);
            QVERIFY2(first.endsWith('/' + expected), first.constData());
            QCOMPARE(out.count('\n'), 20);
        } else {
            QVERIFY(out.isEmpty());
            QVERIFY2(isOneLine(err) && err.contains(expected), err.constData());
        }
    }

    // Results come as one tab-separated line per entry, ending in CRLF. 600000 ms prints as
    // 10:00.000 and 90100 ms as 1:30.100. The second entry, one lap short, shows "+1 lap" instead
    // of a time gap. Its value64 of 2|8|32 prints as 42.
    void results()
    {
        Entry winner;
        winner.playerName = "Winner";
        winner.plate = "PLATE";
        winner.car = "FZ5";
        winner.username = "w\xE9";
        winner.lapsCompleted = 5;
        winner.overallTime = ReplayBuilder::msTime(600000);
        winner.bestLapTime = ReplayBuilder::msTime(90100);
        winner.startPosition = 2;
        Entry second = winner;
        second.playerName = "Second";
        second.overallTime = ReplayBuilder::msTime(601500);
        second.lapsCompleted = 4;
        second.value64 = 2 | 8 | 32;
        second.pitStops = 1;
        second.penaltySeconds = 45;
        const QString file =
            ReplayBuilder::mpr().version("0.6B").addEntry(winner).addEntry(second).write(
                path(QStringLiteral("results.mpr")));
        const ProcessRun r = run({QStringLiteral("results"), file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        QCOMPARE(r.out,
                 QByteArray("Winner\tPLATE\tFZ5\t5\t0\t0\t0\t10:00.000\t1:30.100\tw\xC3\xA9\t2\t0"
                            "\t0\t0:00.000\t-\t0\r\n"
                            "Second\tPLATE\tFZ5\t4\t0\t42\t1\t10:01.500\t1:30.100\tw\xC3\xA9\t2\t0"
                            "\t0\t+1 lap\tStop-go, +45 s\t45\r\n"));
    }

    // A race with no entries prints nothing and still exits 0.
    void resultsWithoutFinishers()
    {
        const QString file =
            ReplayBuilder::mpr().version("0.6B").write(path(QStringLiteral("empty-race.mpr")));
        const ProcessRun r = run({QStringLiteral("results"), file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
