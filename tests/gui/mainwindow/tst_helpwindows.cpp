// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "base/IniStore.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/WebUpdateDialog.h"
#include "gui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A window that never shows what a test waits for is closed, so the test fails instead of
// waiting in its modal loop for ever.
void giveUp()
{
    // Rejecting the active modal dialog ends its exec loop, so the call that opened it returns and
    // the test's checks fail instead of hanging.
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Runs what once the window of type Window is the active modal one.
template <typename Window> void whenModal(std::function<void(Window *)> what, int tries = 2000)
{
    // Polls every 5 ms from the event loop; with the default 2000 tries, a window has about ten
    // seconds to appear before giveUp. Each try schedules the next one instead of looping, so the
    // modal loop keeps running between tries.
    QTimer::singleShot(5, qApp, [what, tries] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget()))
            what(window);
        else if (tries > 0)
            whenModal<Window>(what, tries - 1);
        else
            giveUp();
    });
}

// Runs what once the condition holds, polling from the event loop.
void when(std::function<bool()> condition, std::function<void()> what, int tries = 2000)
{
    // Polls the same way as whenModal, so a condition that never holds also ends in giveUp after
    // about ten seconds.
    QTimer::singleShot(5, qApp, [condition, what, tries] {
        if (condition())
            what();
        else if (tries > 0)
            when(condition, what, tries - 1);
        else
            giveUp();
    });
}

} // namespace

// Help > About Tarvane in the main window, and the update check reached from it.
class TestHelpWindows : public QObject
{
    Q_OBJECT
private slots:
    void aboutLeadsToTheUpdateCheck();
};

void TestHelpWindows::aboutLeadsToTheUpdateCheck()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The answer file goes to a private folder in the temporary folder; this one is the test's
    // own.
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    // TMPDIR is set before anything creates temporary files, so the update check's answer file
    // lands under this test's folder. There answerFiles can find it, and the end of the test can
    // see that it was removed.
    qputenv("TMPDIR", QFile::encodeName(temporary));
    // Lists every vnk_webupdate.ini under the temporary folder, including hidden files and
    // subfolders.
    const auto answerFiles = [&temporary] {
        QStringList found;
        QDirIterator it(temporary, {QStringLiteral("vnk_webupdate.ini")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    };

    LoopbackHttpServer server;
    QVERIFY(server.listen());
    // This is the only answer the server gives; with CurrentRelease 999.0, the test expects the
    // dialog to report new components.
    server.defaultAnswer = LoopbackHttpServer::body(
        "[VNK_WEB_UPDATE]\nFileName=tarvane.bin\nFileSize=10\n"
        "MD5Hash=0123456789abcdef0123456789abcdef\nCurrentRelease=999.0\n");
    const QString appData = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    // The update service URL points at the loopback server, so the single request counted at the
    // end is the one from the update check.
    ini.writeString(QStringLiteral("Update"), QStringLiteral("ServiceURL"), server.url());
    QVERIFY(ini.save());

    MainWindow mainWindow;
    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    AppRoot::StartOptions{
                        {QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    appRoot.startUp();
    mainWindow.attach(appRoot.windowServices(), {});
    mainWindow.show();

    QString version;
    bool canCheck = false;
    QString status;
    bool answerKept = false;
    // Registered before the About action is triggered, because trigger runs the dialog's modal
    // loop and these timers fire inside it.
    whenModal<AboutDialog>([&](AboutDialog *about) {
        version = about->findChild<QLabel *>(QStringLiteral("LblVersion"))->text();
        canCheck = about->checkForUpdatesButton()->isVisible();
        // Armed before the check button is clicked, since the click opens the update dialog, which
        // whenModal waits for as the active modal widget.
        whenModal<WebUpdateDialog>([&](WebUpdateDialog *update) {
            // An enabled download button shows that the check has been answered; the status and
            // the answer file are read at that moment, before Cancel is clicked.
            when([update] { return update->downloadButton()->isEnabled(); },
                 [&, update] {
                     status = update->statusLabel()->text();
                     const QStringList answers = answerFiles();
                     // Exactly one answer file must exist, and it must sit in a folder below tmp
                     // rather than in tmp itself.
                     answerKept =
                         answers.size() == 1 &&
                         QFileInfo(answers.first()).dir().dirName() != QLatin1String("tmp");
                     update->cancelButton()->click();
                     // About is accepted only once the update dialog has gone, so the two modal
                     // loops end in order.
                     when(
                         [] {
                             return !QApplication::activeModalWidget() ||
                                    qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
                         },
                         [about] { about->accept(); });
                 });
        });
        about->checkForUpdatesButton()->click();
    });
    QAction *entry = mainWindow.action(CommandId::ActHelpAbout);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F11));
    entry->trigger();

    QCOMPARE(version, QStringLiteral("Version: ") + QStringLiteral(TARVANE_VERSION) +
                          QStringLiteral("     Build: 0"));
    QVERIFY(canCheck);
    QCOMPARE(status, QStringLiteral("New components available:"));
    QVERIFY(answerKept);
    // After the dialogs close, the temporary folder must be empty: both the answer file and its
    // private folder are gone.
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(server.requests.size(), 1);
    appRoot.shutDown();
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
