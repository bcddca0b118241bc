#include "ops/TrackOutline.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

struct Edges
{
    QPointF left;
    QPointF right;
    QPointF centre;
    bool usable = false;
};

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The side gives the direction of an edge, so a limit's sign is not relied on.
Edges edgesOf(const TrackPathNode &node)
{
    Edges edges;
    edges.centre = QPointF(node.x, node.y);
    const QPointF leftward(-double(node.dirY), double(node.dirX));
    edges.left = edges.centre + leftward * std::fabs(double(node.roadLeft));
    edges.right = edges.centre - leftward * std::fabs(double(node.roadRight));
    edges.usable = finite(edges.left) && finite(edges.right);
    return edges;
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

TrackOutline TrackOutline::build(const std::vector<TrackPathNode> &nodes, int finishNode,
                                 double side, double margin)
{
    TrackOutline outline;
    std::vector<Edges> edges;
    edges.reserve(nodes.size());
    int finishIndex = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Edges e = edgesOf(nodes[i]);
        if (!e.usable)
            continue;
        if (int(i) == finishNode)
            finishIndex = int(edges.size());
        edges.push_back(e);
    }
    if (edges.size() < 2)
        return outline;

    QRectF bounds(edges.front().left, QSizeF(0, 0));
    for (const Edges &e : edges) {
        for (const QPointF &p : {e.left, e.right}) {
            bounds.setLeft(std::min(bounds.left(), p.x()));
            bounds.setRight(std::max(bounds.right(), p.x()));
            bounds.setTop(std::min(bounds.top(), p.y()));
            bounds.setBottom(std::max(bounds.bottom(), p.y()));
        }
    }
    const double room = std::max(0.0, side - 2 * margin);
    const double extent = std::max(bounds.width(), bounds.height());
    const double scale = extent > 0 && std::isfinite(extent) ? room / extent : 0;
    if (!(scale > 0) || !std::isfinite(scale))
        return outline;
    // Centred in the square; the map's y grows northwards, the picture's downwards.
    const QPointF offset((side - bounds.width() * scale) / 2, (side - bounds.height() * scale) / 2);
    const auto place = [&](const QPointF &p) {
        return QPointF(offset.x() + (p.x() - bounds.left()) * scale,
                       offset.y() + (bounds.bottom() - p.y()) * scale);
    };

    // The ends meet when their gap is no longer than the longest step along the path.
    double longestStep = 0;
    for (size_t i = 1; i < edges.size(); ++i)
        longestStep = std::max(longestStep, distance(edges[i - 1].centre, edges[i].centre));
    const bool loop =
        edges.size() > 2 && distance(edges.back().centre, edges.front().centre) <= longestStep;
    const size_t stretches = loop ? edges.size() : edges.size() - 1;
    outline.road.reserve(stretches);
    for (size_t i = 0; i < stretches; ++i) {
        const Edges &a = edges[i];
        const Edges &b = edges[(i + 1) % edges.size()];
        outline.road.push_back(
            QPolygonF({place(a.left), place(b.left), place(b.right), place(a.right)}));
    }
    if (finishIndex >= 0) {
        outline.finishLine =
            QLineF(place(edges[size_t(finishIndex)].left), place(edges[size_t(finishIndex)].right));
        outline.hasFinishLine = true;
    }
    return outline;
}
