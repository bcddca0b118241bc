// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// Installing and listing may take a while on a loaded machine.
ProcessRun run(const QString &program, const QStringList &arguments, const QString &configHome = {})
{
    // Every process gets four minutes before it is stopped.
    ProcessRunner runner(program);
    runner.withTimeLimit(240000);
    // A config home is set only when given, so the installed and the built program each keep their
    // settings apart.
    if (!configHome.isEmpty())
        runner.withConfigHome(configHome);
    return runner.run(arguments);
}

// Feeds a command line to the installed completion as bash does on Tab, in the folder given, and
// returns the candidates sorted.
const char completionDriver[] = R"(
source "$1"
source "$2"
COMP_LINE=$3
COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS <<< "$COMP_LINE"
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_tarvane_cli tarvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";

// Where bash-completion keeps its helpers, which it loads before any completion of its folder.
const QString bashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");

} // namespace

// Installs this build into a temporary prefix, as a user or a package would, and runs it there.
class TestInstall final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installedCliReadsTheDemoFolder();
    void desktopEntryNamesInstalledFiles();
    void desktopEntryValidates();
    void programsAnswerWithoutDisplay_data();
    void programsAnswerWithoutDisplay();
    void completionKnowsEveryCommandAndOption();
    void completionOffersArguments_data();
    void completionOffersArguments();

private:
    QStringList complete(const QString &line, const QString &folder) const;

    // Lives for the whole test case, so the installed prefix inside it is shared by every test.
    QTemporaryDir m_work;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_prefix = m_work.filePath(QStringLiteral("prefix"));
    // Qt Test runs initTestCase once before all tests; each test uses the program installed here.
    const ProcessRun install = run(QStringLiteral(TARVANE_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(TARVANE_BINARY_DIR),
                                    QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.exitCode == 0, install.err.constData());
}

void TestInstall::installedCliReadsTheDemoFolder()
{
    // Nothing of the build tree beside the installed program: its reference data must be the
    // installed one.
    QVERIFY(!QFileInfo::exists(m_prefix + QStringLiteral("/bin/data")));
    const QString game = m_work.filePath(QStringLiteral("game"));
    // The demo folder is made by the build tree's tool; only the listing below comes from the
    // installed program.
    const ProcessRun demo = run(QStringLiteral(TARVANE_BINARY_DIR "/tarvane-demo-folder"), {game});
    QVERIFY2(demo.exitCode == 0, demo.err.constData());

    const QStringList listing = {QStringLiteral("list"), QStringLiteral("spr"),
                                 QStringLiteral("--game-folder"), game};
    // The installed and the built program list the same folder and must print the same bytes.
    const ProcessRun installed = run(m_prefix + QStringLiteral("/bin/tarvane-cli"), listing,
                                     m_work.filePath(QStringLiteral("config-installed")));
    QVERIFY2(installed.exitCode == 0, installed.err.constData());
    const ProcessRun built = run(QStringLiteral(TARVANE_BINARY_DIR "/tarvane-cli"), listing,
                                 m_work.filePath(QStringLiteral("config-built")));
    QVERIFY2(built.exitCode == 0, built.err.constData());
    QCOMPARE(installed.out, built.out);
    // Full track names come from the reference data; without it only codes would show.
    QVERIFY2(installed.out.contains("Blackwood"), installed.out.left(2000).constData());
}

void TestInstall::desktopEntryNamesInstalledFiles()
{
#ifndef TARVANE_WITH_GUI
    QSKIP("built without the desktop program");
#endif
    const QString entry =
        m_prefix + QStringLiteral("/share/applications/org.tarvane.Tarvane.desktop");
    // The desktop entry must exist and have content.
    const QByteArray text = readAll(entry);
    QVERIFY(!text.isEmpty());
    // The menu starts what Exec names from the PATH, and finds the icon by its name.
    QVERIFY(text.contains("\nExec=tarvane\n"));
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/tarvane")).isExecutable());
    QVERIFY(text.contains("\nIcon=tarvane\n"));
    QVERIFY(QFileInfo::exists(m_prefix +
                              QStringLiteral("/share/icons/hicolor/scalable/apps/tarvane.svg")));
}

