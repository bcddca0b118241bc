// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayReferenceController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "replay/ReferenceData.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

template <typename Row> const Row *rowAt(const std::vector<Row> &rows, int index)
{
    return index >= 0 && size_t(index) < rows.size() ? &rows[size_t(index)] : nullptr;
}

} // namespace

ReplayReferenceController::ReplayReferenceController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    connect(&m_outline, &QFutureWatcher<ReferenceSheet>::finished, this,
            [this] { finishShow(m_pending.subject, m_pending.code, m_outline.result()); });
}

ReplayReferenceController::~ReplayReferenceController()
{
    m_outline.waitForFinished();
}

void ReplayReferenceController::setShowSheet(ShowSheet showSheet)
{
    m_showSheet = std::move(showSheet);
    m_services.commands.setHandler(CommandId::ActReplayCarInfo, [this] { actReplayCarInfo(); });
    m_services.commands.setHandler(CommandId::ActReplayTrackInfo, [this] { actReplayTrackInfo(); });
}

void ReplayReferenceController::actReplayCarInfo()
{
    show(Subject::Car);
}

void ReplayReferenceController::actReplayTrackInfo()
{
    show(Subject::Track);
}

ReplayReferenceController::Choice ReplayReferenceController::chooseName(Subject subject) const
{
    const ViewState &view = m_services.view;
    const bool car = subject == Subject::Car;
    const MainTab tab = view.activeTab();
    Choice choice;
    if (tab == MainTab::SinglePlayer) {
        choice.selected = !view.selectedRows(ListId::SinglePlayer).isEmpty();
        if (const SprRow *row =
                rowAt(m_services.lists.sprList().rows, view.focusedRow(ListId::SinglePlayer)))
            choice.name = car ? row->car : row->track;
        return choice;
    }
    if (tab != MainTab::Multiplayer)
        return choice;
    const ListId list = view.focusedList(tab);
    choice.selected = !view.selectedRows(list).isEmpty();
    // A race's results belong to the focused replay: its track, the focused driver's car.
    const MprRow *race =
        rowAt(m_services.lists.mprList().rows, view.focusedRow(ListId::Multiplayer));
    if (!race)
        return choice;
    if (list == ListId::MultiplayerResults && car) {
        if (const MprResultRow *result = rowAt(race->results.rows(), view.focusedRow(list)))
            choice.name = result->car;
        return choice;
    }
    choice.name = car ? race->car : race->track;
    return choice;
}

void ReplayReferenceController::show(Subject subject)
{
    const bool car = subject == Subject::Car;
    UserInterface &ui = m_services.ui;
    const Choice choice = chooseName(subject);
    if (!choice.selected) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    const QString tag = car ? LogCategory::CarInfo : LogCategory::TrackInfo;
    const QString code =
        car ? m_services.reference.getCarCode(m_services.carInfoPath, choice.name)
            : m_services.reference.getTrackCode(m_services.trackInfoPath, choice.name);
    if (code.isEmpty()) {
        writeControllerLog(m_services.log, tag,
                           car ? QStringLiteral("Could not load car info: Unknown car")
                               : QStringLiteral("Could not load track info: Unknown track"));
        ui.showMessage(MessageKind::Error,
                       car ? QStringLiteral("Unknown car.") : QStringLiteral("Unknown track."));
        return;
    }
    showCode(subject, code);
}

void ReplayReferenceController::showCode(Subject subject, const QString &code)
{
    const bool car = subject == Subject::Car;
    const QString tag = car ? LogCategory::CarInfo : LogCategory::TrackInfo;
    writeControllerLog(
        m_services.log, tag,
        (car ? QStringLiteral("Loading car info: ") : QStringLiteral("Loading track info: ")) +
            code);
    const QString gameFolder = m_services.gameFolder.folder();
    ReferenceSheet sheet =
        car ? ReferenceSheet::car(m_services.reference, m_services.carInfoPath, gameFolder, code)
            : ReferenceSheet::trackValues(m_services.reference, m_services.trackInfoPath,
                                          m_services.programDataFolder, code);
    if (!car && sheet.needsOutline()) {
        // The path file may sit on a slow or odd file system: read it away from the window.
        if (m_outline.isRunning())
            return;
        m_pending = Pending{subject, code};
        m_outline.setFuture(QtConcurrent::run([sheet, gameFolder, code]() mutable {
            sheet.drawOutline(gameFolder, code);
            return sheet;
        }));
        return;
    }
    finishShow(subject, code, sheet);
}

void ReplayReferenceController::finishShow(Subject subject, const QString &code,
                                           const ReferenceSheet &sheet)
{
    const bool car = subject == Subject::Car;
    UserInterface &ui = m_services.ui;
    const QString tag = car ? LogCategory::CarInfo : LogCategory::TrackInfo;
    switch (sheet.status) {
    case ReferenceSheet::Status::FileMissing:
        ui.showMessage(MessageKind::Error,
                       car ? QStringLiteral("Cannot find car info file.\nReinstalling the "
                                            "application may fix this.")
                           : QStringLiteral("Cannot find track info file.\nReinstalling the "
                                            "application may fix this."));
        return;
    case ReferenceSheet::Status::UnknownCode:
        ui.showMessage(MessageKind::Error,
                       car ? QStringLiteral("Unknown car.") : QStringLiteral("Unknown track."));
        return;
    case ReferenceSheet::Status::Ok:
        break;
    }
    if (!sheet.pathFileError.isEmpty())
        writeControllerLog(m_services.log, tag,
                           QStringLiteral("Could not draw the track from %1: %2")
                               .arg(sheet.pathFile, sheet.pathFileError));
    m_showSheet(subject, code, sheet);
}
