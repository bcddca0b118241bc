// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "base/ports/ProgramLauncher.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {

// Records what would start; fails when told to.
class FakeLauncher final : public ProgramLauncher
{
public:
    // Each request start accepted, in order.
    QList<LaunchRequest> started;
    // When non-empty, every start fails with this text and nothing is recorded.
    QString failure;

    // Fails by writing failure into *error and returning false; otherwise it records the request
    // and succeeds. Callers must pass a non-null error.
    bool start(const LaunchRequest &request, QString *error) override
    {
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        started.append(request);
        return true;
    }
};

// Two single-player replays and one multiplayer race; the executable table names an existing
// program for version 0.6B (its key written in lower case) and a missing one for 0.5X.
struct LaunchRun
{
    // Declared before run, so it is destroyed after the root that holds a pointer to it.
    FakeLauncher launcher;
    // Counts calls of the quit callback handed to the root, that is, how often the program would
    // close.
    int quits = 0;
    // Path of the fake Windows runner that every launch is expected to use as its program.
    QString runner;
    std::unique_ptr<AppRootRun> run;

    // The replay file names hold a blank ("lap 0.6B.spr"). The executable table maps "0.6b",
    // written in lower case, to LFS_Z.exe, which is written, and maps 0.5X to gone.exe, which is
    // never written. 0.7F has no entry, so it uses LFS.exe, the default.
    LaunchRun()
    {
        run = std::make_unique<AppRootRun>(
            [](const QString &game) {
                for (const char *version : {"0.6B", "0.5X", "0.7F"}) {
                    ReplayBuilder::spr()
                        .version(version)
                        .track("Blackwood")
                        .car("XF GTI")
                        .bestLap(1)
                        .split(1, 1, 30, 0, 0)
                        .write(game +
                               QStringLiteral("data/spr/lap %1.spr").arg(QLatin1String(version)));
                }
                ReplayBuilder::MprEntry winner;
                winner.playerName = "A";
                winner.car = "XFG";
                ReplayBuilder::mpr()
                    .version("0.7F")
                    .track("Blackwood")
                    .config(1)
                    .laps(3)
                    .starters(1)
                    .addEntry(winner)
                    .write(game + QStringLiteral("data/mpr/race.mpr"));
                // The table lives in a folder one level above the game folder.
                const QString data = game + QStringLiteral("../config/.vnk/Tarvane/");
                const QString z = game + QStringLiteral("LFS_Z.exe");
                writeFile(z, "exe");
                writeFile(data + QStringLiteral("LFSExes.ini"),
                          QStringLiteral("[Executables]\n0.6b=%1\n0.5X=%2gone.exe\n")
                              .arg(z, game)
                              .toUtf8());
            },
            AppRoot::StartOptions{{}, {}, {}, &launcher, [this] { ++quits; }});
        // The lists are built before select looks up row indexes.
        run->buildLists();
        // A runner of our own: the machine's Wine, if any, plays no part.
        runner = run->dir.filePath(QStringLiteral("fake-wine"));
        // Made executable for its owner so it counts as an installed runner. Both settings are set
        // after the lists are built and hold for every test using this run.
        writeFile(runner, "#!/bin/sh\n");
        QFile::setPermissions(runner, QFile::ReadOwner | QFile::ExeOwner);
        settings().application.windowsRunner = runner;
        // Off here so only closeOnLaunch sees the program quit.
        settings().application.closeOnLaunch = false;
    }

    Settings &settings() { return run->appRoot->settings(); }
    // Switches to the tab and makes file the only selected and the focused row of the matching
    // list.
    void select(MainTab tab, const QString &file)
    {
        run->view.tab = tab;
        const bool spr = tab == MainTab::SinglePlayer;
        const int row = spr ? run->sprRowOf(file) : run->mprRowOf(file);
        const ListId list = spr ? ListId::SinglePlayer : ListId::Multiplayer;
        run->view.selections.insert(int(list), {row});
        run->view.focused.insert(int(list), row);
    }
    // Triggers the Watch command and returns what the command table reports.
    bool watch() { return run->appRoot->commands().trigger(CommandId::ActReplayWatch); }
};

} // namespace

class TestGameLaunchCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void watchRefuses_data();
    void watchRefuses();
    void watchStarts_data();
    void watchStarts();
    void closeOnLaunch_data();
    void closeOnLaunch();
    void launchLFS();
    void winepathLeavesTheWindowFree_data();
    void winepathLeavesTheWindowFree();
};

// message is a substring the one refusal must contain. "<game>" is replaced by the game folder,
// and "WindowsRunner" also makes the test point the runner setting at a program that does not
// exist.
void TestGameLaunchCommands::watchRefuses_data()
{
    QTest::addColumn<QString>("selection"); // "none", "two" or a file
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected") << "none"
                                      << "Please select a replay to watch.";
    QTest::newRow("two selected") << "two"
                                  << "Please select only one replay to watch.";
    // The table names gone.exe for 0.5X, yet the refusal text expected names LFS.exe under the
    // game folder.
    QTest::newRow("table names a missing file") << "lap 0.5X.spr"
                                                << "<game>LFS.exe doesn't exist.";
    QTest::newRow("runner not installed") << "lap 0.7F.spr"
                                          << "WindowsRunner";
}

