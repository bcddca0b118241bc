// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ObsoleteReplays.h"

#include <QObject>

class CommandTable;
class DebugLog;
class GameFolderController;
class ListRebuildController;
class UserInterface;

// The obsolete-replay commands: "Highlight Obsolete Replays" offers the versions of both lists
// and marks those of the picked one and older; "Delete Obsolete Replays" deletes their files and
// rebuilds the lists. The window gives it the dialog that offers the versions.
class ObsoleteReplaysController final : public QObject
{
    Q_OBJECT
public:
    ObsoleteReplaysController(CommandTable &commands, Settings::GridSection &grid,
                              UserInterface &ui, DebugLog &log,
                              const GameFolderController &gameFolder, ListRebuildController &lists,
                              QObject *parent = nullptr);

    // Without it the highlight cannot be switched on: the command unticks again.
    void setAskMinimumVersion(ObsoleteReplays::AskMinimumVersion askMinimum)
    {
        m_askMinimum = std::move(askMinimum);
    }

Q_SIGNALS:
    // After either command, whatever the user answered: the lists show the highlight anew.
    void highlightChanged();

private:
    void highlightTriggered();
    void deleteTriggered();

    CommandTable &m_commands;
    Settings::GridSection &m_grid;
    UserInterface &m_ui;
    DebugLog &m_log;
    const GameFolderController &m_gameFolder;
    ListRebuildController &m_lists;
    ObsoleteReplays::AskMinimumVersion m_askMinimum;
};
