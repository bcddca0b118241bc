// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"
#include "settings/Settings.h"

#include <QString>

// Which level each grid showed last, so the next run opens as this one was left (the main
// window's place is kept with the settings).
namespace RememberedViews {

// A grid of the tab switched to the level with this index and caption.
void levelChanged(Settings &settings, MainTab tab, int index, const QString &caption);
// The level to show at start: the stored index, or the first level when it is out of range.
int levelToRestore(const Settings &settings, MainTab tab, int levelCount);

} // namespace RememberedViews
