// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

class QPainter;
struct TrackOutline;

// How a track outline looks, wherever it is drawn (the track window, a picture file): the outer
// limits as a pale band, the pit lanes, the road with its edge, the split lines and the finish
// line. Line widths grow with the square, so a large picture looks like the small one.
namespace TrackPicture {

// Paints onto a painter whose device is a square of side units (the outline's own square);
// nothing when the outline is empty.
void paint(QPainter &painter, const TrackOutline &outline, double side);
// The picture on a transparent square of side pixels; null when the outline is empty.
QImage image(const TrackOutline &outline, int side);

} // namespace TrackPicture
