// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TelemetryController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "catalogue/LapComparison.h"
#include "catalogue/RafRow.h"
#include "commands/CommandTable.h"
#include "replay/FileAccess.h"

#include <algorithm>

TelemetryController::TelemetryController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    m_services.commands.setHandler(CommandId::ActTelemetryTraces, [this] { actTelemetryTraces(); });
    m_services.commands.setHandler(CommandId::ActReplayTelemetry, [this] { actReplayTelemetry(); });
}

void TelemetryController::actTelemetryTraces()
{
    showTraces(m_services.view.selectedRows(ListId::Telemetry));
}

void TelemetryController::showTraces(const QList<int> &rows)
{
    UserInterface &ui = m_services.ui;
    const std::vector<RafRow> &list = m_services.lists.rafRows();
    if (rows.isEmpty()) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select one or two laps."));
        return;
    }
    Traces traces;
    QStringList failures;
    const RafReader reader(m_services.reference, m_services.carInfoPath);
    for (int row : rows) {
        if (row < 0 || size_t(row) >= list.size())
            continue;
        const RafRow &listed = list[size_t(row)];
        const QString shown = FileAccess::shownText(listed.file);
        if (listed.damaged()) {
            failures << shown + QStringLiteral(": ") + listed.damage;
            continue;
        }
        // The file now, not as the list read it: it may have changed since.
        RafRead read = reader.readLap(listed.path);
        if (!read.ok()) {
            failures << shown + QStringLiteral(": ") +
                            (read.reason.isEmpty() ? QStringLiteral("the file is gone")
                                                   : read.reason);
            continue;
        }
        traces.laps.push_back({shown, std::move(read.lap)});
    }
    if (!failures.isEmpty()) {
        ui.showMessage(MessageKind::Error, QStringLiteral("These laps cannot be traced:\n") +
                                               failures.join(QLatin1Char('\n')));
        return;
    }
    if (traces.laps.empty())
        return;
    traces.track = ReferenceSheet::track(
        m_services.reference, m_services.trackInfoPath, m_services.programDataFolder,
        m_services.gameFolder.folder(), traces.laps.front().lap.header.trackCode);
    Q_EMIT tracesReady(traces);
}

void TelemetryController::actReplayTelemetry()
{
    const int row = m_services.view.focusedRow(ListId::SinglePlayer);
    const std::vector<SprRow> &replays = m_services.lists.sprList().rows;
    if (m_services.view.selectedRows(ListId::SinglePlayer).size() != 1 || row < 0 ||
        size_t(row) >= replays.size()) {
        m_services.ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    const SprRow &replay = replays[size_t(row)];
    const std::vector<RafRow> &laps = m_services.lists.rafRows();
    const std::vector<int> found = RafRows::lapsOf(
        laps, replay, m_services.reference, m_services.carInfoPath, m_services.trackInfoPath);
    if (found.empty()) {
        m_services.ui.showMessage(
            MessageKind::Information,
            QStringLiteral("The game's analyser holds no laps of the %1 on %2.\nThe game saves "
                           "them in data/raf when the data is saved from a replay.")
                .arg(replay.car, replay.track));
        return;
    }
    // The list shows the codes: they find the laps whatever the player or file.
    const RafRow &first = laps[size_t(found.front())];
    Q_EMIT telemetryRequested(first.car + QLatin1Char(' ') + first.track);
}

QList<int> TelemetryController::lapsOf(const LapComparison &comparison) const
{
    const std::vector<SprRow> &replays = m_services.lists.sprList().rows;
    const std::vector<RafRow> &laps = m_services.lists.rafRows();
    QList<int> found;
    for (const LapComparison::Line &line : comparison.lines()) {
        if (line.kind != LapComparison::Line::Kind::Replay || !line.lap || line.row < 0 ||
            size_t(line.row) >= replays.size())
            continue;
        for (int lap : RafRows::lapsOf(laps, replays[size_t(line.row)], m_services.reference,
                                       m_services.carInfoPath, m_services.trackInfoPath)) {
            if (RafRows::lapMs(laps[size_t(lap)]) == *line.lap && !found.contains(lap)) {
                found << lap;
                break;
            }
        }
    }
    // Each against the fastest.
    std::stable_sort(found.begin(), found.end(), [&laps](int a, int b) {
        return RafRows::lapMs(laps[size_t(a)]) < RafRows::lapMs(laps[size_t(b)]);
    });
    return found;
}
