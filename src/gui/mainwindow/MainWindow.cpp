// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindow.h"

#include "app/WindowServices.h"
#include "gui/mainwindow/CommandActions.h"
#include "gui/mainwindow/ElidingLabel.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindowUserInterface.h"
#include "gui/mainwindow/MainWindowViewState.h"
#include "gui/mainwindow/MprResultsModel.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/PersonalRecordsModel.h"
#include "gui/mainwindow/ProgressPanel.h"
#include "gui/mainwindow/RafTableModel.h"
#include "gui/mainwindow/RanksTableModel.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One status-bar panel as designed: the width handed to its ElidingLabel and the text it shows
// until something sets another.
struct StatusPanelDesign
{
    int width;
    const char *initialText;
};

// createStatusBar appends these in this order, so a StatusPanel index such as Progress picks the
// panel at that position here, and reordering the entries changes which panel holds the progress
// bar and the hints.
constexpr StatusPanelDesign StatusPanels[] = {
    {260, ""},
    {80, ""},
    {160, "WR Updated: Never"},
    {190, "Online PB Updated: Never"},
    {210, "Replays: 0 (SPR: 0, MPR: 0)"},
};

} // namespace

// The two helper objects get a reference to this window before the body runs, so at their
// construction the pages, models, panels and status bar do not exist yet; they are made in the
// body below.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_userInterface(std::make_unique<MainWindowUserInterface>(*this)),
      m_viewState(std::make_unique<MainWindowViewState>(*this))
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QApplication::applicationName());
    // Most of the screen by default, so the comparison columns are in view at once.
    QSize size(1180, 720);
    // The default grows to 92% of the screen's available area and is then capped by that area: on
    // 1920x1080 it becomes 1766x994, while on a 1024x700 area 92% is smaller than the default, so
    // 1180x720 is kept and then cut to 1024x700.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.expandedTo(screen->availableGeometry().size() * 0.92)
                   .boundedTo(screen->availableGeometry().size());
    resize(size);
    createPages();
    createStatusBar();
    // Made after the pages and the status bar; resizeEvent recentres it while it is shown.
    m_pnlProgress = new ProgressPanel(this);
}

// Defaulted here, where MainWindowUserInterface and MainWindowViewState are complete, since the
// unique_ptr members need their full types to delete them.
MainWindow::~MainWindow() = default;

void MainWindow::createPages()
{
    m_pgMain = new QTabWidget(this);
    m_pgMain->setObjectName(QStringLiteral("PgMain"));
    m_pgMain->setDocumentMode(true);
    m_pgMain->addTab(createSinglePlayerPage(), m_pictures.icon(Pictures::Icon::SinglePlayer),
                     tr("Single Player"));
    m_pgMain->addTab(createMultiplayerPage(), m_pictures.icon(Pictures::Icon::Multiplayer),
                     tr("Multiplayer"));
    m_pgMain->addTab(createRanksPage(), m_pictures.icon(Pictures::Icon::Ranks), tr("Ranks"));
    setCentralWidget(m_pgMain);
}

QTabWidget *MainWindow::createLevels(MainTab tab, const QList<QWidget *> &views)
{
    // Indexed by int(tab), so these names follow the order of MainTab's values.
    static const char *const names[] = {"GridSPR", "GridMPR", "GridRanks"};
    auto *grid = new QTabWidget;
    grid->setObjectName(QLatin1String(names[int(tab)]));
    grid->setDocumentMode(true);
    const QList<CommandEnabling::GridLevel> &levels = CommandEnabling::levels(tab);
    for (int i = 0; i < views.size(); ++i) {
        const CommandEnabling::GridLevel &level = levels.at(i);
        views.at(i)->setObjectName(level.viewName);
        // The icon follows the level's view name: personal records and telemetry have their own, a
        // chart level takes car trends when its name holds "Cars" and track trends otherwise, and
        // every other view shows the replay list icon.
        Pictures::Icon icon = Pictures::Icon::ReplayList;
        if (level.viewName == QLatin1String(PersonalRecordColumns::View))
            icon = Pictures::Icon::PersonalRecords;
        else if (level.viewName == QLatin1String(RafColumns::View))
            icon = Pictures::Icon::Telemetry;
        else if (CommandEnabling::isChartLevel(level.viewName))
            icon = level.viewName.contains(QLatin1String("Cars")) ? Pictures::Icon::CarTrends
                                                                  : Pictures::Icon::TrackTrends;
        grid->addTab(views.at(i), m_pictures.icon(icon), level.caption);
    }
    return grid;
}

