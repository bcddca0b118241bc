// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

struct RafLap;

// A lap's telemetry against the distance along the track: sampled at a step of the index
// distance, and two laps of one track compared by the time each took to reach each step.
//
// The index distance is how far along the track's path a frame is. It is not always a clean
// climb from 0 to the track length: near the line a lap may begin a little before the path's
// start (a value just under the track length) or end a little past it (a value just over 0),
// and a spin or a reverse moves it backwards for a while. The distance axis of a lap follows one
// rule for all of these:
//   - a jump of more than half the track length between two frames is the path's start passed
//     (forwards or backwards), and the distance carries on across it; a first frame more than
//     half the track length along is before the line, at a negative distance;
//   - only frames that reach further than every frame before them count (the running maximum);
//     the frames of a spin or a reverse are passed over until the car is further than before;
//   - frames with a distance that is no number or more than MaximumDistance off are passed over.
// Without a usable track length (0, negative or no number) no jump is taken for the line.
namespace RafTrace {

inline constexpr double DefaultStep = 10;
// The steps sample() takes; any other is taken as the nearer bound (no number: the default).
inline constexpr double MinimumStep = 0.1;
inline constexpr double MaximumStep = 10000;
// Far past any lap, metres.
inline constexpr double MaximumDistance = 100000;

// The frames that count for the distance, in order, with their distance along the path
// (strictly increasing).
struct Axis
{
    std::vector<std::size_t> frames;
    std::vector<double> distance;
};
Axis axis(const RafLap &lap);

// The lap at every step of distance from 0 up to the furthest frame, each value interpolated
// linearly between the two frames around the step (the first frame's values before it).
struct Samples
{
    std::vector<double> distance;    // metres: 0, step, 2 × step, ...
    std::vector<double> time;        // seconds from the lap start
    std::vector<double> speedKmh;    // km/h
    std::vector<double> throttle;    // 0-1
    std::vector<double> brake;       // 0-1
    std::vector<int> gear;           // of the nearer frame: 0 reverse, 1 neutral, 2 first, ...
    std::vector<double> engineSpeed; // rad/s
    std::vector<double> x;           // metres, the frame of the track path files
    std::vector<double> y;

    std::size_t size() const { return distance.size(); }
};
Samples sample(const RafLap &lap, double step = DefaultStep);
Samples sample(const RafLap &lap, const Axis &axis, double step);

// The second lap against the first at every step both reach: B's time to the step minus A's,
// in seconds (positive where B is behind). Laps of different tracks are not compared: refusal
// then says why and there are no steps.
struct Delta
{
    QString refusal;
    std::vector<double> distance;
    std::vector<double> seconds;
};
Delta delta(const RafLap &a, const RafLap &b, double step = DefaultStep);

// Where along the distance each split before the lap was taken: the distance of the furthest
// frame at the split's time.
std::vector<double> splitDistances(const RafLap &lap, const Axis &axis);

// The step sample() uses for the step asked for.
double usableStep(double step);

} // namespace RafTrace
