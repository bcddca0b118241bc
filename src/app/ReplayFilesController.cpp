// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayFilesController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "ops/ReplayFiles.h"
#include "replay/ReplayFolder.h"

ReplayFilesController::ReplayFilesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayDelete, [this] { actReplayDelete(); });
    m_services.commands.setHandler(CommandId::ActReplayDeletePermanently,
                                   [this] { actReplayDeletePermanently(); });
}

void ReplayFilesController::setAskRename(AskRename askRename)
{
    m_askRename = std::move(askRename);
    m_services.commands.setHandler(CommandId::ActReplayRename, [this] { actReplayRename(); });
}

void ReplayFilesController::actReplayDelete()
{
    deleteSelected(false);
}

void ReplayFilesController::actReplayDeletePermanently()
{
    deleteSelected(true);
}

void ReplayFilesController::deleteSelected(bool permanently)
{
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QList<int> selected =
        m_services.view.selectedRows(singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer);
    const QString gameFolder = m_services.gameFolder.folder();
    ReplayFiles::DeleteRequest request;
    request.folder =
        singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder);
    const auto &sprRows = m_services.lists.sprList().rows;
    const auto &mprRows = m_services.lists.mprList().rows;
    QList<int> rowOfName;
    for (int index : selected) {
        if (singlePlayer && index >= 0 && size_t(index) < sprRows.size()) {
            request.names << sprRows[size_t(index)].file;
            request.md5s << sprRows[size_t(index)].md5;
            rowOfName << index;
        } else if (!singlePlayer && index >= 0 && size_t(index) < mprRows.size()) {
            request.names << mprRows[size_t(index)].file;
            rowOfName << index;
        }
    }
    // Multiplayer replays have no notes.
    request.notes = singlePlayer ? &m_services.notes : nullptr;
    request.mode =
        permanently ? ReplayFiles::DeleteMode::Permanently : ReplayFiles::DeleteMode::ToTrash;
    request.log = [this](const QString &path) {
        writeControllerLog(m_services.log, QStringLiteral(" : REPLAY"),
                           QStringLiteral("Deleting replay: ") + path);
    };
    const QList<int> deleted = ReplayFiles::deleteReplays(m_services.ui, request);
    QList<int> rows;
    for (int position : deleted)
        rows << rowOfName.at(position);
    if (rows.isEmpty())
        return;
    if (singlePlayer)
        m_services.lists.removeSprRows(rows);
    else
        m_services.lists.removeMprRows(rows);
}

void ReplayFilesController::actReplayRename()
{
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QList<int> selected =
        m_services.view.selectedRows(singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer);
    if (selected.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Please select at least 1 replay to rename."));
        return;
    }
    const QString gameFolder = m_services.gameFolder.folder();
    const QString folder =
        singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder);
    const Rename rename = [this, &folder](const QString &oldName, const QString &newName) {
        return ReplayFiles::renameReplay(m_services.ui, folder, oldName, newName);
    };
    QList<int> pending = selected;
    while (!pending.isEmpty()) {
        const int index = pending.takeFirst();
        const auto &sprRows = m_services.lists.sprList().rows;
        const auto &mprRows = m_services.lists.mprList().rows;
        const size_t count = singlePlayer ? sprRows.size() : mprRows.size();
        if (index < 0 || size_t(index) >= count)
            continue;
        const QString file =
            singlePlayer ? sprRows[size_t(index)].file : mprRows[size_t(index)].file;
        QString newName;
        const RenameStep step = m_askRename(file, index, rename, &newName);
        if (step == RenameStep::Renamed) {
            const int replaced = singlePlayer ? m_services.lists.setSprFile(index, newName)
                                              : m_services.lists.setMprFile(index, newName);
            // The row of the replaced file went: the rows after it moved up by one.
            if (replaced >= 0) {
                pending.removeAll(replaced);
                for (int &later : pending) {
                    if (later > replaced)
                        --later;
                }
            }
        }
        if (step == RenameStep::Aborted)
            break;
    }
}
