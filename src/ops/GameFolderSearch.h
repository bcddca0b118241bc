// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Looks for installed copies of the game where players keep them: Wine prefixes under the home
// folder (~/.wine, Lutris, Bottles, PlayOnLinux), and on Windows "C:\LFS" and the program-files
// folders. A copy is a folder holding "LFS.exe" and "data/spr" or "data/mpr". The search is
// bounded in depth, folder count and time, and never follows a link out of the home folder, so
// a large or looping home cannot hold up the start.
namespace GameFolderSearch {

struct Limits
{
    int homeDepth = 8;      // folder levels below the home folder (Bottles keeps prefixes at 8)
    int driveDepth = 4;     // folder levels below a "drive_c" folder
    int maxFolders = 40000; // folders looked into, all roots together
    int timeLimitMs = 3000; // wall time of the whole search
};

// The platform's usual places outside the home folder; empty where there are none.
QStringList defaultExtraRoots();

// Whether folder holds "LFS.exe" and a "data/spr" or "data/mpr" folder.
bool looksLikeGameFolder(const QString &folder);

// The game folders below home (each with a trailing separator, in the order found: shallow
// first), then those in the fixed places of extraRoots (searched two levels deep; on Windows
// "C:\LFS" and the program-files folders when extraRoots is the default).
QStringList find(const QString &home, const Limits &limits = {},
                 const QStringList &extraRoots = defaultExtraRoots());

} // namespace GameFolderSearch
