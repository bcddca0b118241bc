// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"

#include <QString>

// The two driver-name rules. The single-player list fixes its cell when it is built; the
// multiplayer list applies its rule whenever a cell is shown.
namespace DriverNames {

// The player name, colour codes stripped when the options ask for it.
QString shownPlayerName(const QString &playerName, const DriverNameOptions &options);
// The user name, or with useLocalPlrName the player name (colour codes stripped on request).
QString sprDriverName(const QString &username, const QString &playerName,
                      const DriverNameOptions &options);
// The user name unless useLocalPlrName is on or the user name is empty; otherwise the player name.
QString mprDriverName(const QString &username, const QString &playerName,
                      const DriverNameOptions &options);

} // namespace DriverNames
