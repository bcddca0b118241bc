// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the command rules: it reports tab, level and selection changes to
// the core rules, applies the view options and look and feel, runs the commands that are matters
// of its widgets, and lends the controllers its dialogs.
#include "app/GameFolderController.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "app/ObsoleteReplaysController.h"
#include "app/ReplayInfoController.h"
#include "app/ViewSettingsController.h"
#include "app/WindowServices.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/SprListBuilder.h"
#include "commands/LookAndFeel.h"
#include "gui/dialogs/ObsoleteReplaysDialog.h"
#include "gui/mainwindow/CommandActions.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/MainWindowUserInterface.h"
#include "gui/mainwindow/MainWindowViewState.h"
#include "gui/mainwindow/MprResultsModel.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/PersonalRecordsModel.h"
#include "gui/mainwindow/RafTableModel.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"
#include "replay/ReferenceData.h"
#include "settings/RememberedViews.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

namespace {
using C = CommandId;
} // namespace

// Binds the window to its services, exactly once (asserted). The order matters: commands and
// actions come before the bars, the panel table before any view option is applied, handlers are
// connected before the start settings fire them, and layouts are restored before the lists are
// filled. The place keepers are made only after the first setReplayLists, whose list handlers skip
// restoring while the keepers are absent.
void MainWindow::attach(const WindowServices &services,
                        const LayoutVersions::ToolbarDecision &toolbars)
{
    Q_ASSERT(!m_app);
    // From here on m_app is set; the handlers that test it for null do nothing before this line.
    m_app = std::make_unique<WindowServices>(services);
    m_userInterface->setCommands(&m_app->commands);
    // The actions are created with the window as their Qt parent.
    m_actions = new CommandActions(m_app->commands, m_pictures, this);
    createBars();
    applyToolbarDecision(toolbars);

    using V = ViewOptions::View;
    // Pairs each view a view option can name with its panel; applyViewOption walks this table to
    // reach the panels an option affects.
    const std::pair<V, ListPanel *> views[] = {{V::SinglePlayerList, m_sprPanel},
                                               {V::MultiplayerList, m_mprPanel},
                                               {V::MultiplayerResults, m_resultsPanel},
                                               {V::HotlapChart, m_hotlapChartPanel},
                                               {V::MyHotlaps, m_myHotlapsPanel},
                                               {V::PersonalRecords, m_recordsPanel},
                                               {V::Telemetry, m_rafPanel}};
    m_viewPanels.assign(std::begin(views), std::end(views));

    // Each chart's full-name lookup captures its file path by value, the car file for the cars
    // charts and the track file for the tracks charts, and reads the FullName value for a code
    // when asked.
    const QString carInfo = m_app->carInfoPath;
    const QString trackInfo = m_app->trackInfoPath;
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartCarsMPR, m_chartTracksSPR, m_chartTracksMPR}) {
        const bool cars = view == m_chartCarsSPR || view == m_chartCarsMPR;
        view->setFullNames([this, path = cars ? carInfo : trackInfo](const QString &code) {
            return m_app->reference.value(path, code, QStringLiteral("FullName"));
        });
    }

    connectHandlers();
    connectViewEvents();
    // Column and chart layouts are restored before the models get any rows.
    restoreListLayouts();
    // The filter lists are filled before the start-up enabling that reads them.
    attachHotlaps();
    applyStartSettings();
    // Sets the empty-list texts before the first lists arrive; the same step runs again on each
    // game folder change and when detection finishes.
    updateEmptyLists();
    ListRebuildController &lists = m_app->lists;
    // The first lists are the controller's own objects, held by pointer; each rebuilt signal later
    // refreshes the views from them.
    setReplayLists(&lists.sprList(), &lists.mprList());
    connect(&lists, &ListRebuildController::sprListRebuilt, this, &MainWindow::sprListChanged);
    connect(&lists, &ListRebuildController::mprListRebuilt, this, &MainWindow::mprListChanged);
    // A rebuild keeps the user's place in the lists.
    m_sprPlace = std::make_unique<ListPlaceKeeper>(
        *m_sprPanel, [this](int row) { return m_sprList->rows.at(size_t(row)).file; },
        [this] { return int(m_sprList->rows.size()); });
    // Like the single-player keeper, this one knows a row by its replay file and reads the row
    // count from the current list, so a rebuild's remember and restore find the same replay at its
    // new row.
    m_mprPlace = std::make_unique<ListPlaceKeeper>(
        *m_mprPanel, [this](int row) { return m_mprList->rows.at(size_t(row)).file; },
        [this] { return int(m_mprList->rows.size()); });
    // Each list's place is remembered just before its rebuild, and sprListChanged or
    // mprListChanged restores it afterwards.
    connect(&lists, &ListRebuildController::sprListAboutToChange, this,
            [this] { m_sprPlace->remember(); });
    connect(&lists, &ListRebuildController::mprListAboutToChange, this,
            [this] { m_mprPlace->remember(); });
    connect(&lists, &ListRebuildController::sprReferenceColumnsRefreshed, m_sprModel,
            &SprTableModel::referenceColumnsChanged);

    // The records follow the list: each is known by its car and track across a rebuild.
    m_recordsModel->setRows(&lists.personalRecords());
    // Records are known by car and track joined with a tab, so that, e.g., car "a" with track "bc"
    // and car "ab" with track "c" give different keys.
    m_recordsPlace = std::make_unique<ListPlaceKeeper>(
        *m_recordsPanel,
        [this](int row) {
            const PersonalRecord *record = m_recordsModel->row(row);
            return record->best.car + QLatin1Char('\t') + record->best.track;
        },
        [this] { return m_recordsModel->rowCount(); });
    connect(&lists, &ListRebuildController::personalRecordsAboutToChange, this,
            [this] { m_recordsPlace->remember(); });
    // The model resets before the place is restored, so the restore searches the new rows.
    connect(&lists, &ListRebuildController::personalRecordsChanged, this, [this] {
        m_recordsModel->rowsReset();
        m_recordsPlace->restore();
    });

    // The laps are known by their files across a rebuild.
    m_rafModel->setRows(&lists.rafRows());
    // The laps' model reads the controller's rows by pointer, and its keeper knows a lap by its
    // file.
    m_rafPlace = std::make_unique<ListPlaceKeeper>(
        *m_rafPanel, [this](int row) { return m_rafModel->row(row)->file; },
        [this] { return m_rafModel->rowCount(); });
    connect(&lists, &ListRebuildController::rafRowsAboutToChange, this,
            [this] { m_rafPlace->remember(); });
    connect(&lists, &ListRebuildController::rafRowsRebuilt, this, [this] {
        m_rafModel->rowsReset();
        m_rafPlace->restore();
    });
    // A single lap's change redraws only its row, with no reset and no place restore.
    connect(&lists, &ListRebuildController::rafRowChanged, m_rafModel, &ListModel::rowChanged);
}

