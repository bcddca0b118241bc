// SPDX-License-Identifier: GPL-3.0-or-later
#include "RafBuilder.h"
#include "catalogue/RafTrace.h"
#include "replay/RafFile.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

RafLap lapOf(const RafBuilder &builder)
{
    RafRead read = RafFile::parse(builder.data());
    if (!read.ok())
        qWarning("%s", qPrintable(read.reason));
    return read.lap;
}

// 40 m/s, one frame every 10 ms: 0.4 m a frame, 300 frames, a track of 120 m.
RafBuilder straight()
{
    return RafBuilder::straightLap(40, 300).trackCode("BL1");
}

} // namespace

// A lap against the distance along the track, and two laps against each other.
class TestRafTrace final : public QObject
{
    Q_OBJECT

private slots:
    void samplesBetweenTheFrames()
    {
        RafBuilder builder = straight();
        // Frames 2 and 3 (0.8 m and 1.2 m) differ, so a step between them shows the mix.
        builder.frames()[2].speed = 30;
        builder.frames()[3].speed = 50;
        builder.frames()[2].throttle = 0;
        builder.frames()[3].throttle = 1;
        builder.frames()[2].brake = 1;
        builder.frames()[3].brake = 0;
        builder.frames()[2].gear = 3;
        builder.frames()[3].gear = 4;
        builder.frames()[3].y = 2;
        const RafLap lap = lapOf(builder);
        // time of frame i = i × interval
        QCOMPARE(lap.timeOf(3), 0.03);

        const RafTrace::Samples s = RafTrace::sample(lap, 0.9);
        QCOMPARE(s.distance.front(), 0.0);
        // 119.6 m is the furthest frame: steps of 0.9 m up to it.
        QCOMPARE(s.size(), std::size_t(133));
        QVERIFY(std::abs(s.distance.back() - 118.8) < 1e-9);
        // 0.9 m is a quarter of the way from frame 2 to frame 3.
        QVERIFY(std::abs(s.time[1] - 0.0225) < 1e-9);
        QVERIFY(std::abs(s.speedKmh[1] - 35 * 3.6) < 1e-4);
        QVERIFY(std::abs(s.throttle[1] - 0.25) < 1e-6);
        QVERIFY(std::abs(s.brake[1] - 0.75) < 1e-6);
        QCOMPARE(s.gear[1], 3); // the nearer frame's
        QVERIFY(std::abs(s.x[1] - 0.9) < 1e-4);
        QVERIFY(std::abs(s.y[1] - 0.5) < 1e-4);
        QVERIFY(std::abs(s.engineSpeed[1] - 700) < 1e-6);
        // A step past the middle takes the later gear.
        QCOMPARE(RafTrace::sample(lap, 1.1).gear[1], 4);
    }

    // The frames that count for the distance, by the rule of the index distance.
    void followsTheIndexDistance_data()
    {
        QTest::addColumn<QList<float>>("index");
        QTest::addColumn<float>("trackLength");
        QTest::addColumn<QList<int>>("frames");
        QTest::addColumn<QList<double>>("distance");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("a clean climb")
            << QList<float>{0.5f, 1, 2} << 100.f << QList<int>{0, 1, 2} << QList<double>{0.5, 1, 2};
        QTest::newRow("started before the path's start")
            << QList<float>{99, 99.5f, 0.5f, 1.5f} << 100.f << QList<int>{0, 1, 2, 3}
            << QList<double>{-1, -0.5, 0.5, 1.5};
        QTest::newRow("ended past the path's start")
            << QList<float>{0.5f, 50, 99, 99.5f, 0.5f} << 100.f << QList<int>{0, 1, 2, 3, 4}
            << QList<double>{0.5, 50, 99, 99.5, 100.5};
        QTest::newRow("a spin goes back, then on")
            << QList<float>{10, 12, 11, 10.5f, 11.5f, 12, 12.5f} << 100.f << QList<int>{0, 1, 6}
            << QList<double>{10, 12, 12.5};
        QTest::newRow("standing still")
            << QList<float>{5, 5, 5, 6} << 100.f << QList<int>{0, 3} << QList<double>{5, 6};
        QTest::newRow("reversing over the line and back")
            << QList<float>{0.5f, 1, 99.5f, 0.5f, 2} << 100.f << QList<int>{0, 1, 4}
            << QList<double>{0.5, 1, 2};
        QTest::newRow("no number, no end") << QList<float>{1, nan, inf, -inf, 2, 1e9f} << 100.f
                                           << QList<int>{0, 4} << QList<double>{1, 2};
        QTest::newRow("no track length: no jumps")
            << QList<float>{99, 0.5f, 1} << nan << QList<int>{0} << QList<double>{99};
    }

