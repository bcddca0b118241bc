// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathFileBuilder.h"
#include "ops/TrackOutline.h"
#include "replay/TrackPathFile.h"

#include <QRectF>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

TrackPathFile fileOf(const PathFileBuilder &builder)
{
    return TrackPathFile::parse(builder.data());
}

QRectF boundsOf(const std::vector<QPolygonF> &band)
{
    QRectF bounds;
    for (const QPolygonF &quad : band)
        bounds = bounds.isNull() ? quad.boundingRect() : bounds.united(quad.boundingRect());
    return bounds;
}

PathFileBuilder::Node nodeAt(double x, double y)
{
    PathFileBuilder::Node node;
    node.x = x;
    node.y = y;
    return node;
}

} // namespace

class TestTrackOutline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loopFitsTheSquare();
    void openPathIsNotClosed();
    void unusableNodesAreLeftOut();
    void splitLinesAndPitLanes_data();
    void splitLinesAndPitLanes();
};

void TestTrackOutline::loopFitsTheSquare()
{
    // 400 m by 200 m of centre line, a road 10 m wide and outer limits 20 m wide: 410 by 210 of
    // road and 420 by 220 within the limits from above. The limits fit the square.
    const PathFileBuilder loop =
        PathFileBuilder::roundedRectangle(400, 200, 40, 5, 5).finishNode(0);
    const TrackPathFile file = fileOf(loop);
    const TrackOutline outline = TrackOutline::build(file, 128, 4);
    QCOMPARE(outline.road.size(), file.nodes.size()); // closed: the last node joins the first
    QCOMPARE(outline.outerLimits.size(), file.nodes.size());
    QVERIFY(outline.pitLanes.empty());
    QVERIFY(outline.splitLines.empty());

    const double scale = 120.0 / 420.0;
    const QRectF outer = boundsOf(outline.outerLimits);
    QCOMPARE(qRound(outer.left() * 100), 400);
    QCOMPARE(qRound(outer.right() * 100), 12400);
    QCOMPARE(qRound(outer.height() * 100), qRound(220 * scale * 100));
    QCOMPARE(qRound(outer.center().y() * 100), 6400); // centred on the short side
    const QRectF road = boundsOf(outline.road);
    QCOMPARE(qRound(road.left() * 100), qRound((4 + 5 * scale) * 100));
    QCOMPARE(qRound(road.width() * 100), qRound(410 * scale * 100));

    // The finish node is the middle of the bottom straight: the line crosses the road there,
    // at the bottom of the picture (north is up), the left edge (inside of an anticlockwise
    // loop) above the right one.
    QVERIFY(outline.hasFinishLine);
    const QLineF finish = outline.finishLine;
    QCOMPARE(qRound(finish.p1().x() * 100), 6400);
    QCOMPARE(qRound(finish.p2().x() * 100), 6400);
    QCOMPARE(qRound(finish.p2().y() * 100), qRound(road.bottom() * 100));
    QCOMPARE(qRound((finish.p2().y() - finish.p1().y()) * 100), qRound(10 * scale * 100));
}

void TestTrackOutline::openPathIsNotClosed()
{
    // A straight strip: its ends are far apart, so no stretch joins them; a finish node past
    // the nodes marks nothing.
    PathFileBuilder strip;
    for (int i = 0; i < 5; ++i)
        strip.addNode(nodeAt(0, 100.0 * i));
    const TrackOutline outline = TrackOutline::build(fileOf(strip.finishNode(9)), 100, 0);
    QCOMPARE(outline.road.size(), size_t(4));
    QVERIFY(!outline.hasFinishLine);
    const QRectF bounds = boundsOf(outline.outerLimits);
    QCOMPARE(qRound(bounds.top()), 0);
    QCOMPARE(qRound(bounds.bottom()), 100);
    QCOMPARE(qRound(bounds.width()), qRound(20 * 100 / 400.0));
}

