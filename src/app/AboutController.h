// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/AboutInfo.h"

#include <QString>

#include <functional>

class CommandTable;
class WebUpdateController;

// "About Tarvane": the version, the notices of about.ini and this computer, and a way to the
// update check while an update service is configured.
class AboutController final
{
public:
    struct Contents
    {
        QString caption;
        QString versionLabel;
        AboutInfo::Notices notices;
        AboutInfo::ComputerInfo computer;
        bool canCheckForUpdates = false;
    };
    using ShowWindow = std::function<void(const Contents &contents)>;

    AboutController(CommandTable &commands, const WebUpdateController &updates,
                    QString programDataFolder, QString version);

    // Without it the command has no window to open and stays disabled.
    void setShowWindow(ShowWindow showWindow);

    // Read afresh at each opening.
    Contents contents() const;
    void actHelpAbout();
    // The window's "Check for Updates".
    void checkForUpdates();

private:
    CommandTable &m_commands;
    const WebUpdateController &m_updates;
    QString m_programDataFolder;
    QString m_version;
    ShowWindow m_showWindow;
};
