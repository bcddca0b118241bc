#pragma once

#include "app/LFSWorldService.h"
#include "base/DebugLog.h"
#include "base/IniStore.h"
#include "base/SaveReport.h"
#include "base/TKxShellFoldersEx.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/SprListBuilder.h"
#include "commands/CommandTable.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/TKxMD5.h"
#include "settings/LayoutVersions.h"
#include "settings/Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class UserInterface;
class ViewState;

// The data module: the composition root that owns every service that is not a window (folders,
// settings, INI stores, tables, debug log, reference data, commands) and runs the start-up and
// shut-down sequences. Its implementation is split by subsystem (tdmod_*.cpp).
class TDMod final : public QObject
{
    Q_OBJECT
public:
    struct StartOptions
    {
        QStringList arguments; // the command line, program first
        QString executableDir; // where the program data folder is looked for
        QString appDataPath;   // empty: the per-user configuration location
    };

    TDMod(UserInterface &ui, ViewState &view, StartOptions options, QObject *parent = nullptr);
    ~TDMod() override;

    void DataModuleCreate();
    // Writes the tables, the settings and the executable table; every file that could not be
    // written (these and those already in saveReport()) is shown to the user with the reason.
    // False when something was not saved: the run then ends with a failure.
    bool DataModuleDestroy();
    // Where the shut-down's writers put the files they could not write.
    SaveReport &saveReport() { return m_saveReport; }

    // The commands that follow the active page, its list or chart level and the LFSWorld rule.
    // Start-up runs it for the view as it stands; the window runs it again once it has restored
    // its remembered page and levels.
    void applyStartupEnabling();

    // The first-scan timer: 1 ms interval, enabled by start-up when the game folder is valid.
    QTimer &TimerInitScan() { return m_timerInitScan; }
    void TimerInitScanTimer();

    // Category = the module name "DMod" + the tag text, e.g. " : REPLAY".
    void WriteDebugLog(const QString &tag, const QString &message);

    QString dataFolder() const { return m_dataFolder; }
    QString programDataFolder() const { return m_programDataFolder; }
    QString gameFolder() const { return m_gameFolder; }
    QString carInfoPath() const { return m_programDataFolder + QStringLiteral("carinfo.ini"); }
    QString trackInfoPath() const { return m_programDataFolder + QStringLiteral("trackinfo.ini"); }
    // What the toolbar version checks of start-up decided for the window's toolbars.
    const LayoutVersions::ToolbarDecision &toolbarDecision() const { return m_toolbarDecision; }

    CommandTable &commands() { return m_commands; }
    Settings &settings() { return *m_settings; }
    ReferenceData &referenceData() { return m_referenceData; }
    ReplayCacheStore &caches() { return *m_caches; }
    LFSWorldService &lfsWorld() { return *m_lfsWorld; }

    // The scan results: one single-player record per scanned file (empty for an unusable one),
    // and the multiplayer records in scan order.
    const QStringList &SPRFiles() const { return m_sprFiles; }
    const QStringList &mprRecords() const { return m_mprRecords; }
    // The lists built from them, with the usage counts of the trend charts.
    const SprList &sprList() const { return m_sprList; }
    const MprList &mprList() const { return m_mprList; }
    // The settings a list build reads.
    ListBuildOptions listBuildOptions() const;

    // The rebuild commands; each shows the busy pattern and the progress panel while it runs.
    void RebuildAllLists();
    void RebuildSPRList();
    void RebuildMPRList();
    // Sets the game folder (ending with a separator), empty when it holds no "LFS.exe".
    void setGameFolder(const QString &folder);
    // Asks the user for the game folder. A folder holding "LFS.exe" becomes the game folder and
    // the setting, and the lists are rebuilt; any other gets a message naming it. Returns whether
    // the game folder changed.
    bool chooseGameFolder();

Q_SIGNALS:
    // The first scan has finished (lists built).
    void initialScanFinished();
    void sprListRebuilt();
    // The world-record or personal-best columns of the single-player rows were recomputed.
    void sprReferenceColumnsRefreshed();
    void mprListRebuilt();
    void gameFolderChanged();

private:
    void resolveFolders();
    void tellSettingsFileState();
    void openTables();
    void prepareDebugLog();
    void loadSettings();
    void applySettings();
    void runFirstScan();
    void connectCommands();
    // Tells the user which replays a scan had to leave out.
    void reportSkippedFiles(const QString &folder, const QStringList &shownNames);
    void reportCacheFailure(const QString &failure);
    void scanAndBuildSPR();
    void scanAndBuildMPR();
    void showUpdateTimes();
    void updateReplayCounts();
    void createLFSWorldService();

    UserInterface &m_ui;
    ViewState &m_view;
    StartOptions m_options;

    TKxShellFoldersEx m_shFolders;
    DebugLog m_log;
    CommandTable m_commands;
    ReferenceData m_referenceData;
    TKxMD5 m_md5;
    IniStore m_iniSettings;
    IniStore m_iniWR;
    IniStore m_iniPB;
    IniStore m_iniExes;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ReplayCacheStore> m_caches;
    std::unique_ptr<LFSWorldService> m_lfsWorld;
    QStringList m_movedAsideTables;
    SaveReport m_saveReport;
    QStringList m_sprFiles;
    QStringList m_mprRecords;
    SprList m_sprList;
    MprList m_mprList;
    QTimer m_timerInitScan;
    int m_initScanTicks = 0;

    bool m_debugMode = false;
    bool m_cacheFailureShown = false;
    bool m_settingsFileExisted = false;
    LayoutVersions::ToolbarDecision m_toolbarDecision;
    QString m_dataFolder;
    QString m_programDataFolder;
    QString m_gameFolder;
};
