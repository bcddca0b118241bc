// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutController.h"

#include "app/WebUpdateController.h"
#include "commands/CommandTable.h"

AboutController::AboutController(CommandTable &commands, const WebUpdateController &updates,
                                 QString programDataFolder, QString version)
    : m_commands(commands), m_updates(updates), m_programDataFolder(std::move(programDataFolder)),
      m_version(std::move(version))
{
}

void AboutController::setShowWindow(ShowWindow showWindow)
{
    m_showWindow = std::move(showWindow);
    m_commands.setHandler(CommandId::ActHelpAbout, [this] { actHelpAbout(); });
}

AboutController::Contents AboutController::contents() const
{
    Contents contents;
    contents.caption = QStringLiteral("About Tarvane");
    contents.versionLabel = AboutInfo::versionLabel(m_version);
    contents.notices = AboutInfo::Notices::load(m_programDataFolder);
    contents.computer = AboutInfo::currentComputer();
    // The update check is a hidden command: this window is its way in, offered only where it
    // leads to a service rather than to a message about the settings file.
    contents.canCheckForUpdates =
        m_commands.isEnabled(CommandId::ActHelpChkUpdate) && m_updates.hasService();
    return contents;
}

void AboutController::actHelpAbout()
{
    m_showWindow(contents());
}

void AboutController::checkForUpdates()
{
    m_commands.trigger(CommandId::ActHelpChkUpdate);
}
