// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RememberedViews.h"

namespace RememberedViews {

// Both player tabs write their caption to the one shared grid.activeView, so the later change
// wins; the Ranks tab stores only its index.
void levelChanged(Settings &settings, MainTab tab, int index, const QString &caption)
{
    switch (tab) {
    case MainTab::SinglePlayer:
        settings.grid.activeView = caption;
        settings.application.activeSPRTab = index;
        break;
    case MainTab::Multiplayer:
        settings.grid.activeView = caption;
        settings.application.activeMPRTab = index;
        break;
    case MainTab::Ranks:
        settings.application.activeRanksTab = index;
        break;
    }
}

int levelToRestore(const Settings &settings, MainTab tab, int levelCount)
{
    int index = 0;
    switch (tab) {
    case MainTab::SinglePlayer:
        index = settings.application.activeSPRTab;
        break;
    case MainTab::Multiplayer:
        index = settings.application.activeMPRTab;
        break;
    case MainTab::Ranks:
        index = settings.application.activeRanksTab;
        break;
    }
    // A stored index outside 0 to levelCount − 1, such as 5 with 3 levels or any negative value,
    // restores the first level.
    return index >= 0 && index < levelCount ? index : 0;
}

} // namespace RememberedViews