void TestInstall::desktopEntryValidates()
{
#ifndef TARVANE_WITH_GUI
    QSKIP("built without the desktop program");
#endif
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Skips when no validator is on the PATH.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/bootstrap installs it)");
    const ProcessRun check = run(
        validator, {m_prefix + QStringLiteral("/share/applications/org.tarvane.Tarvane.desktop")});
    // Any output, even a warning on standard output, fails the check.
    QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), (check.out + check.err).constData());
}

void TestInstall::programsAnswerWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("wholeOutput");
    // --version output is compared whole, trailing newline included; --help output is only
    // compared by its start.
    QTest::newRow("tarvane-cli --version")
        << "tarvane-cli"
        << "--version" << QByteArray("tarvane-cli " TARVANE_VERSION "\n") << true;
#ifdef TARVANE_WITH_GUI
    QTest::newRow("tarvane --version")
        << "tarvane"
        << "--version" << QByteArray("tarvane " TARVANE_VERSION "\n") << true;
    QTest::newRow("tarvane --help") << "tarvane"
                                    << "--help" << QByteArray("Usage: tarvane ") << false;
#endif
}

// The manual pages are made from these answers while building, where there is no display.
void TestInstall::programsAnswerWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(QByteArray, expected);
    QFETCH(bool, wholeOutput);
    ProcessRunner runner(m_prefix + QStringLiteral("/bin/") + program);
    // All three variables are removed, so no display is available and the platform cannot be
    // chosen through the environment.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        runner.withoutVariable(QLatin1String(name));
    const ProcessRun answer =
        runner.withConfigHome(m_work.filePath(QStringLiteral("config-answers"))).run({argument});
    QVERIFY2(answer.exitCode == 0, answer.err.constData());
    // Nothing may appear on standard error either.
    QVERIFY2(answer.err.isEmpty(), answer.err.constData());
    if (wholeOutput)
        QCOMPARE(answer.out, expected);
    else
        QVERIFY2(answer.out.startsWith(expected), answer.out.constData());
}

// Runs the completion driver in a clean bash. After -c and the script, "bash" becomes $0, so
// bash_completion is $1, the installed file $2 and the line $3. The folder is the working
// directory for file candidates.
QStringList TestInstall::complete(const QString &line, const QString &folder) const
{
    const QString completion =
        m_prefix + QStringLiteral("/share/bash-completion/completions/tarvane-cli");
    const ProcessRun run = ProcessRunner(QStringLiteral("bash"))
                               .inFolder(folder)
                               .run({QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                                     QStringLiteral("-c"), QString::fromUtf8(completionDriver),
                                     QStringLiteral("bash"), bashCompletion, completion, line});
    // A failure comes back as a single "error: ..." candidate, so the caller's comparison fails
    // and shows bash's message.
    if (run.exitCode != 0 || !run.err.isEmpty())
        return {QStringLiteral("error: ") + QString::fromUtf8(run.err)};
    QStringList candidates =
        QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so COMPREPLY's order does not matter.
    candidates.sort();
    return candidates;
}

