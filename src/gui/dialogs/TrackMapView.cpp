// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TrackMapView.h"

#include "gui/dialogs/ReferenceInfoDialog.h"
#include "ops/ReferenceSheet.h"
#include "ops/TrackPicture.h"

#include <QDir>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// The text says whether the game folder has no path file or the file exists but failed, with its
// error.
QString emptyTextOf(const ReferenceSheet &sheet)
{
    if (sheet.pathFile.isEmpty())
        return TrackMapView::tr("No map: the game folder holds no path file of this track.");
    return TrackMapView::tr("No map: the path file %1 could not be drawn (%2).")
        .arg(QDir::toNativeSeparators(sheet.pathFile), sheet.pathFileError);
}

} // namespace

// The map picture is read once here; the first render uses OpeningSide because no layout size is
// known yet.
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

// Re-renders at the smaller side of the contents so the square picture fits; qMax keeps the side
// at least 1 pixel.
void TrackMapView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    const QSize room = contentsRect().size();
    render(qMax(1, qMin(room.width(), room.height())));
}

// Before the label is laid out its contents rect can be empty, so the opening side is used
// instead.
void TrackMapView::setLine(std::vector<QPointF> positions, std::vector<QColor> colours)
{
    m_line = std::move(positions);
    m_lineColours = std::move(colours);
    const QSize room = contentsRect().size();
    render(room.isEmpty() ? OpeningSide : qMax(1, qMin(room.width(), room.height())));
}

// Only the mark is redrawn, over the stored picture; the line is not drawn again.
void TrackMapView::setMark(std::optional<QPointF> position)
{
    m_mark = position;
    showMarked();
}

// With an outline, its placement takes path metres into the sheet's square, so the line lies on
// the outline.
QTransform TrackMapView::linePlacement() const
{
    if (!m_outline.isEmpty())
        return m_outline.placement;
    // Without a path file the line is its own map, north up as the outline is drawn.
    QRectF bounds;
    for (const QPointF &p : m_line) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        bounds = bounds.isNull() ? QRectF(p, QSizeF(0, 0)) : bounds.united(QRectF(p, QSizeF(0, 0)));
    }
    const double side = ReferenceSheet::PictureSide;
    const double margin = side / 20;
    const double extent = std::max(bounds.width(), bounds.height());
    // The larger extent fills the square less a margin of a twentieth of the side on each edge; a
    // zero extent keeps scale 1.
    const double scale = extent > 0 ? (side - 2 * margin) / extent : 1;
    const QPointF offset((side - bounds.width() * scale) / 2, (side - bounds.height() * scale) / 2);
    // The negative y scale turns the picture so larger y is up; the translation puts the bounds'
    // left and bottom edges at the centring offset.
    return QTransform(scale, 0, 0, -scale, offset.x() - bounds.left() * scale,
                      offset.y() + bounds.bottom() * scale);
}

std::optional<QPointF> TrackMapView::markInView() const
{
    if (!m_mark || m_line.empty() || m_drawn.isNull())
        return std::nullopt;
    // Placement and m_scale give the image's device pixels; dividing by the pixel ratio gives the
    // label's logical pixels.
    const QPointF inImage = linePlacement().map(*m_mark) * m_scale / devicePixelRatioF();
    const QSize shown = m_drawn.size() / devicePixelRatioF();
    const QRect room = contentsRect();
    // The picture sits in the middle of the label.
    return inImage + QPointF(room.left() + (room.width() - shown.width()) / 2.0,
                             room.top() + (room.height() - shown.height()) / 2.0);
}

void TrackMapView::showMarked()
{
    if (m_drawn.isNull())
        return;
    // The mark is drawn on a copy, so m_drawn never holds it and a moved mark needs no new line
    // drawing.
    QImage picture = m_drawn;
    if (m_mark && !m_line.empty()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF at = linePlacement().map(*m_mark) * m_scale;
        // The picture is in device pixels, so the radius and pen width are scaled by the ratio to
        // keep their on-screen size.
        const double radius = 5 * devicePixelRatioF();
        painter.setPen(QPen(Qt::black, 1.5 * devicePixelRatioF()));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, radius, radius);
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
}

void TrackMapView::render(int side)
{
    const qreal ratio = devicePixelRatioF();
    // side is in logical pixels: 440 at a ratio of 1.5 gives a 660-pixel image.
    const int pixels = qRound(side * ratio);
    QImage picture;
    // With a line the outline, not the map picture, goes underneath.
    if (!m_line.empty()) {
        picture = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // m_scale is kept for showMarked and markInView, which must place the mark as the line was
        // placed.
        m_scale = double(pixels) / ReferenceSheet::PictureSide;
        painter.save();
        painter.scale(m_scale, m_scale);
        if (!m_outline.isEmpty())
            TrackPicture::paint(painter, m_outline, ReferenceSheet::PictureSide);
        // Restoring drops the scale, so the line's pen widths are not scaled; its points are
        // scaled through place instead.
        painter.restore();
        const QTransform place = linePlacement() * QTransform::fromScale(m_scale, m_scale);
        QPen pen;
        pen.setWidthF(2.5 * ratio);
        pen.setCapStyle(Qt::RoundCap);
        for (size_t i = 1; i < m_line.size(); ++i) {
            if (!m_lineColours.empty())
                pen.setColor(m_lineColours[std::min(i, m_lineColours.size() - 1)]);
            painter.setPen(pen);
            painter.drawLine(place.map(m_line[i - 1]), place.map(m_line[i]));
        }
        painter.end();
        // m_drawn is only set on this path; the picture and outline paths show no mark.
        m_drawn = picture;
        showMarked();
        return;
    }
    if (!m_map.isNull()) {
        // KeepAspectRatio fits a non-square map inside the square without distortion.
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
    // Neither a map nor an outline: the label shows the reason text instead.
    if (picture.isNull()) {
        setText(m_emptyText);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(pixmap);
}
