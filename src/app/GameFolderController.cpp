#include "app/GameFolderController.h"

#include "app/DModLog.h"
#include "base/AppFolders.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandTable.h"
#include "settings/Settings.h"

#include <QDir>

GameFolderController::GameFolderController(CommandTable &commands, Settings &settings,
                                           UserInterface &ui, DebugLog &log,
                                           std::function<void()> rebuildAllLists, QObject *parent)
    : QObject(parent), m_commands(commands), m_settings(settings), m_ui(ui), m_log(log),
      m_rebuildAllLists(std::move(rebuildAllLists))
{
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
    FileDialogRequest request;
    request.caption = QStringLiteral("Choose the Live for Speed folder (the one holding LFS.exe)");
    request.fileName = m_folder.isEmpty() ? QDir::homePath() : m_folder;
    const QString picked = m_ui.askFolder(request);
    if (picked.isEmpty())
        return false;
    // The same rule as a stored "LFSRootPath".
    const QString folder = Settings::gameFolderFromStored(picked);
    if (folder.isEmpty()) {
        m_ui.showMessage(MessageKind::Warning,
                         QStringLiteral("The folder \"%1\" holds no LFS.exe, so it is not a Live "
                                        "for Speed folder.\n\nChoose the folder Live for Speed "
                                        "is installed in.")
                             .arg(QDir::toNativeSeparators(picked)));
        return false;
    }
    setFolder(folder);
    writeDModLog(m_log, LogCategory::Replay, QStringLiteral("LFSRootPath set to: ") + m_folder);
    Q_EMIT folderChanged();
    if (m_rebuildAllLists)
        m_rebuildAllLists();
    return true;
}