// The command line's own help names its commands and their options; the completion must offer
// each of them, and no command the program does not have.
void TestInstall::completionKnowsEveryCommandAndOption()
{
    if (!QFileInfo::exists(bashCompletion))
        QSKIP("bash-completion is not installed (scripts/bootstrap installs it)");
    const ProcessRun help =
        run(m_prefix + QStringLiteral("/bin/tarvane-cli"), {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    const QStringList lines = QString::fromUtf8(help.out).split(QLatin1Char('\n'));
    // The command list lies between "Commands:" and "Options:", which must come in that order.
    const qsizetype commandsAt = lines.indexOf(QStringLiteral("Commands:"));
    const qsizetype optionsAt = lines.indexOf(QStringLiteral("Options:"));
    QVERIFY(commandsAt >= 0 && optionsAt > commandsAt);

    // A command line has exactly two leading spaces and then the name; a deeper-indented
    // description line does not match. The rest of the line is kept for its options.
    const QRegularExpression commandLine(QStringLiteral("^  (\\S+)(.*)$"));
    // Matches -x and --long-name style options in lower case.
    const QRegularExpression option(QStringLiteral("--?[a-z-]+"));
    QStringList commands;
    for (qsizetype i = commandsAt + 1; i < optionsAt; ++i) {
        const QRegularExpressionMatch command = commandLine.match(lines.at(i));
        if (!command.hasMatch())
            continue;
        commands.append(command.captured(1));
        // Completing "command --" must offer --help and every option named on that command's line.
        const QStringList offered =
            complete(QStringLiteral("tarvane-cli ") + command.captured(1) + QStringLiteral(" --"),
                     m_work.path());
        QStringList wanted{QStringLiteral("--help")};
        for (const QRegularExpressionMatch &match : option.globalMatch(command.captured(2)))
            wanted.append(match.captured());
        for (const QString &name : std::as_const(wanted))
            QVERIFY2(offered.contains(name),
                     qPrintable(command.captured(1) + QLatin1Char(' ') + name));
    }
    commands.sort();
    // An empty word must offer exactly the commands help lists, no more and no fewer.
    QCOMPARE(complete(QStringLiteral("tarvane-cli "), m_work.path()), commands);

    // The program's own options: the names before the description on the lines of "Options:".
    const QStringList offered = complete(QStringLiteral("tarvane-cli -"), m_work.path());
    // The options section ends at the first empty line.
    for (qsizetype i = optionsAt + 1; i < lines.size() && !lines.at(i).isEmpty(); ++i) {
        if (!lines.at(i).startsWith(QStringLiteral("  -")))
            continue; // a description's further line
        // The names come before the first double space. For a line such as "  -h, --help  Shows
        // help" this keeps "-h, --help", and the loop checks both "-h" and "--help".
        const QString names = lines.at(i).trimmed().section(QStringLiteral("  "), 0, 0);
        for (const QRegularExpressionMatch &match : option.globalMatch(names))
            QVERIFY2(offered.contains(match.captured()), qPrintable(match.captured()));
    }
}

void TestInstall::completionOffersArguments_data()
{
    // Expected lists are sorted like the completion's output. The folder d appears wherever files
    // are completed, and c.txt never does.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    // In a folder holding a.spr, b.mpr, c.txt, old.zip, e.raf and the folder d.
    QTest::newRow("list kinds") << "tarvane-cli list "
                                << QStringList{"mpr", "raf", "results", "spr"};
    QTest::newRow("a command by its start")
        << "tarvane-cli tr" << QStringList{"trace", "track-map"};
    QTest::newRow("export formats")
        << "tarvane-cli export spr --format " << QStringList{"csv", "html", "xml"};
    QTest::newRow("archive levels")
        << "tarvane-cli archive x.zip --level " << QStringList{"0", "1", "6", "9"};
    QTest::newRow("any replay") << "tarvane-cli record " << QStringList{"a.spr", "b.mpr", "d"};
    QTest::newRow("multiplayer replay") << "tarvane-cli results " << QStringList{"b.mpr", "d"};
    QTest::newRow("further single-player replays")
        << "tarvane-cli compare a.spr " << QStringList{"a.spr", "d"};
    QTest::newRow("a folder") << "tarvane-cli list spr --game-folder " << QStringList{"d"};
    QTest::newRow("files after --only")
        << "tarvane-cli export spr --only a.spr " << QStringList{"a.spr", "b.mpr", "d"};
    // An empty list means nothing may be offered.
    QTest::newRow("no file before --only") << "tarvane-cli export spr " << QStringList{};
    QTest::newRow("archive file first") << "tarvane-cli archive " << QStringList{"d", "old.zip"};
    QTest::newRow("text of a note") << "tarvane-cli note a.spr --set " << QStringList{};
    QTest::newRow("a lap") << "tarvane-cli raf " << QStringList{"d", "e.raf"};
    QTest::newRow("the second lap") << "tarvane-cli delta e.raf " << QStringList{"d", "e.raf"};
}

void TestInstall::completionOffersArguments()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    if (!QFileInfo::exists(bashCompletion))
        QSKIP("bash-completion is not installed (scripts/bootstrap installs it)");
    // All rows share this folder; mkpath and writeFile simply recreate the same entries each time.
    const QString folder = m_work.filePath(QStringLiteral("replays"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/d")));
    for (const char *name : {"a.spr", "b.mpr", "c.txt", "old.zip", "e.raf"})
        QVERIFY(writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x"));
    QCOMPARE(complete(line, folder), expected);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
