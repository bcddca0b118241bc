// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/TrackPicture.h"

#include "ops/TrackOutline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The window's square, whose line widths are the measure.
constexpr double BaseSide = 128;

// One path for all stretches, so their shared edges leave no seams.
QPainterPath bandPath(const std::vector<QPolygonF> &band)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF &quad : band)
        path.addPolygon(quad);
    return path;
}

// A line across the road, long enough to be seen on a narrow one.
void drawMark(QPainter &painter, const QLineF &line, const QColor &colour, double unit)
{
    QLineF mark = line;
    if (mark.length() < 8 * unit)
        mark.setLength(8 * unit);
    mark.translate(line.center() - mark.center());
    painter.setPen(QPen(colour, 2.5 * unit, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(mark);
}

} // namespace

namespace TrackPicture {

void paint(QPainter &painter, const TrackOutline &outline, double side)
{
    if (outline.isEmpty())
        return;
    const double unit = std::max(side, 1.0) / BaseSide;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bandPath(outline.outerLimits), QColor(176, 198, 160));
    painter.fillPath(bandPath(outline.pitLanes), QColor(150, 150, 150));
    const QPainterPath road = bandPath(outline.road);
    painter.fillPath(road, QColor(90, 90, 90));
    painter.strokePath(road.simplified(), QPen(QColor(30, 30, 30), unit));
    for (const QLineF &split : outline.splitLines)
        drawMark(painter, split, QColor(30, 110, 220), unit);
    if (outline.hasFinishLine)
        drawMark(painter, outline.finishLine, QColor(220, 20, 20), unit);
    painter.restore();
}

QImage image(const TrackOutline &outline, int side)
{
    if (outline.isEmpty() || side <= 0)
        return {};
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter, outline, side);
    return picture;
}

} // namespace TrackPicture
