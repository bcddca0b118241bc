// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/TrackOutline.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointF>

#include <optional>
#include <vector>

struct ReferenceSheet;

// The track window's map: the shipped map picture, or else the track's outline, drawn as large
// as the view allows with its proportions kept. It follows the window as the user resizes it.
// With a racing line it draws the outline (the picture is in a frame of its own) and the line
// over it, and marks one place of the line.
class TrackMapView final : public QLabel
{
    Q_OBJECT
public:
    // The side the map opens with, large enough to read the bends and the split lines.
    static constexpr int OpeningSide = 440;

    // The sheet's map picture, else its outline; with neither the view says why it has no map.
    explicit TrackMapView(const ReferenceSheet &sheet, QWidget *parent = nullptr);

    // The line in the path file's metres, one colour per position (the last colour for any
    // position beyond them). Without an outline the line is fitted into the view alone.
    void setLine(std::vector<QPointF> positions, std::vector<QColor> colours);
    void setMark(std::optional<QPointF> position);
    // Where the mark is drawn in the view's pixels; none without a line or a mark.
    std::optional<QPointF> markInView() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render(int side);
    // The line's frame in the square of ReferenceSheet::PictureSide.
    QTransform linePlacement() const;
    void showMarked();

    QImage m_map;
    TrackOutline m_outline;
    QString m_emptyText;
    std::vector<QPointF> m_line;
    std::vector<QColor> m_lineColours;
    std::optional<QPointF> m_mark;
    QImage m_drawn;     // the map with the line, without the mark
    double m_scale = 1; // from the square to the drawn image's pixels
};
