// The main window's part in the command rules: it reports tab, level and selection changes to
// the core rules, applies the view options and look and feel, runs the commands that are matters
// of its widgets, and lends the controllers its dialogs.
#include "app/AppRoot.h"
#include "app/GameFolderController.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "app/ObsoleteReplaysController.h"
#include "app/ReplayInfoController.h"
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
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"
#include "settings/RememberedViews.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

namespace {
using C = CommandId;
} // namespace

void MainWindow::attachAppRoot(AppRoot &appRoot, const LayoutVersions::ToolbarDecision &toolbars)
{
    Q_ASSERT(!m_appRoot);
    m_appRoot = &appRoot;
    m_userInterface->setCommands(&appRoot.commands());
    m_actions = new CommandActions(appRoot.commands(), m_pictures, this);
    createBars();
    applyToolbarDecision(toolbars);

    using V = ViewOptions::View;
    const std::pair<V, ListPanel *> views[] = {{V::SinglePlayerList, m_sprPanel},
                                               {V::MultiplayerList, m_mprPanel},
                                               {V::MultiplayerResults, m_resultsPanel},
                                               {V::HotlapChart, m_hotlapChartPanel},
                                               {V::MyHotlaps, m_myHotlapsPanel}};
    m_viewPanels.assign(std::begin(views), std::end(views));

    const QString carInfo = appRoot.carInfoPath();
    const QString trackInfo = appRoot.trackInfoPath();
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartCarsMPR, m_chartTracksSPR, m_chartTracksMPR}) {
        const bool cars = view == m_chartCarsSPR || view == m_chartCarsMPR;
        view->setFullNames([this, path = cars ? carInfo : trackInfo](const QString &code) {
            return m_appRoot->referenceData().value(path, code, QStringLiteral("FullName"));
        });
    }

    connectHandlers();
    connectViewEvents();
    restoreListLayouts();
    // The filter lists are filled before the start-up enabling that reads them.
    attachHotlaps();
    applyStartSettings();
    updateEmptyLists();
    ListRebuildController &lists = appRoot.lists();
    setReplayLists(&lists.sprList(), &lists.mprList());
    connect(&lists, &ListRebuildController::sprListRebuilt, this, &MainWindow::sprListChanged);
    connect(&lists, &ListRebuildController::mprListRebuilt, this, &MainWindow::mprListChanged);
    // A rebuild keeps the user's place in the lists.
    m_sprPlace = std::make_unique<ListPlaceKeeper>(
        *m_sprPanel, [this](int row) { return m_sprList->rows.at(size_t(row)).file; },
        [this] { return int(m_sprList->rows.size()); });
    m_mprPlace = std::make_unique<ListPlaceKeeper>(
        *m_mprPanel, [this](int row) { return m_mprList->rows.at(size_t(row)).file; },
        [this] { return int(m_mprList->rows.size()); });
    connect(&lists, &ListRebuildController::sprListAboutToChange, this,
            [this] { m_sprPlace->remember(); });
    connect(&lists, &ListRebuildController::mprListAboutToChange, this,
            [this] { m_mprPlace->remember(); });
    connect(&lists, &ListRebuildController::sprReferenceColumnsRefreshed, m_sprModel,
            &SprTableModel::referenceColumnsChanged);
}

void MainWindow::setReplayLists(const SprList *spr, const MprList *mpr)
{
    m_resultsModel->setRace(nullptr);
    m_sprList = spr;
    m_mprList = mpr;
    m_sprModel->setRows(spr ? &spr->rows : nullptr);
    m_mprModel->setRows(mpr ? &mpr->rows : nullptr);
    sprListChanged();
    mprListChanged();
}

void MainWindow::sprListChanged()
{
    m_sprModel->rowsReset();
    if (m_sprPlace)
        m_sprPlace->restore();
    const UsageCharts usage = m_sprList ? m_sprList->usage : UsageCharts{};
    m_chartCarsSPR->setUsage(usage.cars);
    m_chartTracksSPR->setUsage(usage.tracks);
    updateReplayCounts();
}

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
    updateReplayCounts();
}

void MainWindow::updateReplayCounts()
{
    const int spr = m_sprModel->rowCount();
    const int mpr = m_mprModel->rowCount();
    m_userInterface->setStatusText(
        StatusPanel::ReplayCounts,
        QStringLiteral("Replays: %1, (SPR: %2, MPR: %3)").arg(spr + mpr).arg(spr).arg(mpr));
}

void MainWindow::setRanksFilterChoices(const QStringList &cars, const QStringList &tracks)
{
    for (auto [combo, items] : {std::pair{m_cboCar, cars}, std::pair{m_cboTrack, tracks}}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
    }
    if (!m_appRoot)
        return;
    const Settings &settings = m_appRoot->settings();
    for (auto [combo, stored] : {std::pair{m_cboCar, settings.ranks.carFilter},
                                 std::pair{m_cboTrack, settings.ranks.trackFilter}}) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findText(stored, Qt::MatchFixedString));
    }
    m_appRoot->lfsWorld().ranksFilterChanged();
}

