// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in the Help menu's windows: the update check and About.
#include "app/AboutController.h"
#include "app/WebUpdateController.h"
#include "app/WindowServices.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/WebUpdateDialog.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QIcon>

void MainWindow::connectHelpWindows()
{
    // The program's picture: the windows' title bars, the About window and the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvane.svg")));
    // The desktop entry's name (and the AppStream id): a Wayland shell matches the windows to
    // the entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvane.Tarvane"));

    m_app->webUpdate.setShowWindow([this](WebUpdateSession &session) {
        WebUpdateDialog window(session, this);
        window.exec();
    });
    AboutController &about = m_app->about;
    about.setShowWindow([this, &about](const AboutController::Contents &contents) {
        AboutDialog window(
            contents, [&about] { about.checkForUpdates(); }, this);
        window.exec();
    });
}
