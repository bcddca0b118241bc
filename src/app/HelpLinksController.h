// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandId.h"
#include "ops/HelpLinks.h"

#include <QString>
#include <array>

class CommandTable;
class UserInterface;

// "Tarvane Help" and the "Links" submenu. A link runs only when its tag has an address; the
// maker's entries are not even shown without one.
class HelpLinksController final
{
public:
    HelpLinksController(CommandTable &commands, UserInterface &ui,
                        const QString &programDataFolder);

    static constexpr std::array<CommandId, 7> LinkCommands = {
        CommandId::ActLinksVNK,      CommandId::ActLinksKXRC,      CommandId::ActLinksLFS,
        CommandId::ActLinksLFSWorld, CommandId::ActLinksLFSForums, CommandId::ActLinksLFSManual,
        CommandId::ActLinksLFSShop};

    // The maker's entry is captioned with the host of its address; empty when it has none.
    QString makerCaption() const;

    void actHelp();
    void launchLink(CommandId sender);

private:
    UserInterface &m_ui;
    QString m_helpFile;
    HelpLinks::LinkAddresses m_links;
};
