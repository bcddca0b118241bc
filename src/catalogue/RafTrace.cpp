// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RafTrace.h"

#include "replay/RafFile.h"

#include <algorithm>
#include <cmath>

namespace RafTrace {

// Builds a lap's distance axis and samples its telemetry along it. axis() carries the index
// distance across the track start and keeps only frames beyond every earlier one. sample() walks
// that axis once and interpolates every channel at each step. delta() samples two laps of one
// track and subtracts their times, and splitDistances() places split times on the axis by frame
// number. Every step passes through usableStep() first.
double usableStep(double step)
{
    if (std::isnan(step))
        return DefaultStep;
    return std::clamp(step, MinimumStep, MaximumStep);
}

Axis axis(const RafLap &lap)
{
    Axis result;
    const std::vector<float> &index = lap.frames.indexDistance;
    const double length = lap.header.trackLength;
    // Without a positive finite length, offset stays 0 and distances are taken as they are.
    const bool wraps = std::isfinite(length) && length > 0;
    const double half = length / 2;
    double offset = 0;
    double previous = 0;
    bool started = false;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const double raw = index[i];
        if (!std::isfinite(raw))
            continue;
        if (wraps) {
            // Example with length 1000: a first raw 990 is past half, so offset becomes -1000 and
            // along is -10; a next raw of 5 drops by 985, more than half, so offset returns to 0
            // and along is 5.
            if (!started && raw > half)
                offset = -length;
            else if (started && raw - previous < -half)
                offset += length;
            else if (started && raw - previous > half)
                offset -= length;
        }
        started = true;
        previous = raw;
        const double along = raw + offset;
        if (std::abs(along) > MaximumDistance)
            continue;
        // Keeps the distances strictly increasing, which the interpolation in sample() divides by.
        if (!result.distance.empty() && along <= result.distance.back())
            continue;
        result.frames.push_back(i);
        result.distance.push_back(along);
    }
    return result;
}

Samples sample(const RafLap &lap, double step)
{
    return sample(lap, axis(lap), step);
}

Samples sample(const RafLap &lap, const Axis &axis, double step)
{
    Samples s;
    if (axis.frames.empty())
        return s;
    step = usableStep(step);
    const RafFrames &f = lap.frames;
    const double furthest = axis.distance.back();
    // Steps from 0 to the furthest distance inclusive. Example: furthest 95 and step 10 give
    // floor(9.5) + 1 = 10 samples, at 0 to 90; a furthest below 0 gives none.
    const std::size_t count = furthest < 0 ? 0 : std::size_t(std::floor(furthest / step)) + 1;
    for (auto *field :
         {&s.distance, &s.time, &s.speedKmh, &s.throttle, &s.brake, &s.engineSpeed, &s.x, &s.y})
        field->reserve(count);
    s.gear.reserve(count);

    std::size_t k = 0; // axis point at or before the step
    for (std::size_t n = 0; n < count; ++n) {
        const double at = double(n) * step;
        // The steps only grow, so k only moves forward and the whole lap is walked once.
        while (k + 1 < axis.distance.size() && axis.distance[k + 1] <= at)
            ++k;
        const std::size_t a = axis.frames[k];
        std::size_t b = a;
        double t = 0;
        // Before the first axis point, exactly on a point or past the last, b stays a and t stays
        // 0, so that frame's own values are used.
        if (k + 1 < axis.distance.size() && axis.distance[k] < at) {
            b = axis.frames[k + 1];
            t = (at - axis.distance[k]) / (axis.distance[k + 1] - axis.distance[k]);
        }
        const auto mix = [t](double from, double to) { return from + (to - from) * t; };
        s.distance.push_back(at);
        s.time.push_back(mix(lap.timeOf(a), lap.timeOf(b)));
        s.speedKmh.push_back(mix(f.speed[a], f.speed[b]) * 3.6);
        s.throttle.push_back(mix(f.throttle[a], f.throttle[b]));
        s.brake.push_back(mix(f.brake[a], f.brake[b]));
        // Gear is not blended: it takes frame a below halfway, frame b from halfway on.
        s.gear.push_back(t < 0.5 ? f.gear[a] : f.gear[b]);
        s.engineSpeed.push_back(mix(f.engineSpeed[a], f.engineSpeed[b]));
        s.x.push_back(mix(f.x[a], f.x[b]));
        s.y.push_back(mix(f.y[a], f.y[b]));
    }
    return s;
}

Delta delta(const RafLap &a, const RafLap &b, double step)
{
    Delta d;
    if (a.header.trackCode.compare(b.header.trackCode, Qt::CaseInsensitive) != 0) {
        d.refusal = QStringLiteral("the laps are of different tracks (%1 and %2)")
                        .arg(a.header.trackCode, b.header.trackCode);
        return d;
    }
    const Samples first = sample(a, step);
    const Samples second = sample(b, step);
    // Only the steps both laps reach are compared; B's time minus A's, so positive means B is
    // behind.
    const std::size_t count = std::min(first.size(), second.size());
    d.distance.assign(first.distance.begin(), first.distance.begin() + std::ptrdiff_t(count));
    d.seconds.reserve(count);
    for (std::size_t n = 0; n < count; ++n)
        d.seconds.push_back(second.time[n] - first.time[n]);
    return d;
}

std::vector<double> splitDistances(const RafLap &lap, const Axis &axis)
{
    std::vector<double> distances;
    const std::vector<qint32> &splits = lap.header.splitsMs;
    if (splits.size() < 2 || axis.frames.empty() || lap.header.intervalMs <= 0)
        return distances;
    for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
        // The split time in frames. Example: a split of 30000 ms at an interval of 10 ms is frame
        // 3000; upper_bound finds the first axis frame above 3000, and the point before it gives
        // the distance.
        const double frame = double(splits[i]) / lap.header.intervalMs;
        // The furthest frame at that time: the last axis point not after it.
        const auto after =
            std::upper_bound(axis.frames.begin(), axis.frames.end(), frame,
                             [](double at, std::size_t f) { return at < double(f); });
        // Axis frames increase because axis() pushes them in frame order, which upper_bound needs;
        // a split before every axis frame takes the first distance.
        distances.push_back(after == axis.frames.begin()
                                ? axis.distance.front()
                                : axis.distance[std::size_t(after - axis.frames.begin()) - 1]);
    }
    return distances;
}

} // namespace RafTrace
