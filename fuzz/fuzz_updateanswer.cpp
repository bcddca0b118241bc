// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of the update service: any INI text gives an answer that is usable or not, and a
// usable one names a file that stays in the chosen folder.
#include "FuzzInput.h"
#include "base/IniStore.h"
#include "ops/WebUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniStore ini;
    ini.loadFromData(FuzzInput::bytes(data, size));
    const WebUpdate::Answer answer = WebUpdate::Answer::fromIni(ini);
    WebUpdate::fileSizeText(answer.fileSize);
    WebUpdate::isNewerRelease(QStringLiteral("0.1.0"), answer.currentRelease);
    WebUpdate::digestMatches(answer.md5Hash, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    const QString name = WebUpdate::plainFileName(answer.fileName);
    if (answer.isUsable() &&
        (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
         name.startsWith(QLatin1Char('.'))))
        __builtin_trap();
    for (int copy = 2; copy < 4; ++copy)
        if (WebUpdate::numberedFileName(name, copy).contains(QLatin1Char('/')))
            __builtin_trap();
    return 0;
}
