#pragma once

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
// the executable table names for its version, or on its own. After a start the program closes
// when "CloseOnLaunch" says so.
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

    void ActReplayWatch();
    void ActFileLaunchLFS();

private:
    // Starts executable (with the replay when not empty); false when it did not start (the
    // user was told why).
    bool launch(const QString &executable, const QString &replayPath, const QString &workingFolder);

    Services m_services;
};
