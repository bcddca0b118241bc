// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

// The style sheets the lists can take (the Preferences' "StyleSheet" list, in its order): row
// colours, alternate row colours and the selection. "Default" is the lists' own white and light
// blue; "Windows Standard" takes the system's colours.
namespace ListStyleSheets {

// The palette of a list (or the replay info panel) under the style sheet; an index out of range
// gives "Default".
QPalette palette(int index, const QPalette &system);

} // namespace ListStyleSheets
