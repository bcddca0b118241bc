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
#include <exception>

namespace {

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
