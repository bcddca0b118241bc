// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Settings;

// How a driver is named in the lists.
struct DriverNameOptions
{
    bool useLocalPlrName = false;
    bool stripPlrColourCodes = true;
};

// The settings and paths a list build reads; the caller copies them from the settings, so the
// builders stay independent of where the settings live.
struct ListBuildOptions
{
    QString gameFolder; // the replays are looked up in its data/spr and data/mpr folders
    QString carInfoPath;
    QString trackInfoPath;
    DriverNameOptions names;
    bool calculateOnlyMe = false;
    QString lfswUsername; // the user's LFSWorld user name
    // The rows carry their folded texts for the search (RowSearch); a list that is only printed
    // whole needs none, and folding is a good part of its build.
    bool searchTexts = true;

    // The options the settings give, for the window and the command line alike.
    static ListBuildOptions fromSettings(const Settings &settings, const QString &gameFolder,
                                         const QString &carInfoPath, const QString &trackInfoPath);
};
