// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WebUpdateController.h"

#include "app/WebUpdateSession.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandTable.h"
#include "settings/Settings.h"

WebUpdateController::WebUpdateController(CommandTable &commands, UserInterface &ui,
                                         const Settings &settings, QString ownVersion,
                                         QString answerFolder)
    : m_commands(commands), m_ui(ui), m_settings(settings), m_ownVersion(std::move(ownVersion)),
      m_answerFolder(std::move(answerFolder))
{
}

void WebUpdateController::setShowWindow(ShowWindow showWindow)
{
    m_showWindow = std::move(showWindow);
    // Only here does the command get its handler, so without a window callback it has none from
    // this class.
    m_commands.setHandler(CommandId::ActHelpChkUpdate, [this] { actHelpChkUpdate(); });
}

bool WebUpdateController::hasService() const
{
    // A URL of spaces only counts as none; the same trimmed text is what the session is given.
    return !m_settings.update.serviceURL.trimmed().isEmpty();
}

void WebUpdateController::actHelpChkUpdate()
{
    if (!hasService()) {
        m_ui.showMessage(MessageKind::Information,
                         QStringLiteral("No update service is configured. Set \"ServiceURL\" in "
                                        "the [Update] section of %1 to check for updates.")
                             .arg(m_settings.iniPath()));
        return;
    }
    // The session lives for this one use: start sends the request, m_showWindow returns once the
    // window has closed, and close then stops any transfer and removes the temporary files before
    // the session is destroyed.
    WebUpdateSession session(
        m_ui, {m_settings.update.serviceURL.trimmed(), m_ownVersion, m_answerFolder});
    session.start();
    m_showWindow(session);
    session.close();
}
