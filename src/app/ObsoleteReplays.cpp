// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ObsoleteReplays.h"

#include "base/ports/UserInterface.h"
#include "catalogue/MprRow.h"
#include "catalogue/ReplayVersions.h"
#include "catalogue/SprRow.h"
#include "commands/CommandTable.h"
#include "replay/ReplayFolder.h"

#include <QFile>
#include <QFileInfo>

namespace ObsoleteReplays {

namespace {

template <typename Row>
int deleteFiles(std::vector<Row> &rows, const QString &folder, const Settings::GridSection &grid,
                const std::function<void(const QString &)> &log)
{
    int deleted = 0;
    auto keep = rows.begin();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        bool remove = false;
        if (!it->version.isEmpty() &&
            ReplayVersions::isObsolete(it->version, grid.highlightObsoleteReplays,
                                       grid.obsoleteReplayMinVersion)) {
            const QString path = folder + it->file;
            if (QFileInfo::exists(path)) {
                if (log)
                    log(path);
                QFile::remove(path);
                remove = true;
                ++deleted;
            }
        }
        if (!remove) {
            if (keep != it)
                *keep = std::move(*it);
            ++keep;
        }
    }
    rows.erase(keep, rows.end());
    return deleted;
}

} // namespace

bool highlightTriggered(CommandTable &commands, Settings::GridSection &grid,
                        const QStringList &versions, const AskMinimumVersion &askMinimum)
{
    if (commands.isChecked(CommandId::ActReplayHighlightObsolete)) {
        const std::optional<QString> picked =
            askMinimum ? askMinimum(ReplayVersions::versionChoices(versions),
                                    grid.obsoleteReplayMinVersion)
                       : std::nullopt;
        if (picked) {
            grid.obsoleteReplayMinVersion = *picked;
            grid.highlightObsoleteReplays = true;
        } else {
            grid.highlightObsoleteReplays = false;
            commands.setChecked(CommandId::ActReplayHighlightObsolete, false);
        }
    } else {
        grid.highlightObsoleteReplays = false;
    }
    commands.setEnabled(CommandId::ActReplayDeleteObsolete, grid.highlightObsoleteReplays);
    return grid.highlightObsoleteReplays;
}

int deleteObsoleteFiles(std::vector<SprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log)
{
    return deleteFiles(rows, ReplayFolder::sprFolder(gameFolder), grid, log);
}

int deleteObsoleteFiles(std::vector<MprRow> &rows, const QString &gameFolder,
                        const Settings::GridSection &grid,
                        const std::function<void(const QString &)> &log)
{
    return deleteFiles(rows, ReplayFolder::mprFolder(gameFolder), grid, log);
}

bool deleteObsoleteReplays(const DeleteContext &context, std::vector<SprRow> &sprRows,
                           std::vector<MprRow> &mprRows)
{
    if (context.ui.showMessage(MessageKind::Confirmation,
                               QStringLiteral("Really delete the highlighted obsolete replays?"),
                               {MessageButton::Yes, MessageButton::No}) != MessageButton::Yes)
        return false;

    const auto log = [&context](const QString &path) {
        if (context.log)
            context.log(QStringLiteral("Deleting obsolete replay: ") + path);
    };
    if (context.beginRowChanges)
        context.beginRowChanges();
    deleteObsoleteFiles(sprRows, context.gameFolder, context.grid, log);
    deleteObsoleteFiles(mprRows, context.gameFolder, context.grid, log);
    if (context.endRowChanges)
        context.endRowChanges();

    if (context.rebuildAllLists)
        context.rebuildAllLists();

    context.grid.highlightObsoleteReplays = false;
    context.grid.obsoleteReplayMinVersion.clear();
    context.commands.setChecked(CommandId::ActReplayHighlightObsolete, false);
    context.commands.setEnabled(CommandId::ActReplayDeleteObsolete, false);
    return true;
}

} // namespace ObsoleteReplays
