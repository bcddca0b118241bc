// SPDX-License-Identifier: GPL-3.0-or-later
// The application root's start-up and shut-down sequences and the first-scan timer.
#include "app/AppRoot.h"
#include "app/GameFolderController.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "app/ViewSettingsController.h"
#include "base/AppFolders.h"
#include "base/DisplayTexts.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandEnabling.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString &TagInit = LogCategory::Init;
const QString &TagInitSpaced = LogCategory::InitSpaced;
const QString &TagDeinit = LogCategory::Deinit;
const QString &TagDeinitSpaced = LogCategory::DeinitSpaced;
// The number of first-scan timer ticks to wait; the scan starts on the 50th tick.
constexpr int InitScanTick = 50;

// QDir::mkdir creates only the last path component, so the parent folder must already exist; a
// failure is not checked here.
void makeFolder(const QString &path)
{
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
}
} // namespace

void AppRoot::resolveFolders()
{
    // An empty appDataPath selects the per-user configuration folder.
    const QString appData =
        m_options.appDataPath.isEmpty() ? AppFolders::configFolder() : m_options.appDataPath;
    QString problem;
    m_dataFolder = AppFolders::createDataFolder(appData, &problem);
    // A creation problem is only shown to the user; start-up goes on with the path
    // createDataFolder returned.
    if (!problem.isEmpty())
        m_ui.showMessage(MessageKind::Error,
                         QStringLiteral("The data folder could not be created:\n%1\n\n"
                                        "Settings, notes and caches cannot be saved in this run.")
                             .arg(problem));
    m_programDataFolder = AppFolders::programDataFolder(m_options.executableDir);
}

void AppRoot::openTables()
{
    // m_dataFolder is joined without a separator, so it must end with one; for example
    // ".../Tarvane/" gives ".../Tarvane/DB".
    makeFolder(m_dataFolder + QStringLiteral("DB"));
    m_caches = std::make_unique<ReplayCacheStore>(m_dataFolder + QStringLiteral("DB/"));
    // The files moved aside are only collected here and reported in loadSettings, once the debug
    // log has its file name.
    m_movedAsideTables = m_caches->open();
    m_rafCache = std::make_unique<RafCache>(m_dataFolder + QStringLiteral("DB/"));
    QString rafAside;
    // The RAF table reports at most one moved-aside file, and it is appended to the same list as
    // the replay caches.
    m_rafCache->table().open(&rafAside);
    if (!rafAside.isEmpty())
        m_movedAsideTables.append(rafAside);
    m_notes =
        std::make_unique<NotesTable>(m_dataFolder + QStringLiteral("DB/") + NotesTable::FileName);
    // Only the error text is kept; tellNotesTableState shows it later.
    if (!m_notes->open(&m_movedAsideNotes))
        m_notesFailure = m_notes->errorString();
}

void AppRoot::prepareDebugLog()
{
    makeFolder(m_dataFolder + QStringLiteral("LOG"));
    // Each run starts a fresh log.
    const QString logFile = m_dataFolder + QStringLiteral("LOG/debug.log");
    if (QFileInfo::exists(logFile))
        QFile::remove(logFile);
    m_log.setFileName(logFile);
    // The log writes only when the command line asked for debug mode.
    m_log.setEnabled(m_debugMode);
}

