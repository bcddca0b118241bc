// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "replay/ReplayFolder.h"

ProgressController::ProgressController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayProgress, [this] { chartSelection(); });
    // The records are made anew whenever the rows or their cells change: so is the chart.
    connect(&m_services.lists, &ListRebuildController::personalRecordsChanged, this,
            &ProgressController::refresh);
}

LapProgress ProgressController::progressOf(const QString &car, const QString &track) const
{
    return PersonalRecords::progressOf(
        m_services.lists.sprList().rows, car, track,
        PersonalRecords::fileTimesIn(ReplayFolder::sprFolder(m_services.gameFolder.folder())));
}

void ProgressController::chartSelection()
{
    // The command is offered for one selected replay, or one record standing for its replay.
    const QList<int> selected = m_services.view.selectedRows(ListId::SinglePlayer);
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    if (selected.size() != 1 || selected.first() < 0 || size_t(selected.first()) >= rows.size())
        return;
    const SprRow &row = rows[size_t(selected.first())];
    showProgress(row.car, row.track);
}

void ProgressController::showProgress(const QString &car, const QString &track)
{
    const LapProgress progress = progressOf(car, track);
    m_shown = true;
    m_car = progress.car;
    m_track = progress.track;
    Q_EMIT progressReady(progress);
}

void ProgressController::progressClosed()
{
    m_shown = false;
}

void ProgressController::refresh()
{
    if (!m_shown)
        return;
    Q_EMIT progressChanged(progressOf(m_car, m_track));
}
