#include "PathFileBuilder.h"
#include "ops/TrackOutline.h"
#include "replay/TrackPathFile.h"

#include <QRectF>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

std::vector<TrackPathNode> nodesOf(const PathFileBuilder &builder)
{
    return TrackPathFile::parse(builder.data()).nodes;
}

QRectF boundsOf(const TrackOutline &outline)
{
    QRectF bounds;
    for (const QPolygonF &quad : outline.road)
        bounds = bounds.isNull() ? quad.boundingRect() : bounds.united(quad.boundingRect());
    return bounds;
}

} // namespace

class TestTrackOutline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loopFitsTheSquare();
    void openPathIsNotClosed();
    void unusableNodesAreLeftOut();
};

void TestTrackOutline::loopFitsTheSquare()
{
    // 400 m by 200 m of centre line and a road 10 m wide: 410 by 210 of road from above.
    const PathFileBuilder loop =
        PathFileBuilder::roundedRectangle(400, 200, 40, 5, 5).finishNode(0);
    const std::vector<TrackPathNode> nodes = nodesOf(loop);
    const TrackOutline outline = TrackOutline::build(nodes, 0, 128, 4);
    QCOMPARE(outline.road.size(), nodes.size()); // closed: the last node joins the first

    const QRectF bounds = boundsOf(outline);
    const double scale = 120.0 / 410.0;
    QCOMPARE(qRound(bounds.left() * 100), 400);
    QCOMPARE(qRound(bounds.right() * 100), 12400);
    QCOMPARE(qRound(bounds.height() * 100), qRound(210 * scale * 100));
    QCOMPARE(qRound(bounds.center().y() * 100), 6400); // centred on the short side

    // The finish node is the middle of the bottom straight: the line crosses the road there,
    // at the bottom of the picture (north is up), the left edge (inside of an anticlockwise
    // loop) above the right one.
    QVERIFY(outline.hasFinishLine);
    const QLineF finish = outline.finishLine;
    QCOMPARE(qRound(finish.p1().x() * 100), 6400);
    QCOMPARE(qRound(finish.p2().x() * 100), 6400);
    QCOMPARE(qRound(finish.p2().y() * 100), qRound(bounds.bottom() * 100));
    QCOMPARE(qRound((finish.p2().y() - finish.p1().y()) * 100), qRound(10 * scale * 100));
}

void TestTrackOutline::openPathIsNotClosed()
{
    // A straight strip: its ends are far apart, so no stretch joins them; a finish node past
    // the nodes marks nothing.
    PathFileBuilder strip;
    for (int i = 0; i < 5; ++i) {
        PathFileBuilder::Node node;
        node.y = 100.0 * i;
        strip.addNode(node);
    }
    const TrackOutline outline = TrackOutline::build(nodesOf(strip), 9, 100, 0);
    QCOMPARE(outline.road.size(), size_t(4));
    QVERIFY(!outline.hasFinishLine);
    const QRectF bounds = boundsOf(outline);
    QCOMPARE(qRound(bounds.top()), 0);
    QCOMPARE(qRound(bounds.bottom()), 100);
    QCOMPARE(qRound(bounds.width()), qRound(10 * 100 / 400.0));
}

void TestTrackOutline::unusableNodesAreLeftOut()
{
    std::vector<TrackPathNode> nodes =
        nodesOf(PathFileBuilder::roundedRectangle(400, 200, 40, 5, 5));
    const size_t count = nodes.size();
    nodes[3].dirX = std::numeric_limits<float>::quiet_NaN();
    nodes[7].roadLeft = std::numeric_limits<float>::infinity();
    const TrackOutline outline = TrackOutline::build(nodes, 3, 128, 4);
    QCOMPARE(outline.road.size(), count - 2);
    QVERIFY(!outline.hasFinishLine);
    for (const QPolygonF &quad : outline.road) {
        for (const QPointF &p : quad)
            QVERIFY(p.x() >= 0 && p.x() <= 128 && p.y() >= 0 && p.y() <= 128);
    }

    // Fewer than two usable nodes, or all on one point, draw nothing.
    QVERIFY(TrackOutline::build({}, 0, 128, 4).isEmpty());
    QVERIFY(TrackOutline::build({nodes[0]}, 0, 128, 4).isEmpty());
    TrackPathNode still;
    QVERIFY(TrackOutline::build({still, still, still}, 0, 128, 4).isEmpty());
}

QTEST_GUILESS_MAIN(TestTrackOutline)
#include "tst_trackoutline.moc"