void TestTrackOutline::unusableNodesAreLeftOut()
{
    TrackPathFile file = fileOf(PathFileBuilder::roundedRectangle(400, 200, 40, 5, 5));
    const size_t count = file.nodes.size();
    file.nodes[3].dirX = std::numeric_limits<float>::quiet_NaN();
    file.nodes[7].roadLeft = std::numeric_limits<float>::infinity();
    file.nodes[9].outerRight = std::numeric_limits<float>::infinity();
    file.finishNode = 3;
    file.splitNodes = {9, 10, -1};
    const TrackOutline outline = TrackOutline::build(file, 128, 4);
    QCOMPARE(outline.road.size(), count - 3);
    QVERIFY(!outline.hasFinishLine);
    QCOMPARE(outline.splitLines.size(), size_t(1)); // only split 2's node is usable
    for (const auto *band : {&outline.road, &outline.outerLimits}) {
        for (const QPolygonF &quad : *band) {
            for (const QPointF &p : quad)
                QVERIFY(p.x() >= 0 && p.x() <= 128 && p.y() >= 0 && p.y() <= 128);
        }
    }

    // Fewer than two usable nodes, or all on one point, draw nothing.
    TrackPathFile few;
    QVERIFY(TrackOutline::build(few, 128, 4).isEmpty());
    few.nodes = {file.nodes[0]};
    QVERIFY(TrackOutline::build(few, 128, 4).isEmpty());
    few.nodes.assign(3, TrackPathNode());
    QVERIFY(TrackOutline::build(few, 128, 4).isEmpty());
}

void TestTrackOutline::splitLinesAndPitLanes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("splits");
    QTest::addColumn<QList<double>>("splitYs");
    using L = PathFileBuilder::Layout;
    // A strip northwards from y 0 to 400, a node every 100 m.
    QTest::newRow("splits 1 and 3")
        << int(L::Srpath) << QList<int>{1, -1, 3} << QList<double>{100, 300};
    QTest::newRow("every split") << int(L::Srpath) << QList<int>{3, 2, 1}
                                 << QList<double>{300, 200, 100};
    QTest::newRow("none") << int(L::Srpath) << QList<int>{-1, -1, -1} << QList<double>{};
    QTest::newRow("past the main nodes")
        << int(L::Srpath) << QList<int>{5, 7, -1} << QList<double>{};
    QTest::newRow("older layout") << int(L::Lfspth) << QList<int>{1, 2, 3} << QList<double>{};
}

void TestTrackOutline::splitLinesAndPitLanes()
{
    QFETCH(int, layout);
    QFETCH(QList<int>, splits);
    QFETCH(QList<double>, splitYs);
    PathFileBuilder builder;
    builder.layout(PathFileBuilder::Layout(layout)).finishNode(0);
    for (int i = 0; i < 5; ++i)
        builder.addNode(nodeAt(0, 100.0 * i));
    for (int split = 1; split <= 3; ++split)
        builder.splitNode(split, splits.at(split - 1));
    // A pit lane 100 m east of the strip, from y 100 to 300: part of the picture, open-ended.
    for (int i = 1; i <= 3; ++i)
        builder.addPitNode(0, nodeAt(100, 100.0 * i));
    const TrackOutline outline = TrackOutline::build(fileOf(builder), 400, 0);

    // Across x -10 to 110 (limits 10 m either side), y 0 to 400: 400 m fill the square.
    const bool current = layout == int(PathFileBuilder::Layout::Srpath);
    QCOMPARE(outline.pitLanes.size(), size_t(current ? 2 : 0));
    if (current) {
        const QRectF pit = boundsOf(outline.pitLanes);
        QCOMPARE(qRound(pit.left()), qRound(140 + 105.0));
        QCOMPARE(qRound(pit.top()), 100);
        QCOMPARE(qRound(pit.bottom()), 300);
    }
    QVERIFY(outline.hasFinishLine);
    QCOMPARE(qRound(outline.finishLine.p1().y()), 400);
    QCOMPARE(outline.splitLines.size(), size_t(splitYs.size()));
    for (size_t i = 0; i < outline.splitLines.size(); ++i) {
        const QLineF line = outline.splitLines[i];
        QCOMPARE(qRound(line.p1().y()), qRound(400 - splitYs.at(qsizetype(i))));
        QCOMPARE(qRound(line.p2().y()), qRound(400 - splitYs.at(qsizetype(i))));
        QCOMPARE(qRound(std::fabs(line.dx())), 10); // across the road, 10 m wide
    }
}

QTEST_GUILESS_MAIN(TestTrackOutline)
#include "tst_trackoutline.moc"