void AppRoot::startUp()
{
    // The sequence order matters. The folders must be known before the tables, the INI paths and
    // Settings. The controllers need m_settings, m_caches, m_rafCache and m_notes to be non-null.
    // The log must be prepared before loadSettings writes to it.
    m_debugMode = DebugLog::debugRequested(m_options.arguments);

    resolveFolders();
    openTables();

    const QString iniPath = m_dataFolder + QStringLiteral("Tarvane.ini");
    // This is checked before anything in this run can create the settings file, so
    // applyDataVersion learns whether the file was there at start.
    m_settingsFileExisted = QFileInfo::exists(iniPath);
    m_iniSettings.setFileName(iniPath);
    m_iniWR.setFileName(m_dataFolder + QStringLiteral("wr.ini"));
    m_iniPB.setFileName(m_dataFolder + QStringLiteral("pb.ini"));
    m_iniExes.setFileName(m_dataFolder + QStringLiteral("LFSExes.ini"));
    // Settings is only constructed here and is not loaded until loadSettings. The controllers hold
    // a reference to this object, so they see the loaded values through it.
    m_settings = std::make_unique<Settings>(
        m_iniSettings, iniPath, Settings::cipherKeyFromInstallation(m_programDataFolder));
    createControllers();

    prepareDebugLog();
    loadSettings();
    applySettings();

    // The folder comes from applySettings, which copies lfsRootPath into the game folder
    // controller. With no folder, no progress panel is shown and no scan is started.
    const QString &gameFolder = m_gameFolder->folder();
    if (!gameFolder.isEmpty()) {
        writeDebugLog(TagInitSpaced, QStringLiteral("LFSRootPath found at: ") + gameFolder);
        m_ui.showProgressPanel(true, QStringLiteral("Building replay lists. Please wait..."), 100);
        // The progress bar's range is the number of replay files counted in the game folder.
        m_ui.startProgress(ReplayFolder::countReplayFiles(gameFolder));
        m_timerInitScan.start();
    }
    // This runs last, after the settings have been applied, whether or not a scan was started.
    applyStartupEnabling();
}

void AppRoot::applyStartupEnabling()
{
    const MainTab tab = m_view.activeTab();
    // The level is asked for the active tab only.
    m_viewSettings->applyStartupEnabling(tab, m_view.activeLevel(tab));
}

void AppRoot::tellNotesTableState()
{
    // The two checks are independent, so a moved-aside notes file and an open failure can both be
    // shown.
    if (!m_movedAsideNotes.isEmpty()) {
        writeDebugLog(TagInit,
                      QStringLiteral("Unreadable table moved aside: ") + m_movedAsideNotes);
        m_ui.showMessage(MessageKind::Warning,
                         QStringLiteral("The replay notes could not be read and were moved "
                                        "aside; new notes start empty. Kept as:\n") +
                             m_movedAsideNotes);
    }
    if (!m_notesFailure.isEmpty())
        m_ui.showMessage(MessageKind::Error,
                         QStringLiteral("The replay notes cannot be opened; they are read again "
                                        "when the notes file changes or a note is edited.\n") +
                             m_notesFailure);
}