// Replaces both lists together; a null list leaves its model with no rows.
void MainWindow::setReplayLists(const SprList *spr, const MprList *mpr)
{
    // The results detail is cleared first, as it points into the old multiplayer rows.
    m_resultsModel->setRace(nullptr);
    m_sprList = spr;
    m_mprList = mpr;
    m_sprModel->setRows(spr ? &spr->rows : nullptr);
    m_mprModel->setRows(mpr ? &mpr->rows : nullptr);
    sprListChanged();
    mprListChanged();
}

// After the reset, the place keeper, once it exists, selects the remembered replay again; a null
// list gives the charts empty usage.
void MainWindow::sprListChanged()
{
    m_sprModel->rowsReset();
    if (m_sprPlace)
        m_sprPlace->restore();
    const UsageCharts usage = m_sprList ? m_sprList->usage : UsageCharts{};
    m_chartCarsSPR->setUsage(usage.cars);
    m_chartTracksSPR->setUsage(usage.tracks);
}

// Does the same as sprListChanged for the multiplayer list and charts, and also clears the results
// detail.
void MainWindow::mprListChanged()
{
    // The detail points into the old rows.
    m_resultsModel->setRace(nullptr);
    m_mprModel->rowsReset();
    if (m_mprPlace)
        m_mprPlace->restore();
    const UsageCharts usage = m_mprList ? m_mprList->usage : UsageCharts{};
    m_chartCarsMPR->setUsage(usage.cars);
    m_chartTracksMPR->setUsage(usage.tracks);
}

