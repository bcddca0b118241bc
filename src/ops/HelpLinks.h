// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

class IniStore;
class UserInterface;

// The help shipped with the program and the web pages of the Help menu's links. The addresses
// are configuration (links.ini in the program data folder, section [Links]), chosen by the
// link command's tag.
namespace HelpLinks {

inline constexpr const char *LinksFileName = "links.ini";

// <program data folder>/help/index.html
QString helpFilePath(const QString &programDataFolder);
// Opens the help file with the desktop, or tells the user it is missing or cannot be shown.
void openHelp(UserInterface &ui, const QString &helpFile);

// The maker's own entries are offered only when an address is configured for them.
bool isMakerLink(int tag);
// Only http and https addresses with a host go to the desktop: the file is outside input.
bool isWebAddress(const QString &address);

class LinkAddresses final
{
public:
    // A missing or unreadable file gives no addresses.
    static LinkAddresses load(const QString &path);
    // path names the file in messages.
    static LinkAddresses fromIni(const IniStore &ini, const QString &path);

    // Empty when the tag has none.
    QString address(int tag) const { return m_addresses.value(tag); }
    // The host of the tag's address ("www.lfs.net"), empty when it has no web address.
    QString host(int tag) const;
    QString fileName() const { return m_fileName; }

private:
    QHash<int, QString> m_addresses;
    QString m_fileName;
};

// Opens the address of the tag; nothing for a tag without one, a message for one that is not
// a web address or when no browser takes it.
void launchLink(UserInterface &ui, const LinkAddresses &links, int tag);

} // namespace HelpLinks
