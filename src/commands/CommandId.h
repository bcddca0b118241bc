// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every command of the program, in menu order, named "Act" + a category word (ActReplayWatch).
// CommandTable holds what each one is and its live state.
enum class CommandId : int
{
    // File
    ActFileLaunchLFS,
    ActFileExit,

    // Edit
    ActPrefs,

    // View > Grid
    ActGridAllowGrouping,
    ActGridShowLines,
    ActGridShowNavigator,
    ActGridFitInWindow,
    ActGridShowFooterSummaries,
    ActGridResetColumns,

    // View > Chart
    ActChartExportHTML,
    ActChartVaryValueColours,
    ActChartCalculateOnlyMe,

    // View > Look & Feel; Standard and Flat are hidden, UltraFlat is in no menu
    ActLookAndFeelNative,
    ActLookAndFeelStandard,
    ActLookAndFeelFlat,
    ActLookAndFeelUltraFlat,
    ActLookAndFeelOffice2003,
    ActLookAndFeelOffice2007Blue,
    ActLookAndFeelOffice2007Black,
    ActLookAndFeelOffice2007Silver,

    // Replay
    ActReplayRebuildList,
    ActReplayRebuildSPRList,
    ActReplayRebuildMPRList,
    ActReplayCacheSPRFiles,
    ActReplayCacheMPRFiles,
    ActReplayNotes,
    ActRemoveReplayNotes,
    ActReplayWatch,
    ActReplayDownloadWRReplay,
    ActReplayCarInfo,
    ActReplayTrackInfo,
    ActReplayRename,
    ActReplayDelete,
    ActReplayCreateArchive,
    ActReplayHighlightLaptimeDifferences,
    ActReplayHighlightObsolete,
    ActReplayDeleteObsolete,
    ActReplayDeletePermanently,
    ActReplayFavourite,
    ActFavouritesOnly,
    ActReplayTidyUp,
    ActReplayProgress,
    ActReplayRenameByPattern,
    ActReplaySearch,
    ActReplayTelemetry,
    ActTelemetryTraces,

    // LFSWorld and the ranks toolbar
    ActLFSWUpdateWR,
    ActLFSWUpdatePB,
    ActRanksFilterGo,
    ActLFSWUpdateHL,
    ActDownloadMyHL,

    // Grid exports
    ActGridExport,
    ActGridExportCSV,
    ActGridExportHTML,
    ActGridExportXML,

    // Replay info panel pop-up
    ActReplayInfoCopyCell,
    ActReplayInfoExportHTML,

    // Tools
    ActToolsLapCompare,

    // Help
    ActHelp,
    ActLinksVNK,
    ActLinksKXRC,
    ActLinksLFS,
    ActLinksLFSWorld,
    ActLinksLFSForums,
    ActLinksLFSManual,
    ActLinksLFSShop,
    ActHelpChkUpdate,
    ActHelpAbout,

    // Notification-area menu
    ActTrayRestore,

    CommandCount
};

inline constexpr int commandCount = static_cast<int>(CommandId::CommandCount);

// Menus that the enabling rules switch as a whole.
enum class MenuId : int
{
    MenuGrid,
    MenuChart,
    MenuReplay,

    MenuCount
};

inline constexpr int menuCount = static_cast<int>(MenuId::MenuCount);
