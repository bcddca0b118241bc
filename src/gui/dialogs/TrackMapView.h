// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/TrackOutline.h"

#include <QImage>
#include <QLabel>

struct ReferenceSheet;

// The track window's map: the shipped map picture, or else the track's outline, drawn as large
// as the view allows with its proportions kept. It follows the window as the user resizes it.
class TrackMapView final : public QLabel
{
    Q_OBJECT
public:
    // The side the map opens with, large enough to read the bends and the split lines.
    static constexpr int OpeningSide = 440;

    // The sheet's map picture, else its outline; with neither the view says why it has no map.
    explicit TrackMapView(const ReferenceSheet &sheet, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render(int side);

    QImage m_map;
    TrackOutline m_outline;
    QString m_emptyText;
};
