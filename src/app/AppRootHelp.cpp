// SPDX-License-Identifier: GPL-3.0-or-later
// The application root's Help controllers: the update check and the About window.
#include "app/AboutController.h"
#include "app/AppRoot.h"
#include "app/WebUpdateController.h"
#include "ops/WebUpdate.h"

#include <QCoreApplication>
#include <QDir>

void AppRoot::createHelpControllers()
{
    // When the application version was never set, QCoreApplication returns an empty string and the
    // build-time TARVANE_VERSION is used instead.
    const QString appVersion = QCoreApplication::applicationVersion();
    const QString version = appVersion.isEmpty() ? QStringLiteral(TARVANE_VERSION) : appVersion;
    m_webUpdate = std::make_unique<WebUpdateController>(
        m_commands, m_ui, *m_settings, version,
        WebUpdate::answerFolder(QDir::tempPath(), m_options.executableDir));
    // About is built on the update controller, so it is created second.
    m_about =
        std::make_unique<AboutController>(m_commands, *m_webUpdate, m_programDataFolder, version);
}
