// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class AboutController;
class CommandTable;
class ExportController;
class GameFolderController;
class HelpLinksController;
class HotlapsController;
class LapCompareController;
class ListRebuildController;
class ObsoleteReplaysController;
class PreferencesController;
class ProgressController;
class ReferenceData;
class ReplayFavouritesController;
class TelemetryController;
class TidyUpController;
class RenameByPatternController;
class ReplayFilesController;
class ReplayInfoController;
class ReplayNotesController;
class ReplayReferenceController;
class SaveReport;
class Settings;
class ViewSettingsController;
class WebUpdateController;

// What the main window is lent once start-up has built it: the commands it shows, the settings
// it reads, where its layout files go, and the controllers it reports to and shows. The window
// writes no setting itself: ViewSettingsController does.
struct WindowServices
{
    CommandTable &commands;
    const Settings &settings;
    ReferenceData &reference;
    SaveReport &saveReport;
    QString dataFolder;
    QString carInfoPath;
    QString trackInfoPath;

    ViewSettingsController &viewSettings;
    ListRebuildController &lists;
    GameFolderController &gameFolder;
    ObsoleteReplaysController &obsoleteReplays;
    ReplayInfoController &replayInfo;
    ReplayNotesController &replayNotes;
    ReplayFilesController &replayFiles;
    ReplayReferenceController &replayReference;
    HelpLinksController &helpLinks;
    WebUpdateController &webUpdate;
    AboutController &about;
    HotlapsController &hotlaps;
    PreferencesController &preferences;
    ExportController &exports;
    LapCompareController &lapCompare;
    ReplayFavouritesController &replayFavourites;
    TidyUpController &tidyUp;
    ProgressController &progress;
    RenameByPatternController &renameByPattern;
    TelemetryController &telemetry;
};
