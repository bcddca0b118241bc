// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/dialogs/ReferenceInfoDialog.h"

// "Car Information": the car's reference values and the game's picture of it.
class CarInfoDialog final : public ReferenceInfoDialog
{
    Q_OBJECT
public:
    CarInfoDialog(const ReferenceSheet &sheet, QWidget *parent = nullptr);
};
