// Single-player replay headers: any bytes give a record or a clear "cannot use" status.
#include "FuzzInput.h"
#include "replay/KxLFS.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString trackInfo = FuzzInput::referenceFile("trackinfo.ini");
    const SprFileRead read =
        KxLFS::readSprFile(FuzzInput::writeFile(data, size), reference, trackInfo);
    if (read.status == ReplayReadStatus::Ok && !SprRecord::fromText(read.record))
        __builtin_trap(); // a record the reader built must read back
    return 0;
}
