// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/dialogs/ReferenceInfoDialog.h"

// "Track Information": the track's reference values and its map, or its outline drawn from the
// game's path file when no map is shipped, large and resizable with the window.
class TrackInfoDialog final : public ReferenceInfoDialog
{
    Q_OBJECT
public:
    TrackInfoDialog(const ReferenceSheet &sheet, QWidget *parent = nullptr);
};
