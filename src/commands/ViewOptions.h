// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandId.h"
#include "settings/Settings.h"

#include <QFlags>
#include <QList>

#include <optional>

class CommandTable;

// The view options of the "Grid" menu and the lap-time highlight: each a checkable command over
// a setting of the "Grid" section, applied at once to the views it concerns.
namespace ViewOptions {

enum class Option
{
    AllowGrouping,
    ShowLines,
    ShowNavigator,
    FitInWindow,
    ShowFooterSummaries,
    HighlightLaptimeDifferences,
};

enum class View
{
    SinglePlayerList = 0x01,
    MultiplayerList = 0x02,
    MultiplayerResults = 0x04,
    HotlapChart = 0x08,
    MyHotlaps = 0x10,
    ReplayInfo = 0x20,
    PersonalRecords = 0x40,
    Telemetry = 0x80,
};
Q_DECLARE_FLAGS(Views, View)

struct OptionInfo
{
    Option option;
    CommandId command;
    Views views;
};

const QList<OptionInfo> &all();
const OptionInfo &info(Option option);
std::optional<Option> optionFor(CommandId command);

bool value(const Settings::GridSection &grid, Option option);
void setValue(Settings::GridSection &grid, Option option, bool on);

// Inverts the setting and sets the command's tick mark to it; returns the new value.
bool toggle(CommandTable &commands, Settings::GridSection &grid, Option option);
// Sets every tick mark from the settings, as start-up does.
void checkCommands(CommandTable &commands, const Settings::GridSection &grid);

} // namespace ViewOptions

Q_DECLARE_OPERATORS_FOR_FLAGS(ViewOptions::Views)
