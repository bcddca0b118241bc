// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar, toolbars and pop-up menus, each entry a command of the data
// module.
#include "app/HelpLinksController.h"
#include "app/WindowServices.h"
#include "gui/mainwindow/CommandActions.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using C = CommandId;
using Entry = std::optional<CommandId>;
// A separator line between entries.
const Entry Line = std::nullopt;

// Menus and toolbars both take the commands' actions, a separator standing for each Line.
template <typename Bar>
void addEntries(Bar *bar, const QList<Entry> &entries, const CommandActions &actions)
{
    // Each entry becomes its command's action and each Line becomes a separator, in list order.
    // The template serves both QMenu and QToolBar because both offer addAction and addSeparator.
    for (const Entry &entry : entries) {
        if (entry)
            bar->addAction(actions.action(*entry));
        else
            bar->addSeparator();
    }
}

// What can be done with the selected replays: the Replay menu and the single-player list's
// pop-up both end with these.
QList<Entry> replayOperationEntries()
{
    // The Replay menu and the PopupSPR pop-up both use this list, so a command added here shows in
    // both. The MPR pop-up keeps its own, shorter list.
    return {C::ActReplayNotes,
            C::ActRemoveReplayNotes,
            C::ActReplayFavourite,
            Line,
            C::ActReplayWatch,
            C::ActReplayDownloadWRReplay,
            Line,
            C::ActReplayCarInfo,
            C::ActReplayTrackInfo,
            Line,
            C::ActToolsLapCompare,
            C::ActReplayProgress,
            C::ActReplayTelemetry,
            C::ActTelemetryTraces,
            Line,
            C::ActReplayRename,
            C::ActReplayRenameByPattern,
            C::ActReplayDelete,
            C::ActReplayDeletePermanently,
            Line,
            C::ActReplayCreateArchive,
            Line,
            C::ActReplayHighlightLaptimeDifferences,
            Line,
            C::ActReplayHighlightObsolete,
            C::ActReplayDeleteObsolete,
            C::ActReplayTidyUp};
}

} // namespace

QAction *MainWindow::action(CommandId id) const
{
    // Yields null while m_actions is still unset, so any bar that adds the result must be built
    // after the command actions exist.
    return m_actions ? m_actions->action(id) : nullptr;
}

QMenu *MainWindow::popupMenu(const QString &name) const
{
    // Menus are looked up by the object name given in createPopupMenus, such as "PopupSPR". An
    // unknown name gives a null menu, which is QHash::value's default.
    return m_popups.value(name);
}

QToolBar *MainWindow::toolbar(LayoutVersions::Toolbar toolbar) const
{
    switch (toolbar) {
    case LayoutVersions::Toolbar::Main:
        return m_barMain;
    case LayoutVersions::Toolbar::LFSWorld:
        return m_barLFSWorld;
    case LayoutVersions::Toolbar::Ranks:
        return m_barRanks;
    // The main menu is the window's menu bar, not a QToolBar, so it falls through to the null
    // result; callers reach it with menuBar().
    case LayoutVersions::Toolbar::MainMenu:
        break;
    }
    return nullptr;
}

QMenu *MainWindow::commandMenu(const QString &name, const QString &caption,
                               const QList<Entry> &entries)
{
    // The menu is parented to the window, so Qt deletes it with the window. Its object name lets
    // it be found again, as popupMenu does for the pop-ups. It dereferences m_actions, so the
    // command actions must exist first.
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(name);
    addEntries(menu, entries, *m_actions);
    return menu;
}

QMenu *MainWindow::rebuildMenu()
{
    // Built on the first call and returned on later ones, so the Replay menu and the chart pop-up
    // share one menu. The call from replayMenu builds it, and the later call from createPopupMenus
    // gets the same pointer.
    if (!m_rebuildMenu) {
        m_rebuildMenu = commandMenu(QStringLiteral("MnuRebuildLists"), tr("Rebuild Replay Lists"),
                                    {C::ActReplayRebuildList, Line, C::ActReplayRebuildSPRList,
                                     C::ActReplayRebuildMPRList});
        m_rebuildMenu->setIcon(m_pictures.commandIcon(C::ActReplayRebuildList));
    }
    return m_rebuildMenu;
}