void AppRoot::loadSettings()
{
    Settings &settings = *m_settings;
    // Obsolete entries are removed before the load, so they never reach the settings read below.
    settings.removeObsoleteEntries();
    settings.load();
    m_iniExes.load();
    writeDebugLog(TagInit, QStringLiteral("[---------- NEW SESSION ----------]"));
    writeDebugLog(TagInit, QStringLiteral("Inititing app"));
    for (const QString &aside : std::as_const(m_movedAsideTables))
        writeDebugLog(TagInit, QStringLiteral("Unreadable table moved aside: ") + aside);
    // Once per run: the tables are opened only at start-up.
    if (!m_movedAsideTables.isEmpty())
        m_ui.showMessage(MessageKind::Warning,
                         QStringLiteral("A replay cache could not be read and was moved aside; "
                                        "a new one is built from the replay files. Kept as:\n") +
                             m_movedAsideTables.join(QLatin1Char('\n')));
    tellNotesTableState();
    // A WR or PB file that does not exist leaves its store empty rather than loading it.
    if (QFileInfo::exists(m_iniWR.fileName()))
        m_iniWR.load();
    if (QFileInfo::exists(m_iniPB.fileName()))
        m_iniPB.load();

    // The version check runs after the load and before the file-state report, which shows the
    // state these steps left.
    const bool reset = settings.applyDataVersion(m_settingsFileExisted);
    tellSettingsFileState();
    // An unreadable file's version data is replaced with the current versions, so the layout
    // update and the toolbar check below compare against current values.
    if (settings.fileUnreadable())
        settings.data = LayoutVersions::currentVersions();
    const auto log = [this](const QString &tag, const QString &message) {
        writeDebugLog(tag, message);
    };
    // Layouts stored for a lower grid version would hide the current design of the lists and bars.
    LayoutVersions::updateGridLayouts(settings.data.gridVersion, m_dataFolder, log);
    if (reset)
        writeDebugLog(TagInitSpaced, QStringLiteral("Updating data file"));
    // The decision is kept for the window, which reads it through toolbarDecision().
    m_toolbarDecision = LayoutVersions::checkToolbars(settings.data, m_iniSettings, m_dataFolder,
                                                      m_ui, QStringLiteral("Tarvane"), log);

    // The ident key storage is upgraded before readLFSWorld reads the key.
    settings.upgradeIdentKeyStorage();

    writeDebugLog(TagInitSpaced, QStringLiteral("Loading Grid settings..."));
    settings.readGrid();
    writeDebugLog(TagInitSpaced, QStringLiteral("Grid settings loaded"));
    writeDebugLog(TagInitSpaced, QStringLiteral("Loading App settings..."));
    settings.readApplication();
    settings.readUpdate();
    settings.readDebug();
    writeDebugLog(TagInitSpaced, QStringLiteral("App settings loaded"));
    writeDebugLog(TagInitSpaced, QStringLiteral("Loading Display settings..."));
    settings.readDisplay();
    writeDebugLog(TagInitSpaced, QStringLiteral("Display settings loaded"));
    writeDebugLog(TagInitSpaced, QStringLiteral("Loading LFSWorld settings..."));
    settings.readLFSWorld();
    writeDebugLog(TagInitSpaced, QStringLiteral("LFSWorld settings loaded"));
    writeDebugLog(TagInitSpaced, QStringLiteral("Loading Trends settings..."));
    settings.readChartTrends();
    writeDebugLog(TagInitSpaced, QStringLiteral("Trends settings loaded"));
    settings.eraseTrendLayoutSections();
    settings.readRanks();
}

void AppRoot::tellSettingsFileState()
{
    const Settings &settings = *m_settings;
    // An unreadable file takes priority; the moved-aside message is shown only when the file was
    // read.
    if (settings.fileUnreadable()) {
        writeDebugLog(TagInitSpaced,
                      QStringLiteral("Settings file unreadable: ") + settings.unreadableReason());
        m_ui.showMessage(
            MessageKind::Warning,
            QStringLiteral("The settings file could not be read:\n%1\n(%2)\n\n"
                           "This run uses the default settings and leaves the file "
                           "as it is; settings changed in this run are not saved.")
                .arg(QDir::toNativeSeparators(settings.iniPath()), settings.unreadableReason()));
    } else if (!settings.movedAsidePath().isEmpty()) {
        m_ui.showMessage(MessageKind::Information,
                         QStringLiteral("The settings file was damaged or of an earlier data "
                                        "version, so the settings start from their defaults. The "
                                        "previous file is kept as:\n%1")
                             .arg(QDir::toNativeSeparators(settings.movedAsidePath())));
    }
}

void AppRoot::applySettings()
{
    const Settings &settings = *m_settings;
    // Each toggle command's checked state mirrors its stored setting.
    m_commands.setChecked(CommandId::ActGridAllowGrouping, settings.grid.allowGrouping);
    m_commands.setChecked(CommandId::ActGridShowLines, settings.grid.showLines);
    m_commands.setChecked(CommandId::ActGridShowNavigator, settings.grid.showNavigator);
    m_commands.setChecked(CommandId::ActGridFitInWindow, settings.grid.fitInWindow);
    m_commands.setChecked(CommandId::ActGridShowFooterSummaries, settings.grid.showFooterSummaries);
    m_commands.setChecked(CommandId::ActReplayHighlightLaptimeDifferences,
                          settings.grid.highlightBenchmarkComparison);
    m_commands.setChecked(CommandId::ActReplayHighlightObsolete,
                          settings.grid.highlightObsoleteReplays);
    m_commands.setChecked(CommandId::ActReplayCacheSPRFiles, settings.application.cacheSPRFiles);
    m_commands.setChecked(CommandId::ActReplayCacheMPRFiles, settings.application.cacheMPRFiles);
    m_commands.setChecked(CommandId::ActChartVaryValueColours,
                          settings.chartTrends.varyValueColours);
    m_commands.setChecked(CommandId::ActChartCalculateOnlyMe, settings.chartTrends.calculateOnlyMe);

    showUpdateTimes();

    // WR updates need the ident key; PB updates also need a username. For example, with a key but
    // no username, WR is enabled and PB is disabled.
    const bool hasIdentKey = !settings.lfsWorld.identKey.isEmpty();
    m_commands.setEnabled(CommandId::ActLFSWUpdateWR, hasIdentKey);
    m_commands.setEnabled(CommandId::ActLFSWUpdatePB,
                          hasIdentKey && !settings.lfsWorld.username.isEmpty());

    // startUp reads this folder right after applySettings returns to decide whether to scan.
    m_gameFolder->setFolder(settings.application.lfsRootPath);
}

