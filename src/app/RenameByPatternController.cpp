// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RenameByPatternController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

RenameByPatternController::RenameByPatternController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

void RenameByPatternController::setAskPattern(AskPattern askPattern)
{
    m_askPattern = std::move(askPattern);
    m_services.commands.setHandler(CommandId::ActReplayRenameByPattern,
                                   [this] { actReplayRenameByPattern(); });
    m_services.commands.setEnabled(CommandId::ActReplayRenameByPattern, true);
}

void RenameByPatternController::actReplayRenameByPattern()
{
    const bool singlePlayer = m_services.view.activeTab() == MainTab::SinglePlayer;
    const QList<int> selected =
        m_services.view.selectedRows(singlePlayer ? ListId::SinglePlayer : ListId::Multiplayer);
    const auto &sprRows = m_services.lists.sprList().rows;
    const auto &mprRows = m_services.lists.mprList().rows;
    // {n} counts in the order the user picked the rows.
    QList<RenamePattern::Source> sources;
    QList<int> rowOfSource;
    for (const int index : selected) {
        if (singlePlayer && index >= 0 && size_t(index) < sprRows.size()) {
            const SprRow &row = sprRows[size_t(index)];
            sources.append(
                {row.file,
                 RenamePattern::fieldsOf(row, m_services.reference, m_services.carInfoPath,
                                         m_services.trackInfoPath),
                 int(sources.size()) + 1});
        } else if (!singlePlayer && index >= 0 && size_t(index) < mprRows.size()) {
            const MprRow &row = mprRows[size_t(index)];
            sources.append(
                {row.file,
                 RenamePattern::fieldsOf(row, m_services.reference, m_services.carInfoPath,
                                         m_services.trackInfoPath),
                 int(sources.size()) + 1});
        } else {
            continue;
        }
        rowOfSource.append(index);
    }
    if (sources.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Please select at least 1 replay to rename."));
        return;
    }
    const QString gameFolder = m_services.gameFolder.folder();
    const QString folder =
        singlePlayer ? ReplayFolder::sprFolder(gameFolder) : ReplayFolder::mprFolder(gameFolder);
    const Preview preview = [&folder, &sources](const QString &pattern) {
        return RenamePattern::preview(pattern, folder, sources);
    };
    const std::optional<QString> pattern =
        m_askPattern(m_services.settings.application.renamePattern, preview);
    if (!pattern || !RenamePattern::problem(*pattern).isEmpty())
        return;
    m_services.settings.application.renamePattern = *pattern;

    const QList<RenamePattern::Step> steps = preview(*pattern);
    const QList<RenamePattern::Outcome> outcomes = RenamePattern::apply(folder, steps);
    QStringList failures;
    int renamed = 0;
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        const RenamePattern::Outcome &outcome = outcomes.at(i);
        if (!outcome.reason.isEmpty()) {
            failures.append(folder + outcome.step.oldName + QStringLiteral(": ") + outcome.reason);
            continue;
        }
        if (!outcome.renamed)
            continue;
        ++renamed;
        writeControllerLog(m_services.log, QStringLiteral(" : REPLAY"),
                           QStringLiteral("Renaming replay: ") + folder + outcome.step.oldName +
                               QStringLiteral(" to ") + outcome.step.newName);
        // No rename replaces a file, so no other row goes and the indexes hold.
        if (singlePlayer)
            m_services.lists.setSprFile(rowOfSource.at(i), outcome.step.newName);
        else
            m_services.lists.setMprFile(rowOfSource.at(i), outcome.step.newName);
    }
    if (!failures.isEmpty())
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("These replays could not be renamed:\n") +
                                      failures.join(QLatin1Char('\n')));
    m_services.ui.setStatusText(
        StatusPanel::Hint,
        QStringLiteral("%1 of %2 replays renamed.").arg(renamed).arg(sources.size()));
}
