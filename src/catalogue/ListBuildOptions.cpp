// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ListBuildOptions.h"

#include "settings/Settings.h"

ListBuildOptions ListBuildOptions::fromSettings(const Settings &settings, const QString &gameFolder,
                                                const QString &carInfoPath,
                                                const QString &trackInfoPath)
{
    // The paths the caller passes and the display, chart-trend and LFSWorld settings the list
    // builders read are set field by field on default-constructed options.
    ListBuildOptions options;
    options.gameFolder = gameFolder;
    options.carInfoPath = carInfoPath;
    options.trackInfoPath = trackInfoPath;
    options.names.useLocalPlrName = settings.display.useLocalPlrName;
    options.names.stripPlrColourCodes = settings.display.stripPlrColourCodes;
    options.calculateOnlyMe = settings.chartTrends.calculateOnlyMe;
    options.lfswUsername = settings.lfsWorld.username;
    return options;
}