bool MainWindow::obsoleteHighlightActive() const
{
    return m_appRoot && m_appRoot->settings().grid.highlightObsoleteReplays;
}

void MainWindow::connectHandlers()
{
    CommandTable &commands = m_appRoot->commands();
    Settings &settings = m_appRoot->settings();

    for (const ViewOptions::OptionInfo &option : ViewOptions::all()) {
        commands.setHandler(option.command, [this, &commands, &settings, o = option.option] {
            applyViewOption(o, ViewOptions::toggle(commands, settings.grid, o));
        });
    }
    for (const CommandInfo &info : CommandTable::allCommands()) {
        const std::optional<int> value = LookAndFeel::valueOf(info.id);
        if (!value)
            continue;
        commands.setHandler(info.id, [this, &commands, &settings, v = *value] {
            settings.application.lookAndFeel = LookAndFeel::apply(commands, v);
            m_lookAndFeel.apply(LookAndFeel::appearanceFor(v));
        });
    }
    ObsoleteReplaysController &obsolete = m_appRoot->obsoleteReplays();
    obsolete.setAskMinimumVersion(
        [this](const QStringList &choices, const QString &current) -> std::optional<QString> {
            ObsoleteReplaysDialog dialog(choices, current, this);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.pickedVersion();
        });
    connect(&obsolete, &ObsoleteReplaysController::highlightChanged, this,
            &MainWindow::applyHighlights);
    commands.setHandler(C::ActChartVaryValueColours, [this, &commands, &settings] {
        settings.chartTrends.varyValueColours = commands.isChecked(C::ActChartVaryValueColours);
        for (UsageChartView *view :
             {m_chartCarsSPR, m_chartTracksSPR, m_chartCarsMPR, m_chartTracksMPR})
            view->setVaryColours(settings.chartTrends.varyValueColours);
    });
    commands.setHandler(C::ActTrayRestore, [this] { bringToFront(); });
    commands.setHandler(C::ActGridResetColumns, [this] {
        for (ListPanel *panel : activeLists())
            panel->resetColumns();
        // Columns already as designed do not move: the user still sees that it was done.
        m_userInterface->setStatusText(StatusPanel::Hint,
                                       tr("The columns are back in their designed order."));
    });
    connectReplayOperations();
    connectHelpWindows();
    connectPreferences();
    connectExports();
}

