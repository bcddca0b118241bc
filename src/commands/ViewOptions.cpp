// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ViewOptions.h"

#include "commands/CommandTable.h"

namespace ViewOptions {

namespace {
using V = View;
} // namespace

// Built once, on the first call. The order must follow the Option enumeration, because info()
// looks an entry up by the option's number. Each entry's views name the views a change is applied
// to; HighlightLaptimeDifferences, for example, concerns only the single-player list and personal
// records.
const QList<OptionInfo> &all()
{
    static const QList<OptionInfo> options = {
        {Option::AllowGrouping, CommandId::ActGridAllowGrouping,
         V::SinglePlayerList | V::MultiplayerList | V::MyHotlaps | V::PersonalRecords |
             V::Telemetry},
        {Option::ShowLines, CommandId::ActGridShowLines,
         V::SinglePlayerList | V::MultiplayerList | V::MultiplayerResults | V::HotlapChart |
             V::MyHotlaps | V::ReplayInfo | V::PersonalRecords | V::Telemetry},
        {Option::ShowNavigator, CommandId::ActGridShowNavigator,
         V::SinglePlayerList | V::MultiplayerList | V::HotlapChart | V::MyHotlaps |
             V::PersonalRecords | V::Telemetry},
        {Option::FitInWindow, CommandId::ActGridFitInWindow,
         V::SinglePlayerList | V::MultiplayerList | V::MultiplayerResults | V::PersonalRecords |
             V::Telemetry},
        {Option::ShowFooterSummaries, CommandId::ActGridShowFooterSummaries,
         V::SinglePlayerList | V::MultiplayerList | V::HotlapChart | V::MyHotlaps |
             V::PersonalRecords | V::Telemetry},
        {Option::HighlightLaptimeDifferences, CommandId::ActReplayHighlightLaptimeDifferences,
         V::SinglePlayerList | V::PersonalRecords},
    };
    return options;
}

const OptionInfo &info(Option option)
{
    // Looks the entry up by the enumerator's number: ShowLines, number 1, gives the second entry.
    return all().at(int(option));
}

std::optional<Option> optionFor(CommandId command)
{
    // A linear search over the table that returns the first match; a command outside the table
    // gives nullopt.
    for (const OptionInfo &o : all()) {
        if (o.command == command)
            return o.option;
    }
    return std::nullopt;
}

// Each option reads its own field of the Grid section; HighlightLaptimeDifferences is backed by
// highlightBenchmarkComparison.
bool value(const Settings::GridSection &grid, Option option)
{
    switch (option) {
    case Option::AllowGrouping:
        return grid.allowGrouping;
    case Option::ShowLines:
        return grid.showLines;
    case Option::ShowNavigator:
        return grid.showNavigator;
    case Option::FitInWindow:
        return grid.fitInWindow;
    case Option::ShowFooterSummaries:
        return grid.showFooterSummaries;
    case Option::HighlightLaptimeDifferences:
        return grid.highlightBenchmarkComparison;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

void setValue(Settings::GridSection &grid, Option option, bool on)
{
    // A value outside the enumeration changes nothing.
    switch (option) {
    case Option::AllowGrouping:
        grid.allowGrouping = on;
        break;
    case Option::ShowLines:
        grid.showLines = on;
        break;
    case Option::ShowNavigator:
        grid.showNavigator = on;
        break;
    case Option::FitInWindow:
        grid.fitInWindow = on;
        break;
    case Option::ShowFooterSummaries:
        grid.showFooterSummaries = on;
        break;
    case Option::HighlightLaptimeDifferences:
        grid.highlightBenchmarkComparison = on;
        break;
    }
}

bool toggle(CommandTable &commands, Settings::GridSection &grid, Option option)
{
    // The new value comes from the setting, not from the command's tick mark, so the setting is
    // what gets inverted; the tick mark only follows it.
    const bool on = !value(grid, option);
    setValue(grid, option, on);
    commands.setChecked(info(option).command, on);
    return on;
}

void checkCommands(CommandTable &commands, const Settings::GridSection &grid)
{
    // Gives each command the stored value; the table signals only the ones whose checked state
    // really changes.
    for (const OptionInfo &o : all())
        commands.setChecked(o.command, value(grid, o.option));
}

} // namespace ViewOptions
