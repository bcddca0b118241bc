// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/ReferenceSheet.h"
#include "replay/RafFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class CommandTable;
class GameFolderController;
class LapComparison;
class ListRebuildController;
class ReferenceData;
class UserInterface;
class ViewState;

// The RAF laps beyond their list: "Traces..." reads the selected laps whole for the traces window
// with the map of their track, "Telemetry for this car and track" narrows the list to the laps
// of a selected replay's car and track, and Lap Compare finds the laps of its replays.
class TelemetryController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        const ViewState &view;
        const ListRebuildController &lists;
        ReferenceData &reference;
        const GameFolderController &gameFolder;
        QString carInfoPath;
        QString trackInfoPath;
        QString programDataFolder;
    };

    // One lap for the traces window, named as its row shows it.
    struct Lap
    {
        QString name;
        RafLap lap;
    };
    // What the traces window shows: the laps (the first the one the others are timed against)
    // and the sheet of their track, whose outline the laps' positions are drawn on.
    struct Traces
    {
        std::vector<Lap> laps;
        ReferenceSheet track;
    };

    explicit TelemetryController(Services services, QObject *parent = nullptr);

    // Reads the laps of these RAF rows, in this order; a damaged or unreadable one is named to
    // the user and nothing is shown.
    void showTraces(const QList<int> &rows);
    // The RAF rows holding the laps of a comparison's replays: same car, same track, the same
    // lap time to the millisecond; one per replay at most, in the comparison's order.
    QList<int> lapsOf(const LapComparison &comparison) const;

Q_SIGNALS:
    void tracesReady(const TelemetryController::Traces &traces);
    // The Telemetry level, its list narrowed to the laps these words find.
    void telemetryRequested(const QString &words);

private:
    void actTelemetryTraces();
    void actReplayTelemetry();

    Services m_services;
};
