// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Texts as the game writes them: Windows code pages (1252 unless switched), where "^" and a
// code-page letter switch the page for the rest of the text, "^" and a symbol letter stand for
// a character a name cannot hold, "^^" is a caret and "^0"-"^9" are colour codes.
namespace GameText {

// The text with page switches and symbol escapes resolved. Colour codes stay, and so does an
// escaped caret as "^^", so that stripping the colours later cannot mistake it for one.
QString decode(QByteArrayView bytes);

} // namespace GameText
