// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TidyUpController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/DisplayTexts.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "ops/ReplayFiles.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

TidyUpController::TidyUpController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

// Installs the handler and enables the command only here, so until a window callback is given this
// controller leaves ActReplayTidyUp without a handler of its own.
void TidyUpController::setAskTidy(AskTidy askTidy)
{
    m_askTidy = std::move(askTidy);
    m_services.commands.setHandler(CommandId::ActReplayTidyUp, [this] { actReplayTidyUp(); });
    m_services.commands.setEnabled(CommandId::ActReplayTidyUp, true);
}

void TidyUpController::actReplayTidyUp()
{
    // The plan keeps every replay with a note, so without readable notes a noted replay could be
    // put in the trash; the run stops before any plan is made.
    if (!m_services.notes.isOpen()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The replay notes cannot be read, so the replays "
                                                 "with a note cannot be told apart; nothing was "
                                                 "tidied up.\n") +
                                      m_services.notes.errorString());
        return;
    }
    const int keepBest = m_services.settings.application.tidyKeepBest;
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    // plan.files and plan.rows are read in step: entry i of each names the same replay, and the
    // results of discardFiles are matched to them by that same index.
    const TidyPlan plan = TidyPlan::of(rows, keepBest);
    if (plan.files.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Information,
                                  QStringLiteral("Nothing to tidy up: every single-player replay "
                                                 "is among the best %1 of its car and track, a "
                                                 "favourite or one with a note.")
                                      .arg(keepBest));
        return;
    }
    // A missing callback counts as a refusal: nothing is discarded.
    if (!m_askTidy || !m_askTidy(plan, keepBest))
        return;
    const QString folder = ReplayFolder::sprFolder(m_services.gameFolder.folder());
    const QList<ReplayFiles::DeleteResult> results = ReplayFiles::discardFiles(
        m_services.ui, folder, plan.files, ReplayFiles::DeleteMode::ToTrash,
        [this](const QString &path) {
            writeControllerLog(m_services.log, QStringLiteral(" : REPLAY"),
                               QStringLiteral("Tidying up replay: ") + path);
        });
    // A row leaves the list unless its file failed, but only a Deleted result adds to the bytes
    // freed. For example, results Deleted (2 MB), Failed, Deleted (3 MB) give two rows gone and 5
    // MB; a state that is neither Failed nor Deleted removes the row and adds nothing.
    QList<int> gone;
    qint64 bytes = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (results.at(i).state == ReplayFiles::DeleteState::Failed)
            continue;
        gone.append(plan.rows[std::size_t(i)]);
        if (results.at(i).state == ReplayFiles::DeleteState::Deleted)
            bytes += rows[std::size_t(plan.rows[std::size_t(i)])].filesize;
    }
    // When every file failed the list stays as it was and no summary is shown.
    if (gone.isEmpty())
        return;
    m_services.lists.removeSprRows(gone);
    m_services.ui.showMessage(MessageKind::Information,
                              QStringLiteral("%1 replays moved to the trash, %2 freed.")
                                  .arg(gone.size())
                                  .arg(DisplayTexts::formatFileSize64(bytes)));
}
