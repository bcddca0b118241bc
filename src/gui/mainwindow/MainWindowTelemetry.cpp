// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the RAF laps: the traces window the controller's laps show in, the
// Telemetry level a replay's command narrows, the double-click on a lap and Lap Compare's delta.
#include "app/ExportController.h"
#include "app/TelemetryController.h"
#include "app/WindowServices.h"
#include "gui/dialogs/LapCompareWindow.h"
#include "gui/dialogs/TelemetryWindow.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"

#include <QTabWidget>

void MainWindow::connectTelemetry()
{
    TelemetryController &controller = m_app->telemetry;
    connect(&controller, &TelemetryController::tracesReady, this,
            [this](const TelemetryController::Traces &traces) {
                if (!m_telemetryWindow) {
                    ExportController &exports = m_app->exports;
                    TelemetryWindow::Exports to{
                        [&exports](const ExportTable &table) {
                            exports.exportTable(table, ExportFormat::Csv);
                        },
                        [&exports](const QByteArray &png) { exports.exportPicture(png); }};
                    m_telemetryWindow = new TelemetryWindow(to, this);
                    m_telemetryWindow->setAttribute(Qt::WA_DeleteOnClose);
                }
                m_telemetryWindow->showTraces(traces);
                m_telemetryWindow->show();
                m_telemetryWindow->raise();
                m_telemetryWindow->activateWindow();
            });
    connect(&controller, &TelemetryController::telemetryRequested, this,
            &MainWindow::showTelemetryOf);
    // A double-click traces the lap, or the two selected with it.
    connect(m_rafPanel, &ListPanel::rowActivated, this, [this](int row) {
        QList<int> rows = m_rafPanel->selectedRows();
        if (!rows.contains(row) || rows.size() > 2)
            rows = {row};
        m_app->telemetry.showTraces(rows);
    });
}

void MainWindow::showTelemetryOf(const QString &words)
{
    m_pgMain->setCurrentIndex(int(MainTab::SinglePlayer));
    m_gridSPR->setCurrentIndex(CommandEnabling::SprTelemetry);
    m_rafPanel->setSearchText(words);
}

TelemetryWindow *MainWindow::telemetryWindow() const
{
    return m_telemetryWindow;
}
