// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrefsValues.h"

PrefsValues::Compression PrefsValues::compressionFor(int level)
{
    switch (level) {
    case 9:
        return Compression::Maximum;
    case 1:
        return Compression::Fastest;
    case 0:
        return Compression::None;
    default:
        return Compression::Normal;
    }
}

int PrefsValues::levelOf(Compression compression)
{
    switch (compression) {
    case Compression::Maximum:
        return 9;
    case Compression::Fastest:
        return 1;
    case Compression::None:
        return 0;
    case Compression::Normal:
        break;
    }
    return 6;
}

QStringList PrefsValues::compressionCaptions()
{
    return {QStringLiteral("Maximum"), QStringLiteral("Normal"), QStringLiteral("Fastest"),
            QStringLiteral("None")};
}

QStringList PrefsValues::styleSheetCaptions()
{
    return {QStringLiteral("Default"),     QStringLiteral("Eggplant"),
            QStringLiteral("Lilac"),       QStringLiteral("Maple"),
            QStringLiteral("Rainy Day"),   QStringLiteral("Slate"),
            QStringLiteral("Storm (VGA)"), QStringLiteral("Windows Standard")};
}