    void followsTheIndexDistance()
    {
        QFETCH(QList<float>, index);
        QFETCH(float, trackLength);
        QFETCH(QList<int>, frames);
        QFETCH(QList<double>, distance);
        RafBuilder builder;
        builder.trackLength(trackLength);
        for (const float at : index) {
            RafBuilder::Frame frame;
            frame.indexDistance = at;
            builder.addFrame(frame);
        }
        const RafTrace::Axis axis = RafTrace::axis(lapOf(builder));
        QCOMPARE(QList<int>(axis.frames.begin(), axis.frames.end()), frames);
        QCOMPARE(axis.distance.size(), std::size_t(distance.size()));
        for (std::size_t i = 0; i < axis.distance.size(); ++i)
            QVERIFY2(std::abs(axis.distance[i] - distance[qsizetype(i)]) < 1e-4,
                     qPrintable(QString::number(axis.distance[i])));
    }

    void aLapAgainstItselfLosesNothing()
    {
        const RafLap lap = lapOf(straight());
        const RafTrace::Delta d = RafTrace::delta(lap, lap, 10);
        QVERIFY(d.refusal.isEmpty());
        QCOMPARE(d.distance.size(), std::size_t(12)); // 0, 10, ..., 110 m
        for (const double seconds : d.seconds)
            QCOMPARE(seconds, 0.0);
    }

    // Frames standing still inserted after frame 99 (at 39.6 m): from the next frame on (40 m)
    // the second lap is their time behind, and not before.
    void insertedFramesShowWhereTheyWereInserted()
    {
        const RafBuilder first = straight();
        RafBuilder second = straight();
        const RafBuilder::Frame standing = second.frames().at(99);
        for (int i = 0; i < 50; ++i)
            second.frames().insert(100, standing);
        const RafTrace::Delta d = RafTrace::delta(lapOf(first), lapOf(second), 5);
        QVERIFY(d.refusal.isEmpty());
        QCOMPARE(d.distance.size(), std::size_t(24));
        for (std::size_t n = 0; n < d.distance.size(); ++n) {
            const double expected = d.distance[n] < 39.6 ? 0.0 : 0.5;
            QVERIFY2(std::abs(d.seconds[n] - expected) < 1e-6,
                     qPrintable(QStringLiteral("%1 m: %2 s").arg(d.distance[n]).arg(d.seconds[n])));
        }
        // The other way round the first lap is ahead.
        QVERIFY(std::abs(RafTrace::delta(lapOf(second), lapOf(first), 5).seconds.back() + 0.5) <
                1e-6);
    }

    void lapsOfDifferentTracksAreNotCompared()
    {
        const RafTrace::Delta d =
            RafTrace::delta(lapOf(straight()), lapOf(straight().trackCode("BL2")), 10);
        QCOMPARE(d.refusal, QStringLiteral("the laps are of different tracks (BL1 and BL2)"));
        QVERIFY(d.seconds.empty());
    }

    void marksTheSplits()
    {
        // Splits at 1 s and 2 s of a 3 s lap: 40 m and 80 m.
        const RafLap lap = lapOf(straight());
        const std::vector<double> at = RafTrace::splitDistances(lap, RafTrace::axis(lap));
        QCOMPARE(at.size(), std::size_t(2));
        QVERIFY(std::abs(at[0] - 40) < 1e-4);
        QVERIFY(std::abs(at[1] - 80) < 1e-4);
    }

    void keepsTheStepInBounds()
    {
        QCOMPARE(RafTrace::usableStep(0), RafTrace::MinimumStep);
        QCOMPARE(RafTrace::usableStep(-5), RafTrace::MinimumStep);
        QCOMPARE(RafTrace::usableStep(1e12), RafTrace::MaximumStep);
        QCOMPARE(RafTrace::usableStep(std::nan("")), RafTrace::DefaultStep);
        QCOMPARE(RafTrace::usableStep(2.5), 2.5);
        QVERIFY(RafTrace::sample(RafLap()).distance.empty());
    }
};

QTEST_GUILESS_MAIN(TestRafTrace)
#include "tst_raftrace.moc"
