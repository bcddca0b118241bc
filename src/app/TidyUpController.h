// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/TidyPlan.h"

#include <QObject>

#include <functional>

class CommandTable;
class DebugLog;
class GameFolderController;
class ListRebuildController;
class NotesTable;
class Settings;
class UserInterface;

// "Tidy Up...": of the single-player replays, keeps the best laps of each car and track (the
// setting TidyKeepBest), every favourite and every replay with a note, and moves the rest to the
// trash after the window has shown what goes and how much space it frees. Without the notes it
// cannot tell the noted replays, so it refuses to run.
class TidyUpController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        DebugLog &log;
        const Settings &settings;
        const NotesTable &notes;
        ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    // Shows the files that would go (plan.files, plan.bytes) with keepBest; true to go ahead.
    using AskTidy = std::function<bool(const TidyPlan &plan, int keepBest)>;

    explicit TidyUpController(Services services, QObject *parent = nullptr);

    // Without it the command cannot show what goes and stays disabled.
    void setAskTidy(AskTidy askTidy);

    void actReplayTidyUp();

private:
    Services m_services;
    AskTidy m_askTidy;
};