void MainWindow::createBars()
{
    // The toolbars and pop-ups reach into page widgets such as m_dockSiteRanks, the list panels,
    // the charts and the info dock, so the pages must exist before this runs.
    createMenuBar();
    createToolbars();
    createPopupMenus();
}

void MainWindow::createMenuBar()
{
    QMenuBar *bar = menuBar();
    // The name and caption come from the same LayoutVersions table as the toolbars, so the menu
    // bar counts as one of the bars a toolbar decision can reset.
    bar->setObjectName(LayoutVersions::info(LayoutVersions::Toolbar::MainMenu).objectName);
    bar->setWindowTitle(LayoutVersions::info(LayoutVersions::Toolbar::MainMenu).caption);

    bar->addMenu(commandMenu(QStringLiteral("MnuFile"), tr("&File"),
                             {C::ActFileLaunchLFS, Line, C::ActFileExit}));
    bar->addMenu(commandMenu(QStringLiteral("MnuEdit"), tr("&Edit"), {C::ActPrefs}));
    bar->addMenu(viewMenu());
    bar->addMenu(replayMenu());
    bar->addMenu(commandMenu(QStringLiteral("MnuLFSWorld"), tr("&LFSWorld"),
                             {C::ActLFSWUpdateWR, C::ActLFSWUpdatePB}));
    bar->addMenu(helpMenu());
}

QMenu *MainWindow::viewMenu()
{
    // The Grid menu is the command actions' switched menu for MenuGrid; the fixed grid commands
    // are appended to it.
    QMenu *grid = m_actions->switchedMenu(MenuId::MenuGrid, this);
    grid->setObjectName(QStringLiteral("MnuGrid"));
    addEntries(grid,
               QList<Entry>{C::ActGridAllowGrouping, C::ActGridShowLines, C::ActGridShowNavigator,
                            C::ActGridFitInWindow, C::ActGridShowFooterSummaries, Line,
                            C::ActGridResetColumns},
               *m_actions);

    QMenu *chart = m_actions->switchedMenu(MenuId::MenuChart, this);
    chart->setObjectName(QStringLiteral("MnuChart"));
    QMenu *chartExport =
        commandMenu(QStringLiteral("MnuChartExport"), tr("Export"), {C::ActChartExportHTML});
    CommandActions::followEntries(chartExport);
    chart->addMenu(chartExport);
    chart->addSeparator();
    chart->addAction(action(C::ActChartVaryValueColours));
    chart->addAction(action(C::ActChartCalculateOnlyMe));

    // Standard and Flat stand for the native look; UltraFlat is kept out of the menu.
    QMenu *look =
        commandMenu(QStringLiteral("MnuLookAndFeel"), tr("Look && Feel"),
                    {C::ActLookAndFeelNative, C::ActLookAndFeelStandard, C::ActLookAndFeelFlat,
                     Line, C::ActLookAndFeelOffice2003, C::ActLookAndFeelOffice2007Blue,
                     C::ActLookAndFeelOffice2007Black, C::ActLookAndFeelOffice2007Silver});

    // The View menu holds no commands of its own, only the Grid, Chart and Look & Feel submenus.
    auto *view = new QMenu(tr("&View"), this);
    view->setObjectName(QStringLiteral("MnuView"));
    view->addMenu(grid);
    view->addMenu(chart);
    view->addSeparator();
    view->addMenu(look);
    return view;
}

QMenu *MainWindow::replayMenu()
{
    // The Replay menu starts with the shared rebuild submenu, then the cache, search and
    // favourites commands, then the same operations the single-player pop-up lists.
    QMenu *replay = m_actions->switchedMenu(MenuId::MenuReplay, this);
    replay->setObjectName(QStringLiteral("MnuReplay"));
    replay->addMenu(rebuildMenu());
    addEntries(replay,
               QList<Entry>{C::ActReplayCacheSPRFiles, C::ActReplayCacheMPRFiles, Line,
                            C::ActReplaySearch, C::ActFavouritesOnly, Line} +
                   replayOperationEntries(),
               *m_actions);
    return replay;
}

