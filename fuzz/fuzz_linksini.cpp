// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu's links file is configuration anyone may edit: whatever it holds, every tag
// answers an address or none, and only a web address with a host is ever offered to the desktop.
#include "FuzzInput.h"
#include "base/IniStore.h"
#include "ops/HelpLinks.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniStore ini;
    ini.loadFromData(FuzzInput::bytes(data, size));
    const HelpLinks::LinkAddresses links =
        HelpLinks::LinkAddresses::fromIni(ini, QStringLiteral("links.ini"));
    for (int tag = 0; tag <= 8; ++tag) {
        const QString address = links.address(tag);
        const QString host = links.host(tag);
        if (HelpLinks::isWebAddress(address)) {
            const QString scheme = QUrl(address).scheme();
            if (host.isEmpty() ||
                (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
                __builtin_trap();
        }
        HelpLinks::isMakerLink(tag);
    }
    return 0;
}
