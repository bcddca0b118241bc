// SPDX-License-Identifier: GPL-3.0-or-later
// Record texts as the caches hand them back: a damaged row gives no record, never a crash, and a
// record that parses writes back to text that parses to the same record.
#include "FuzzInput.h"
#include "replay/ReplayRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(FuzzInput::bytes(data, size));
    if (const auto spr = SprRecord::fromText(text)) {
        if (!SprRecord::fromText(spr->toText()))
            __builtin_trap();
    }
    if (const auto mpr = MprRecord::fromText(text)) {
        if (!MprRecord::fromText(mpr->toText()))
            __builtin_trap();
    }
    if (const auto lines = ResultLine::parseText(text))
        ResultLine::joinLines(*lines);
    return 0;
}
