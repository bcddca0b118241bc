// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ExportText {

// Control characters (other than TAB, CR and LF) cannot stand in an XML or HTML text; each
// becomes U+FFFD, as the lists show bytes they cannot show.
QString markupSafe(const QString &text);

} // namespace ExportText
