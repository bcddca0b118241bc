// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ObsoleteReplaysController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/LogCategories.h"
#include "catalogue/ReplayVersions.h"
#include "commands/CommandTable.h"

ObsoleteReplaysController::ObsoleteReplaysController(CommandTable &commands,
                                                     Settings::GridSection &grid, UserInterface &ui,
                                                     DebugLog &log,
                                                     const GameFolderController &gameFolder,
                                                     ListRebuildController &lists, QObject *parent)
    : QObject(parent), m_commands(commands), m_grid(grid), m_ui(ui), m_log(log),
      m_gameFolder(gameFolder), m_lists(lists)
{
    // Each handler captures this, so both commands run through this object.
    m_commands.setHandler(CommandId::ActReplayHighlightObsolete, [this] { highlightTriggered(); });
    m_commands.setHandler(CommandId::ActReplayDeleteObsolete, [this] { deleteTriggered(); });
}

void ObsoleteReplaysController::highlightTriggered()
{
    // The offered versions come from the rows both lists show at this moment.
    const QStringList versions =
        ReplayVersions::collectVersions(m_lists.sprList().rows, m_lists.mprList().rows);
    // When m_askMinimum is empty, the highlight cannot come on.
    ObsoleteReplays::highlightTriggered(m_commands, m_grid, versions, m_askMinimum);
    Q_EMIT highlightChanged();
}

void ObsoleteReplaysController::deleteTriggered()
{
    // The rebuild that follows replaces the lists, so the rows are dropped from copies and the
    // views need not let go of theirs.
    std::vector<SprRow> sprRows = m_lists.sprList().rows;
    std::vector<MprRow> mprRows = m_lists.mprList().rows;
    // The empty begin and end callbacks are skipped by deleteObsoleteReplays, and log text is
    // written under the Replay category.
    const ObsoleteReplays::DeleteContext context{
        m_ui,
        m_commands,
        m_grid,
        m_gameFolder.folder(),
        [this](const QString &text) { writeControllerLog(m_log, LogCategory::Replay, text); },
        {},
        {},
        [this] { m_lists.rebuildAllLists(); }};
    // The return value is not used; highlightChanged follows whether or not the user confirmed.
    ObsoleteReplays::deleteObsoleteReplays(context, sprRows, mprRows);
    Q_EMIT highlightChanged();
}
