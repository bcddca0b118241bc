// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayFavouritesController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"

ReplayFavouritesController::ReplayFavouritesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayFavourite, [this] { actReplayFavourite(); });
}

void ReplayFavouritesController::actReplayFavourite()
{
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QList<int> selected =
        m_services.view.selectedRows(singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer);
    if (selected.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    // As a star in a mail program: all marked become unmarked, anything else becomes marked.
    bool allFavourites = true;
    for (const int index : selected) {
        if (singlePlayer) {
            const auto &rows = m_services.lists.sprList().rows;
            allFavourites = allFavourites && index >= 0 && size_t(index) < rows.size() &&
                            rows[size_t(index)].favourite;
        } else {
            const auto &rows = m_services.lists.mprList().rows;
            allFavourites = allFavourites && index >= 0 && size_t(index) < rows.size() &&
                            rows[size_t(index)].favourite;
        }
    }
    setFavourite(selected, !allFavourites);
}

void ReplayFavouritesController::setFavourite(const QList<int> &rows, bool favourite)
{
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QString gameFolder = m_services.gameFolder.folder();
    const QString folder =
        singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder);
    NotesTable &notes = m_services.notes;
    QStringList failures;
    // The command line may have changed the file since it was read.
    bool changed = false;
    QString movedAside;
    const bool read = notes.reload(&changed, &movedAside);
    if (!movedAside.isEmpty())
        m_services.ui.showMessage(MessageKind::Warning,
                                  QStringLiteral("The replay notes could not be read and were "
                                                 "moved aside; new notes start empty. Kept as:\n") +
                                      movedAside);
    if (!read) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The favourites cannot be read.\n") +
                                      notes.errorString());
        return;
    }
    bool written = false;
    for (const int index : rows) {
        const size_t count = singlePlayer ? m_services.lists.sprList().rows.size()
                                          : m_services.lists.mprList().rows.size();
        if (index < 0 || size_t(index) >= count)
            continue;
        const QString file = singlePlayer ? m_services.lists.sprList().rows[size_t(index)].file
                                          : m_services.lists.mprList().rows[size_t(index)].file;
        const QString path = folder + file;
        // The contents now, not the fingerprint the list cached: the file may have changed.
        QString failure;
        const QString md5 = ReplayFingerprint::hashOfFile(path, &failure);
        if (md5.isEmpty()) {
            failures.append(failure);
            continue;
        }
        if (!notes.setFavourite(md5, FileAccess::stampOf(path).size, favourite)) {
            failures.append(notes.errorString());
            continue;
        }
        written = true;
        if (!singlePlayer) {
            m_services.lists.setMprFavourite(index, favourite);
            continue;
        }
        // Copies of the replay under other names are the same favourite.
        const auto &sprRows = m_services.lists.sprList().rows;
        for (size_t i = 0; i < sprRows.size(); ++i) {
            if (int(i) == index || (!sprRows[i].md5.isEmpty() && sprRows[i].md5 == md5))
                m_services.lists.setSprFavourite(int(i), favourite);
        }
    }
    if (!failures.isEmpty())
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("These favourites could not be saved:\n") +
                                      failures.join(QLatin1Char('\n')));
    if (written)
        m_services.ui.setStatusText(StatusPanel::Hint,
                                    favourite ? QStringLiteral("Marked as a favourite.")
                                              : QStringLiteral("No longer a favourite."));
    if (written || changed)
        Q_EMIT favouritesChanged();
}