QWidget *MainWindow::createSinglePlayerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSPR"));
    // A docking area of its own: the list fills it, the replay details dock at its side.
    m_dockSiteSPR = new QMainWindow(page);
    m_dockSiteSPR->setObjectName(QStringLiteral("DockSiteSPR"));
    m_dockSiteSPR->setWindowFlags(Qt::Widget);
    m_dockSiteSPR->setDockOptions(QMainWindow::AnimatedDocks);

    m_sprModel = new SprTableModel(m_pictures);
    m_sprPanel = new ListPanel(m_sprModel, m_pictures);
    // Newest date first; rows of one date by track, then by car, both ascending.
    m_sprPanel->setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder},
                                {SprTableModel::Track, Qt::AscendingOrder},
                                {SprTableModel::Car, Qt::AscendingOrder}});
    m_sprPanel->setDefaultGroupColumn(SprTableModel::Date);
    m_chartCarsSPR =
        new UsageChartView(UsageChartView::Subject::Cars, UsageKind::SinglePlayer, m_pictures);
    m_chartTracksSPR =
        new UsageChartView(UsageChartView::Subject::Tracks, UsageKind::SinglePlayer, m_pictures);
    m_recordsModel = new PersonalRecordsModel;
    m_recordsPanel = new ListPanel(m_recordsModel, m_pictures);
    m_recordsPanel->setDefaultSort({{PersonalRecordsModel::Car, Qt::AscendingOrder},
                                    {PersonalRecordsModel::Track, Qt::AscendingOrder}});
    m_recordsPanel->setDefaultGroupColumn(PersonalRecordsModel::Car);
    m_rafModel = new RafTableModel(m_pictures);
    m_rafPanel = new ListPanel(m_rafModel, m_pictures);
    m_rafPanel->setDefaultSort({{RafTableModel::Car, Qt::AscendingOrder},
                                {RafTableModel::Track, Qt::AscendingOrder},
                                {RafTableModel::LapTime, Qt::AscendingOrder}});
    m_rafPanel->setDefaultGroupColumn(RafTableModel::Track);
    // The list must be level 0 and the car and track charts levels 1 and 2, the places chart()
    // returns them from.
    m_gridSPR = createLevels(MainTab::SinglePlayer, {m_sprPanel, m_chartCarsSPR, m_chartTracksSPR,
                                                     m_recordsPanel, m_rafPanel});

    auto *replays = new QWidget;
    replays->setObjectName(QStringLiteral("PnlSPRReplays"));
    replays->setAccessibleName(tr("Single Player Replays"));
    auto *replaysLayout = new QVBoxLayout(replays);
    replaysLayout->setContentsMargins(0, 0, 0, 0);
    replaysLayout->addWidget(m_gridSPR);
    m_dockSiteSPR->setCentralWidget(replays);

    // The callback only shows an information message with an OK button; the dock itself sits on
    // the right side of the page's own docking area.
    m_replayInfo = new ReplayInfoDock(
        [this] {
            m_userInterface->showMessage(MessageKind::Information,
                                         tr("You cannot close this window."), {MessageButton::Ok});
        },
        m_dockSiteSPR);
    m_dockSiteSPR->addDockWidget(Qt::RightDockWidgetArea, m_replayInfo);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dockSiteSPR);
    return page;
}

