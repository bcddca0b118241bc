// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/TrackOutline.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// One node across the track in the path file's coordinates: its centre and the points at the road
// limits and outer limits on either side.
struct Edges
{
    QPointF centre;
    QPointF roadLeft;
    QPointF roadRight;
    QPointF outerLeft;
    QPointF outerRight;
};

// False for NaN or infinity in either coordinate.
bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The side gives the direction of an edge, so a limit's sign is not relied on.
bool edgesOf(const TrackPathNode &node, Edges &edges)
{
    edges.centre = QPointF(node.x, node.y);
    // The node's direction turned a quarter to the left: direction (1, 0) gives (0, 1). Example:
    // centre (10, 0) with a road-left limit of -3 or 3 puts that edge at (10, 3).
    const QPointF leftward(-double(node.dirY), double(node.dirX));
    edges.roadLeft = edges.centre + leftward * std::fabs(double(node.roadLeft));
    edges.roadRight = edges.centre - leftward * std::fabs(double(node.roadRight));
    edges.outerLeft = edges.centre + leftward * std::fabs(double(node.outerLeft));
    edges.outerRight = edges.centre - leftward * std::fabs(double(node.outerRight));
    // A non-finite centre or direction makes the edges non-finite too, so checking the four edges
    // is enough.
    return finite(edges.roadLeft) && finite(edges.roadRight) && finite(edges.outerLeft) &&
           finite(edges.outerRight);
}

// The usable nodes of one path; indexOf maps a node's number in the file to its place here
// (-1 when it was left out).
std::vector<Edges> usableEdges(const std::vector<TrackPathNode> &nodes,
                               std::vector<int> *indexOf = nullptr)
{
    std::vector<Edges> edges;
    edges.reserve(nodes.size());
    if (indexOf)
        indexOf->assign(nodes.size(), -1);
    // Unusable nodes are dropped without a gap, while indexOf keeps the file's numbering, so
    // finish and split node numbers can still be found.
    for (size_t i = 0; i < nodes.size(); ++i) {
        Edges e;
        if (!edgesOf(nodes[i], e))
            continue;
        if (indexOf)
            (*indexOf)[i] = int(edges.size());
        edges.push_back(e);
    }
    return edges;
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The ends meet when their gap is no longer than the longest step along the path.
bool isLoop(const std::vector<Edges> &edges)
{
    double longestStep = 0;
    for (size_t i = 1; i < edges.size(); ++i)
        longestStep = std::max(longestStep, distance(edges[i - 1].centre, edges[i].centre));
    // Example: steps of 5, 5 and 6 between four centres, with the last centre 4 from the first,
    // make a loop; two nodes never do.
    return edges.size() > 2 && distance(edges.back().centre, edges.front().centre) <= longestStep;
}

template <typename Place>
void addBand(std::vector<QPolygonF> &band, const std::vector<Edges> &edges, bool loop,
             QPointF Edges::*left, QPointF Edges::*right, const Place &place)
{
    // Each stretch becomes the quadrilateral a-left, b-left, b-right, a-right, going around its
    // edge. With fewer than two nodes there is no stretch.
    if (edges.size() < 2)
        return;
    // Example: 10 nodes give 10 stretches in a loop, the last joining node 9 back to node 0
    // through the modulo, and 9 stretches otherwise.
    const size_t stretches = loop ? edges.size() : edges.size() - 1;
    band.reserve(band.size() + stretches);
    for (size_t i = 0; i < stretches; ++i) {
        const Edges &a = edges[i];
        const Edges &b = edges[(i + 1) % edges.size()];
        band.push_back(
            QPolygonF({place(a.*left), place(b.*left), place(b.*right), place(a.*right)}));
    }
}

} // namespace

TrackOutline TrackOutline::build(const TrackPathFile &path, double side, double margin)
{
    TrackOutline outline;
    std::vector<int> indexOf;
    const std::vector<Edges> main = usableEdges(path.nodes, &indexOf);
    // Fewer than two usable main nodes leave the outline empty, with default placement.
    if (main.size() < 2)
        return outline;
    // Pit lanes need no index map, since no line is placed on them; a lane with fewer than two
    // usable nodes adds nothing.
    const std::vector<Edges> pits[2] = {usableEdges(path.pitLanes[0]),
                                        usableEdges(path.pitLanes[1])};

    // Starts as a point and grows to cover each edge point of the main path and both pit lanes;
    // the centres are not included.
    QRectF bounds(main.front().roadLeft, QSizeF(0, 0));
    for (const std::vector<Edges> *list : {&main, &pits[0], &pits[1]}) {
        for (const Edges &e : *list) {
            for (const QPointF &p : {e.roadLeft, e.roadRight, e.outerLeft, e.outerRight}) {
                bounds.setLeft(std::min(bounds.left(), p.x()));
                bounds.setRight(std::max(bounds.right(), p.x()));
                bounds.setTop(std::min(bounds.top(), p.y()));
                bounds.setBottom(std::max(bounds.bottom(), p.y()));
            }
        }
    }
    // Example: side 128 and margin 4 give room 120; bounds 600 wide and 400 high give scale 0.2.
    const double room = std::max(0.0, side - 2 * margin);
    const double extent = std::max(bounds.width(), bounds.height());
    const double scale = extent > 0 && std::isfinite(extent) ? room / extent : 0;
    // Bounds of zero size, or a margin that leaves no room, give no usable scale and an empty
    // outline.
    if (!(scale > 0) || !std::isfinite(scale))
        return outline;
    // Centred in the square; the map's y grows northwards, the picture's downwards.
    const QPointF offset((side - bounds.width() * scale) / 2, (side - bounds.height() * scale) / 2);
    const auto place = [&](const QPointF &p) {
        return QPointF(offset.x() + (p.x() - bounds.left()) * scale,
                       offset.y() + (bounds.bottom() - p.y()) * scale);
    };
    // The same mapping as place: x' = scale·x + offset.x − left·scale and y' = −scale·y + offset.y
    // + bottom·scale, with y flipped so north is up.
    outline.placement = QTransform(scale, 0, 0, -scale, offset.x() - bounds.left() * scale,
                                   offset.y() + bounds.bottom() * scale);

    // Only the main path can loop; the pit lanes are always drawn open.
    const bool loop = isLoop(main);
    addBand(outline.road, main, loop, &Edges::roadLeft, &Edges::roadRight, place);
    addBand(outline.outerLimits, main, loop, &Edges::outerLeft, &Edges::outerRight, place);
    for (const std::vector<Edges> &pit : pits)
        addBand(outline.pitLanes, pit, false, &Edges::roadLeft, &Edges::roadRight, place);

    const auto lineAt = [&](int node, QLineF &line) {
        // False for a negative number, one past the file's nodes, or a node that was dropped as
        // unusable.
        if (node < 0 || size_t(node) >= indexOf.size() || indexOf[size_t(node)] < 0)
            return false;
        const Edges &e = main[size_t(indexOf[size_t(node)])];
        line = QLineF(place(e.roadLeft), place(e.roadRight));
        return true;
    };
    // Without a usable finish node, hasFinishLine stays false and finishLine keeps its default.
    outline.hasFinishLine = lineAt(path.finishNode, outline.finishLine);
    for (int split : path.splitNodes) {
        QLineF line;
        // A split at an unusable node is skipped, so splitLines can hold fewer lines than
        // splitNodes.
        if (lineAt(split, line))
            outline.splitLines.push_back(line);
    }
    return outline;
}
