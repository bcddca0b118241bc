// SPDX-License-Identifier: GPL-3.0-or-later
// Names in replay headers and statistics answers are whatever bytes a file or the network holds:
// every input decodes without reading past its end, and a text with neither a high byte nor a
// caret comes back unchanged.
#include "FuzzInput.h"
#include "replay/GameText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const QString text = GameText::decode(bytes);
    bool plain = true;
    for (const char c : bytes)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '^';
    if (plain && text != QString::fromLatin1(bytes))
        __builtin_trap();
    // No byte yields more than two characters, however the pages switch.
    if (text.size() > 2 * bytes.size())
        __builtin_trap();
    return 0;
}
