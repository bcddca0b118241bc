// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/ReferenceSheet.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>

class CommandTable;
class DebugLog;
class GameFolderController;
class ListRebuildController;
class ReferenceData;
class UserInterface;
class ViewState;

// "Car Information" and "Track Information": the car or track of the focused replay (or, in a
// race's results, of the focused driver) looked up in the reference files and shown in its
// window.
class ReplayReferenceController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        DebugLog &log;
        ReferenceData &reference;
        const ListRebuildController &lists;
        const GameFolderController &gameFolder;
        QString carInfoPath;
        QString trackInfoPath;
        QString programDataFolder;
    };

    enum class Subject
    {
        Car,
        Track
    };

    // Shows the window of a sheet that was read.
    using ShowSheet =
        std::function<void(Subject subject, const QString &code, const ReferenceSheet &sheet)>;

    explicit ReplayReferenceController(Services services, QObject *parent = nullptr);
    ~ReplayReferenceController() override;

    // Without it neither command can open its window and both stay disabled.
    void setShowSheet(ShowSheet showSheet);

    void actReplayCarInfo();
    void actReplayTrackInfo();
    // The window of a car or track code of the reference files, as a trend chart's bar names it.
    void showCode(Subject subject, const QString &code);

    // The full name of the car or track the focused row of the active tab stands for; empty
    // with no row selected in the list that is asked.
    struct Choice
    {
        bool selected = false;
        QString name;
    };
    Choice chooseName(Subject subject) const;

private:
    void show(Subject subject);
    void finishShow(Subject subject, const QString &code, const ReferenceSheet &sheet);

    struct Pending
    {
        Subject subject = Subject::Track;
        QString code;
    };

    Services m_services;
    ShowSheet m_showSheet;
    QFutureWatcher<ReferenceSheet> m_outline;
    Pending m_pending;
};
