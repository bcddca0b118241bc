/*
 * Builds the Track Information dialog on the shared reference-info dialog. It passes the track's
 * picture file, fitted to the sheet's picture side, or a drawing of the track outline when that
 * picture comes back null.
 */
#include "gui/dialogs/TFrmTrackInfo.h"

#include "ops/ReferenceSheet.h"

namespace {

QPixmap mapOf(const ReferenceSheet &sheet)
{
    const QPixmap picture =
        ReferenceInfoDialog::fittedPicture(sheet.picturePath, ReferenceSheet::PictureSide);
    if (!picture.isNull())
        return picture;
    return ReferenceInfoDialog::outlinePicture(sheet.outline, ReferenceSheet::PictureSide);
}

} // namespace

TFrmTrackInfo::TFrmTrackInfo(const ReferenceSheet &sheet, QWidget *parent)
    : ReferenceInfoDialog(sheet, mapOf(sheet), parent)
{
    setObjectName(QStringLiteral("FrmTrackInfo"));
    setWindowTitle(tr("Track Information"));
    // Replaces the window flags as a whole, leaving a fixed-size dialog with only a title and a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}
