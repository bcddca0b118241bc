// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules that switch commands on and off as the user moves between the main window's tabs
// and the levels of its grids, or picks rows. The window reports
// what happened; every decision is taken here.
namespace CommandEnabling {

// One level of a tabbed grid: the name of its view and the caption of its level tab.
struct GridLevel
{
    QString viewName;
    QString caption;
};

// The levels of the grid on a tab, in tab order.
const QList<GridLevel> &levels(MainTab tab);
// A level is a chart level when its view's name begins with "Chart".
bool isChartLevel(const QString &viewName);
bool isChartLevel(MainTab tab, int level);

constexpr int SprPersonalRecords = 3;
constexpr int SprTelemetry = 4;
constexpr int RanksHotlapsChart = 0;
constexpr int RanksMyHotlaps = 1;

// The single-player grid shows the RAF laps: the commands on selected rows act on them.
bool telemetryShown(const ViewState &view);
bool isTelemetryLevel(MainTab tab, int level);

// The rule of a table or chart level, shared by every grid.
void applyLevelRule(CommandTable &commands, bool chartLevel, bool obsoleteHighlightActive);

// The main window switched to a tab whose grid shows activeLevel.
void applyTabChange(CommandTable &commands, MainTab tab, int activeLevel,
                    bool obsoleteHighlightActive);

// A grid of the active tab switched its level. (A ranks level change runs the LFSWorld rule,
// which the LFSWorld service keeps with its cooldowns.)
void applySprLevelChange(CommandTable &commands, int level, bool obsoleteHighlightActive);
// The single-player grid left its RAF laps for another level: the replays' own commands are back.
void applyTelemetryLeft(CommandTable &commands);
void applyMprLevelChange(CommandTable &commands, int level, bool obsoleteHighlightActive);

// What the LFSWorld commands are decided from: the account as stored and the ranks grid.
struct LFSWorldState
{
    bool hasIdentKey = false;
    bool hasUsername = false;
    int ranksLevel = -1;
    bool filtersChosen = false; // both the car and the track filter
};

// "Go" asks for a hotlap chart: it needs an ident key and both filters, whatever else runs.
void applyRanksFilterRule(CommandTable &commands, const LFSWorldState &state);
// The LFSWorld commands after a ranks level change, a change of account or the end of a
// request's cooldown; with enable false (a request runs) they are all greyed. Levels other than
// the two ranks views leave the ranks commands as they are.
void applyLFSWorldRule(CommandTable &commands, bool enable, const LFSWorldState &state);

// "Lap Compare" needs the single-player table in view with two or more of its rows selected.
void applyLapCompareRule(CommandTable &commands, bool sprTableShown, int selectedCount);
// "Progress Chart" charts one car and track: one selected replay, or one record, in view.
void applyProgressRule(CommandTable &commands, bool sprTableShown, int selectedCount);

// "Traces..." draws one lap or compares two: the RAF laps in view with one or two selected.
void applyTracesRule(CommandTable &commands, bool telemetryShown, int selectedCount);
// "Telemetry for this car and track" looks for the laps of one selected replay or record.
void applyReplayTelemetryRule(CommandTable &commands, bool sprTableShown, int selectedCount);

// The single-player selection (the RAF laps' while they are in view) changed: "Remove Notes"
// follows a single selected row's note and is left alone for any other selection.
void applyNotesSelection(CommandTable &commands, int selectedCount, bool selectedRowHasNote);

} // namespace CommandEnabling
