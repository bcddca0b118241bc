// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PrefsValues.h"
#include "replay/ReplayCache.h"

#include <QObject>

#include <functional>

class CommandTable;
class GameFolderController;
class IniStore;
class LFSWorldService;
class ListRebuildController;
class RafCache;
class ReplayCacheStore;
class Settings;
class UserInterface;

// The Preferences: the values the window shows, the apply operation with its result code, the
// cache clearing and the messages the window asks for, and what "Preferences..." does once the
// window closes (rebuild the lists on 1, refresh the driver names on 5). The window only shows
// and edits the values.
class PreferencesController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        Settings &settings;
        IniStore &executables;
        UserInterface &ui;
        ReplayCacheStore &caches;
        RafCache &rafCache; // cleared with the single-player cache, as it is kept with it
        GameFolderController &gameFolder;
        ListRebuildController &lists;
        LFSWorldService &lfsWorld;
    };

    enum ResultCode
    {
        NothingToDo = 0,
        RebuildLists = 1,
        RefreshDriverNames = 5,
    };

    explicit PreferencesController(Services services, QObject *parent = nullptr);

    // Shows the window modally; it edits through this controller and returns once closed.
    // "Preferences..." is enabled from then on.
    using ShowWindow = std::function<void()>;
    void setShowWindow(ShowWindow showWindow);

    void actPrefs();

    // The values of the settings in memory and of the executable table.
    PrefsValues values() const;
    // Whether the cache holds at least one record ("Clear Cache" is offered then).
    bool cacheHasRecords(CacheKind kind) const;

    // Takes the values over in the fixed order of the settings they touch, and leaves the result
    // code the window's opener acts on. Returns that code.
    int applyPrefs(const PrefsValues &values);
    int resultCode() const { return m_resultCode; }
    // The style sheet of the lists, held for the run only.
    int styleSheet() const { return m_styleSheet; }

    // The page shown last, for the next opening.
    int lastPage() const;
    void setLastPage(int page);

    // The browse buttons. The chosen game folder ends with a separator; the start is the
    // current folder when it exists. Empty when the user cancelled, and for a game folder
    // without "LFS.exe" (the user was told).
    QString browseGameFolder(const QString &current);
    QString browseExecutable(const QString &current);
    QString browseWindowsRunner(const QString &current);

    // Asks the user, then empties the cache (the multiplayer one with its results table, the
    // single-player one with the RAF laps' table).
    // True when it was emptied; a file that could not be deleted is named to the user.
    bool clearCache(CacheKind kind);
    // The message on checking "Use premium account"; its link opens the statistics settings
    // page and leaves the message open.
    void tellPremiumNeedsCredit();
    // The LFSWorld page where an ident key is made.
    QString statisticsSettingsUrl() const;
    void openStatisticsSettings();

Q_SIGNALS:
    // The settings changed by an apply: the window applies them to its views.
    void prefsApplied();

private:
    void applyExecutables(const QList<PrefsValues::Executable> &rows);
    void afterWindowClosed();

    Services m_services;
    ShowWindow m_showWindow;
    int m_resultCode = NothingToDo;
    int m_styleSheet = 0;
};