QMenu *MainWindow::helpMenu()
{
    QMenu *links =
        commandMenu(QStringLiteral("MnuLinks"), tr("Links"),
                    {C::ActLinksVNK, C::ActLinksKXRC, Line, C::ActLinksLFS, C::ActLinksLFSWorld,
                     C::ActLinksLFSForums, C::ActLinksLFSManual, C::ActLinksLFSShop});
    links->setIcon(m_pictures.commandIcon(C::ActLinksLFS));
    // The maker's entry is captioned with the domain it leads to.
    if (const QString domain = m_app->helpLinks.makerCaption(); !domain.isEmpty()) {
        // The text, tooltip and status tip change on the action itself, so every place that shows
        // this action shows the domain. An empty caption leaves the action as the command actions
        // made it.
        QAction *maker = action(C::ActLinksVNK);
        maker->setText(domain);
        maker->setToolTip(domain);
        maker->setStatusTip(domain);
    }
    CommandActions::followEntries(links);
    auto *help = new QMenu(tr("&Help"), this);
    help->setObjectName(QStringLiteral("MnuHelp"));
    help->addAction(action(C::ActHelp));
    help->addSeparator();
    help->addMenu(links);
    help->addSeparator();
    help->addAction(action(C::ActHelpChkUpdate));
    help->addSeparator();
    help->addAction(action(C::ActHelpAbout));
    return help;
}

QToolBar *MainWindow::createToolbar(LayoutVersions::Toolbar which)
{
    const LayoutVersions::ToolbarInfo &info = LayoutVersions::info(which);
    // Qt's saveState and restoreState match toolbars by object name. The name from the layout
    // table must therefore stay unique and unchanged for stored layouts to restore. All three bars
    // get the same 20x20 icons.
    auto *bar = new QToolBar(info.caption, this);
    bar->setObjectName(info.objectName);
    bar->setIconSize(QSize(20, 20));
    return bar;
}

void MainWindow::createToolbars()
{
    createMainToolbar();
    m_barLFSWorld = createToolbar(LayoutVersions::Toolbar::LFSWorld);
    m_barLFSWorld->addAction(action(C::ActLFSWUpdateWR));
    m_barLFSWorld->addAction(action(C::ActLFSWUpdatePB));
    createRanksToolbar();
    // An action without an icon would give an empty icon-only button, so such buttons show their
    // text instead. Separators, and the Ranks bar's label and combo widgets, are not QToolButtons,
    // so the cast skips them.
    for (QToolBar *bar : {m_barMain, m_barLFSWorld, m_barRanks}) {
        for (QAction *entry : bar->actions()) {
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(entry));
                button && entry->icon().isNull())
                button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }
    // Placement comes only after all three bars are filled.
    placeToolbars();
}

void MainWindow::createMainToolbar()
{
    m_barMain = createToolbar(LayoutVersions::Toolbar::Main);
    m_barMain->addAction(action(C::ActReplayRebuildList));
    // The cast checks that the bar made a tool button for the action. The button then gets a
    // drop-down with the SPR and MPR rebuilds. MenuButtonPopup keeps a click on the button itself
    // running the full rebuild, while its arrow opens the two choices.
    if (auto *rebuild = qobject_cast<QToolButton *>(
            m_barMain->widgetForAction(action(C::ActReplayRebuildList)))) {
        auto *more = new QMenu(rebuild);
        more->addAction(action(C::ActReplayRebuildSPRList));
        more->addAction(action(C::ActReplayRebuildMPRList));
        rebuild->setMenu(more);
        rebuild->setPopupMode(QToolButton::MenuButtonPopup);
    }
    addEntries(m_barMain,
               QList<Entry>{C::ActReplayCacheSPRFiles,
                            C::ActReplayCacheMPRFiles,
                            Line,
                            C::ActReplayNotes,
                            C::ActRemoveReplayNotes,
                            C::ActReplayRename,
                            C::ActReplayDelete,
                            Line,
                            C::ActToolsLapCompare,
                            Line,
                            C::ActReplayHighlightLaptimeDifferences,
                            Line,
                            C::ActReplayHighlightObsolete,
                            C::ActReplayDeleteObsolete,
                            Line,
                            C::ActGridExport,
                            Line,
                            C::ActFileLaunchLFS,
                            Line,
                            C::ActHelp},
               *m_actions);
}

