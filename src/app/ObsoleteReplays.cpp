// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ObsoleteReplays.h"

#include "base/ports/UserInterface.h"
#include "catalogue/MprRow.h"
#include "catalogue/ReplayVersions.h"
#include "catalogue/SprRow.h"
#include "commands/CommandTable.h"
#include "ops/ReplayFiles.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFolder.h"

#include <algorithm>

namespace ObsoleteReplays {

namespace {

// The trash takes the files; the rows of the files it took (or that were deleted for good, when
// the trash could not take them and the user said so) go. A file that is gone is skipped and its
// row kept; a file that stays keeps its row, and the user was told why.
template <typename Row>
int deleteFiles(UserInterface &ui, std::vector<Row> &rows, const QString &folder,
                const Settings::GridSection &grid, const std::function<void(const QString &)> &log)
{
    // names and indexes grow together, so the k-th file handed to discardFiles belongs to
    // rows[indexes[k]]; the loop below maps each result back through that same position.
    QStringList names;
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // A row is taken only when it has a version, that version counts as obsolete under the
        // grid's highlight switch and minimum, and a file of its name still exists in the folder;
        // a row whose file is already gone is never offered and keeps its place.
        if (!row.version.isEmpty() &&
            ReplayVersions::isObsolete(row.version, grid.highlightObsoleteReplays,
                                       grid.obsoleteReplayMinVersion) &&
            FileAccess::nameTaken(folder + row.file)) {
            names.append(row.file);
            indexes.push_back(i);
        }
    }
    // With nothing to delete, discardFiles is not called and the rows stay as they are.
    if (names.isEmpty())
        return 0;
    const QList<ReplayFiles::DeleteResult> results =
        ReplayFiles::discardFiles(ui, folder, names, ReplayFiles::DeleteMode::ToTrash, log);
    // Example: five rows where rows 1 and 3 are obsolete give indexes {1, 3}; if only the first
    // result is Deleted, gone becomes {F, T, F, F, F} and deleted is 1.
    std::vector<bool> gone(rows.size(), false);
    int deleted = 0;
    for (qsizetype k = 0; k < results.size(); ++k) {
        // Any other state leaves the row's flag false, so the row stays listed.
        if (results.at(k).state == ReplayFiles::DeleteState::Deleted) {
            gone[indexes[std::size_t(k)]] = true;
            ++deleted;
        }
    }
    // index counts the elements as remove_if tests them, so gone[index] is the flag of the row
    // under test; in the example only row 1 goes and rows 0, 2, 3, 4 keep their order.
    std::size_t index = 0;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row &) { return gone[index++]; }),
               rows.end());
    // Only results reported Deleted are counted, not the files that were offered.
    return deleted;
}

} // namespace

bool highlightTriggered(CommandTable &commands, Settings::GridSection &grid,
                        const QStringList &versions, const AskMinimumVersion &askMinimum)
{
    // The command's tick has already been toggled when this runs, so a checked command means the
    // user is switching the highlight on.
    if (commands.isChecked(CommandId::ActReplayHighlightObsolete)) {
        const std::optional<QString> picked =
            askMinimum ? askMinimum(ReplayVersions::versionChoices(versions),
                                    grid.obsoleteReplayMinVersion)
                       : std::nullopt;
        // Without an askMinimum callback, picked is nullopt and the highlight stays off.
        if (picked) {
            grid.obsoleteReplayMinVersion = *picked;
            grid.highlightObsoleteReplays = true;
        } else {
            // A closed dialog unticks the command again, so the tick matches the grid setting.
            grid.highlightObsoleteReplays = false;
            commands.setChecked(CommandId::ActReplayHighlightObsolete, false);
        }
    } else {
        grid.highlightObsoleteReplays = false;
    }
    // Deleting is offered only while the highlight is on, because it acts on the highlighted rows.
    commands.setEnabled(CommandId::ActReplayDeleteObsolete, grid.highlightObsoleteReplays);
    return grid.highlightObsoleteReplays;
}

int deleteObsoleteFiles(UserInterface &ui, std::vector<SprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log)
{
    return deleteFiles(ui, rows, ReplayFolder::sprFolder(gameFolder), grid, log);
}

int deleteObsoleteFiles(UserInterface &ui, std::vector<MprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log)
{
    return deleteFiles(ui, rows, ReplayFolder::mprFolder(gameFolder), grid, log);
}

bool deleteObsoleteReplays(const DeleteContext &context, std::vector<SprRow> &sprRows,
                           std::vector<MprRow> &mprRows)
{
    // Any answer but Yes returns false and leaves the rows, the grid and the commands untouched.
    if (context.ui.showMessage(MessageKind::Confirmation,
                               QStringLiteral("Really move the highlighted obsolete replays to "
                                              "the trash?"),
                               {MessageButton::Yes, MessageButton::No}) != MessageButton::Yes)
        return false;

    // Each path gets a fixed prefix; without context.log nothing is written.
    const auto log = [&context](const QString &path) {
        if (context.log)
            context.log(QStringLiteral("Deleting obsolete replay: ") + path);
    };
    // The begin and end callbacks bracket both deletions; an empty one is skipped.
    if (context.beginRowChanges)
        context.beginRowChanges();
    deleteObsoleteFiles(context.ui, sprRows, context.gameFolder, context.grid, log);
    deleteObsoleteFiles(context.ui, mprRows, context.gameFolder, context.grid, log);
    if (context.endRowChanges)
        context.endRowChanges();

    // The lists are rebuilt after both folders have been handled.
    if (context.rebuildAllLists)
        context.rebuildAllLists();

    // The highlight ends and the minimum is cleared however many files went, and both commands go
    // back to off and disabled.
    context.grid.highlightObsoleteReplays = false;
    context.grid.obsoleteReplayMinVersion.clear();
    context.commands.setChecked(CommandId::ActReplayHighlightObsolete, false);
    context.commands.setEnabled(CommandId::ActReplayDeleteObsolete, false);
    return true;
}

} // namespace ObsoleteReplays
