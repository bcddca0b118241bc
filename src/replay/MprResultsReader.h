#pragma once

#include <QString>

// Reads the race result that follows a multiplayer header: one result line per finisher, in
// finishing order. Touches no cache and no UI.
namespace MprResultsReader {

// The result lines, each followed by CR LF; empty text when the file is missing or cannot be
// opened, or when it has no entries.
QString read(const QString &path);
// Whether a multiplayer file of this game version stores result times as milliseconds.
bool usesMillisecondTimes(const QString &gameVersion);

} // namespace MprResultsReader
