// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandEnabling.h"
#include "commands/ViewOptions.h"
#include "gui/mainwindow/ListPlaceKeeper.h"
#include "gui/mainwindow/LookAndFeelApplier.h"
#include "gui/mainwindow/Pictures.h"
#include "settings/LayoutVersions.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class CommandActions;
class LapCompareWindow;
class LapComparison;
class ProgressChartWindow;
class ListPanel;
class MainWindowUserInterface;
class MainWindowViewState;
class MprResultsModel;
class MprTableModel;
class PersonalRecordsModel;
class RafTableModel;
class TelemetryWindow;
class ProgressPanel;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;
class RanksTableModel;
class ReplayInfoDock;
class SprTableModel;
struct WindowServices;
class UsageChartView;
struct MprList;
struct SprList;

// The program's main window: three tabs of lists and charts, the menus and toolbars of the
// commands, the status bar and the progress panel. It presents what the controllers and the core
// rules decide and reports what the user did; its two adapters answer the application root's
// questions to the user and about the views.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Builds the bars from the commands and applies what start-up read: the
    // stored layouts and toolbars, view options, look and feel, remembered levels and the
    // command enabling of the active tab. Call once, after startUp.
    void attach(const WindowServices &services, const LayoutVersions::ToolbarDecision &toolbars);
    // At exit, before shutDown: toolbars, lists, charts and the docking layout (a file
    // that cannot be written goes to the save report), and the window's place into
    // the settings, which shutDown saves.
    void storeLayouts();

    // The rows the core built; they stay owned by the caller. Call the matching changed
    // function whenever the rows were replaced.
    void setReplayLists(const SprList *spr, const MprList *mpr);
    void sprListChanged();
    void mprListChanged();

    // The hotlap filter choices, and the views of the ranks grid.
    void setRanksFilterChoices(const QStringList &cars, const QStringList &tracks);
    RanksTableModel *hotlapChartModel() const { return m_hotlapChartModel; }
    RanksTableModel *myHotlapsModel() const { return m_myHotlapsModel; }

    // Brings the window to the front, restored if minimised, its open dialog on top.
    void bringToFront();

    QTabWidget *pages() const { return m_pgMain; }
    QTabWidget *levels(MainTab tab) const;
    QLabel *statusPanel(int panel) const;
    QProgressBar *progressBar() const { return m_progressBar; }
    ProgressPanel *progressPanel() const { return m_pnlProgress; }
    ListPanel *listPanel(ListId list) const;
    PersonalRecordsModel *personalRecordsModel() const { return m_recordsModel; }
    RafTableModel *rafModel() const { return m_rafModel; }
    // The traces window, while it is open.
    TelemetryWindow *telemetryWindow() const;
    UsageChartView *chart(MainTab tab, int level) const;
    ReplayInfoDock *replayInfo() const { return m_replayInfo; }
    QToolBar *toolbar(LayoutVersions::Toolbar toolbar) const;
    QAction *action(CommandId id) const;
    QMenu *popupMenu(const QString &name) const;
    QComboBox *ranksFilter(bool car) const { return car ? m_cboCar : m_cboTrack; }
    const Pictures &pictures() const { return m_pictures; }

    // The ports the application root is built with; they live as long as the window.
    UserInterface &userInterface();
    ViewState &viewState() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Structure (MainWindow.cpp)
    void createPages();
    void createStatusBar();
    QWidget *createSinglePlayerPage();
    QWidget *createMultiplayerPage();
    QWidget *createRanksPage();
    QTabWidget *createLevels(MainTab tab, const QList<QWidget *> &views);

    // Bars and pop-up menus (MainWindowBars.cpp)
    void createBars();
    void createMenuBar();
    QMenu *viewMenu();
    QMenu *replayMenu();
    QMenu *helpMenu();
    QToolBar *createToolbar(LayoutVersions::Toolbar which);
    void createToolbars();
    void createMainToolbar();
    void createRanksToolbar();
    void attachHotlaps();
    void createPopupMenus();
    QMenu *commandMenu(const QString &name, const QString &caption,
                       const QList<std::optional<CommandId>> &entries);
    QMenu *rebuildMenu();
    void placeToolbars();
    void applyToolbarDecision(const LayoutVersions::ToolbarDecision &toolbars);

    // Rules and handlers (MainWindowRules.cpp)
    void connectHandlers();
    // Notes, rename, delete and the info panel: the controllers get the windows they show.
    void connectReplayOperations();
    void connectLapCompare();
    // Lap Compare's "Delta Traces..." for the laps of the comparison the analyser holds.
    void offerDeltaTraces(const LapComparison &comparison);
    // Search fields, stars, Rename by Pattern and Tidy Up (MainWindowOrganise.cpp).
    void connectOrganise();
    // The progress chart window and what opens it (MainWindowProgress.cpp).
    void connectProgress();
    // Shows the list with a replay of a file selected alone, as a point of the chart asks.
    void selectReplay(const QString &file);
    // The update check and About windows (MainWindowHelp.cpp).
    void connectHelpWindows();
    // The Telemetry level's list, the traces window and what opens them
    // (MainWindowTelemetry.cpp).
    void connectTelemetry();
    // Shows the Telemetry level with its list narrowed to these words.
    void showTelemetryOf(const QString &words);
    void connectExports();
    void connectViewEvents();
    void onTabChanged(int index);
    void onLevelChanged(MainTab tab, int level);
    // The single-player selection as the commands read it, from the list or the records.
    void onSprSelectionChanged();
    void onRanksFilterPicked();
    void applyViewOption(ViewOptions::Option option, bool on);
    void applyStartSettings();
    void applyHighlights();
    void applyChartColours(bool varyValueColours);
    void applyDriverNames();
    // The lists of the active tab that the Grid menu's column command acts on.
    QList<ListPanel *> activeLists() const;
    void updateEmptyLists();

    // Preferences (MainWindowPrefs.cpp)
    void connectPreferences();
    void applyPreferences();
    void showRefreshedDriverNames();

    // Layout files and form state (MainWindowLayouts.cpp)
    void restoreToolbars();
    void restoreListLayouts();
    void restoreDockLayout();
    void storeFormState();
    QString dataFolder() const;

    Pictures m_pictures;
    std::unique_ptr<MainWindowUserInterface> m_userInterface;
    std::unique_ptr<MainWindowViewState> m_viewState;
    LookAndFeelApplier m_lookAndFeel;
    std::unique_ptr<WindowServices> m_app;
    QPointer<LapCompareWindow> m_lapCompareWindow;
    QPointer<ProgressChartWindow> m_progressWindow;
    QPointer<TelemetryWindow> m_telemetryWindow;
    CommandActions *m_actions = nullptr;
    const SprList *m_sprList = nullptr;
    const MprList *m_mprList = nullptr;
    std::unique_ptr<ListPlaceKeeper> m_sprPlace;
    std::unique_ptr<ListPlaceKeeper> m_mprPlace;
    std::unique_ptr<ListPlaceKeeper> m_recordsPlace;
    std::unique_ptr<ListPlaceKeeper> m_rafPlace;

    QTabWidget *m_pgMain = nullptr;
    QTabWidget *m_gridSPR = nullptr;
    QTabWidget *m_gridMPR = nullptr;
    QTabWidget *m_gridRanks = nullptr;
    QMainWindow *m_dockSiteSPR = nullptr;
    QMainWindow *m_dockSiteRanks = nullptr;
    ReplayInfoDock *m_replayInfo = nullptr;

    SprTableModel *m_sprModel = nullptr;
    MprTableModel *m_mprModel = nullptr;
    MprResultsModel *m_resultsModel = nullptr;
    RanksTableModel *m_hotlapChartModel = nullptr;
    RanksTableModel *m_myHotlapsModel = nullptr;
    PersonalRecordsModel *m_recordsModel = nullptr;
    RafTableModel *m_rafModel = nullptr;
    ListPanel *m_sprPanel = nullptr;
    ListPanel *m_mprPanel = nullptr;
    ListPanel *m_resultsPanel = nullptr;
    ListPanel *m_hotlapChartPanel = nullptr;
    ListPanel *m_myHotlapsPanel = nullptr;
    ListPanel *m_recordsPanel = nullptr;
    ListPanel *m_rafPanel = nullptr;
    QLabel *m_resultsCaption = nullptr;
    UsageChartView *m_chartCarsSPR = nullptr;
    UsageChartView *m_chartTracksSPR = nullptr;
    UsageChartView *m_chartCarsMPR = nullptr;
    UsageChartView *m_chartTracksMPR = nullptr;
    std::vector<std::pair<ViewOptions::View, ListPanel *>> m_viewPanels;

    QToolBar *m_barMain = nullptr;
    QToolBar *m_barLFSWorld = nullptr;
    QToolBar *m_barRanks = nullptr;
    QComboBox *m_cboCar = nullptr;
    QComboBox *m_cboTrack = nullptr;
    QHash<QString, QMenu *> m_popups;
    QMenu *m_rebuildMenu = nullptr;

    QList<QLabel *> m_statusPanels;
    QProgressBar *m_progressBar = nullptr;
    ProgressPanel *m_pnlProgress = nullptr;
    bool m_shownOnce = false;
    bool m_applyingState = false;
};
