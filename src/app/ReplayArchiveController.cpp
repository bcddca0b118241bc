// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayArchiveController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/BusyScope.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "ops/ReplayArchive.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>

// Registers the create-archive command's handler. The handler captures this, so the command table
// must not run it after this controller is destroyed.
ReplayArchiveController::ReplayArchiveController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayCreateArchive,
                                   [this] { actReplayCreateArchive(); });
}

void ReplayArchiveController::actReplayCreateArchive()
{
    UserInterface &ui = m_services.ui;
    // The active tab picks both the folder and the list whose selection is read. Any tab other
    // than single-player is treated as multiplayer.
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QString gameFolder = m_services.gameFolder.folder();
    const QString folder =
        singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder);
    QStringList paths;
    const auto &sprRows = m_services.lists.sprList().rows;
    const auto &mprRows = m_services.lists.mprList().rows;
    // Each selected index is checked against the current rows, and an index out of range is
    // skipped rather than stopping the action. For example, selected rows {0, 7} in a list of 5
    // give one path.
    for (int row :
         m_services.view.selectedRows(singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer)) {
        if (singlePlayer && row >= 0 && size_t(row) < sprRows.size())
            paths << folder + sprRows[size_t(row)].file;
        else if (!singlePlayer && row >= 0 && size_t(row) < mprRows.size())
            paths << folder + mprRows[size_t(row)].file;
    }
    // This is reached both when nothing is selected and when every selected index was out of
    // range.
    if (paths.isEmpty()) {
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("Please select 1 or more replays to archive."));
        return;
    }
    FileDialogRequest request;
    request.caption = QStringLiteral("Create archive...");
    request.filter = QStringLiteral("Zip files (*.zip)");
    request.defaultSuffix = QStringLiteral("zip");
    request.fileName = QStringLiteral("Tarvane_replay_archive.zip");
    const QString target = ui.askSaveFileName(request);
    // An empty name means the user closed the save dialog without choosing a file, so nothing is
    // written.
    if (target.isEmpty())
        return;

    ReplayArchive archive;
    bool created = false;
    {
        // The braces end the busy scope and take the progress panel down before any result message
        // is shown to the user.
        BusyScope busy(ui);
        // The progress range is the number of files.
        ui.startProgress(int(paths.size()));
        ui.showProgressPanel(true, QStringLiteral("Creating archive. Please wait..."), 100);
        const ReplayArchive::Options options{m_services.settings.application.zipCompressionLevel,
                                             m_services.settings.application.zipInMemory};
        // The callback steps only for indexes above zero, so the first call just keeps the window
        // responsive. Its second argument is ignored. Events are processed on every call so the
        // window keeps repainting while the zip is written.
        created = archive.create(target, paths, options, [&ui](int index, int) {
            if (index > 0)
                ui.stepProgress(1);
            ui.processEvents();
        });
        ui.hideProgress();
        ui.showProgressPanel(false, QString(), 0);
    }
    // The reason comes from the archive object, which lives past the busy scope so its error text
    // is still there.
    if (!created) {
        ui.showMessage(MessageKind::Error, QStringLiteral("The archive could not be created.\n") +
                                               archive.errorString());
        return;
    }
    // The count reads "1 replay" for one file and "%1 replays" otherwise. For example, 3 paths
    // give "Archive of 3 replays created: …" with the target in native separators.
    ui.setStatusText(StatusPanel::Hint,
                     QStringLiteral("Archive of %1 created: %2")
                         .arg(paths.size() == 1 ? QStringLiteral("1 replay")
                                                : QStringLiteral("%1 replays").arg(paths.size()),
                              QDir::toNativeSeparators(target)));
}