QWidget *MainWindow::createMultiplayerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabMPR"));

    m_mprModel = new MprTableModel(m_pictures);
    m_mprPanel = new ListPanel(m_mprModel, m_pictures);
    m_mprPanel->setDefaultSort({{MprTableModel::Date, Qt::DescendingOrder},
                                {MprTableModel::Track, Qt::AscendingOrder},
                                {MprTableModel::Car, Qt::AscendingOrder}});
    m_mprPanel->setDefaultGroupColumn(MprTableModel::Date);

    // The race results of the focused race, under the list.
    m_resultsModel = new MprResultsModel(m_pictures);
    m_resultsPanel = new ListPanel(m_resultsModel, m_pictures);
    m_resultsPanel->setObjectName(QStringLiteral("GridTableMPRResults"));
    m_resultsPanel->setDefaultSort({{MprResultsModel::Position, Qt::AscendingOrder}});
    // The results list shows neither navigator nor footer, only its rows under the bold caption.
    m_resultsPanel->setNavigatorVisible(false);
    m_resultsPanel->setFooterVisible(false);
    m_resultsCaption = new QLabel(tr("Results"));
    m_resultsCaption->setObjectName(QStringLiteral("LblResults"));
    m_resultsCaption->setContentsMargins(6, 4, 6, 4);
    m_resultsCaption->setBuddy(m_resultsPanel->view());
    QFont bold = m_resultsCaption->font();
    bold.setBold(true);
    m_resultsCaption->setFont(bold);
    auto *results = new QWidget;
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(0);
    resultsLayout->addWidget(m_resultsCaption);
    resultsLayout->addWidget(m_resultsPanel, 1);

    // The list sits above its results; extra height is shared 3 to 2 between them, and neither can
    // be dragged down to nothing.
    auto *replays = new QSplitter(Qt::Vertical);
    replays->setObjectName(QStringLiteral("SplitMPR"));
    replays->setChildrenCollapsible(false);
    replays->addWidget(m_mprPanel);
    replays->addWidget(results);
    replays->setStretchFactor(0, 3);
    replays->setStretchFactor(1, 2);

    m_chartCarsMPR =
        new UsageChartView(UsageChartView::Subject::Cars, UsageKind::Multiplayer, m_pictures);
    m_chartTracksMPR =
        new UsageChartView(UsageChartView::Subject::Tracks, UsageKind::Multiplayer, m_pictures);
    m_gridMPR = createLevels(MainTab::Multiplayer, {replays, m_chartCarsMPR, m_chartTracksMPR});
    // The splitter stands for the list in the level tabs; the list keeps the view's name.
    replays->setObjectName(QStringLiteral("SplitMPR"));
    m_mprPanel->setObjectName(QStringLiteral("GridTableMPR"));

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_gridMPR);
    return page;
}

QWidget *MainWindow::createRanksPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabRanks"));
    m_dockSiteRanks = new QMainWindow(page);
    m_dockSiteRanks->setObjectName(QStringLiteral("DockSiteRanks"));
    // The same nesting as the single-player docking area, but without its dock options.
    m_dockSiteRanks->setWindowFlags(Qt::Widget);

    m_hotlapChartModel = new RanksTableModel(RanksTableModel::Kind::HotlapChart);
    m_hotlapChartPanel = new ListPanel(m_hotlapChartModel, m_pictures);
    // Only the hotlap chart gets a default sort, by its first column ascending; the my hotlaps
    // list has none set here.
    m_hotlapChartPanel->setDefaultSort({{0, Qt::AscendingOrder}});
    m_myHotlapsModel = new RanksTableModel(RanksTableModel::Kind::MyHotlaps);
    m_myHotlapsPanel = new ListPanel(m_myHotlapsModel, m_pictures);
    m_gridRanks = createLevels(MainTab::Ranks, {m_hotlapChartPanel, m_myHotlapsPanel});
    m_dockSiteRanks->setCentralWidget(m_gridRanks);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dockSiteRanks);
    return page;
}