// Fills the car and track filter lists with no pick, then, once services are attached, picks the
// stored filters. Signals are blocked throughout, so onRanksFilterPicked does not run for each
// change.
void MainWindow::setRanksFilterChoices(const QStringList &cars, const QStringList &tracks)
{
    for (auto [combo, items] : {std::pair{m_cboCar, cars}, std::pair{m_cboTrack, tracks}}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
        // Index -1 shows no pick, which onRanksFilterPicked reads as an empty filter.
        combo->setCurrentIndex(-1);
    }
    if (!m_app)
        return;
    const Settings &settings = m_app->settings;
    for (auto [combo, stored] : {std::pair{m_cboCar, settings.ranks.carFilter},
                                 std::pair{m_cboTrack, settings.ranks.trackFilter}}) {
        const QSignalBlocker quiet(combo);
        // Qt::MatchFixedString ignores case; a stored filter missing from the items gives -1, so
        // nothing is picked.
        combo->setCurrentIndex(combo->findText(stored, Qt::MatchFixedString));
    }
    // The stored filters stay as they are; "Go" follows what the lists now show.
    m_app->viewSettings.ranksFilterPicked(QString(), QString());
}

// Connects this file's settings signals and its dialog hook, then each other part of the window in
// turn.
void MainWindow::connectHandlers()
{
    ViewSettingsController &viewSettings = m_app->viewSettings;
    connect(&viewSettings, &ViewSettingsController::viewOptionChanged, this,
            &MainWindow::applyViewOption);
    connect(&viewSettings, &ViewSettingsController::lookAndFeelChanged, this,
            [this](LookAndFeel::Appearance appearance) { m_lookAndFeel.apply(appearance); });
    connect(&viewSettings, &ViewSettingsController::chartColoursChanged, this,
            &MainWindow::applyChartColours);
    connect(&viewSettings, &ViewSettingsController::restoreRequested, this,
            &MainWindow::bringToFront);
    // Only the lists on view reset their columns, as activeLists gives them.
    connect(&viewSettings, &ViewSettingsController::columnsResetRequested, this, [this] {
        for (ListPanel *panel : activeLists())
            panel->resetColumns();
    });
    ObsoleteReplaysController &obsolete = m_app->obsoleteReplays;
    // A cancelled version dialog answers nullopt, an accepted one the picked version.
    obsolete.setAskMinimumVersion(
        [this](const QStringList &choices, const QString &current) -> std::optional<QString> {
            ObsoleteReplaysDialog dialog(choices, current, this);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.pickedVersion();
        });
    connect(&obsolete, &ObsoleteReplaysController::highlightChanged, this,
            &MainWindow::applyHighlights);
    connectReplayOperations();
    connectOrganise();
    connectProgress();
    connectTelemetry();
    connectHelpWindows();
    connectPreferences();
    connectExports();
}

// Single-player gives the records or laps panel by level, otherwise the replay list; multiplayer
// gives both the races and the results; the ranks page gives My Hotlaps or the hotlap chart by
// level. A tab value outside the switch also ends on the ranks case.
QList<ListPanel *> MainWindow::activeLists() const
{
    switch (m_viewState->activeTab()) {
    case MainTab::SinglePlayer:
        if (m_viewState->activeLevel(MainTab::SinglePlayer) == CommandEnabling::SprPersonalRecords)
            return {m_recordsPanel};
        if (m_viewState->activeLevel(MainTab::SinglePlayer) == CommandEnabling::SprTelemetry)
            return {m_rafPanel};
        return {m_sprPanel};
    case MainTab::Multiplayer:
        return {m_mprPanel, m_resultsPanel};
    case MainTab::Ranks:
        break;
    }
    return {m_viewState->activeLevel(MainTab::Ranks) == CommandEnabling::RanksMyHotlaps
                ? m_myHotlapsPanel
                : m_hotlapChartPanel};
}

// Runs at attach, on each game folder change and when detection finishes. Before attach m_app is
// null, so the lists keep their models' own empty texts.
void MainWindow::updateEmptyLists()
{
    // Without a game folder there is nothing to list; the list says so and offers the way out,
    // with the copies of the game found on this computer.
    const bool noGameFolder = m_app && m_app->gameFolder.folder().isEmpty();
    QString text = tr("No game folder is set, so there are no replays to list.\n"
                      "Choose the folder Live for Speed is installed in: the one that "
                      "holds LFS.exe.");
    if (noGameFolder) {
        GameFolderController &gameFolder = m_app->gameFolder;
        // Detection is started on every call while no folder is set. The text follows its state:
        // while running it adds a waiting line, when done with matches it lists them, and when
        // done with none it adds nothing.
        gameFolder.startDetection();
        QStringList found;
        for (const QString &folder : gameFolder.detectedFolders())
            found.append(QStringLiteral("    ") + QDir::toNativeSeparators(folder));
        if (!gameFolder.detectionDone())
            text += tr("\n\nLooking for Live for Speed on this computer...");
        else if (!found.isEmpty())
            text += tr("\n\nLive for Speed was found here:\n") + found.join(QLatin1Char('\n'));
    }
    // Only the two replay lists show this text and action; with a folder set, the action text is
    // blank.
    for (ListPanel *panel : {m_sprPanel, m_mprPanel}) {
        panel->view()->setEmptyText(noGameFolder ? text : panel->model()->emptyText());
        panel->view()->setEmptyAction(noGameFolder ? tr("Choose Game Folder...") : QString());
    }
}

