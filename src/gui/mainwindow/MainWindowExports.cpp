// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the exports: the grids and charts as shown, and the Export window.
#include "app/ExportController.h"
#include "app/WindowServices.h"
#include "commands/CommandEnabling.h"
#include "gui/dialogs/GridExportDialog.h"
#include "gui/mainwindow/GridTableExport.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/MainWindowViewState.h"

#include <QTabWidget>

void MainWindow::connectExports()
{
    // "Single Player - Replays", "Multiplayer - Car Trends"...
    const auto title = [this](MainTab tab) {
        const int level = m_viewState->activeLevel(tab);
        // The tab caption loses its & shortcut marker, so "&Single Player" with the level caption
        // "Replays" gives "Single Player - Replays".
        return m_pgMain->tabText(int(tab)).remove(QLatin1Char('&')) + QStringLiteral(" - ") +
               CommandEnabling::levels(tab).value(level).caption;
    };
    // Returns the list the active level shows. On the single-player tab, the records and Telemetry
    // levels have their own panels and any other level shows the replay list. On Ranks, level 0 is
    // the hotlap chart and any other level is the user's hotlaps.
    const auto panelOf = [this](MainTab tab) {
        switch (tab) {
        case MainTab::SinglePlayer:
            if (m_viewState->activeLevel(tab) == CommandEnabling::SprPersonalRecords)
                return m_recordsPanel;
            if (m_viewState->activeLevel(tab) == CommandEnabling::SprTelemetry)
                return m_rafPanel;
            return m_sprPanel;
        case MainTab::Multiplayer:
            return m_mprPanel;
        case MainTab::Ranks:
            break;
        }
        return m_viewState->activeLevel(MainTab::Ranks) == 0 ? m_hotlapChartPanel
                                                             : m_myHotlapsPanel;
    };

    ExportController::Window window;
    // Each callback reads the window's state when the controller calls it, so an export follows
    // whichever tab and level are active at that moment.
    window.gridTable = [title, panelOf](MainTab tab, bool onlySelected, bool expandGroups) {
        return GridTableExport::table(*panelOf(tab), title(tab), onlySelected, expandGroups);
    };
    window.shownRows = [this](ListId list) { return GridTableExport::shownRows(*listPanel(list)); };
    window.isGrouped = [panelOf](MainTab tab) { return panelOf(tab)->isGrouped(); };
    // Level 1 labels its first column Car, and any other chart level labels it Track. A level with
    // no chart view yields an empty table, just as chartPicture then yields empty bytes.
    window.chartTable = [this, title](MainTab tab) {
        const int level = m_viewState->activeLevel(tab);
        const UsageChartView *view = chart(tab, level);
        if (!view)
            return ExportTable{};
        return GridTableExport::chartTable(
            *view, title(tab), level == 1 ? QStringLiteral("Car") : QStringLiteral("Track"));
    };
    window.chartPicture = [this](MainTab tab) {
        const UsageChartView *view = chart(tab, m_viewState->activeLevel(tab));
        return view ? GridTableExport::chartPicture(*view) : QByteArray();
    };
    window.showExportWindow = [this](GridExportOptions &options,
                                     const ExportController::RunExport &run) {
        // The export window runs modally. Its browse callback asks the user interface for a
        // folder, starting from the path it is given.
        GridExportDialog dialog(
            options, run,
            [this](const QString &start) {
                FileDialogRequest request;
                request.caption = tr("Browse for output folder");
                request.fileName = start;
                return userInterface().askFolder(request);
            },
            this);
        dialog.exec();
    };
    // The controller takes the callbacks by move. They capture this, so they stay valid only while
    // the window lives.
    m_app->exports.setWindow(std::move(window));
}
