// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class CommandTable;
class Settings;
class UserInterface;
class WebUpdateSession;

// "Check for Updates...": one update window per use, against the service of "Update"/
// "ServiceURL". Without a service the command says so instead of opening the window.
class WebUpdateController final
{
public:
    // Shows the window over the session and returns when it closed.
    using ShowWindow = std::function<void(WebUpdateSession &session)>;

    WebUpdateController(CommandTable &commands, UserInterface &ui, const Settings &settings,
                        QString ownVersion, QString answerFolder);

    // Without it the command has no window to open and stays disabled.
    void setShowWindow(ShowWindow showWindow);

    void actHelpChkUpdate();
    // An update service is configured: without one the check can only say so.
    bool hasService() const;

private:
    CommandTable &m_commands;
    UserInterface &m_ui;
    const Settings &m_settings;
    QString m_ownVersion;
    QString m_answerFolder;
    ShowWindow m_showWindow;
};