// Tab, level, selection and filter changes all go to the handlers below, which report them to the
// view settings.
void MainWindow::connectViewEvents()
{
    connect(m_pgMain, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer, MainTab::Ranks}) {
        connect(levels(tab), &QTabWidget::currentChanged, this,
                [this, tab](int level) { onLevelChanged(tab, level); });
    }
    connect(m_sprPanel, &ListPanel::selectionChanged, this, &MainWindow::onSprSelectionChanged);
    connect(m_recordsPanel, &ListPanel::selectionChanged, this, &MainWindow::onSprSelectionChanged);
    connect(m_rafPanel, &ListPanel::selectionChanged, this, &MainWindow::onSprSelectionChanged);
    // Activating a replay focuses the single-player grid and asks for its info with the show flag
    // set.
    connect(m_sprPanel, &ListPanel::rowActivated, this, [this](int row) {
        m_gridSPR->setFocus();
        m_app->replayInfo.showReplayInfo(row, true);
    });
    // The results follow the current race; no current row gives a null race, an empty results list
    // and the plain caption.
    connect(m_mprPanel, &ListPanel::currentRowChanged, this, [this](int row) {
        const MprRow *race = m_mprModel->row(row);
        m_resultsModel->setRace(race);
        m_resultsCaption->setText(race ? tr("Results - %1").arg(race->file) : tr("Results"));
    });
    for (QComboBox *combo : {m_cboCar, m_cboTrack})
        connect(combo, &QComboBox::currentIndexChanged, this, &MainWindow::onRanksFilterPicked);
    for (ListPanel *panel : {m_sprPanel, m_mprPanel})
        connect(panel->view(), &GridView::emptyActionTriggered, this,
                [this] { m_app->gameFolder.chooseFolder(); });
    // Both a new folder and the end of detection redraw the empty-list texts.
    for (auto signal :
         {&GameFolderController::folderChanged, &GameFolderController::detectionFinished})
        connect(&m_app->gameFolder, signal, this, &MainWindow::updateEmptyLists);
}

// Ignored before attach and while applyStartSettings sets the tabs. Entering the ranks page picks
// the stored filters again; an empty stored filter leaves its list as it is, and a changed index,
// not blocked here, reaches onRanksFilterPicked.
void MainWindow::onTabChanged(int index)
{
    if (m_applyingState || !m_app)
        return;
    const auto tab = MainTab(index);
    m_app->viewSettings.tabChanged(tab, m_viewState->activeLevel(tab));
    if (tab != MainTab::Ranks)
        return;
    const Settings &settings = m_app->settings;
    for (auto [combo, stored] : {std::pair{m_cboCar, settings.ranks.carFilter},
                                 std::pair{m_cboTrack, settings.ranks.trackFilter}}) {
        if (!stored.isEmpty())
            combo->setCurrentIndex(combo->findText(stored, Qt::MatchFixedString));
    }
}

// A level of -1 comes from a tab widget with no current page and is ignored. The controller gets
// the level's index and caption, and whether its tab is the one on view.
void MainWindow::onLevelChanged(MainTab tab, int level)
{
    if (m_applyingState || !m_app || level < 0)
        return;
    m_app->viewSettings.levelChanged(tab, level, levels(tab)->tabText(level),
                                     tab == m_viewState->activeTab());
    // The replays the commands act on are the list's or the records' by the level.
    if (tab == MainTab::SinglePlayer)
        onSprSelectionChanged();
}

