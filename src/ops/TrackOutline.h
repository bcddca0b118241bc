// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/TrackPathFile.h"

#include <QLineF>
#include <QPolygonF>
#include <QTransform>

#include <vector>

// A track drawn from above, fitted into a square (north up): the road band between the road
// limits and the wider band between the outer limits, each as one quadrilateral per stretch
// between two nodes, the pit lanes' road apart, and the finish and split lines across the road.
struct TrackOutline
{
    std::vector<QPolygonF> road;
    std::vector<QPolygonF> outerLimits;
    std::vector<QPolygonF> pitLanes;
    QLineF finishLine;
    bool hasFinishLine = false;
    std::vector<QLineF> splitLines; // the splits the file names, in their order
    // From the path file's metres into the square, for what is drawn over the track.
    QTransform placement;

    bool isEmpty() const { return road.empty(); }

    // side: the square's size; margin: the room left free on each edge. Nodes whose numbers
    // make no point (not finite) are left out, and so is a line at such a node; a main path
    // whose ends meet is drawn as a loop.
    static TrackOutline build(const TrackPathFile &path, double side, double margin);
};
