// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayFilesController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTable.h"
#include "ops/ReplayFiles.h"
#include "replay/ReplayFolder.h"

#include <optional>
#include <type_traits>

// Only the two delete handlers are registered here. The rename handler waits for setAskRename,
// because it needs the window callback.
ReplayFilesController::ReplayFilesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayDelete, [this] { actReplayDelete(); });
    m_services.commands.setHandler(CommandId::ActReplayDeletePermanently,
                                   [this] { actReplayDeletePermanently(); });
}

// m_askRename is stored before the handler that calls it is registered. Because of this order, the
// rename handler never runs with an empty callback.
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

namespace {

// Which of the lists the commands act on, and the folder of its files.
enum class Kind
{
    SinglePlayer,
    Multiplayer,
    Telemetry
};

// RAF laps in view take precedence over the active tab, the same rule the other replay commands
// use.
Kind kindInView(const ViewState &view)
{
    if (CommandEnabling::telemetryShown(view))
        return Kind::Telemetry;
    return view.activeTab() == MainTab::SinglePlayer ? Kind::SinglePlayer : Kind::Multiplayer;
}

ListId listOf(Kind kind)
{
    switch (kind) {
    case Kind::SinglePlayer:
        return ListId::SinglePlayer;
    case Kind::Multiplayer:
        return ListId::Multiplayer;
    case Kind::Telemetry:
        // Telemetry leaves the switch and reaches the return below, so each kind maps to a list
        // id.
        break;
    }
    return ListId::Telemetry;
}

QString folderOf(Kind kind, const QString &gameFolder)
{
    switch (kind) {
    case Kind::SinglePlayer:
        return ReplayFolder::sprFolder(gameFolder);
    case Kind::Multiplayer:
        return ReplayFolder::mprFolder(gameFolder);
    case Kind::Telemetry:
        // Telemetry leaves the switch for the RAF folder below, so every kind returns a folder.
        break;
    }
    return ReplayFolder::rafFolder(gameFolder);
}

// The file and fingerprint of a row of the list; none for an index out of range.
struct Listed
{
    QString file;
    QString md5;
};

// Multiplayer rows keep no fingerprint: their replays have no notes.
template <typename Row> std::optional<Listed> listedIn(const std::vector<Row> &rows, int index)
{
    if (index < 0 || size_t(index) >= rows.size())
        return std::nullopt;
    const Row &row = rows[size_t(index)];
    // The branch is chosen at compile time, so MprRow needs no md5 member. Its rows give an empty
    // fingerprint.
    if constexpr (std::is_same_v<Row, MprRow>)
        return Listed{row.file, QString()};
    else
        return Listed{row.file, row.md5};
}

std::optional<Listed> listed(const ListRebuildController &lists, Kind kind, int index)
{
    switch (kind) {
    case Kind::SinglePlayer:
        return listedIn(lists.sprList().rows, index);
    case Kind::Multiplayer:
        return listedIn(lists.mprList().rows, index);
    case Kind::Telemetry:
        break;
    }
    return listedIn(lists.rafRows(), index);
}

} // namespace

void ReplayFilesController::deleteSelected(bool permanently)
{
    const Kind kind = kindInView(m_services.view);
    const QList<int> selected = m_services.view.selectedRows(listOf(kind));
    ReplayFiles::DeleteRequest request;
    request.folder = folderOf(kind, m_services.gameFolder.folder());
    // rowOfName[i] is the list row of request.names[i]. Out-of-range rows are skipped in all three
    // lists, so they stay aligned. For example, selected {4, 9, 2} with row 9 gone gives names
    // from rows 4 and 2, and a result of {1} removes row 2.
    QList<int> rowOfName;
    for (int index : selected) {
        if (const std::optional<Listed> row = listed(m_services.lists, kind, index)) {
            request.names << row->file;
            request.md5s << row->md5;
            rowOfName << index;
        }
    }
    // Multiplayer replays have no notes.
    request.notes = kind == Kind::Multiplayer ? nullptr : &m_services.notes;
    request.mode =
        permanently ? ReplayFiles::DeleteMode::Permanently : ReplayFiles::DeleteMode::ToTrash;
    // Each deleted path is written to the debug log under the replay tag.
    request.log = [this](const QString &path) {
        writeControllerLog(m_services.log, QStringLiteral(" : REPLAY"),
                           QStringLiteral("Deleting replay: ") + path);
    };
    const QList<int> deleted = ReplayFiles::deleteReplays(m_services.ui, request);
    QList<int> rows;
    for (int position : deleted)
        rows << rowOfName.at(position);
    // When nothing was deleted the lists are left alone.
    if (rows.isEmpty())
        return;
    switch (kind) {
    case Kind::SinglePlayer:
        m_services.lists.removeSprRows(rows);
        break;
    case Kind::Multiplayer:
        m_services.lists.removeMprRows(rows);
        break;
    case Kind::Telemetry:
        m_services.lists.removeRafRows(rows);
        break;
    }
}

void ReplayFilesController::actReplayRename()
{
    const Kind kind = kindInView(m_services.view);
    const QList<int> selected = m_services.view.selectedRows(listOf(kind));
    if (selected.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Please select at least 1 replay to rename."));
        return;
    }
    const QString folder = folderOf(kind, m_services.gameFolder.folder());
    // The closure holds folder by reference, so it is valid only while this method runs. The
    // window callback must not keep it.
    const Rename rename = [this, &folder](const QString &oldName, const QString &newName) {
        return ReplayFiles::renameReplay(m_services.ui, folder, oldName, newName);
    };
    // Indices are taken one at a time from a working copy, so a rename that removes a row can
    // correct the ones still waiting.
    QList<int> pending = selected;
    while (!pending.isEmpty()) {
        const int index = pending.takeFirst();
        const std::optional<Listed> row = listed(m_services.lists, kind, index);
        if (!row)
            continue;
        QString newName;
        const RenameStep step = m_askRename(row->file, index, rename, &newName);
        if (step == RenameStep::Renamed) {
            // The setters return the index of a row whose file the new name replaced, or a
            // negative value for none.
            int replaced = -1;
            switch (kind) {
            case Kind::SinglePlayer:
                replaced = m_services.lists.setSprFile(index, newName);
                break;
            case Kind::Multiplayer:
                replaced = m_services.lists.setMprFile(index, newName);
                break;
            case Kind::Telemetry:
                replaced = m_services.lists.setRafFile(index, newName);
                break;
            }
            // The row of the replaced file went: the rows after it moved up by one.
            if (replaced >= 0) {
                pending.removeAll(replaced);
                for (int &later : pending) {
                    if (later > replaced)
                        --later;
                }
            }
        }
        // Aborted drops the rest of the selection. NotRenamed moves on to the next replay.
        if (step == RenameStep::Aborted)
            break;
    }
}
