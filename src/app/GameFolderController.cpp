// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameFolderController.h"

#include "app/ControllerLog.h"
#include "base/AppFolders.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandTable.h"
#include "ops/GameFolderSearch.h"
#include "settings/Settings.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

GameFolderController::GameFolderController(CommandTable &commands, Settings &settings,
                                           UserInterface &ui, DebugLog &log,
                                           std::function<void()> rebuildAllLists, QObject *parent)
    : QObject(parent), m_commands(commands), m_settings(settings), m_ui(ui), m_log(log),
      m_rebuildAllLists(std::move(rebuildAllLists)),
      m_detector([] { return GameFolderSearch::find(QDir::homePath()); })
{
    connect(&m_detection, &QFutureWatcher<QStringList>::finished, this, [this] {
        m_detected = m_detection.result();
        m_detectionDone = true;
        Q_EMIT detectionFinished();
    });
}

GameFolderController::~GameFolderController()
{
    // The search is bounded in time; its thread must not outlive what it reports to.
    m_detection.waitForFinished();
}

void GameFolderController::startDetection()
{
    if (m_detectionStarted)
        return;
    m_detectionStarted = true;
    m_detection.setFuture(QtConcurrent::run(m_detector));
}

void GameFolderController::useFolder(const QString &folder)
{
    const QString before = m_folder;
    setFolder(folder);
    if (m_folder == before)
        return;
    writeControllerLog(m_log, LogCategory::Replay,
                       QStringLiteral("LFSRootPath set to: ") + m_folder);
    Q_EMIT folderChanged();
}

void GameFolderController::setFolder(const QString &folder)
{
    const QString candidate = AppFolders::withTrailingSeparator(folder.trimmed());
    m_folder = AppFolders::isValidGameFolder(candidate) ? candidate : QString();
    m_settings.application.lfsRootPath = m_folder;
    m_commands.setEnabled(CommandId::ActFileLaunchLFS, !m_folder.isEmpty());
}

bool GameFolderController::chooseFolder()
{
    if (m_detected.isEmpty())
        return takePickedFolder(pickFolderInDialog());
    TaskDialog offer;
    offer.caption = QStringLiteral("Tarvane - Game Folder");
    offer.heading = QStringLiteral("Live for Speed was found");
    offer.text = QStringLiteral("Which Live for Speed folder should Tarvane list the replays of?");
    for (const QString &folder : std::as_const(m_detected))
        offer.commandButtons.append(QDir::toNativeSeparators(folder));
    offer.commandButtons.append(QStringLiteral("Choose another folder..."));
    const int answer = m_ui.showTaskDialog(MessageKind::Confirmation, offer);
    if (answer < 0)
        return false;
    if (answer < m_detected.size())
        return takePickedFolder(m_detected.at(answer));
    return takePickedFolder(pickFolderInDialog());
}

QString GameFolderController::pickFolderInDialog()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Choose the Live for Speed folder (the one holding LFS.exe)");
    request.fileName = m_folder.isEmpty() ? QDir::homePath() : m_folder;
    return m_ui.askFolder(request);
}

QString GameFolderController::checkedFolder(const QString &picked)
{
    // The same rule as a stored "LFSRootPath".
    const QString folder = Settings::gameFolderFromStored(picked);
    if (folder.isEmpty()) {
        m_ui.showMessage(MessageKind::Warning,
                         QStringLiteral("The folder \"%1\" holds no LFS.exe, so it is not a Live "
                                        "for Speed folder.\n\nChoose the folder Live for Speed "
                                        "is installed in.")
                             .arg(QDir::toNativeSeparators(picked)));
    }
    return folder;
}

bool GameFolderController::sameFolder(const QString &a, const QString &b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed().isEmpty() == b.trimmed().isEmpty();
    return QDir(a.trimmed()) == QDir(b.trimmed());
}

bool GameFolderController::takePickedFolder(const QString &picked)
{
    if (picked.isEmpty())
        return false;
    const QString folder = checkedFolder(picked);
    if (folder.isEmpty())
        return false;
    setFolder(folder);
    writeControllerLog(m_log, LogCategory::Replay,
                       QStringLiteral("LFSRootPath set to: ") + m_folder);
    Q_EMIT folderChanged();
    if (m_rebuildAllLists)
        m_rebuildAllLists();
    return true;
}
