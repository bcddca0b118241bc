// SPDX-License-Identifier: GPL-3.0-or-later
// RAF laps: any bytes give a lap or a reason, the file and its bytes read alike, and whatever
// frames are read sample and compare without a step past the distance they reach.
#include "FuzzInput.h"
#include "catalogue/RafTrace.h"
#include "replay/RafFile.h"
#include "replay/ReferenceData.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString carInfo = FuzzInput::referenceFile("carinfo.ini");
    const QString &path = FuzzInput::writeFile(data, size);
    const RafReader reader(reference, carInfo);
    const RafRead lap = reader.readLap(path);
    const RafRead header = reader.readHeader(path);
    const RafRead bytes = RafFile::parse(FuzzInput::bytes(data, size));
    if (lap.ok() != bytes.ok() || header.ok() != bytes.ok() || lap.reason != bytes.reason ||
        lap.lap.frames.size() != bytes.lap.frames.size() || !header.lap.frames.x.empty())
        __builtin_trap(); // every read of the same bytes must agree
    if (!lap.ok())
        return 0;
    if (lap.lap.frames.size() != std::size_t(lap.lap.header.blockCount))
        __builtin_trap();

    const RafTrace::Axis axis = RafTrace::axis(lap.lap);
    const RafTrace::Samples samples = RafTrace::sample(lap.lap, axis, 1);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        if (samples.distance[n] > axis.distance.back() || !std::isfinite(samples.time[n]))
            __builtin_trap();
    }
    const RafTrace::Delta self = RafTrace::delta(lap.lap, lap.lap, 1);
    for (const double seconds : self.seconds) {
        if (seconds != 0)
            __builtin_trap();
    }
    RafTrace::splitDistances(lap.lap, axis);
    return 0;
}
