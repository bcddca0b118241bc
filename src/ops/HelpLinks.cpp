// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/HelpLinks.h"

#include "base/IniStore.h"
#include "base/ports/UserInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HelpLinks {

namespace {

const QString Section = QStringLiteral("Links");

// The link commands' tags and the keys of their addresses.
struct LinkKey
{
    int tag;
    const char *key;
};
constexpr LinkKey Keys[] = {{1, "Maker"},  {2, "RacingClub"}, {3, "Game"}, {4, "LFSWorld"},
                            {5, "Forums"}, {6, "Manual"},     {7, "Shop"}};

QUrl webUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

} // namespace

QString helpFilePath(const QString &programDataFolder)
{
    return programDataFolder + QStringLiteral("help/index.html");
}

void openHelp(UserInterface &ui, const QString &helpFile)
{
    if (!QFileInfo(helpFile).isFile()) {
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("The help file could not be found.\n"
                                      "Reinstalling the application may help."));
        return;
    }
    if (!ui.openWithDesktop(QUrl::fromLocalFile(helpFile).toString(QUrl::FullyEncoded)))
        ui.showMessage(MessageKind::Warning,
                       QStringLiteral("The help could not be opened: no web browser could be "
                                      "started. The help is the page\n%1")
                           .arg(QDir::toNativeSeparators(helpFile)));
}

bool isMakerLink(int tag)
{
    return tag == 1 || tag == 2;
}

bool isWebAddress(const QString &address)
{
    return webUrl(address).isValid();
}

LinkAddresses LinkAddresses::load(const QString &path)
{
    IniStore ini(path);
    ini.load();
    return fromIni(ini, path);
}

LinkAddresses LinkAddresses::fromIni(const IniStore &ini, const QString &path)
{
    LinkAddresses links;
    links.m_fileName = path;
    for (const LinkKey &entry : Keys) {
        const QString address = ini.readString(Section, QString::fromLatin1(entry.key)).trimmed();
        if (!address.isEmpty())
            links.m_addresses.insert(entry.tag, address);
    }
    return links;
}

QString LinkAddresses::host(int tag) const
{
    return webUrl(address(tag)).host();
}

void launchLink(UserInterface &ui, const LinkAddresses &links, int tag)
{
    const QString address = links.address(tag);
    if (address.isEmpty())
        return;
    const QUrl url = webUrl(address);
    if (!url.isValid()) {
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("This link's address is not a web address:\n%1\n\n"
                                      "Only http and https addresses are opened. The address "
                                      "is set in:\n%2")
                           .arg(address, links.fileName()));
        return;
    }
    const QString shown = url.toString(QUrl::FullyEncoded);
    if (!ui.openWithDesktop(shown))
        ui.showMessage(MessageKind::Warning,
                       QStringLiteral("No web browser could be started for this link. Its "
                                      "address is\n%1")
                           .arg(shown));
}

} // namespace HelpLinks
