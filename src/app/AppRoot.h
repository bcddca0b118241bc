// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowServices.h"
#include "base/DebugLog.h"
#include "base/IniStore.h"
#include "base/SaveReport.h"
#include "commands/CommandTable.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFingerprint.h"
#include "settings/LayoutVersions.h"
#include "settings/Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class AboutController;
class GameFolderController;
class GameLaunchController;
class DetachedLauncher;
class ExportController;
class ProgramLauncher;
class ReplayArchiveController;
class HelpLinksController;
class HotlapsController;
class LapCompareController;
class ProgressController;
class TelemetryController;
class LFSWorldService;
class ListRebuildController;
class NotesTable;
class ObsoleteReplaysController;
class PreferencesController;
class ReplayFilesController;
class ReplayInfoController;
class ReplayNotesController;
class ReplayFavouritesController;
class TidyUpController;
class RenameByPatternController;
class ReplayReferenceController;
class RafCache;
class ReplayCacheStore;
class UserInterface;
class ViewSettingsController;
class ViewState;
class WebUpdateController;

// The application root: the composition root. It owns every service that is not a window (folders,
// settings, INI stores, tables, debug log, reference data, commands, the LFSWorld service), runs
// the start-up and shut-down sequences, and wires the feature controllers that handle the
// commands. Its implementation is split by subsystem (AppRoot*.cpp).
class AppRoot final : public QObject
{
    Q_OBJECT
public:
    struct StartOptions
    {
        QStringList arguments;               // the command line, program first
        QString executableDir;               // where the program data folder is looked for
        QString appDataPath;                 // empty: the per-user configuration location
        ProgramLauncher *launcher = nullptr; // starts the game; null: a detached process
        std::function<void()> quit = {};     // ends the run; null: the application's quit
    };

    AppRoot(UserInterface &ui, ViewState &view, StartOptions options, QObject *parent = nullptr);
    ~AppRoot() override;

    void startUp();
    // Writes the tables, the settings and the executable table; every file that could not be
    // written (these and those already in saveReport()) is shown to the user with the reason.
    // False when something was not saved: the run then ends with a failure.
    bool shutDown();
    // Where the shut-down's writers put the files they could not write.
    SaveReport &saveReport() { return m_saveReport; }

    // The commands that follow the active page, its list or chart level and the LFSWorld rule.
    // Start-up runs it for the view as it stands; the window runs it again once it has restored
    // its remembered page and levels.
    void applyStartupEnabling();

    // The first-scan timer: 1 ms interval, enabled by start-up when the game folder is valid.
    QTimer &timerInitScan() { return m_timerInitScan; }
    void timerInitScanTimer();

    // Category = LogCategory::DataModule + the tag, e.g. LogCategory::Replay.
    void writeDebugLog(const QString &tag, const QString &message);

    // The data folder, the reference files, start-up's toolbar decision, the commands and the
    // settings: for the window's attach and for tests.
    QString dataFolder() const { return m_dataFolder; }
    QString carInfoPath() const { return m_programDataFolder + QStringLiteral("carinfo.ini"); }
    QString trackInfoPath() const { return m_programDataFolder + QStringLiteral("trackinfo.ini"); }
    const LayoutVersions::ToolbarDecision &toolbarDecision() const { return m_toolbarDecision; }
    CommandTable &commands() { return m_commands; }
    Settings &settings() { return *m_settings; }

    // The statistics service, for those who follow its answers or pace them.
    LFSWorldService &lfsWorld() { return *m_lfsWorldService; }
    // What the window is lent: the controllers it shows and reports to. They exist from startUp
    // on.
    WindowServices windowServices();

private:
    void resolveFolders();
    void tellSettingsFileState();
    void openTables();
    void prepareDebugLog();
    void loadSettings();
    void tellNotesTableState();
    void applySettings();
    void createControllers();
    void createHelpControllers();
    void showUpdateTimes();

    UserInterface &m_ui;
    ViewState &m_view;
    StartOptions m_options;

    DebugLog m_log;
    CommandTable m_commands;
    ReferenceData m_referenceData;
    ReplayFingerprint m_md5;
    IniStore m_iniSettings;
    IniStore m_iniWR;
    IniStore m_iniPB;
    IniStore m_iniExes;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ReplayCacheStore> m_caches;
    std::unique_ptr<RafCache> m_rafCache;
    std::unique_ptr<NotesTable> m_notes;
    std::unique_ptr<LFSWorldService> m_lfsWorldService;
    // Declared after the services they use, so they go first.
    std::unique_ptr<GameFolderController> m_gameFolder;
    std::unique_ptr<ListRebuildController> m_lists;
    std::unique_ptr<ViewSettingsController> m_viewSettings;
    std::unique_ptr<ObsoleteReplaysController> m_obsoleteReplays;
    std::unique_ptr<LapCompareController> m_lapCompare;
    std::unique_ptr<ProgressController> m_progress;
    std::unique_ptr<TelemetryController> m_telemetry;
    std::unique_ptr<ReplayInfoController> m_replayInfo;
    std::unique_ptr<ReplayNotesController> m_replayNotes;
    std::unique_ptr<ReplayFilesController> m_replayFiles;
    std::unique_ptr<ReplayFavouritesController> m_replayFavourites;
    std::unique_ptr<TidyUpController> m_tidyUp;
    std::unique_ptr<RenameByPatternController> m_renameByPattern;
    std::unique_ptr<DetachedLauncher> m_launcher;
    std::unique_ptr<GameLaunchController> m_gameLaunch;
    std::unique_ptr<ReplayArchiveController> m_archive;
    std::unique_ptr<HelpLinksController> m_helpLinks;
    std::unique_ptr<ReplayReferenceController> m_replayReference;
    std::unique_ptr<WebUpdateController> m_webUpdate;
    std::unique_ptr<AboutController> m_about;
    std::unique_ptr<HotlapsController> m_hotlaps;
    std::unique_ptr<PreferencesController> m_preferences;
    std::unique_ptr<ExportController> m_exports;
    QStringList m_movedAsideTables;
    QString m_movedAsideNotes;
    QString m_notesFailure;
    SaveReport m_saveReport;
    QTimer m_timerInitScan;
    int m_initScanTicks = 0;

    bool m_debugMode = false;
    bool m_settingsFileExisted = false;
    LayoutVersions::ToolbarDecision m_toolbarDecision;
    QString m_dataFolder;
    QString m_programDataFolder;
};
