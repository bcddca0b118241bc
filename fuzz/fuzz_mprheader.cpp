// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplayer replay headers and their result entries.
#include "FuzzInput.h"
#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReferenceData reference;
    static const QString trackInfo = FuzzInput::referenceFile("trackinfo.ini");
    const QString &path = FuzzInput::writeFile(data, size);
    const MprFileRead read = MprHeaderReader(reference, trackInfo).read(path);
    if (read.status == ReplayReadStatus::Ok && !MprRecord::fromText(read.record))
        __builtin_trap();
    const QString results = MprResultsReader::read(path);
    for (const QString &line : ResultLine::splitText(results))
        ResultLine::fromText(line);
    return 0;
}
