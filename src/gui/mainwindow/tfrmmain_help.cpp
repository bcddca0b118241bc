// The main window's part in the Help menu's windows: the update check and About.
#include "app/AboutController.h"
#include "app/TDMod.h"
#include "app/WebUpdateController.h"
#include "gui/dialogs/TFrmAbout.h"
#include "gui/dialogs/TFrmWebUpdate.h"
#include "gui/mainwindow/TFrmMain.h"

#include <QApplication>
#include <QIcon>

void TFrmMain::connectHelpWindows()
{
    // The program's picture: the windows' title bars, the About window and the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvane.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvane"));

    m_dmod->webUpdate().setShowWindow([this](WebUpdateSession &session) {
        TFrmWebUpdate window(session, this);
        window.exec();
    });
    AboutController &about = m_dmod->about();
    about.setShowWindow([this, &about](const AboutController::Contents &contents) {
        TFrmAbout window(
            contents, [&about] { about.checkForUpdates(); }, this);
        window.exec();
    });
}
