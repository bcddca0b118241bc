// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

enum class MainTab
{
    SinglePlayer = 0,
    Multiplayer = 1,
    Ranks = 2
};

// Lists whose selection commands read.
enum class ListId
{
    SinglePlayer,
    Multiplayer,
    MultiplayerResults,
    HotlapChart,
    MyHotlaps,
    PersonalRecords,
    Telemetry // the RAF laps of the single-player grid
};

// What the core reads of the window's current state: tab, levels, selections.
class ViewState
{
public:
    virtual ~ViewState() = default;

    virtual MainTab activeTab() const = 0;
    // Index of the active level of the tab's grid (0 = "Replays" / "Hotlaps Chart").
    virtual int activeLevel(MainTab tab) const = 0;
    // Row indices into the core list, in the order the user selected them. While the
    // single-player grid shows its personal records, its list's selection is the records'
    // replays; while it shows the RAF laps no replay is selected.
    virtual QList<int> selectedRows(ListId list) const = 0;
    // Row index of the focused row, -1 when none.
    virtual int focusedRow(ListId list) const = 0;
    // The list of the tab whose view has the keyboard focus or had it last; the tab's first
    // list when none had it.
    virtual ListId focusedList(MainTab tab) const = 0;
    virtual QString ranksCarFilter() const = 0;
    virtual QString ranksTrackFilter() const = 0;
};
