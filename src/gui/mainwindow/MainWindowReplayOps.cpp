// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the replay operations: the notes, rename and information windows the
// controllers show, the info panel they fill, and the rows they edit.
#include "app/ExportController.h"
#include "app/LapCompareController.h"
#include "app/ListRebuildController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayInfoController.h"
#include "app/ReplayNotesController.h"
#include "app/ReplayReferenceController.h"
#include "app/TelemetryController.h"
#include "app/ViewSettingsController.h"
#include "app/WindowServices.h"
#include "gui/dialogs/CarInfoDialog.h"
#include "gui/dialogs/LapCompareWindow.h"
#include "gui/dialogs/RenameReplayDialog.h"
#include "gui/dialogs/ReplayNotesDialog.h"
#include "gui/dialogs/TrackInfoDialog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QClipboard>
#include <QGuiApplication>

// Works like the progress chart: there is one compare window, built on the first ready comparison
// with exports to CSV, HTML and PNG, deleted on close, and told of each later comparison.
void MainWindow::connectLapCompare()
{
    LapCompareController &controller = m_app->lapCompare;
    connect(&controller, &LapCompareController::comparisonReady, this,
            [this](const LapComparison &comparison) {
                if (!m_lapCompareWindow) {
                    ExportController &exports = m_app->exports;
                    LapCompareWindow::Exports to{
                        [&exports](const ExportTable &table) {
                            exports.exportTable(table, ExportFormat::Csv);
                        },
                        [&exports](const ExportTable &table) {
                            exports.exportTable(table, ExportFormat::Html);
                        },
                        [&exports](const QByteArray &png) { exports.exportPicture(png); }};
                    m_lapCompareWindow = new LapCompareWindow(to, this);
                    m_lapCompareWindow->setAttribute(Qt::WA_DeleteOnClose);
                    // Closing the window tells the controller that the comparison is closed.
                    connect(m_lapCompareWindow, &QDialog::finished, this,
                            [this] { m_app->lapCompare.comparisonClosed(); });
                }
                m_lapCompareWindow->showComparison(comparison);
                // The delta-traces offer is renewed after each comparison shown, so it follows the
                // laps now compared.
                offerDeltaTraces(comparison);
                m_lapCompareWindow->show();
                m_lapCompareWindow->raise();
                m_lapCompareWindow->activateWindow();
            });
    connect(&controller, &LapCompareController::comparisonChanged, this,
            [this](const LapComparison &comparison) {
                if (!m_lapCompareWindow)
                    return;
                m_lapCompareWindow->showComparison(comparison);
                offerDeltaTraces(comparison);
            });
}

// The lap list is copied into the action, so a later click shows the traces of the laps this
// comparison had; the window gets their count, e.g. 2 for two laps.
void MainWindow::offerDeltaTraces(const LapComparison &comparison)
{
    const QList<int> laps = m_app->telemetry.lapsOf(comparison);
    m_lapCompareWindow->setDeltaTraces(int(laps.size()),
                                       [this, laps] { m_app->telemetry.showTraces(laps); });
}

void MainWindow::connectReplayOperations()
{
    connectLapCompare();
    using Step = ReplayFilesController::RenameStep;
    // The note window answers true only when accepted; the controller's save callback is passed to
    // it unchanged.
    m_app->replayNotes.setEditNote(
        [this](const QString &note, const ReplayNotesController::SaveNote &save) {
            ReplayNotesDialog window(note, save, this);
            return window.exec() == QDialog::Accepted;
        });
    // Maps the dialog's outcome to the controller's rename step. newName is written only for
    // Renamed; NotRenamed breaks out to the same final answer.
    m_app->replayFiles.setAskRename([this](const QString &file, int index,
                                           const ReplayFilesController::Rename &rename,
                                           QString *newName) {
        RenameReplayDialog window(file, index, rename, this);
        window.exec();
        switch (window.outcome()) {
        case RenameReplayDialog::Outcome::Renamed:
            *newName = window.newName();
            return Step::Renamed;
        case RenameReplayDialog::Outcome::Aborted:
            return Step::Aborted;
        case RenameReplayDialog::Outcome::NotRenamed:
            break;
        }
        return Step::NotRenamed;
    });

    // The middle argument goes unused: the subject picks the car or the track window, and the
    // sheet fills it.
    m_app->replayReference.setShowSheet([this](ReplayReferenceController::Subject subject,
                                               const QString &, const ReferenceSheet &sheet) {
        if (subject == ReplayReferenceController::Subject::Car)
            CarInfoDialog(sheet, this).exec();
        else
            TrackInfoDialog(sheet, this).exec();
    });
    // A bar of a trend chart stands for its car or track: a click opens its window.
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartCarsMPR, m_chartTracksSPR, m_chartTracksMPR}) {
        // Both cars charts open car windows, and both tracks charts open track windows.
        const auto subject = view == m_chartCarsSPR || view == m_chartCarsMPR
                                 ? ReplayReferenceController::Subject::Car
                                 : ReplayReferenceController::Subject::Track;
        connect(view, &UsageChartView::valueClicked, this, [this, subject](const QString &code) {
            m_app->replayReference.showCode(subject, code);
        });
    }

    ListRebuildController &lists = m_app->lists;
    // sprRowChanged has two slots, called in connection order: the model redraws the row first,
    // then the selection handler updates the commands.
    connect(&lists, &ListRebuildController::sprRowChanged, m_sprModel, &ListModel::rowChanged);
    connect(&lists, &ListRebuildController::mprRowChanged, m_mprModel, &ListModel::rowChanged);
    // The notes picture of a row changed: "Remove Notes" follows it.
    connect(&lists, &ListRebuildController::sprRowChanged, this,
            &MainWindow::onSprSelectionChanged);

    // The show flag sets the panel's visibility; when it is shown, the dock is raised so that it
    // comes forward if it shares a tabbed area.
    connect(&m_app->replayInfo, &ReplayInfoController::replayInfoReady, this,
            [this](const QList<ReplayInfo::Row> &rows, bool show) {
                m_replayInfo->showRows(rows);
                m_replayInfo->setVisible(show);
                if (show)
                    m_replayInfo->raise();
            });
    // A refresh only refills the rows and leaves the panel's visibility as it was.
    connect(&m_app->replayInfo, &ReplayInfoController::replayInfoRefreshed, m_replayInfo,
            &ReplayInfoDock::showRows);
    // Copies the value of the info panel's focused cell to the clipboard as text.
    connect(&m_app->viewSettings, &ViewSettingsController::copyInfoCellRequested, this,
            [this] { QGuiApplication::clipboard()->setText(m_replayInfo->focusedValue()); });
}