QList<ListPanel *> MainWindow::activeLists() const
{
    switch (m_viewState->activeTab()) {
    case MainTab::SinglePlayer:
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

void MainWindow::updateEmptyLists()
{
    // Without a game folder there is nothing to list; the list says so and offers the way out,
    // with the copies of the game found on this computer.
    const bool noGameFolder = m_appRoot && m_appRoot->gameFolder().folder().isEmpty();
    QString text = tr("No game folder is set, so there are no replays to list.\n"
                      "Choose the folder Live for Speed is installed in: the one that "
                      "holds LFS.exe.");
    if (noGameFolder) {
        GameFolderController &gameFolder = m_appRoot->gameFolder();
        gameFolder.startDetection();
        QStringList found;
        for (const QString &folder : gameFolder.detectedFolders())
            found.append(QStringLiteral("    ") + QDir::toNativeSeparators(folder));
        if (!gameFolder.detectionDone())
            text += tr("\n\nLooking for Live for Speed on this computer...");
        else if (!found.isEmpty())
            text += tr("\n\nLive for Speed was found here:\n") + found.join(QLatin1Char('\n'));
    }
    for (ListPanel *panel : {m_sprPanel, m_mprPanel}) {
        panel->view()->setEmptyText(noGameFolder ? text : panel->model()->emptyText());
        panel->view()->setEmptyAction(noGameFolder ? tr("Choose Game Folder...") : QString());
    }
}

void MainWindow::connectViewEvents()
{
    connect(m_pgMain, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer, MainTab::Ranks}) {
        connect(levels(tab), &QTabWidget::currentChanged, this,
                [this, tab](int level) { onLevelChanged(tab, level); });
    }
    connect(m_sprPanel, &ListPanel::selectionChanged, this, &MainWindow::onSprSelectionChanged);
    connect(m_sprPanel, &ListPanel::rowActivated, this, [this](int row) {
        m_gridSPR->setFocus();
        m_appRoot->replayInfo().showReplayInfo(row, true);
    });
    connect(m_mprPanel, &ListPanel::currentRowChanged, this, [this](int row) {
        const MprRow *race = m_mprModel->row(row);
        m_resultsModel->setRace(race);
        m_resultsCaption->setText(race ? tr("Results - %1").arg(race->file) : tr("Results"));
    });
    for (QComboBox *combo : {m_cboCar, m_cboTrack})
        connect(combo, &QComboBox::currentIndexChanged, this, &MainWindow::onRanksFilterPicked);
    for (ListPanel *panel : {m_sprPanel, m_mprPanel})
        connect(panel->view(), &GridView::emptyActionTriggered, this,
                [this] { m_appRoot->gameFolder().chooseFolder(); });
    for (auto signal :
         {&GameFolderController::folderChanged, &GameFolderController::detectionFinished})
        connect(&m_appRoot->gameFolder(), signal, this, &MainWindow::updateEmptyLists);
}

void MainWindow::onTabChanged(int index)
{
    if (m_applyingState || !m_appRoot)
        return;
    const auto tab = MainTab(index);
    CommandEnabling::applyTabChange(m_appRoot->commands(), tab, m_viewState->activeLevel(tab),
                                    obsoleteHighlightActive());
    if (tab != MainTab::Ranks)
        return;
    const Settings &settings = m_appRoot->settings();
    for (auto [combo, stored] : {std::pair{m_cboCar, settings.ranks.carFilter},
                                 std::pair{m_cboTrack, settings.ranks.trackFilter}}) {
        if (!stored.isEmpty())
            combo->setCurrentIndex(combo->findText(stored, Qt::MatchFixedString));
    }
}

void MainWindow::onLevelChanged(MainTab tab, int level)
{
    if (m_applyingState || !m_appRoot || level < 0)
        return;
    RememberedViews::levelChanged(m_appRoot->settings(), tab, level, levels(tab)->tabText(level));
    if (tab != m_viewState->activeTab())
        return;
    CommandTable &commands = m_appRoot->commands();
    switch (tab) {
    case MainTab::SinglePlayer:
        CommandEnabling::applySprLevelChange(commands, level, obsoleteHighlightActive());
        break;
    case MainTab::Multiplayer:
        CommandEnabling::applyMprLevelChange(commands, level, obsoleteHighlightActive());
        break;
    case MainTab::Ranks:
        m_appRoot->lfsWorld().ranksLevelChanged();
        break;
    }
}

void MainWindow::onSprSelectionChanged()
{
    if (!m_appRoot)
        return;
    const QList<int> rows = m_sprPanel->selectedRows();
    const SprRow *single = rows.size() == 1 ? m_sprModel->row(rows.first()) : nullptr;
    CommandEnabling::applyNotesSelection(m_appRoot->commands(), int(rows.size()),
                                         single && single->notes);
}

void MainWindow::onRanksFilterPicked()
{
    if (!m_appRoot)
        return;
    Settings &settings = m_appRoot->settings();
    if (m_cboCar->currentIndex() >= 0)
        settings.ranks.carFilter = m_cboCar->currentText();
    if (m_cboTrack->currentIndex() >= 0)
        settings.ranks.trackFilter = m_cboTrack->currentText();
    m_appRoot->lfsWorld().ranksFilterChanged();
}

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

void MainWindow::applyHighlights()
{
    const Settings::GridSection &grid = m_appRoot->settings().grid;
    m_sprModel->setHighlights({grid.highlightBenchmarkComparison, grid.highlightObsoleteReplays,
                               grid.obsoleteReplayMinVersion});
    m_mprModel->setObsoleteHighlight(grid.highlightObsoleteReplays, grid.obsoleteReplayMinVersion);
}

void MainWindow::applyDriverNames()
{
    const Settings::DisplaySection &display = m_appRoot->settings().display;
    const DriverNameOptions names{display.useLocalPlrName, display.stripPlrColourCodes};
    m_sprModel->setUserCaption(display.useLocalPlrName);
    m_mprModel->setDriverNames(names);
    m_resultsModel->setDriverNames(names);
}

void MainWindow::applyStartSettings()
{
    Settings &settings = m_appRoot->settings();
    CommandTable &commands = m_appRoot->commands();
    m_applyingState = true;

    const Settings::FormStateSection form =
        settings.application.rememberFormState ? settings.formState : Settings::FormStateSection{};
    if (form.geometry.isValid())
        setGeometry(form.geometry);
    if (form.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    m_pgMain->setCurrentIndex(form.activePage);
    for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer, MainTab::Ranks}) {
        QTabWidget *grid = levels(tab);
        grid->setCurrentIndex(RememberedViews::levelToRestore(settings, tab, grid->count()));
    }

    ViewOptions::checkCommands(commands, settings.grid);
    for (const ViewOptions::OptionInfo &option : ViewOptions::all())
        applyViewOption(option.option, ViewOptions::value(settings.grid, option.option));
    const int look = settings.application.lookAndFeel;
    settings.application.lookAndFeel = LookAndFeel::apply(commands, look);
    m_lookAndFeel.apply(LookAndFeel::appearanceFor(look));
    applyHighlights();
    applyDriverNames();
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartTracksSPR, m_chartCarsMPR, m_chartTracksMPR})
        view->setVaryColours(settings.chartTrends.varyValueColours);

    m_applyingState = false;
    // The page and levels are now the remembered ones: their commands follow them.
    m_appRoot->applyStartupEnabling();
}