// Every refusal is one message and no start, while the trigger itself still reports true.
void TestGameLaunchCommands::watchRefuses()
{
    QFETCH(QString, selection);
    QFETCH(QString, message);
    LaunchRun run;
    if (selection == QLatin1String("two")) {
        run.select(MainTab::SinglePlayer, QStringLiteral("lap 0.6B.spr"));
        // select gives one row; appending a second makes two selected.
        run.run->view.selections[int(ListId::SinglePlayer)].append(
            run.run->sprRowOf(QStringLiteral("lap 0.7F.spr")));
    } else if (selection != QLatin1String("none")) {
        run.select(MainTab::SinglePlayer, selection);
    }
    if (message == QLatin1String("WindowsRunner"))
        run.settings().application.windowsRunner = QStringLiteral("no-such-runner-here");
    QVERIFY(run.watch());
    QCOMPARE(run.run->ui.messages.size(), 1);
    message.replace(QStringLiteral("<game>"), run.run->game);
    QVERIFY2(run.run->ui.messages.first().text.contains(message),
             qPrintable(run.run->ui.messages.first().text));
    QVERIFY(run.launcher.started.isEmpty());
}

// Each row names the tab, the replay, the executable expected relative to the game folder, and the
// replay's folder.
void TestGameLaunchCommands::watchStarts_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("executable"); // relative to the game folder
    QTest::addColumn<QString>("replayFolder");
    QTest::newRow("default executable") << int(MainTab::SinglePlayer) << "lap 0.7F.spr"
                                        << "LFS.exe"
                                        << "data/spr/";
    // Finding the table's "0.6b" entry for a 0.6B replay shows the version lookup ignores case.
    QTest::newRow("lower-case key") << int(MainTab::SinglePlayer) << "lap 0.6B.spr"
                                    << "LFS_Z.exe"
                                    << "data/spr/";
    QTest::newRow("multiplayer") << int(MainTab::Multiplayer) << "race.mpr"
                                 << "LFS.exe"
                                 << "data/mpr/";
}

// The start goes through the runner, with the game executable and the replay's Windows path as its
// two arguments and the game folder as working folder.
void TestGameLaunchCommands::watchStarts()
{
    QFETCH(int, tab);
    QFETCH(QString, file);
    QFETCH(QString, executable);
    QFETCH(QString, replayFolder);
    LaunchRun run;
    run.select(MainTab(tab), file);
    QVERIFY(run.watch());
    QVERIFY2(run.run->ui.messages.isEmpty(), qPrintable(run.run->ui.messageTexts().join('\n')));
    QCOMPARE(run.launcher.started.size(), 1);
    const LaunchRequest &request = run.launcher.started.first();
    const QString game = run.run->game;
    QCOMPARE(request.program, run.runner);
    QCOMPARE(request.arguments.size(), 2);
    QCOMPARE(request.arguments.at(0), game + executable);
    // The replay as the game sees it, one argument however many blanks it holds.
    const QString windows = QStringLiteral("Z:") + game + replayFolder + file;
    // The Windows path is "Z:" before the full Unix path with '/' turned into '\'. With game "/g/"
    // it is "Z:\g\data\spr\lap 0.7F.spr". Case is ignored in the comparison.
    QCOMPARE(request.arguments.at(1).toLower(), QString(windows).replace('/', '\\').toLower());
    QCOMPARE(request.workingFolder, game);
    // closeOnLaunch is off, so nothing quits.
    QCOMPARE(run.quits, 0);
}

void TestGameLaunchCommands::closeOnLaunch_data()
{
    QTest::addColumn<bool>("noLaunch");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("started");
    QTest::addColumn<int>("quits");
    // With closeOnLaunch on, a successful start quits once.
    QTest::newRow("started: the program closes") << false << "" << 1 << 1;
    QTest::newRow("NoLaunch: nothing starts, nothing closes") << true << "" << 0 << 0;
    // A failed start quits nothing and shows its reason after a fixed prefix.
    QTest::newRow("start failed: told, still running") << false << "no such program" << 0 << 0;
}

// Checks that the program quits only after a start that succeeded, and that the debug noLaunch
// setting skips starting without any message.
void TestGameLaunchCommands::closeOnLaunch()
{
    QFETCH(bool, noLaunch);
    QFETCH(QString, failure);
    QFETCH(int, started);
    QFETCH(int, quits);
    LaunchRun run;
    run.settings().application.closeOnLaunch = true;
    // noLaunch prevents the launcher from being asked at all, so started stays 0 even without a
    // failure.
    run.settings().debug.noLaunch = noLaunch;
    run.launcher.failure = failure;
    run.select(MainTab::SinglePlayer, QStringLiteral("lap 0.7F.spr"));
    QVERIFY(run.watch());
    QCOMPARE(int(run.launcher.started.size()), started);
    QCOMPARE(run.quits, quits);
    QCOMPARE(run.run->ui.messageTexts(),
             failure.isEmpty()
                 ? QStringList()
                 : QStringList{QStringLiteral("LFS could not be started: ") + failure});
}

