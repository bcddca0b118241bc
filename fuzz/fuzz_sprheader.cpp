// SPDX-License-Identifier: GPL-3.0-or-later
// Single-player replay headers: any bytes give a record or a clear "cannot use" status.
#include "FuzzInput.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString trackInfo = FuzzInput::referenceFile("trackinfo.ini");
    const SprFileRead read =
        SprHeaderReader(reference, trackInfo).read(FuzzInput::writeFile(data, size));
    if (read.status == ReplayReadStatus::Ok && !SprRecord::fromText(read.record))
        __builtin_trap(); // a record the reader built must read back
    return 0;
}
