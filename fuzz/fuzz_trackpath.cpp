// SPDX-License-Identifier: GPL-3.0-or-later
// Track path files of either layout: any bytes give nodes or a reason, and whatever nodes are
// read draw inside the picture.
#include "FuzzInput.h"
#include "ops/TrackOutline.h"
#include "replay/TrackPathFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TrackPathFile file = TrackPathFile::read(FuzzInput::writeFile(data, size));
    if (file.isValid() !=
        (TrackPathFile::parse(FuzzInput::bytes(data, size)).status == TrackPathFile::Status::Ok))
        __builtin_trap(); // the file and its bytes must read alike
    const TrackOutline outline = TrackOutline::build(file, 128, 4);
    const auto inside = [](const QPointF &p) {
        return p.x() >= -0.01 && p.x() <= 128.01 && p.y() >= -0.01 && p.y() <= 128.01;
    };
    for (const auto *band : {&outline.road, &outline.outerLimits, &outline.pitLanes}) {
        for (const QPolygonF &quad : *band) {
            for (const QPointF &p : quad) {
                if (!inside(p))
                    __builtin_trap();
            }
        }
    }
    for (const QLineF &line : outline.splitLines) {
        if (!inside(line.p1()) || !inside(line.p2()))
            __builtin_trap();
    }
    return 0;
}
