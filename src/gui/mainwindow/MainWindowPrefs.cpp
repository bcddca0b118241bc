// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the Preferences: it lends the window, and shows what an apply
// changed (view options, style sheet, chart colours, highlights) and the driver names that a
// name-only refresh recomputed (the info panel's player row follows through its controller).
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "app/PreferencesController.h"
#include "app/WindowServices.h"
#include "gui/dialogs/PreferencesDialog.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/ListStyleSheets.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QApplication>

void MainWindow::connectPreferences()
{
    PreferencesController &prefs = m_app->preferences;
    prefs.setShowWindow([this] {
        PreferencesDialog window(m_app->preferences, m_app->gameFolder, this);
        window.exec();
    });
    connect(&prefs, &PreferencesController::prefsApplied, this, &MainWindow::applyPreferences);
    connect(&m_app->lists, &ListRebuildController::driverNamesRefreshed, this,
            &MainWindow::showRefreshedDriverNames);
}

void MainWindow::applyPreferences()
{
    const Settings &settings = m_app->settings;
    for (const ViewOptions::OptionInfo &option : ViewOptions::all())
        applyViewOption(option.option, ViewOptions::value(settings.grid, option.option));
    const int sheet = m_app->preferences.styleSheet();
    for (ListPanel *panel :
         {m_sprPanel, m_mprPanel, m_resultsPanel, m_hotlapChartPanel, m_myHotlapsPanel})
        panel->view()->setPalette(ListStyleSheets::palette(sheet, QApplication::palette()));
    m_replayInfo->sheet()->setPalette(ListStyleSheets::palette(sheet, QApplication::palette()));
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartTracksSPR, m_chartCarsMPR, m_chartTracksMPR})
        view->setVaryColours(settings.chartTrends.varyValueColours);
    applyHighlights();
    updateEmptyLists();
}

void MainWindow::showRefreshedDriverNames()
{
    applyDriverNames();
    m_sprModel->userColumnChanged();
}
