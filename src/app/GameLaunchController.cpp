// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameLaunchController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/AppFolders.h"
#include "base/LogCategories.h"
#include "base/ports/ProgramLauncher.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The game finds its own files from its folder, whichever folder this program runs in.
QString folderOf(const QString &executable)
{
    // Takes the executable's absolute directory and passes it through
    // AppFolders::withTrailingSeparator, so the launch runs in the game's own folder rather than
    // in this program's working folder.
    return AppFolders::withTrailingSeparator(QFileInfo(executable).absolutePath());
}

} // namespace

GameLaunchController::GameLaunchController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // Both handlers capture this, so the command table may call them only while this controller
    // exists.
    m_services.commands.setHandler(CommandId::ActReplayWatch, [this] { actReplayWatch(); });
    m_services.commands.setHandler(CommandId::ActFileLaunchLFS, [this] { actFileLaunchLFS(); });
    // winepath answers asynchronously, and winepathAnswered picks up the start that launch() left
    // pending.
    connect(&m_winepath, &WinepathQuery::finished, this, &GameLaunchController::winepathAnswered);
}

void GameLaunchController::actReplayWatch()
{
    UserInterface &ui = m_services.ui;
    // The active tab decides two things: which list's selection is counted, and which replay
    // folder the file name is joined to later.
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const ListId list = singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer;
    // Exactly one selected row is accepted. Zero rows and several rows each end here with their
    // own message.
    const int selected = int(m_services.view.selectedRows(list).size());
    if (selected <= 0) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay to watch."));
        return;
    }
    if (selected > 1) {
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("Please select only one replay to watch."));
        return;
    }
    // The replay comes from the focused row. A row of -1, or one past the end of its list, leaves
    // file empty and ends in "Invalid replay".
    const int row = m_services.view.focusedRow(list);
    QString file;
    QString version;
    const auto &sprRows = m_services.lists.sprList().rows;
    const auto &mprRows = m_services.lists.mprList().rows;
    if (singlePlayer && row >= 0 && size_t(row) < sprRows.size()) {
        file = sprRows[size_t(row)].file;
        version = sprRows[size_t(row)].version;
    } else if (!singlePlayer && row >= 0 && size_t(row) < mprRows.size()) {
        file = mprRows[size_t(row)].file;
        version = mprRows[size_t(row)].version;
    }
    if (file.isEmpty()) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Invalid replay."));
        return;
    }
    const QString gameFolder = m_services.gameFolder.folder();
    // The replay's version, upper-cased, picks the executable from the executable table. An empty
    // result means none fits, and the message joins the folder directly to "LFS.exe".
    const QString executable =
        GameLaunch::executableFor(m_services.executables, gameFolder, version.toUpper());
    if (executable.isEmpty()) {
        ui.showMessage(MessageKind::Error, QDir::toNativeSeparators(gameFolder) +
                                               QStringLiteral("LFS.exe doesn't exist."));
        return;
    }
    const QString replayPath =
        (singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder)) +
        file;
    // With the debug setting noLaunch, every check above still runs, but nothing is logged and
    // nothing is started.
    if (m_services.settings.debug.noLaunch)
        return;
    writeControllerLog(m_services.log, LogCategory::Replay,
                       QStringLiteral("Launching LFS with replay: ") + replayPath);
    launch(executable, replayPath);
}

void GameLaunchController::actFileLaunchLFS()
{
    const QString gameFolder = m_services.gameFolder.folder();
    // "Launch LFS" does not use the executable table and takes no replay. An empty folder is
    // refused first, because the path would otherwise be a bare relative "LFS.exe".
    const QString executable = gameFolder + QStringLiteral("LFS.exe");
    if (gameFolder.isEmpty() || !QFileInfo(executable).isFile()) {
        m_services.ui.showMessage(MessageKind::Error, QStringLiteral("LFS binary not found."));
        return;
    }
    launch(executable, QString());
}

void GameLaunchController::launch(const QString &executable, const QString &replayPath)
{
    // One start at a time: the window waits for the one under way.
    if (isLaunching())
        return;
    // The runner stays empty when the executable needs none, and start then runs the executable
    // directly.
    GameLaunch::Runner runner;
    if (GameLaunch::needsRunner(executable)) {
        const QString setting = m_services.settings.application.windowsRunner.trimmed();
        // The setting is trimmed before findRunner looks it up. An empty result means the named
        // runner is not installed, and the message names both the setting and the ini file where
        // it lives.
        runner.program = GameLaunch::findRunner(setting);
        if (runner.program.isEmpty()) {
            m_services.ui.showMessage(
                MessageKind::Error,
                QStringLiteral("LFS is a Windows program, and the program that starts Windows "
                               "programs here, \"%1\", is not installed.\nInstall it, or choose "
                               "another as \"Windows runner\" on the LFS page of the "
                               "Preferences (the setting \"WindowsRunner\" of the section "
                               "\"Application\" in %2).")
                    .arg(setting, QDir::toNativeSeparators(m_services.settings.iniPath())));
            return;
        }
    }
    // winepath is asked only when a runner is used and a replay is given. If start() returns
    // false, control falls through and the game is started at once with the runner as it is.
    if (!runner.program.isEmpty() && !replayPath.isEmpty() &&
        m_winepath.start(replayPath, GameLaunch::winePrefixOf(executable))) {
        // These three fields are kept until winepathAnswered, and the window shows busy until
        // then. While the query runs, isLaunching() makes any further launch return early.
        m_pendingExecutable = executable;
        m_pendingReplay = replayPath;
        m_pendingRunner = runner;
        m_services.ui.beginBusy();
        m_services.ui.showProgressPanel(true, QStringLiteral("Starting LFS. Please wait..."), 0);
        return;
    }
    // This is the direct path: no runner, no replay, or no winepath query started.
    start(GameLaunch::request(executable, replayPath, folderOf(executable), runner));
}

void GameLaunchController::winepathAnswered(const QString &windowsPath)
{
    // The busy state and progress panel are cleared before the start, so a failure message appears
    // over a free window.
    m_services.ui.showProgressPanel(false, QString(), 0);
    m_services.ui.endBusy();
    GameLaunch::Runner runner = m_pendingRunner;
    // The runner's winepath becomes a function that returns the answer already received, whatever
    // two arguments it is given.
    runner.winepath = [windowsPath](const QString &, const QString &) { return windowsPath; };
    start(GameLaunch::request(m_pendingExecutable, m_pendingReplay, folderOf(m_pendingExecutable),
                              runner));
}

void GameLaunchController::start(const LaunchRequest &request)
{
    QString error;
    // The launcher fills error on failure, and that text is shown after "LFS could not be started:
    // ".
    if (!m_services.launcher.start(request, &error)) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("LFS could not be started: ") + error);
        return;
    }
    // The program quits only after a start succeeded and only when closeOnLaunch is set.
    if (m_services.settings.application.closeOnLaunch)
        m_services.quit();
}
