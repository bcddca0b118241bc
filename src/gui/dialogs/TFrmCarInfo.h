#pragma once

#include "gui/dialogs/ReferenceInfoDialog.h"

// "Car Information": the car's reference values and the game's picture of it.
class TFrmCarInfo final : public ReferenceInfoDialog
{
    Q_OBJECT
public:
    TFrmCarInfo(const ReferenceSheet &sheet, QWidget *parent = nullptr);
};
