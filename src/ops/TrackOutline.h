#pragma once

#include "replay/TrackPathFile.h"

#include <QLineF>
#include <QPolygonF>

#include <vector>

// A track drawn from above: the road band between the road limits as one quadrilateral per
// stretch between two nodes, fitted into a square (north up), and the finish line across it.
struct TrackOutline
{
    std::vector<QPolygonF> road;
    QLineF finishLine;
    bool hasFinishLine = false;

    bool isEmpty() const { return road.empty(); }

    // side: the square's size; margin: the room left free on each edge. Nodes whose numbers
    // make no point (not finite) are left out; a path whose ends meet is drawn as a loop.
    static TrackOutline build(const std::vector<TrackPathNode> &nodes, int finishNode, double side,
                              double margin);
};
