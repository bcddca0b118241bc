// SPDX-License-Identifier: GPL-3.0-or-later
// INI files as users and other programs leave them: every section and key reads back, and what
// the store writes loads again.
#include "FuzzInput.h"
#include "base/IniStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniStore store;
    store.loadFromData(FuzzInput::bytes(data, size));
    for (const QString &section : store.sections()) {
        for (const QString &key : store.keys(section)) {
            store.readString(section, key);
            store.readInteger(section, key, 0);
        }
    }
    IniStore again;
    if (!again.loadFromData(store.toData()))
        __builtin_trap();
    return 0;
}
