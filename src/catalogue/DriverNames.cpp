// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DriverNames.h"

#include "replay/ValueTexts.h"

namespace DriverNames {

QString shownPlayerName(const QString &playerName, const DriverNameOptions &options)
{
    // Both driver-name rules strip colour codes only through here, so one switch governs both.
    return options.stripPlrColourCodes ? ValueTexts::stripColourCodes(playerName) : playerName;
}

QString sprDriverName(const QString &username, const QString &playerName,
                      const DriverNameOptions &options)
{
    return options.useLocalPlrName ? shownPlayerName(playerName, options) : username;
}

QString mprDriverName(const QString &username, const QString &playerName,
                      const DriverNameOptions &options)
{
    // An empty user name falls back to the player name even with useLocalPlrName off.
    // sprDriverName has no such fallback and returns the empty user name as it is.
    if (!options.useLocalPlrName && !username.isEmpty())
        return username;
    return shownPlayerName(playerName, options);
}

} // namespace DriverNames