void MainWindow::createRanksToolbar()
{
    m_barRanks = createToolbar(LayoutVersions::Toolbar::Ranks);
    // The Ranks bar belongs to its page's inner main window, not the outer one. It is parented to
    // that dock site, and placeToolbars and applyToolbarDecision add it there too.
    m_barRanks->setParent(m_dockSiteRanks);
    // Each pick list is a caption label followed by a combo box, both appended to the bar.
    // setBuddy lets the label's & shortcut letter move the focus to its combo.
    const auto pickList = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *label = new QLabel(caption, m_barRanks);
        label->setContentsMargins(6, 0, 4, 0);
        auto *combo = new QComboBox(m_barRanks);
        combo->setObjectName(name);
        combo->setToolTip(hint);
        combo->setStatusTip(hint);
        // The combo's width is held at about 18 characters plus an icon, whatever the entries'
        // lengths, so long car or track names do not stretch the bar.
        combo->setMinimumContentsLength(18);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(combo);
        m_barRanks->addWidget(label);
        m_barRanks->addWidget(combo);
        return combo;
    };
    m_cboCar = pickList(QStringLiteral("CboCarFilter"), tr("&Car:"), tr("Car filter"));
    m_cboTrack = pickList(QStringLiteral("CboTrackFilter"), tr("&Track:"), tr("Track filter"));
    m_barRanks->addAction(action(C::ActRanksFilterGo));
    m_barRanks->addSeparator();
    m_barRanks->addAction(action(C::ActLFSWUpdateHL));
    m_barRanks->addAction(action(C::ActDownloadMyHL));
}

void MainWindow::placeToolbars()
{
    // Main is added before LFSWorld, so both sit on the top row in that order; the Ranks bar goes
    // to its page's dock site. Each bar is shown explicitly.
    addToolBar(Qt::TopToolBarArea, m_barMain);
    addToolBar(Qt::TopToolBarArea, m_barLFSWorld);
    m_dockSiteRanks->addToolBar(Qt::TopToolBarArea, m_barRanks);
    for (QToolBar *bar : {m_barMain, m_barLFSWorld, m_barRanks})
        bar->show();
}

void MainWindow::applyToolbarDecision(const LayoutVersions::ToolbarDecision &toolbars)
{
    // Stored toolbars are restored first, so the resets that follow override what the restored
    // state said for the listed bars.
    if (toolbars.loadBars)
        restoreToolbars();
    for (LayoutVersions::Toolbar which : toolbars.reset) {
        switch (which) {
        case LayoutVersions::Toolbar::MainMenu:
            menuBar()->show();
            break;
        case LayoutVersions::Toolbar::Main:
            // Inserting Main before LFSWorld keeps it to the left of that bar on the same row.
            // When LFSWorld sits in another area, Main is simply appended to the top area.
            if (toolBarArea(m_barLFSWorld) == Qt::TopToolBarArea)
                insertToolBar(m_barLFSWorld, m_barMain);
            else
                addToolBar(Qt::TopToolBarArea, m_barMain);
            m_barMain->show();
            break;
        case LayoutVersions::Toolbar::LFSWorld:
            // A toolbar break ends the current top row, so LFSWorld starts a row of its own. If
            // Main is reset too, the result is Main on one row and LFSWorld below it. Without the
            // break, LFSWorld is appended after the last top bar.
            if (toolbars.lfsWorldOnNewRow) {
                addToolBarBreak(Qt::TopToolBarArea);
                addToolBar(Qt::TopToolBarArea, m_barLFSWorld);
            } else {
                addToolBar(Qt::TopToolBarArea, m_barLFSWorld);
            }
            m_barLFSWorld->show();
            break;
        case LayoutVersions::Toolbar::Ranks:
            // Its page's dock holds no other bar, so it lands on the first row.
            m_dockSiteRanks->addToolBar(Qt::TopToolBarArea, m_barRanks);
            m_barRanks->show();
            break;
        }
    }
}

