// SPDX-License-Identifier: GPL-3.0-or-later
// The ranks page's part of the main window: the filter choices and the hotlap views, filled
// from the hotlaps controller and kept up with its answers.
#include "app/HotlapsController.h"
#include "app/ListRebuildController.h"
#include "app/WindowServices.h"
#include "gui/mainwindow/ListPlaceKeeper.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/RanksTableModel.h"

#include <QFileInfo>

void MainWindow::attachHotlaps()
{
    HotlapsController &hotlaps = m_app->hotlaps;
    setRanksFilterChoices(hotlaps.carChoices(), hotlaps.trackChoices());
    const auto showChart = [this, &hotlaps] { m_hotlapChartModel->setRows(hotlaps.chartRows()); };
    const auto showMine = [this, &hotlaps] { m_myHotlapsModel->setRows(hotlaps.myHotlapRows()); };
    showChart();
    showMine();
    connect(&hotlaps, &HotlapsController::chartChanged, this, showChart);
    connect(&hotlaps, &HotlapsController::myHotlapsChanged, this, showMine);
    // A replay just downloaded is the row the user wants to see next.
    connect(&hotlaps, &HotlapsController::finished, this,
            [this](const HotlapsController::Result &result) {
                const bool replay = result.kind == LFSWRequest::WRReplay ||
                                    result.kind == LFSWRequest::HotlapReplay;
                if (replay && result.outcome == HotlapsController::Outcome::Updated && m_sprPlace)
                    m_sprPlace->select(QFileInfo(result.path).fileName(),
                                       m_app->lists.isScanning());
            });
}
