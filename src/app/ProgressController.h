// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/PersonalRecords.h"

#include <QObject>
#include <QString>

class CommandTable;
class GameFolderController;
class ListRebuildController;
class ViewState;

// "Progress Chart": every lap of one car on one track by its replay's date, for the selected
// single-player replay or a personal record. The window shows what this signals; a shown chart
// follows the list's rebuilds, removals, renames and statistics updates.
class ProgressController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        const ViewState &view;
        const ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    explicit ProgressController(Services services, QObject *parent = nullptr);

    // The chart of a car and track, as the list names them.
    void showProgress(const QString &car, const QString &track);
    // The window closed: changes no longer reach it.
    void progressClosed();

Q_SIGNALS:
    // A chart to show and bring to the front.
    void progressReady(const LapProgress &progress);
    // The shown chart made anew from the list as it now is.
    void progressChanged(const LapProgress &progress);

private:
    void chartSelection();
    void refresh();
    LapProgress progressOf(const QString &car, const QString &track) const;

    Services m_services;
    bool m_shown = false;
    QString m_car; // of the shown chart
    QString m_track;
};
