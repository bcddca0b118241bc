// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CommandEnabling.h"

namespace CommandEnabling {

namespace {

using C = CommandId;

// Commands a chart level cannot act on: they work on selected replays or on the visible list.
constexpr std::initializer_list<CommandId> TableOnly = {C::ActGridExport,
                                                        C::ActReplayRename,
                                                        C::ActReplayDelete,
                                                        C::ActReplayCreateArchive,
                                                        C::ActReplayHighlightObsolete,
                                                        C::ActReplayDeletePermanently,
                                                        C::ActReplayFavourite};

// Commands of replays alone: the RAF laps are not replays to watch, archive or look up.
constexpr std::initializer_list<CommandId> ReplaysOnly = {
    C::ActReplayWatch, C::ActReplayCarInfo, C::ActReplayTrackInfo, C::ActReplayRenameByPattern};

} // namespace

// Each list is a function-local static built on first call, so the returned reference stays valid
// for the rest of the program. The header's index constants name positions here:
// SprPersonalRecords is 3 and SprTelemetry is 4 in the single-player list, and RanksHotlapsChart
// is 0 and RanksMyHotlaps is 1 in the ranks list.
const QList<GridLevel> &levels(MainTab tab)
{
    static const QList<GridLevel> spr = {
        {QStringLiteral("GridTableSPR"), QStringLiteral("Replays")},
        {QStringLiteral("ChartTrendsCarsSPR"), QStringLiteral("Car Trends")},
        {QStringLiteral("ChartTrendsTracksSPR"), QStringLiteral("Track Trends")},
        // Last, so that the stored level indexes keep their meaning.
        {QStringLiteral("GridTablePersonalRecords"), QStringLiteral("Personal Records")},
        {QStringLiteral("GridTableRAF"), QStringLiteral("Telemetry")},
    };
    static const QList<GridLevel> mpr = {
        {QStringLiteral("GridTableMPR"), QStringLiteral("Replays")},
        {QStringLiteral("ChartTrendsCarsMPR"), QStringLiteral("Car Trends")},
        {QStringLiteral("ChartTrendsTracksMPR"), QStringLiteral("Track Trends")},
    };
    static const QList<GridLevel> ranks = {
        {QStringLiteral("GridTableHLChart"), QStringLiteral("Hotlaps Chart")},
        {QStringLiteral("GridTableMyHotlaps"), QStringLiteral("My Hotlaps")},
    };
    // Ranks breaks out instead of returning, so any tab value outside the three cases also gets
    // the ranks list.
    switch (tab) {
    case MainTab::SinglePlayer:
        return spr;
    case MainTab::Multiplayer:
        return mpr;
    case MainTab::Ranks:
        break;
    }
    return ranks;
}

bool isChartLevel(const QString &viewName)
{
    // This is a case-sensitive prefix test: "ChartTrendsCarsSPR" is a chart level, while
    // "GridTableSPR" and "GridTableRAF" are table levels.
    return viewName.startsWith(QLatin1String("Chart"));
}

bool isChartLevel(MainTab tab, int level)
{
    const QList<GridLevel> &all = levels(tab);
    // A level outside the tab's list, such as -1 or 5 on the single-player tab, counts as a table
    // level.
    return level >= 0 && level < all.size() && isChartLevel(all.at(level).viewName);
}

bool isTelemetryLevel(MainTab tab, int level)
{
    return tab == MainTab::SinglePlayer && level == SprTelemetry;
}

bool telemetryShown(const ViewState &view)
{
    // The view keeps a level per tab, so without the tab test a stored single-player level of 4
    // would count as shown while another tab is active.
    return view.activeTab() == MainTab::SinglePlayer &&
           isTelemetryLevel(MainTab::SinglePlayer, view.activeLevel(MainTab::SinglePlayer));
}

namespace {

// After the table or chart rule: on the RAF laps only what acts on their files stays.
void applyTelemetryRule(CommandTable &commands, bool telemetry)
{
    // The replay-only commands follow the telemetry flag in both directions, but the five below
    // are only ever disabled here. When the RAF laps are left, applyLevelRule restores Create
    // Archive and Highlight Obsolete, and Delete Obsolete too while the highlight is active. The
    // callers' own lines restore Highlight Laptime Differences on table levels, and
    // applyTelemetryLeft or a tab change restores Download WR Replay.
    commands.setEnabled(ReplaysOnly, !telemetry);
    if (!telemetry)
        return;
    commands.setEnabled({C::ActReplayDownloadWRReplay, C::ActReplayCreateArchive,
                         C::ActReplayHighlightLaptimeDifferences, C::ActReplayHighlightObsolete,
                         C::ActReplayDeleteObsolete},
                        false);
}

} // namespace

void applyLevelRule(CommandTable &commands, bool chartLevel, bool obsoleteHighlightActive)
{
    // The Chart menu and the Grid and Replay menus are exclusive: a chart level enables only the
    // first, a table level only the other two.
    commands.setMenuEnabled(MenuId::MenuChart, chartLevel);
    commands.setMenuEnabled(MenuId::MenuGrid, !chartLevel);
    commands.setMenuEnabled(MenuId::MenuReplay, !chartLevel);
    commands.setEnabled(TableOnly, !chartLevel);
    // Delete Obsolete needs both a table level and an active obsolete highlight, so on a chart
    // level it is off whatever the highlight.
    commands.setEnabled(C::ActReplayDeleteObsolete, !chartLevel && obsoleteHighlightActive);
}

void applyTabChange(CommandTable &commands, MainTab tab, int activeLevel,
                    bool obsoleteHighlightActive)
{
    // Replay-only commands start enabled on every tab. On the single-player telemetry level the
    // telemetry rule at the end turns them off again, and the ranks branch leaves them as set
    // here.
    commands.setEnabled(ReplaysOnly, true);
    switch (tab) {
    case MainTab::SinglePlayer:
        // Each player grid can rebuild its own list but not the other's. The multiplayer branch
        // also turns off notes, WR downloads and laptime highlighting.
        commands.setEnabled({C::ActReplayDownloadWRReplay, C::ActReplayHighlightLaptimeDifferences,
                             C::ActReplayRebuildList, C::ActReplayNotes,
                             C::ActReplayRebuildSPRList},
                            true);
        commands.setEnabled(C::ActReplayRebuildMPRList, false);
        break;
    case MainTab::Multiplayer:
        commands.setEnabled({C::ActReplayRebuildList, C::ActReplayRebuildMPRList}, true);
        commands.setEnabled({C::ActReplayDownloadWRReplay, C::ActReplayHighlightLaptimeDifferences,
                             C::ActReplayNotes, C::ActReplayRebuildSPRList},
                            false);
        break;
    case MainTab::Ranks:
        commands.setEnabled(C::ActGridExport, true);
        // Download Hotlap is offered only on the My Hotlaps level, index 1.
        commands.setEnabled(C::ActDownloadMyHL, activeLevel == RanksMyHotlaps);
        commands.setEnabled({C::ActReplayRebuildList, C::ActReplayNotes, C::ActReplayRename,
                             C::ActReplayDelete, C::ActReplayCreateArchive,
                             C::ActReplayHighlightObsolete, C::ActReplayDeleteObsolete,
                             C::ActReplayDeletePermanently, C::ActReplayFavourite,
                             C::ActReplayHighlightLaptimeDifferences},
                            false);
        commands.setMenuEnabled(MenuId::MenuChart, false);
        commands.setMenuEnabled(MenuId::MenuReplay, false);
        // Both ranks views are tables whose lines, navigator and footer the Grid menu sets.
        commands.setMenuEnabled(MenuId::MenuGrid, true);
        // Returning here skips applyLevelRule and the telemetry rule, which is why the three menus
        // are set explicitly above.
        return;
    }

    const bool chart = isChartLevel(tab, activeLevel);
    applyLevelRule(commands, chart, obsoleteHighlightActive);
    if (chart) {
        commands.setEnabled(
            {C::ActReplayHighlightLaptimeDifferences, C::ActReplayNotes, C::ActDownloadMyHL},
            false);
    } else {
        commands.setEnabled(C::ActReplayHighlightLaptimeDifferences, true);
        commands.setEnabled(C::ActReplayNotes, tab == MainTab::SinglePlayer);
    }
    // The telemetry rule must run last. Level 4 is a table level, so applyLevelRule and the line
    // above have just enabled Create Archive, Highlight Obsolete and Highlight Laptime
    // Differences, and only this later call turns them off.
    if (tab == MainTab::SinglePlayer)
        applyTelemetryRule(commands, isTelemetryLevel(tab, activeLevel));
}

void applySprLevelChange(CommandTable &commands, int level, bool obsoleteHighlightActive)
{
    const bool chart = isChartLevel(MainTab::SinglePlayer, level);
    applyLevelRule(commands, chart, obsoleteHighlightActive);
    // Unlike a tab change, a level change never touches Download WR Replay or Download Hotlap.
    // applyTelemetryLeft restores the former when the RAF laps are left.
    commands.setEnabled({C::ActReplayHighlightLaptimeDifferences, C::ActReplayNotes}, !chart);
    applyTelemetryRule(commands, isTelemetryLevel(MainTab::SinglePlayer, level));
}

void applyTelemetryLeft(CommandTable &commands)
{
    // Only this command needs restoring here, because applySprLevelChange on the new level already
    // brings back the others where that level allows them.
    commands.setEnabled(C::ActReplayDownloadWRReplay, true);
}

void applyMprLevelChange(CommandTable &commands, int level, bool obsoleteHighlightActive)
{
    applyLevelRule(commands, isChartLevel(MainTab::Multiplayer, level), obsoleteHighlightActive);
}

void applyNotesSelection(CommandTable &commands, int selectedCount, bool selectedRowHasNote)
{
    // With zero or several rows selected, Remove Notes keeps whatever state it had.
    if (selectedCount == 1)
        commands.setEnabled(C::ActRemoveReplayNotes, selectedRowHasNote);
}

void applyLapCompareRule(CommandTable &commands, bool sprTableShown, int selectedCount)
{
    // For example, one selected row keeps Lap Compare off and two or more switch it on, but only
    // while the single-player table is shown.
    commands.setEnabled(C::ActToolsLapCompare, sprTableShown && selectedCount >= 2);
}

void applyProgressRule(CommandTable &commands, bool sprTableShown, int selectedCount)
{
    commands.setEnabled(C::ActReplayProgress, sprTableShown && selectedCount == 1);
}

void applyTracesRule(CommandTable &commands, bool telemetryShown, int selectedCount)
{
    // Three or more selected laps switch Traces off again, as does any count while the RAF laps
    // are not in view.
    commands.setEnabled(C::ActTelemetryTraces,
                        telemetryShown && selectedCount >= 1 && selectedCount <= 2);
}

void applyReplayTelemetryRule(CommandTable &commands, bool sprTableShown, int selectedCount)
{
    commands.setEnabled(C::ActReplayTelemetry, sprTableShown && selectedCount == 1);
}

void applyRanksFilterRule(CommandTable &commands, const LFSWorldState &state)
{
    commands.setEnabled(C::ActRanksFilterGo, state.hasIdentKey && state.filtersChosen);
}

void applyLFSWorldRule(CommandTable &commands, bool enable, const LFSWorldState &state)
{
    // A running request or a missing ident key greys all five commands at once, whatever the ranks
    // level.
    if (!enable || !state.hasIdentKey) {
        commands.setEnabled({C::ActLFSWUpdateWR, C::ActLFSWUpdatePB, C::ActRanksFilterGo,
                             C::ActDownloadMyHL, C::ActLFSWUpdateHL},
                            false);
        return;
    }
    commands.setEnabled(C::ActLFSWUpdateWR, true);
    commands.setEnabled(C::ActLFSWUpdatePB, state.hasUsername);
    // Only the two ranks levels touch Go, Update My Hotlaps and Download Hotlap, so the default
    // ranksLevel of -1 leaves those three as they were while World Records and Personal Bests are
    // still set.
    if (state.ranksLevel == RanksHotlapsChart) {
        applyRanksFilterRule(commands, state);
        commands.setEnabled({C::ActLFSWUpdateHL, C::ActDownloadMyHL}, false);
    } else if (state.ranksLevel == RanksMyHotlaps) {
        // The user name is checked when these commands run.
        commands.setEnabled(C::ActRanksFilterGo, false);
        commands.setEnabled({C::ActLFSWUpdateHL, C::ActDownloadMyHL}, true);
    }
}

} // namespace CommandEnabling
