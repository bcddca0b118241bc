// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TrackMapView.h"

#include "gui/dialogs/ReferenceInfoDialog.h"
#include "ops/ReferenceSheet.h"
#include "ops/TrackPicture.h"

#include <QDir>
#include <QPainter>
#include <QResizeEvent>

namespace {

QString emptyTextOf(const ReferenceSheet &sheet)
{
    if (sheet.pathFile.isEmpty())
        return TrackMapView::tr("No map: the game folder holds no path file of this track.");
    return TrackMapView::tr("No map: the path file %1 could not be drawn (%2).")
        .arg(QDir::toNativeSeparators(sheet.pathFile), sheet.pathFileError);
}

} // namespace

TrackMapView::TrackMapView(const ReferenceSheet &sheet, QWidget *parent)
    : QLabel(parent), m_map(ReferenceInfoDialog::readPicture(sheet.picturePath)),
      m_outline(sheet.outline), m_emptyText(emptyTextOf(sheet))
{
    setObjectName(QStringLiteral("ImgPicture"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setForegroundRole(QPalette::PlaceholderText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    render(OpeningSide);
}

QSize TrackMapView::sizeHint() const
{
    return {OpeningSide, OpeningSide};
}

QSize TrackMapView::minimumSizeHint() const
{
    return {ReferenceSheet::PictureSide, ReferenceSheet::PictureSide};
}

void TrackMapView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    const QSize room = contentsRect().size();
    render(qMax(1, qMin(room.width(), room.height())));
}

void TrackMapView::render(int side)
{
    const qreal ratio = devicePixelRatioF();
    const int pixels = qRound(side * ratio);
    QImage picture;
    if (!m_map.isNull()) {
        picture = m_map.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else if (!m_outline.isEmpty()) {
        picture = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // The outline is laid out in the sheet's square; drawn scaled, its lines grow with it.
        QPainter painter(&picture);
        const double scale = double(pixels) / ReferenceSheet::PictureSide;
        painter.scale(scale, scale);
        TrackPicture::paint(painter, m_outline, ReferenceSheet::PictureSide);
    }
    if (picture.isNull()) {
        setText(m_emptyText);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(pixmap);
}