// Reports the number of selected rows and whether the single selected one has notes. With the laps
// on view these are the laps; otherwise they are the rows the view state gives for the
// single-player list. E.g. two selected rows give 2 and false, since the notes flag needs exactly
// one row.
void MainWindow::onSprSelectionChanged()
{
    if (!m_app)
        return;
    if (CommandEnabling::telemetryShown(*m_viewState)) {
        const QList<int> laps = m_rafPanel->selectedRows();
        const RafRow *single = laps.size() == 1 ? m_rafModel->row(laps.first()) : nullptr;
        m_app->viewSettings.sprSelectionChanged(int(laps.size()), single && single->notes);
        return;
    }
    const QList<int> rows = m_viewState->selectedRows(ListId::SinglePlayer);
    const SprRow *single = rows.size() == 1 ? m_sprModel->row(rows.first()) : nullptr;
    m_app->viewSettings.sprSelectionChanged(int(rows.size()), single && single->notes);
}

void MainWindow::onRanksFilterPicked()
{
    if (!m_app)
        return;
    // A filter list with no pick gives an empty filter.
    m_app->viewSettings.ranksFilterPicked(
        m_cboCar->currentIndex() >= 0 ? m_cboCar->currentText() : QString(),
        m_cboTrack->currentIndex() >= 0 ? m_cboTrack->currentText() : QString());
}

// Only panels whose view is among the option's views get it; the grid-lines and lap-time options
// also reach the info sheet and the highlights.
void MainWindow::applyViewOption(ViewOptions::Option option, bool on)
{
    const ViewOptions::Views views = ViewOptions::info(option).views;
    for (const auto &[view, panel] : m_viewPanels) {
        if (views.testFlag(view))
            panel->applyViewOption(option, on);
    }
    if (option == ViewOptions::Option::ShowLines)
        m_replayInfo->sheet()->setGridLines(on);
    if (option == ViewOptions::Option::HighlightLaptimeDifferences)
        applyHighlights();
}

void MainWindow::applyChartColours(bool varyValueColours)
{
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartTracksSPR, m_chartCarsMPR, m_chartTracksMPR})
        view->setVaryColours(varyValueColours);
}

// The replay list and the records get both the benchmark and the obsolete highlights; the
// multiplayer list gets only the obsolete one, with the same minimum version.
void MainWindow::applyHighlights()
{
    const Settings::GridSection &grid = m_app->settings.grid;
    m_sprModel->setHighlights({grid.highlightBenchmarkComparison, grid.highlightObsoleteReplays,
                               grid.obsoleteReplayMinVersion});
    m_mprModel->setObsoleteHighlight(grid.highlightObsoleteReplays, grid.obsoleteReplayMinVersion);
    m_recordsModel->setHighlights({grid.highlightBenchmarkComparison, grid.highlightObsoleteReplays,
                                   grid.obsoleteReplayMinVersion});
}

// Builds the name options once from the display settings for each list that shows driver names;
// the single-player list only changes its user column caption.
void MainWindow::applyDriverNames()
{
    const Settings::DisplaySection &display = m_app->settings.display;
    const DriverNameOptions names{display.useLocalPlrName, display.stripPlrColourCodes};
    m_sprModel->setUserCaption(display.useLocalPlrName);
    m_mprModel->setDriverNames(names);
    m_resultsModel->setDriverNames(names);
    m_rafModel->setDriverNames(names);
}

// m_applyingState keeps onTabChanged and onLevelChanged quiet while the remembered page and levels
// are set, so the controller hears only the single enabling call at the end.
void MainWindow::applyStartSettings()
{
    const Settings &settings = m_app->settings;
    m_applyingState = true;

    // With remembering off, a default-made section is used in place of the stored one.
    const Settings::FormStateSection form =
        settings.application.rememberFormState ? settings.formState : Settings::FormStateSection{};
    if (form.geometry.isValid())
        setGeometry(form.geometry);
    if (form.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_pgMain->setCurrentIndex(form.activePage);
    for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer, MainTab::Ranks}) {
        QTabWidget *grid = levels(tab);
        // The level to restore is worked out with the tab's page count.
        grid->setCurrentIndex(RememberedViews::levelToRestore(settings, tab, grid->count()));
    }

    m_app->viewSettings.applyStartSettings();
    applyHighlights();
    applyDriverNames();

    m_applyingState = false;
    // The page and levels are now the remembered ones: their commands follow them.
    const MainTab tab = m_viewState->activeTab();
    m_app->viewSettings.applyStartupEnabling(tab, m_viewState->activeLevel(tab));
}
