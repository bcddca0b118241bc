// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportText.h"

namespace ExportText {

QString markupSafe(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Each character is replaced in place, so the length stays the same. NUL or ESC becomes
        // U+FFFD, while TAB, LF and CR stay; U+FFFE and U+FFFF are replaced too.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

} // namespace ExportText
