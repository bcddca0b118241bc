// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/LapComparison.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CommandTable;
class IniStore;
class LFSWorldService;
class ListRebuildController;
class ReferenceData;
class UserInterface;
class ViewState;

// "Lap Compare": the selected single-player laps sector by sector against each other, the world
// record (wr.ini and the splits kept beside it), the online personal best and their theoretical
// best. The window shows what this signals; a shown comparison follows statistics updates and
// list rebuilds.
class LapCompareController final : public QObject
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
        const IniStore &iniWR;
        QString dataFolder;
        QString carInfoPath;
        QString trackInfoPath;
        LFSWorldService &lfsWorld;
    };

    explicit LapCompareController(Services services, QObject *parent = nullptr);

    // The window closed: updates no longer reach it.
    void comparisonClosed() { m_comparedMd5s.clear(); }

Q_SIGNALS:
    // A comparison to show and bring to the front.
    void comparisonReady(const LapComparison &comparison);
    // The shown comparison computed again: new world records, personal bests or rows.
    void comparisonChanged(const LapComparison &comparison);

private:
    void compareSelection();
    void refresh();
    std::optional<LapComparison> compare(const QList<int> &rows, QStringList *leftOut) const;

    Services m_services;
    QStringList m_comparedMd5s; // of the shown comparison, which survive a rebuild
};
