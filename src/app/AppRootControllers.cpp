// SPDX-License-Identifier: GPL-3.0-or-later
// The application root's wiring: the LFSWorld service and the feature controllers over the
// services.
#include "app/AppRoot.h"
#include "app/DetachedLauncher.h"
#include "app/ExportController.h"
#include "app/GameFolderController.h"
#include "app/GameLaunchController.h"
#include "app/HelpLinksController.h"
#include "app/HotlapsController.h"
#include "app/LFSWorldService.h"
#include "app/LapCompareController.h"
#include "app/ListRebuildController.h"
#include "app/ObsoleteReplaysController.h"
#include "app/PreferencesController.h"
#include "app/ProgressController.h"
#include "app/RenameByPatternController.h"
#include "app/ReplayArchiveController.h"
#include "app/ReplayFavouritesController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayInfoController.h"
#include "app/ReplayNotesController.h"
#include "app/ReplayReferenceController.h"
#include "app/TelemetryController.h"
#include "app/TidyUpController.h"
#include "app/ViewSettingsController.h"
#include "catalogue/SprRow.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"

#include <QCoreApplication>

void AppRoot::createControllers()
{
    // The statistics service is created first because the view settings, lap compare, hotlaps and
    // preferences controllers below take a reference to it. Its log callback captures this and
    // forwards to m_log, so it writes with whatever file name and enabled state prepareDebugLog
    // sets later in startUp.
    m_lfsWorldService =
        std::make_unique<LFSWorldService>(m_commands, *m_settings, m_iniWR, m_iniPB, m_ui, m_view,
                                          m_referenceData, m_dataFolder, trackInfoPath());
    m_lfsWorldService->setLog([this](const QString &category, const QString &message) {
        m_log.write(category, message);
    });

    // A chosen folder's rebuild runs only once both controllers exist.
    m_gameFolder = std::make_unique<GameFolderController>(m_commands, *m_settings, m_ui, m_log,
                                                          [this] { m_lists->rebuildAllLists(); });
    // The list controller takes *m_gameFolder, so it must follow it. The game folder's rebuild
    // lambda reaches m_lists through the member pointer at call time, so neither controller needs
    // the other to exist while it is being constructed.
    m_lists = std::make_unique<ListRebuildController>(ListRebuildController::Services{
        m_commands, *m_settings, m_ui, m_log, m_referenceData, m_md5, *m_caches, *m_rafCache,
        m_iniWR, m_iniPB, *m_gameFolder, *m_notes, carInfoPath(), trackInfoPath()});
    // An updated table refreshes only its own columns of the single-player list.
    m_lfsWorldService->setRefreshColumns(
        [this](LFSWRequest kind) { m_lists->refreshReferenceColumns(kind); });

    // From here on, each controller takes references to the services and to m_lists and
    // m_gameFolder. Creation order follows who needs whom, so a controller is made only after
    // every controller it takes by reference.
    m_viewSettings =
        std::make_unique<ViewSettingsController>(m_commands, *m_settings, m_ui, *m_lfsWorldService);
    m_obsoleteReplays = std::make_unique<ObsoleteReplaysController>(
        m_commands, m_settings->grid, m_ui, m_log, *m_gameFolder, *m_lists);
    m_lapCompare = std::make_unique<LapCompareController>(LapCompareController::Services{
        m_commands, m_ui, m_view, *m_lists, m_referenceData, m_iniWR, m_dataFolder, carInfoPath(),
        trackInfoPath(), *m_lfsWorldService});
    m_progress = std::make_unique<ProgressController>(
        ProgressController::Services{m_commands, m_view, *m_lists, *m_gameFolder});
    m_telemetry = std::make_unique<TelemetryController>(TelemetryController::Services{
        m_commands, m_ui, m_view, *m_lists, m_referenceData, *m_gameFolder, carInfoPath(),
        trackInfoPath(), m_programDataFolder});
    m_replayInfo = std::make_unique<ReplayInfoController>(ReplayInfoController::Services{
        m_ui, m_log, *m_settings, m_referenceData, m_md5, *m_caches, m_iniWR, *m_notes, *m_lists,
        *m_gameFolder, carInfoPath(), trackInfoPath()});
    m_replayNotes = std::make_unique<ReplayNotesController>(ReplayNotesController::Services{
        m_commands, m_ui, m_view, m_md5, *m_notes, *m_lists, *m_gameFolder});
    // Both objects must exist at this point, so m_replayInfo is created before m_replayNotes. When
    // the notes are reloaded, the info pane reloads the note it shows.
    QObject::connect(m_replayNotes.get(), &ReplayNotesController::notesReloaded, m_replayInfo.get(),
                     &ReplayInfoController::refreshNote);
    m_replayFiles = std::make_unique<ReplayFilesController>(ReplayFilesController::Services{
        m_commands, m_ui, m_view, m_log, *m_notes, *m_lists, *m_gameFolder});
    m_replayFavourites =
        std::make_unique<ReplayFavouritesController>(ReplayFavouritesController::Services{
            m_commands, m_ui, m_view, *m_notes, *m_lists, *m_gameFolder});
    m_tidyUp = std::make_unique<TidyUpController>(TidyUpController::Services{
        m_commands, m_ui, m_log, *m_settings, *m_notes, *m_lists, *m_gameFolder});
    m_renameByPattern =
        std::make_unique<RenameByPatternController>(RenameByPatternController::Services{
            m_commands, m_ui, m_view, m_log, *m_settings, *m_lists, *m_gameFolder, m_referenceData,
            carInfoPath(), trackInfoPath()});
    // An injected launcher is used as it is and m_launcher stays null; only when none is given
    // does the root own a detached launcher.
    if (!m_options.launcher)
        m_launcher = std::make_unique<DetachedLauncher>();
    // This reference binds to whichever launcher exists, so GameLaunchController never sees a null
    // launcher.
    ProgramLauncher &launcher = m_options.launcher ? *m_options.launcher : *m_launcher;
    // An empty quit function falls back to QCoreApplication::quit, so the game-launch controller
    // always gets a callable quit.
    m_gameLaunch = std::make_unique<GameLaunchController>(GameLaunchController::Services{
        m_commands, m_ui, m_view, *m_settings, m_iniExes, m_log, *m_lists, *m_gameFolder, launcher,
        m_options.quit ? m_options.quit : [] { QCoreApplication::quit(); }});
    m_archive = std::make_unique<ReplayArchiveController>(ReplayArchiveController::Services{
        m_commands, m_ui, m_view, *m_settings, *m_lists, *m_gameFolder});
    m_helpLinks = std::make_unique<HelpLinksController>(m_commands, m_ui, m_programDataFolder);
    m_replayReference =
        std::make_unique<ReplayReferenceController>(ReplayReferenceController::Services{
            m_commands, m_ui, m_view, m_log, m_referenceData, *m_lists, *m_gameFolder,
            carInfoPath(), trackInfoPath(), m_programDataFolder});
    // This creates m_webUpdate and m_about, which windowServices dereferences; it uses only the
    // commands, the UI, the settings and the program data folder, all of which exist by now.
    createHelpControllers();
    // The ranks views show the last answers from the start.
    m_hotlaps = std::make_unique<HotlapsController>(HotlapsController::Services{
        m_commands, *m_settings, m_ui, m_view, m_referenceData, m_iniWR, *m_lfsWorldService,
        [this](const QString &category, const QString &message) { m_log.write(category, message); },
        m_dataFolder, carInfoPath(), trackInfoPath(), [this] { return m_gameFolder->folder(); },
        [this](int row) -> const SprRow * {
            // The row lookup reads the single-player list as it stands at call time and returns
            // null outside it. For example, with 5 rows, row 5 or row -1 gives nullptr and row 4
            // gives the last row.
            const auto &rows = m_lists->sprList().rows;
            return row >= 0 && size_t(row) < rows.size() ? &rows[size_t(row)] : nullptr;
        },
        [this] { m_lists->rebuildAllLists(); }});
    m_hotlaps->loadViews();
    m_preferences = std::make_unique<PreferencesController>(
        PreferencesController::Services{m_commands, *m_settings, m_iniExes, m_ui, *m_caches,
                                        *m_rafCache, *m_gameFolder, *m_lists, *m_lfsWorldService});
    // Exports come last because they take *m_replayInfo, which is created above.
    m_exports = std::make_unique<ExportController>(ExportController::Services{
        m_commands, m_ui, m_view, m_log, *m_settings, *m_lists, *m_replayInfo});
}

WindowServices AppRoot::windowServices()
{
    // Every controller pointer is dereferenced here, so this must run only after
    // createControllers; before then they are null. The values are positional and must follow the
    // order in which WindowServices declares them.
    return {m_commands,     *m_settings,        m_referenceData,     m_saveReport,
            m_dataFolder,   carInfoPath(),      trackInfoPath(),     *m_viewSettings,
            *m_lists,       *m_gameFolder,      *m_obsoleteReplays,  *m_replayInfo,
            *m_replayNotes, *m_replayFiles,     *m_replayReference,  *m_helpLinks,
            *m_webUpdate,   *m_about,           *m_hotlaps,          *m_preferences,
            *m_exports,     *m_lapCompare,      *m_replayFavourites, *m_tidyUp,
            *m_progress,    *m_renameByPattern, *m_telemetry};
}
