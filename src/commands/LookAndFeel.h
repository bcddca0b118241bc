// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandId.h"

#include <optional>

class CommandTable;

// The "LookAndFeel" setting: which appearance a stored value stands for, which command shows it
// checked, and what is written back.
namespace LookAndFeel {

enum class Appearance
{
    Native,
    UltraFlat,
    Office2003,
    Office2007Blue,
    Office2007Black,
    Office2007Silver,
};

// 0, 1 and 2 native; 3 to 7 as named; any other value the blue Office 2007 look.
Appearance appearanceFor(int value);
// The command checked for a value: the one of its appearance.
CommandId commandFor(int value);
// The value a look-and-feel command stands for; nullopt for any other command.
std::optional<int> valueOf(CommandId command);
// 1 and 2 are written as 0; everything else as it is, unknown values included.
int storedValue(int value);

// Checks the command of the value and returns what the setting should now hold.
int apply(CommandTable &commands, int value);

} // namespace LookAndFeel
