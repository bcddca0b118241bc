// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/CarInfoDialog.h"

#include "ops/ReferenceSheet.h"

// The picture is fitted to ReferenceSheet::PictureSide before the base class gets it. The Tool
// flags give a small window with only a title and a close button.
CarInfoDialog::CarInfoDialog(const ReferenceSheet &sheet, QWidget *parent)
    : ReferenceInfoDialog(sheet, fittedPicture(sheet.picturePath, ReferenceSheet::PictureSide),
                          parent)
{
    setObjectName(QStringLiteral("FrmCarInfo"));
    setWindowTitle(tr("Car Information"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}
