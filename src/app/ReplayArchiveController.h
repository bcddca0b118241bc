// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CommandTable;
class GameFolderController;
class ListRebuildController;
class Settings;
class UserInterface;
class ViewState;

// "Create Archive": the replays selected in the active tab's list packed into a zip the user
// names, with the compression level and memory mode of the settings.
class ReplayArchiveController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        const Settings &settings;
        const ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    explicit ReplayArchiveController(Services services, QObject *parent = nullptr);

    void actReplayCreateArchive();

private:
    Services m_services;
};