void MainWindow::createPopupMenus()
{
    // The switched menus are fetched again here: Grid heads each list pop-up, and Chart goes into
    // the chart pop-up.
    QMenu *grid = m_actions->switchedMenu(MenuId::MenuGrid, this);
    QMenu *chart = m_actions->switchedMenu(MenuId::MenuChart, this);

    QMenu *spr = commandMenu(
        QStringLiteral("PopupSPR"), QString(),
        QList<Entry>{Line, C::ActReplayRebuildSPRList, C::ActReplayCacheSPRFiles, Line} +
            replayOperationEntries());
    // Each list pop-up's entries begin with a Line, so constFirst exists and is that separator.
    // Inserting Grid before it gives Grid, a separator, Rebuild SPR List, Cache SPR Files, a
    // separator, then the replay operations.
    spr->insertMenu(spr->actions().constFirst(), grid);
    // The pop-up is stored under its object name, so popupMenu("PopupSPR") returns it.
    m_popups.insert(spr->objectName(), spr);

    QMenu *mpr = commandMenu(QStringLiteral("PopupMPR"), QString(),
                             {Line,
                              C::ActReplayRebuildMPRList,
                              C::ActReplayCacheMPRFiles,
                              Line,
                              C::ActReplayFavourite,
                              Line,
                              C::ActReplayWatch,
                              Line,
                              C::ActReplayCarInfo,
                              C::ActReplayTrackInfo,
                              Line,
                              C::ActReplayRename,
                              C::ActReplayRenameByPattern,
                              C::ActReplayDelete,
                              C::ActReplayDeletePermanently,
                              Line,
                              C::ActReplayCreateArchive,
                              Line,
                              C::ActReplayHighlightObsolete,
                              C::ActReplayDeleteObsolete});
    mpr->insertMenu(mpr->actions().constFirst(), grid);
    m_popups.insert(mpr->objectName(), mpr);

    // What acts on a RAF lap's file, and its traces.
    QMenu *laps = commandMenu(
        QStringLiteral("PopupRAF"), QString(),
        {Line, C::ActReplayRebuildSPRList, C::ActReplayCacheSPRFiles, Line, C::ActTelemetryTraces,
         Line, C::ActReplayNotes, C::ActRemoveReplayNotes, C::ActReplayFavourite, Line,
         C::ActReplayRename, C::ActReplayDelete, C::ActReplayDeletePermanently});
    laps->insertMenu(laps->actions().constFirst(), grid);
    m_popups.insert(laps->objectName(), laps);

    // The chart pop-up has no commands of its own, only the shared rebuild submenu and the Chart
    // menu.
    auto *charts = new QMenu(this);
    charts->setObjectName(QStringLiteral("PopupChart"));
    charts->addMenu(rebuildMenu());
    charts->addSeparator();
    charts->addMenu(chart);
    m_popups.insert(charts->objectName(), charts);

    QMenu *info =
        commandMenu(QStringLiteral("PopupReplayInfo"), QString(), {C::ActReplayInfoCopyCell, Line});
    QMenu *infoExport = commandMenu(QStringLiteral("MnuReplayInfoExport"), tr("Export"),
                                    {C::ActReplayInfoExportHTML});
    CommandActions::followEntries(infoExport);
    info->addMenu(infoExport);
    m_popups.insert(info->objectName(), info);

    // A record's row stands for its replay, so it offers what the list's rows do.
    for (ListPanel *panel : {m_sprPanel, m_recordsPanel})
        connect(panel, &ListPanel::contextMenuRequested, spr,
                [spr](const QPoint &at) { spr->popup(at); });
    // Each connection takes its menu as the context object, so Qt drops the connection if that
    // menu is destroyed. The panels' points go to popup as they are.
    connect(m_rafPanel, &ListPanel::contextMenuRequested, laps,
            [laps](const QPoint &at) { laps->popup(at); });
    connect(m_mprPanel, &ListPanel::contextMenuRequested, mpr,
            [mpr](const QPoint &at) { mpr->popup(at); });
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartTracksSPR, m_chartCarsMPR, m_chartTracksMPR})
        connect(view, &UsageChartView::contextMenuRequested, charts,
                [charts](const QPoint &at) { charts->popup(at); });
    // The sheet uses Qt's custom context menu signal. Its point is mapped through the sheet's
    // viewport to the screen position that popup expects.
    GridView *sheet = m_replayInfo->sheet();
    sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sheet, &QWidget::customContextMenuRequested, info,
            [info, sheet](const QPoint &at) { info->popup(sheet->viewport()->mapToGlobal(at)); });
}
