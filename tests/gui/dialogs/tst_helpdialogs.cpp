// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "LoopbackHttpServer.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/WebUpdateDialog.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using State = WebUpdateSession::State;

namespace {

// The release's bytes, whose length matches the FileSize=5000 in every answer.
const QByteArray Release(5000, 'r');

QByteArray answer(const QByteArray &release)
{
    // The MD5 line hashes Release, so the bytes the server serves for the download match the hash
    // in this answer.
    return "[VNK_WEB_UPDATE]\nFileName=tarvane.bin\nFileSize=5000\nMD5Hash=" +
           QCryptographicHash::hash(Release, QCryptographicHash::Md5).toHex() +
           "\nCurrentRelease=" + release + "\n";
}

bool waitForState(WebUpdateSession &session)
{
    // The spy sees only signals emitted after this call, so it waits for the next change, for at
    // most 10 seconds.
    QSignalSpy changed(&session, &WebUpdateSession::stateChanged);
    return changed.wait(10000);
}

QStringList visibleTexts(const QWidget &window)
{
    QStringList texts;
    // isVisible is false for every label while the window is hidden, so callers show the window
    // first.
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

} // namespace

// The update and About windows: what each state shows and allows.
class TestHelpDialogs : public QObject
{
    Q_OBJECT
private slots:
    void updateWindowFollowsTheCheck_data();
    void updateWindowFollowsTheCheck();
    void updateWindowCannotBeClosedWhileDownloading();
    void aboutShowsVersionAndComputer_data();
    void aboutShowsVersionAndComputer();
};

void TestHelpDialogs::updateWindowFollowsTheCheck_data()
{
    QTest::addColumn<QByteArray>("release");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("cancelCaption");
    // The session's own version is 0.1.0, so only the row offering 0.2.0 finds an update; the
    // other expects the Cancel button to be captioned Close.
    QTest::newRow("update found") << QByteArray("0.2.0") << true << "Cancel";
    QTest::newRow("nothing newer") << QByteArray("0.1.0") << false << "Close";
}

void TestHelpDialogs::updateWindowFollowsTheCheck()
{
    QFETCH(QByteArray, release);
    QFETCH(bool, found);
    QFETCH(QString, cancelCaption);
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    // The default answer is given to every request.
    server.defaultAnswer = LoopbackHttpServer::body(answer(release));
    QTemporaryDir answers;
    FakeUserInterface ui;
    WebUpdateSession session(ui, {server.url(), QStringLiteral("0.1.0"), answers.path()});
    WebUpdateDialog window(session);
    window.show();
    // Before start() the window shows the connecting text, with Download disabled and the file
    // details hidden.
    QCOMPARE(window.statusLabel()->text(), QStringLiteral("Connecting to updates server..."));
    QVERIFY(!window.downloadButton()->isEnabled());
    QVERIFY(!visibleTexts(window).contains(QStringLiteral("MD5 Hash:")));

    session.start();
    QVERIFY(waitForState(session));
    QCOMPARE(window.downloadButton()->isEnabled(), found);
    QCOMPARE(window.cancelButton()->text(), cancelCaption);
    const QStringList texts = visibleTexts(window);
    QCOMPARE(texts.contains(QStringLiteral("File Name:")), found);
    QCOMPARE(texts.contains(QStringLiteral("MD5 Hash:")), found);
    // 5000 bytes / 1024 = 4.8828, shown as "4.88Kb".
    QCOMPARE(texts.contains(QStringLiteral("4.88Kb")), found);
    // The progress bar stays hidden until a download starts.
    QVERIFY(!window.progressBar()->isVisible());
}

void TestHelpDialogs::updateWindowCannotBeClosedWhileDownloading()
{
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    // The answers are served in order: the update description first, then the release bytes for
    // the download.
    server.answers.enqueue(LoopbackHttpServer::body(answer("0.2.0")));
    server.answers.enqueue(LoopbackHttpServer::body(Release));
    QTemporaryDir answers;
    QTemporaryDir downloads;
    FakeUserInterface ui;
    // The queued answer gives the downloads folder as the file name the session asks the user for.
    ui.scriptedFileNames.enqueue(downloads.path());
    WebUpdateSession session(ui, {server.url(), QStringLiteral("0.1.0"), answers.path()});
    WebUpdateDialog window(session);
    window.show();
    session.start();
    QVERIFY(waitForState(session));

    QTest::mouseClick(window.downloadButton(), Qt::LeftButton);
    // The state is already Downloading as the click returns, before any bytes arrive.
    QCOMPARE(session.state(), State::Downloading);
    QVERIFY(window.progressBar()->isVisible());
    // The bar's maximum comes from FileSize, 5000.
    QCOMPARE(window.progressBar()->maximum(), 5000);
    QVERIFY(!window.cancelButton()->isEnabled());
    QVERIFY(!window.closeEnabled());
    // Neither the title bar nor the Escape key closes it now.
    QVERIFY(!window.close());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());

    // The next change is the end of the download; it ends in Valid.
    QVERIFY(waitForState(session));
    QCOMPARE(session.state(), State::Valid);
    QVERIFY(window.closeEnabled());
    QCOMPARE(window.cancelButton()->text(), QStringLiteral("Close"));
    QVERIFY(window.cancelButton()->isEnabled());
    QVERIFY(!window.downloadButton()->isEnabled());
    // Once the download is over, close() succeeds.
    QVERIFY(window.close());
}

void TestHelpDialogs::aboutShowsVersionAndComputer_data()
{
    QTest::addColumn<bool>("canCheck");
    QTest::newRow("update check configured") << true;
    QTest::newRow("no update command") << false;
}

void TestHelpDialogs::aboutShowsVersionAndComputer()
{
    QFETCH(bool, canCheck);
    AboutController::Contents contents;
    contents.caption = QStringLiteral("About Tarvane");
    contents.versionLabel = QStringLiteral("Version: 1.4.2     Build: 137");
    contents.notices.copyright = QStringLiteral("© 2026 someone");
    // 2048 × 1024 × 1024 bytes, expected to show as "2048 Mb".
    contents.computer.memoryBytes = qint64(2048) * 1024 * 1024;
    contents.canCheckForUpdates = canCheck;
    int checks = 0;
    // The callback only counts clicks, so each click must call it exactly once.
    AboutDialog window(contents, [&checks] { ++checks; });
    window.show();
    const QStringList texts = visibleTexts(window);
    for (const char *text : {"Version: 1.4.2     Build: 137", "© 2026 someone", "2048 Mb"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    // The button is shown only when the contents allow an update check.
    QCOMPARE(window.checkForUpdatesButton()->isVisible(), canCheck);
    if (canCheck) {
        QTest::mouseClick(window.checkForUpdatesButton(), Qt::LeftButton);
        QCOMPARE(checks, 1);
    }
}

QTEST_MAIN(TestHelpDialogs)
#include "tst_helpdialogs.moc"
