// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TrackInfoDialog.h"

#include "gui/dialogs/TrackMapView.h"
#include "ops/ReferenceSheet.h"

TrackInfoDialog::TrackInfoDialog(const ReferenceSheet &sheet, QWidget *parent)
    : ReferenceInfoDialog(sheet, new TrackMapView(sheet), parent)
{
    setObjectName(QStringLiteral("FrmTrackInfo"));
    setWindowTitle(tr("Track Information"));
    // The map is worth a large window: it can be resized and maximised.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
}