void AppRoot::showUpdateTimes()
{
    m_ui.setStatusText(
        StatusPanel::WorldRecords,
        LFSWorldService::lastUpdatedText(LFSWRequest::WR, m_settings->application.wrLastUpdated));
    m_ui.setStatusText(
        StatusPanel::PersonalBests,
        LFSWorldService::lastUpdatedText(LFSWRequest::PB, m_settings->application.pbLastUpdated));
}

void AppRoot::timerInitScanTimer()
{
    // Ticks 1 to 49 only count up. Tick 50 stops the timer and runs the first scan. A tick
    // delivered after the stop makes the count 51 and does nothing, so the scan runs once.
    if (++m_initScanTicks < InitScanTick)
        return;
    m_timerInitScan.stop();
    if (m_initScanTicks == InitScanTick)
        m_lists->runFirstScan();
}

bool AppRoot::shutDown()
{
    writeDebugLog(TagDeinitSpaced, QStringLiteral("Saving settings..."));
    // A scan still running stores nothing: the caches close as the last scan left them.
    if (m_lists)
        m_lists->stopScan();
    if (m_caches)
        m_caches->close();
    if (m_rafCache)
        m_rafCache->table().close();
    // An unreadable settings file is left as it was; the user heard of it at start.
    bool settingsSaved = false;
    bool settingsKept = false;
    if (m_settings) {
        // The executable table is saved inside writeAll, and only when it has sections or its file
        // already exists, so an empty table creates no file.
        settingsSaved = m_settings->writeAll([this] {
            if (!m_iniExes.sections().isEmpty() || QFileInfo::exists(m_iniExes.fileName()))
                m_saveReport.check(m_iniExes, m_iniExes.save());
        });
        settingsKept = m_settings->fileUnreadable();
        // An unreadable settings file is not checked into the report, because it was deliberately
        // left unwritten.
        if (!settingsKept)
            m_saveReport.check(m_iniSettings, settingsSaved);
    }
    if (settingsSaved)
        writeDebugLog(TagDeinitSpaced, QStringLiteral("Settings saved"));
    else if (settingsKept)
        writeDebugLog(TagDeinitSpaced, QStringLiteral("Settings not saved: the file was unreadable "
                                                      "at start and is left as it was"));
    if (!m_saveReport.isEmpty()) {
        writeDebugLog(TagDeinitSpaced,
                      QStringLiteral("Not saved: ") +
                          m_saveReport.text().replace(QLatin1Char('\n'), QLatin1String("; ")));
        m_ui.showMessage(MessageKind::Error, QStringLiteral("These files could not be saved:\n\n") +
                                                 m_saveReport.text());
    }
    writeDebugLog(TagDeinit, QStringLiteral("[---------- END SESSION ----------]"));
    // Grid.ini is removed at the end of every run in which it exists.
    const QString gridIni = m_dataFolder + QStringLiteral("Grid.ini");
    if (QFileInfo::exists(gridIni))
        QFile::remove(gridIni);
    // The run fails when any file is in the report or the settings file was kept. For example, an
    // unreadable settings file with every other save succeeding still returns false.
    return m_saveReport.isEmpty() && !settingsKept;
}
