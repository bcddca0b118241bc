// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/GameLaunch.h"

#include <QObject>
#include <QString>

#include <functional>

class CommandTable;
class DebugLog;
class GameFolderController;
class IniStore;
class ListRebuildController;
class ProgramLauncher;
class Settings;
class UserInterface;
class ViewState;

// "Watch Replay" and "Launch LFS": the game started on the focused replay with the executable
// the executable table names for its version, or on its own, in the executable's folder. Where
// the game needs a runner, winepath is asked for the replay's Windows path first, while the
// window goes on with the progress shown. After a start the program closes when "CloseOnLaunch"
// says so.
class GameLaunchController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        Settings &settings;
        const IniStore &executables; // LFSExes.ini
        DebugLog &log;
        const ListRebuildController &lists;
        const GameFolderController &gameFolder;
        ProgramLauncher &launcher;
        std::function<void()> quit;
    };

    explicit GameLaunchController(Services services, QObject *parent = nullptr);

    void actReplayWatch();
    void actFileLaunchLFS();

    // Whether a start waits for winepath's answer.
    bool isLaunching() const { return m_winepath.isRunning(); }

private:
    // Starts executable (with the replay when not empty), at once or once winepath answered.
    void launch(const QString &executable, const QString &replayPath);
    void start(const LaunchRequest &request);
    void winepathAnswered(const QString &windowsPath);

    Services m_services;
    WinepathQuery m_winepath;
    // The start that waits for winepath.
    QString m_pendingExecutable;
    QString m_pendingReplay;
    GameLaunch::Runner m_pendingRunner;
};