void MainWindow::createStatusBar()
{
    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("SBar"));
    bar->setSizeGripEnabled(true);
    for (const auto &design : StatusPanels) {
        // Panels are appended in StatusPanels order, so statusPanel(i) returns the i-th panel of
        // that table.
        auto *panel = new ElidingLabel(QString::fromLatin1(design.initialText), design.width, bar);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        m_statusPanels.append(panel);
        bar->addWidget(panel);
    }
    QLabel *progressPanel = m_statusPanels[StatusPanel::Progress];
    // The progress bar is a child of the Progress panel rather than of the bar itself, and stays
    // hidden until shown elsewhere.
    m_progressBar = new QProgressBar(progressPanel);
    m_progressBar->setObjectName(QStringLiteral("SBarProgress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(14);
    // The bar fills its panel at any width, without holding the panel wide.
    auto *progressLayout = new QHBoxLayout(progressPanel);
    progressLayout->setSizeConstraint(QLayout::SetNoConstraint);
    progressLayout->setContentsMargins(2, 2, 2, 2);
    progressLayout->addWidget(m_progressBar);
    m_progressBar->hide();
}

QLabel *MainWindow::statusPanel(int panel) const
{
    // QList::value gives a null pointer for an index outside the panels instead of failing.
    return m_statusPanels.value(panel);
}

QTabWidget *MainWindow::levels(MainTab tab) const
{
    switch (tab) {
    case MainTab::SinglePlayer:
        return m_gridSPR;
    case MainTab::Multiplayer:
        return m_gridMPR;
    case MainTab::Ranks:
        // Ranks, and any value not listed, gives the ranks levels.
        break;
    }
    return m_gridRanks;
}

ListPanel *MainWindow::listPanel(ListId list) const
{
    switch (list) {
    case ListId::SinglePlayer:
        return m_sprPanel;
    case ListId::Multiplayer:
        return m_mprPanel;
    case ListId::MultiplayerResults:
        return m_resultsPanel;
    case ListId::HotlapChart:
        return m_hotlapChartPanel;
    case ListId::PersonalRecords:
        return m_recordsPanel;
    case ListId::Telemetry:
        return m_rafPanel;
    case ListId::MyHotlaps:
        // MyHotlaps, and any value not listed, falls to the my hotlaps panel.
        break;
    }
    return m_myHotlapsPanel;
}

UsageChartView *MainWindow::chart(MainTab tab, int level) const
{
    // Only levels 1 and 2 of the two replay tabs hold charts, in the order given to createLevels;
    // level 0, any other level and the Ranks tab give nullptr.
    if (tab == MainTab::SinglePlayer)
        return level == 1 ? m_chartCarsSPR : (level == 2 ? m_chartTracksSPR : nullptr);
    if (tab == MainTab::Multiplayer)
        return level == 1 ? m_chartCarsMPR : (level == 2 ? m_chartTracksMPR : nullptr);
    return nullptr;
}

void MainWindow::bringToFront()
{
    // A minimised window is first restored to its normal state, then shown, raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // An open modal dialog other than this window is raised and activated after it, so the dialog
    // ends up above the main window and keeps the input.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

UserInterface &MainWindow::userInterface()
{
    return *m_userInterface;
}

ViewState &MainWindow::viewState() const
{
    return *m_viewState;
}

bool MainWindow::event(QEvent *event)
{
    // Hints go to the first status panel; the others stay in place.
    if (event->type() == QEvent::StatusTip) {
        m_userInterface->setStatusText(StatusPanel::Hint,
                                       static_cast<QStatusTipEvent *>(event)->tip());
        // Returning true here keeps the tip from QMainWindow's own handling, which would put it as
        // a temporary message over the status bar.
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, so the new size is in place when the progress panel is centred;
    // a hidden panel is left where it is.
    QMainWindow::resizeEvent(event);
    if (m_pnlProgress && !m_pnlProgress->isHidden())
        m_pnlProgress->placeCentred();
}

void MainWindow::changeEvent(QEvent *event)
{
    // The hint panel is emptied while the window is not the active one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_userInterface->setStatusText(StatusPanel::Hint, QString());
    // The base handler runs for every change, after the hint is cleared.
    QMainWindow::changeEvent(event);
}
