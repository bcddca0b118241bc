// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QString>

// Reads the race result that follows a multiplayer header: one result line per finisher, in
// finishing order. Touches no cache and no UI.
namespace MprResultsReader {

// The result lines, each followed by CR LF; empty text when the file is missing or cannot be
// opened, or when it has no entries. A file cut short gives the lines of the entries it holds
// whole.
QString read(const QString &path);

struct MprResultsRead
{
    QString text;
    // The stamp of the bytes read; unset when the file changed while it was read or could not
    // be read, so that no cache keeps the text.
    FileAccess::FileStamp stamp;
};
// As read, with the stamp a cache row keeps the text under.
MprResultsRead readStamped(const QString &path);
// Whether a multiplayer file of this game version stores result times as milliseconds: 0.5X and
// every later version, compared part by part.
bool usesMillisecondTimes(const QString &gameVersion);

} // namespace MprResultsReader