// Launching the game starts the runner with the executable alone. Once the executable is gone, the
// command refuses with a message and starts nothing more.
void TestGameLaunchCommands::launchLFS()
{
    LaunchRun run;
    QVERIFY(run.run->appRoot->commands().trigger(CommandId::ActFileLaunchLFS));
    QCOMPARE(run.launcher.started.size(), 1);
    QCOMPARE(run.launcher.started.first().arguments,
             QStringList{run.run->game + QStringLiteral("LFS.exe")});
    // The game's own folder, not the one this program was started in.
    QCOMPARE(run.launcher.started.first().workingFolder, run.run->game);

    // Removal succeeding shows LFS.exe exists in the game folder before this.
    QVERIFY(QFile::remove(run.run->game + QStringLiteral("LFS.exe")));
    QVERIFY(run.run->appRoot->commands().trigger(CommandId::ActFileLaunchLFS));
    QCOMPARE(run.run->ui.messageTexts(), QStringList{"LFS binary not found."});
    QCOMPARE(run.launcher.started.size(), 1);
}

// Whether the fake winepath answers, and the replay argument then expected.
void TestGameLaunchCommands::winepathLeavesTheWindowFree_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("replayArgument"); // "<Z:>": the path worked out without Wine
    QTest::newRow("winepath answers") << true << "C:\\asked\\lap.spr";
    QTest::newRow("winepath fails") << false << "<Z:>";
}

// While a fake winepath works out the replay's Windows path, Watch returns at once with a busy
// progress panel shown. The launch happens only once winepath finishes; if it fails, the launch
// falls back to the path worked out without Wine, and no message is shown.
void TestGameLaunchCommands::winepathLeavesTheWindowFree()
{
    QFETCH(bool, answers);
    QFETCH(QString, replayArgument);
    LaunchRun run;
    // A winepath of our own that answers only once the test lets it (or gives up on its own).
    const QString bin = run.run->dir.filePath(QStringLiteral("bin"));
    // The fake waits for this file to exist before answering.
    const QString go = run.run->dir.filePath(QStringLiteral("go"));
    QVERIFY(QDir().mkpath(bin));
    // The script polls for the go file up to 200 times, 0.05 s apart (about 10 s), then either
    // prints a Windows path or exits with 1.
    writeFile(
        bin + QStringLiteral("/winepath"),
        QStringLiteral("#!/bin/sh\ni=0\nwhile [ ! -e '%1' ] && [ $i -lt 200 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n%2\n")
            .arg(go, answers ? QStringLiteral("printf '%s\\n' 'C:\\asked\\lap.spr'")
                             : QStringLiteral("exit 1"))
            .toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/winepath"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting bin first in PATH, with the ':' Unix separator, makes this winepath the one found.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    // Restores PATH when the test returns, including an early return from a failed check.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    run.select(MainTab::SinglePlayer, QStringLiteral("lap 0.7F.spr"));
    QVERIFY(run.watch());
    // The command has returned while winepath works: nothing started yet, the progress shows.
    QVERIFY(run.launcher.started.isEmpty());
    // Busy depth 1 and the panel showing prove the launch is still pending.
    QVERIFY(run.run->ui.panelVisible);
    QCOMPARE(run.run->ui.progressTexts.last(), QStringLiteral("Starting LFS. Please wait..."));
    QCOMPARE(run.run->ui.busyDepth, 1);

    // Creating the go file releases the script.
    writeFile(go, "");
    // Waits up to 20000 ms for the queued launch, longer than the script's own wait of about 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(run.launcher.started.size(), 1, 20000);
    const LaunchRequest &request = run.launcher.started.first();
    const QString game = run.run->game;
    const QString windows =
        QString(QStringLiteral("Z:") + game + QStringLiteral("data/spr/lap 0.7F.spr"))
            .replace('/', '\\');
    // The answered path is used as given; on failure the Z: form stands in.
    QCOMPARE(request.arguments,
             (QStringList{game + QStringLiteral("LFS.exe"),
                          replayArgument == QLatin1String("<Z:>") ? windows : replayArgument}));
    QCOMPARE(request.workingFolder, game);
    // Once the launch is made, the panel is hidden and the busy depth returns to 0.
    QVERIFY(!run.run->ui.panelVisible);
    QCOMPARE(run.run->ui.busyDepth, 0);
    QVERIFY(run.run->ui.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestGameLaunchCommands)
#include "tst_gamelaunchcommands.moc"
