// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CommandTable;
class UserInterface;
struct MprRow;
struct SprRow;

// The two obsolete-replay commands: marking the replays of a chosen game version and older, and
// deleting their files. The version rules themselves are ReplayVersions'.
namespace ObsoleteReplays {

// Shows the version choices (newest first) with the current minimum picked; the picked version,
// or nullopt when the user closed the dialog any other way.
using AskMinimumVersion =
    std::function<std::optional<QString>(const QStringList &choices, const QString &current)>;

// "Highlight Obsolete Replays" after the command table toggled its tick: asks for the minimum
// when just checked, switches the highlight and "Delete Obsolete Replays" to match. Returns
// whether the highlight is active now.
bool highlightTriggered(CommandTable &commands, Settings::GridSection &grid,
                        const QStringList &versions, const AskMinimumVersion &askMinimum);

// Moves the files of the obsolete rows (data/spr or data/mpr of the game folder) to the trash,
// in row order, and removes their rows; returns how many went. A file that is gone is skipped
// and its row kept. A file the trash cannot take is deleted for good only when the user says so
// (ReplayFiles::discardFiles); a file that stays keeps its row, and the user is told the path and
// the reason. log gets each path before it is moved.
int deleteObsoleteFiles(UserInterface &ui, std::vector<SprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log);
int deleteObsoleteFiles(UserInterface &ui, std::vector<MprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log);

struct DeleteContext
{
    UserInterface &ui;
    CommandTable &commands;
    Settings::GridSection &grid;
    QString gameFolder;
    std::function<void(const QString &)> log; // "Deleting obsolete replay: " + path
    std::function<void()> beginRowChanges;    // the views let go of the rows
    std::function<void()> endRowChanges;
    std::function<void()> rebuildAllLists;
};

// "Delete Obsolete Replays": asks first; only Yes moves them to the trash. Then rebuilds the lists
// and ends the highlight. Returns whether it ran.
bool deleteObsoleteReplays(const DeleteContext &context, std::vector<SprRow> &sprRows,
                           std::vector<MprRow> &mprRows);

} // namespace ObsoleteReplays
