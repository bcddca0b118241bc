// The ranks page's part of the main window: the filter choices and the hotlap views, filled
// from the hotlaps controller and kept up with its answers.
#include "app/HotlapsController.h"
#include "app/TDMod.h"
#include "gui/mainwindow/RanksTableModel.h"
#include "gui/mainwindow/TFrmMain.h"

void TFrmMain::attachHotlaps()
{
    HotlapsController &hotlaps = m_dmod->hotlaps();
    setRanksFilterChoices(hotlaps.carChoices(), hotlaps.trackChoices());
    const auto showChart = [this, &hotlaps] { m_hotlapChartModel->setRows(hotlaps.chartRows()); };
    const auto showMine = [this, &hotlaps] { m_myHotlapsModel->setRows(hotlaps.myHotlapRows()); };
    showChart();
    showMine();
    connect(&hotlaps, &HotlapsController::chartChanged, this, showChart);
    connect(&hotlaps, &HotlapsController::myHotlapsChanged, this, showMine);
}
