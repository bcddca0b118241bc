// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the progress chart: the window the controller's charts show in, the
// records' double-click that asks for one, and the replay a point of the chart picks.
#include "app/ExportController.h"
#include "app/ProgressController.h"
#include "app/WindowServices.h"
#include "catalogue/SprListBuilder.h"
#include "gui/dialogs/ProgressChartWindow.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/PersonalRecordsModel.h"

#include <QTabWidget>

// One chart window is built on the first ready chart; after that, each ready chart is shown in it
// and brought to the front.
void MainWindow::connectProgress()
{
    ProgressController &controller = m_app->progress;
    connect(&controller, &ProgressController::progressReady, this,
            [this](const LapProgress &progress) {
                if (!m_progressWindow) {
                    ExportController &exports = m_app->exports;
                    ProgressChartWindow::Exports to{
                        [&exports](const QByteArray &png) { exports.exportPicture(png); },
                        [&exports](const QByteArray &svg) { exports.exportDrawing(svg); }};
                    m_progressWindow = new ProgressChartWindow(to, this);
                    // The window deletes itself on close, and its finished signal tells the
                    // controller that the chart is closed.
                    m_progressWindow->setAttribute(Qt::WA_DeleteOnClose);
                    connect(m_progressWindow, &QDialog::finished, this,
                            [this] { m_app->progress.progressClosed(); });
                    connect(m_progressWindow, &ProgressChartWindow::replayClicked, this,
                            &MainWindow::selectReplay);
                }
                m_progressWindow->showProgress(progress);
                m_progressWindow->show();
                m_progressWindow->raise();
                m_progressWindow->activateWindow();
            });
    // A changed chart only refreshes a window that is already open; it never opens one.
    connect(&controller, &ProgressController::progressChanged, this,
            [this](const LapProgress &progress) {
                if (m_progressWindow)
                    m_progressWindow->showProgress(progress);
            });
    // A record's double-click charts its car and track.
    connect(m_recordsPanel, &ListPanel::rowActivated, this, [this](int row) {
        // A row that gives no record is ignored.
        if (const PersonalRecord *record = m_recordsModel->row(row))
            m_app->progress.showProgress(record->best.car, record->best.track);
    });
}

// Looks the file up by name in the single-player list, switches to that tab's first level, then
// selects and scrolls to the row. The scroll goes through viewIndexOf because the view's row order
// can differ from the list's. With no list or no match, nothing changes.
void MainWindow::selectReplay(const QString &file)
{
    if (!m_sprList)
        return;
    const std::vector<SprRow> &rows = m_sprList->rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].file != file)
            continue;
        m_pgMain->setCurrentIndex(int(MainTab::SinglePlayer));
        m_gridSPR->setCurrentIndex(0);
        m_sprPanel->selectRows({int(i)});
        m_sprPanel->view()->scrollTo(m_sprPanel->viewIndexOf(int(i)));
        return;
    }
}
