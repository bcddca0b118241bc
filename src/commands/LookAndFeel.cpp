// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/LookAndFeel.h"

#include "commands/CommandTable.h"

namespace LookAndFeel {

// Values 0 to 4, 6 and 7 have cases of their own; 5, negative values and anything above 7 fall to
// the default, so both 5 and 99 give Office2007Blue.
Appearance appearanceFor(int value)
{
    switch (value) {
    case 0:
    case 1:
    case 2:
        return Appearance::Native;
    case 3:
        return Appearance::UltraFlat;
    case 4:
        return Appearance::Office2003;
    case 6:
        return Appearance::Office2007Black;
    case 7:
        return Appearance::Office2007Silver;
    default:
        return Appearance::Office2007Blue;
    }
}

// Goes through appearanceFor, so each integer reaches exactly one command: 2 gives
// ActLookAndFeelNative, while 5 and any unknown value give ActLookAndFeelOffice2007Blue.
CommandId commandFor(int value)
{
    switch (appearanceFor(value)) {
    case Appearance::Native:
        return CommandId::ActLookAndFeelNative;
    case Appearance::UltraFlat:
        return CommandId::ActLookAndFeelUltraFlat;
    case Appearance::Office2003:
        return CommandId::ActLookAndFeelOffice2003;
    case Appearance::Office2007Blue:
        break;
    case Appearance::Office2007Black:
        return CommandId::ActLookAndFeelOffice2007Black;
    case Appearance::Office2007Silver:
        return CommandId::ActLookAndFeelOffice2007Silver;
    }
    // Reached only for Office2007Blue; returning after the switch keeps a return on every path.
    return CommandId::ActLookAndFeelOffice2007Blue;
}

std::optional<int> valueOf(CommandId command)
{
    const CommandInfo &info = CommandTable::info(command);
    // Only members of the "LookAndFeel" group carry a look-and-feel value in their tag, so any
    // other command gives nullopt.
    if (info.group != QLatin1String("LookAndFeel"))
        return std::nullopt;
    return info.tag;
}

int storedValue(int value)
{
    // For example 2 gives 0, 7 gives 7 and 42 gives 42.
    return value == 1 || value == 2 ? 0 : value;
}

int apply(CommandTable &commands, int value)
{
    // The look-and-feel commands share a group, so checking this one unchecks whichever was
    // checked before.
    commands.setChecked(commandFor(value), true);
    return storedValue(value);
}

} // namespace LookAndFeel
