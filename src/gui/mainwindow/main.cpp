// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "base/HeapTuning.h"
#include "base/SingleInstance.h"
#include "base/UnixSignalQuitter.h"
#include "gui/mainwindow/FirstPaintReport.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char helpText[] =
    "Usage: tarvane [--debug]\n"
    "\n"
    "Catalogues the single-player and multiplayer replays of Live for Speed and compares\n"
    "their best laps with the LFSWorld world records and your personal bests. Only one\n"
    "copy runs per user and data folder: starting another brings its window to the front.\n"
    "\n"
    "Options:\n"
    "  --debug               Writes the run's debug log to <data folder>/LOG/debug.log.\n"
    "  -h, --help            Shows this help.\n"
    "  --version             Shows the version.\n"
    "\n"
    "The data folder is $XDG_CONFIG_HOME/.vnk/Tarvane/ (normally ~/.config/.vnk/Tarvane/).\n"
    "Reference data and help are read from the program data folder: <exe dir>/data/, else\n"
    "<exe dir>/../share/tarvane/data/. tarvane-cli reads the same replays without a window.\n"
    "\n"
    "Exit status: 0, or 1 when a file could not be saved at exit (the window names it) or\n"
    "the running copy could not be reached.\n";

// Answered before the application object exists, so that they need no display: the manual
// page is made from them while building.
bool answeredInformationRequest(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(helpText, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("tarvane " TARVANE_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}

int runPrimaryCopy(QApplication &app, SingleInstance &instance)
{
    // Installed first, so a signal during start-up still ends the run through the shut-down.
    UnixSignalQuitter signalQuitter;
    bool quitRequested = false;
    // A message box open at that moment, or one that start-up or shut-down opens afterwards,
    // would hold the run until someone answers it; nobody will. Each is answered as its Escape
    // button would be, so only a "Yes" could have continued an operation.
    QTimer modalCloser;
    modalCloser.setInterval(50);
    QObject::connect(&modalCloser, &QTimer::timeout, &app, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QObject::connect(&signalQuitter, &UnixSignalQuitter::quitRequested, &app, [&] {
        quitRequested = true;
        modalCloser.start();
        QCoreApplication::quit();
    });

    MainWindow mainWindow;
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow,
                     &MainWindow::bringToFront);

    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    {QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), {}});
    appRoot.startUp();
    // The window keeps running while the folders are scanned.
    appRoot.windowServices().lists.setScanInBackground(true);
    mainWindow.attach(appRoot.windowServices(), appRoot.toolbarDecision());
    // The start-up benchmark's measuring point; nothing without its environment variable.
    FirstPaintReport::installIfRequested(mainWindow.listPanel(ListId::SinglePlayer)->view());

    mainWindow.show();
    // A quit asked for before the loop runs would otherwise be lost.
    const int loopResult = quitRequested ? 0 : app.exec();
    mainWindow.storeLayouts();
    const bool saved = appRoot.shutDown();
    return loopResult != 0 ? loopResult : (saved ? 0 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredInformationRequest(argc, argv))
        return 0;
    HeapTuning::preferHugePages();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvane"));
    QApplication::setApplicationVersion(QStringLiteral(TARVANE_VERSION));
    QApplication::setOrganizationName(QStringLiteral("vnk"));

    SingleInstance instance;
    if (!instance.tryToBecomePrimary()) {
        // Another copy runs: bring it forward and leave without touching any file.
        if (instance.activateRunningCopy())
            return 0;
        const QString problem = instance.unreachableText();
        std::fprintf(stderr, "tarvane: %s\n", qPrintable(problem));
        QMessageBox::critical(nullptr, QApplication::applicationName(), problem);
        return 1;
    }

    try {
        return runPrimaryCopy(app, instance);
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
