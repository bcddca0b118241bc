// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpLinksController.h"

#include "commands/CommandTable.h"

// The help file path and the links file are both found in the program data folder. The links are
// loaded once here.
HelpLinksController::HelpLinksController(CommandTable &commands, UserInterface &ui,
                                         const QString &programDataFolder)
    : m_ui(ui), m_helpFile(HelpLinks::helpFilePath(programDataFolder)),
      m_links(HelpLinks::LinkAddresses::load(programDataFolder +
                                             QLatin1String(HelpLinks::LinksFileName)))
{
    commands.setHandler(CommandId::ActHelp, [this] { actHelp(); });
    for (const CommandId id : LinkCommands) {
        // Each link command's tag from the command table is the key for its address.
        const int tag = CommandTable::info(id).tag;
        const bool hasAddress = !m_links.address(tag).isEmpty();
        // Without a handler the entry stays disabled: no entry that does nothing.
        if (hasAddress)
            commands.setHandler(id, [this, id] { launchLink(id); });
        // The maker's links are also hidden when they have no address. Other links without an
        // address stay visible but have no handler.
        if (HelpLinks::isMakerLink(tag))
            commands.setVisible(id, hasAddress);
    }
}

QString HelpLinksController::makerCaption() const
{
    // Returns the host of the ActLinksVNK entry's address.
    return m_links.host(CommandTable::info(CommandId::ActLinksVNK).tag);
}

void HelpLinksController::actHelp()
{
    HelpLinks::openHelp(m_ui, m_helpFile);
}

void HelpLinksController::launchLink(CommandId sender)
{
    HelpLinks::launchLink(m_ui, m_links, CommandTable::info(sender).tag);
}
