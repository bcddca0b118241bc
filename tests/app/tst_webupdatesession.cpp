// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "app/AboutController.h"
#include "app/WebUpdateController.h"
#include "app/WebUpdateSession.h"
#include "base/IniStore.h"
#include "commands/CommandTable.h"
#include "settings/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using State = WebUpdateSession::State;
// Lets server answers be a column of the data-driven tests.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

namespace {

// The release payload: 14 bytes repeated 300 times, 4200 bytes in all.
const QByteArray Release = QByteArray("release bytes ").repeated(300);

// Lower-case hex, which is why the upper-case digest row expects a corrupted result rather than a
// match.
QByteArray md5Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

// Builds the update answer with one section and four keys; the default name and size match
// Release. An empty digest leaves MD5Hash with no value.
QByteArray answerFor(const QByteArray &release, const QByteArray &digest,
                     const QByteArray &name = "tarvane-0.2.0.tar.gz",
                     const QByteArray &size = QByteArray::number(Release.size()))
{
    return "[VNK_WEB_UPDATE]\nFileName=" + name + "\nFileSize=" + size + "\nMD5Hash=" + digest +
           "\nCurrentRelease=" + release + "\n";
}

// One opening of the window against the loopback server: the answer folder and the folder the
// user picks are temporary.
struct Run
{
    // Tests queue answers for the first requests and set defaultAnswer for the rest; every request
    // is recorded for checks.
    LoopbackHttpServer server;
    FakeUserInterface ui;
    QTemporaryDir answers;
    QTemporaryDir downloads;
    std::unique_ptr<WebUpdateSession> session;

    // Returns false without making a session when the server cannot listen or a temporary folder
    // is missing, so tests stop at QVERIFY.
    bool open(const QString &ownVersion = QStringLiteral("0.1.0"))
    {
        if (!server.listen() || !answers.isValid() || !downloads.isValid())
            return false;
        // The session gets the server's address, the version it reports as its own and the folder
        // for its answer file.
        session = std::make_unique<WebUpdateSession>(
            ui, WebUpdateSession::Options{server.url(), ownVersion, answers.path()});
        return true;
    }

    // Waits for the state after the one running now; the servers answer at once.
    State next()
    {
        // The spy exists before waiting so no change is missed; after 10 seconds without a change
        // the unchanged state is returned and the comparison fails.
        QSignalSpy changed(session.get(), &WebUpdateSession::stateChanged);
        changed.wait(10000);
        return session->state();
    }

    State check()
    {
        session->start();
        return next();
    }

    State download()
    {
        // The session asks for a folder when the download starts, so the chosen folder is scripted
        // first.
        ui.scriptedFileNames.enqueue(downloads.path());
        session->download();
        // A download that never started (for instance when the folder choice fails) emits no
        // change to wait for, so the state is returned at once instead of after the timeout.
        if (session->state() != State::Downloading)
            return session->state();
        return next();
    }

    // Files only: a leftover partial file in the picked folder would show up here.
    QStringList downloaded() const { return QDir(downloads.path()).entryList(QDir::Files); }
};

} // namespace

class TestWebUpdateSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void requestsNameTheProgram();
    void unreachableServiceIsReported();
    void downloads_data();
    void downloads();
    void cancelledFolderChoiceDownloadsNothing();
    void existingFilesAreKept_data();
    void existingFilesAreKept();
    void answerIsNotWrittenThroughALink();
    void closingRemovesTheAnswerFile();
    void closingDuringDownloadLeavesNoFile();
    void commandNeedsAWindowAndAService();
};

void TestWebUpdateSession::answers_data()
{
    // Each row gives the program's own version, the server's answer, and the expected state and
    // status text.
    QTest::addColumn<QString>("own");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("status");
    const QByteArray digest = md5Of(Release);
    QTest::newRow("newer") << "0.1.0" << answerFor("0.2.0", digest) << State::UpdateAvailable
                           << "New components available:";
    QTest::newRow("newer by its minor part")
        << "1.2.3.4" << answerFor("1.3", digest) << State::UpdateAvailable
        << "New components available:";
    QTest::newRow("same") << "0.2.0" << answerFor("0.2.0", digest) << State::NoNewUpdates
                          << "No new updates available.";
    // An answer without a digest is treated as no information, not as an update.
    QTest::newRow("no digest") << "0.1.0" << answerFor("0.2.0", "") << State::NoInformation
                               << "No update information available.";
    QTest::newRow("blank answer") << "0.1.0" << QByteArray(" \r\n ") << State::NoInformation
                                  << "No update information available.";
    // 100 KiB of filler is read as no information rather than parsed.
    QTest::newRow("oversized answer") << "0.1.0" << QByteArray(100 * 1024, ';')
                                      << State::NoInformation << "No update information available.";
}

void TestWebUpdateSession::answers()
{
    QFETCH(QString, own);
    QFETCH(QByteArray, answer);
    QFETCH(State, state);
    QFETCH(QString, status);
    Run run;
    QVERIFY(run.open(own));
    run.server.defaultAnswer = LoopbackHttpServer::body(answer);
    QCOMPARE(run.check(), state);
    QCOMPARE(run.session->statusText(), status);
    // Download is offered only when an update is available.
    QCOMPARE(run.session->canDownload(), state == State::UpdateAvailable);
    // None of these outcomes shows a message; the result is only in the status text.
    QVERIFY(run.ui.messages.isEmpty());
}

void TestWebUpdateSession::requestsNameTheProgram()
{
    Run run;
    QVERIFY(run.open(QStringLiteral("1.2.3.4")));
    // The first queued answer serves the update check and the second the file download.
    run.server.answers.enqueue(LoopbackHttpServer::body(answerFor("1.3", md5Of(Release))));
    run.server.answers.enqueue(LoopbackHttpServer::body(Release));
    QCOMPARE(run.check(), State::UpdateAvailable);
    QCOMPARE(run.download(), State::Valid);
    QCOMPARE(run.server.requests.size(), 2);
    const LoopbackHttpServer::Request info = run.server.requests.at(0);
    QCOMPARE(info.path, QStringLiteral("/chkupdates.php"));
    // The check's query string must match exactly.
    QCOMPARE(info.query, QStringLiteral("a_id=11&uv=3&ie=1"));
    // The user agent carries the version given to open, on both requests.
    QCOMPARE(info.userAgent, QByteArray("Tarvane/1.2.3.4"));
    const LoopbackHttpServer::Request file = run.server.requests.at(1);
    QCOMPARE(file.path, QStringLiteral("/getfile.php"));
    QCOMPARE(file.queryValue(QStringLiteral("f_id")), QStringLiteral("11"));
    QCOMPARE(file.userAgent, QByteArray("Tarvane/1.2.3.4"));
}

void TestWebUpdateSession::unreachableServiceIsReported()
{
    Run run;
    QVERIFY(run.open());
    // Every request fails with 500, the check included.
    run.server.defaultAnswer = LoopbackHttpServer::status(500);
    QCOMPARE(run.check(), State::Unreachable);
    // One error message, carrying the status code.
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    QVERIFY2(run.ui.messages.first().text.contains(QLatin1String("500")),
             qPrintable(run.ui.messages.first().text));
    QVERIFY(!run.session->canDownload());
    // A failed check still lets the window close.
    QVERIFY(run.session->canClose());
}

void TestWebUpdateSession::downloads_data()
{
    QTest::addColumn<QByteArray>("announced");
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<LoopbackHttpServer::Answer>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("files");
    const QByteArray digest = md5Of(Release);
    const QString valid = QStringLiteral("Download complete and valid.");
    const QString corrupted =
        QStringLiteral("The downloaded update was corrupted. Please try again.");
    const QString failed =
        QStringLiteral("An error occurred downloading the update. Please try again.");
    const QStringList none;
    // The real length of Release as decimal text, the size a correct answer announces.
    const QByteArray size = QByteArray::number(Release.size());
    QTest::newRow("valid") << digest << size << LoopbackHttpServer::body(Release)
                           << QByteArray("tarvane.tar.gz") << valid
                           << QStringList{QStringLiteral("tarvane.tar.gz")};
    // The announced size only bounds the transfer; one at the type's end must not overflow it.
    QTest::newRow("valid, largest size announced")
        << digest << QByteArray("9223372036854775807") << LoopbackHttpServer::body(Release)
        << QByteArray("tarvane.tar.gz") << valid << QStringList{QStringLiteral("tarvane.tar.gz")};
    // The path parts are dropped from the name so the file stays in the picked folder; the
    // expected name has the separators and leading dots removed.
    QTest::newRow("name with a path lands in the folder")
        << digest << size << LoopbackHttpServer::body(Release) << QByteArray("../up/tarvane.tar.gz")
        << valid << QStringList{QStringLiteral("uptarvane.tar.gz")};
    QTest::newRow("digest in upper case")
        << digest.toUpper() << size << LoopbackHttpServer::body(Release)
        << QByteArray("tarvane.tar.gz") << corrupted << none;
    // 101 bytes that differ from Release, so the digest check fails.
    QTest::newRow("other bytes") << digest << size
                                 << LoopbackHttpServer::body(Release.left(100) + "x")
                                 << QByteArray("tarvane.tar.gz") << corrupted << none;
    // The server cuts the transfer, which counts as a failed download, not a corrupted one.
    QTest::newRow("cut transfer") << digest << size
                                  << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Truncated)
                                  << QByteArray("tarvane.tar.gz") << failed << none;
    // 8400 bytes where 4200 were announced: the transfer fails before any digest check.
    QTest::newRow("longer than announced")
        << digest << size << LoopbackHttpServer::body(Release + Release)
        << QByteArray("tarvane.tar.gz") << failed << none;
    QTest::newRow("server error") << digest << size << LoopbackHttpServer::status(404)
                                  << QByteArray("tarvane.tar.gz") << failed << none;
}

void TestWebUpdateSession::downloads()
{
    QFETCH(QByteArray, announced);
    QFETCH(QByteArray, size);
    QFETCH(LoopbackHttpServer::Answer, file);
    QFETCH(QByteArray, name);
    QFETCH(QString, message);
    QFETCH(QStringList, files);
    Run run;
    QVERIFY(run.open());
    // The first request, the update check, gets the row's announced digest, name and size.
    run.server.answers.enqueue(LoopbackHttpServer::body(answerFor("0.2.0", announced, name, size)));
    // Every attempt alike: the client may retry a dropped connection.
    run.server.defaultAnswer = file;
    QCOMPARE(run.check(), State::UpdateAvailable);
    const State end = run.download();
    // Every outcome shows exactly one message.
    QCOMPARE(run.ui.messages.size(), 1);
    // Checked by prefix because a valid download's message goes on with the name it was saved as.
    QVERIFY2(run.ui.messages.first().text.startsWith(message),
             qPrintable(run.ui.messages.first().text));
    // A failed or corrupted download leaves no file behind, not even a partial one.
    QCOMPARE(run.downloaded(), files);
    if (files.isEmpty()) {
        // Back to where another try is possible.
        QCOMPARE(end, State::UpdateAvailable);
        QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    } else {
        QCOMPARE(end, State::Valid);
        // The saved file holds exactly the released bytes.
        QCOMPARE(readAll(run.downloads.filePath(files.first())), Release);
        QVERIFY(!run.session->canDownload());
    }
    // The window can be closed whether the download succeeded or not.
    QVERIFY(run.session->canClose());
}

void TestWebUpdateSession::cancelledFolderChoiceDownloadsNothing()
{
    Run run;
    QVERIFY(run.open());
    run.server.defaultAnswer = LoopbackHttpServer::body(answerFor("0.2.0", md5Of(Release)));
    QCOMPARE(run.check(), State::UpdateAvailable);
    run.session->download(); // no folder scripted: the choice is cancelled
    QCOMPARE(run.session->state(), State::UpdateAvailable);
    // Only the update check reached the server; no file was requested.
    QCOMPARE(run.server.requests.size(), 1);
}

// Files of the user's in the chosen folder, under the release's name or the temporary one,
// stay as they were; the release takes the first free numbered name and the message says which.
void TestWebUpdateSession::existingFilesAreKept_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("danglingLink"); // the last existing name is a link to nothing
    QTest::addColumn<QString>("landed");
    // Only the temporary name is taken, so the release still lands under its own name and the
    // partial-looking file is left alone.
    QTest::newRow("temporary name")
        << QStringList{"tarvane-0.2.0.tar.gz.part"} << false << "tarvane-0.2.0.tar.gz";
    // The number goes before the whole .tar.gz ending, not before .gz.
    QTest::newRow("release name") << QStringList{"tarvane-0.2.0.tar.gz"} << false
                                  << "tarvane-0.2.0 (2).tar.gz";
    QTest::newRow("release name and its second copy")
        << QStringList{"tarvane-0.2.0.tar.gz", "tarvane-0.2.0 (2).tar.gz"} << false
        << "tarvane-0.2.0 (3).tar.gz";
    // A link to nothing counts as taken even though the file it points to does not exist.
    QTest::newRow("link to nothing at the release name")
        << QStringList{"tarvane-0.2.0.tar.gz"} << true << "tarvane-0.2.0 (2).tar.gz";
}

void TestWebUpdateSession::existingFilesAreKept()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, danglingLink);
    QFETCH(QString, landed);
    Run run;
    QVERIFY(run.open());
    run.server.answers.enqueue(LoopbackHttpServer::body(answerFor("0.2.0", md5Of(Release))));
    run.server.answers.enqueue(LoopbackHttpServer::body(Release));
    for (const QString &name : existing) {
        const QString path = run.downloads.filePath(name);
        // The link points at a name that is never created.
        if (danglingLink && name == existing.constLast())
            QVERIFY(QFile::link(run.downloads.filePath(QStringLiteral("gone")), path));
        else
            QVERIFY(writeFile(path, "the user's own " + name.toUtf8()));
    }
    QCOMPARE(run.check(), State::UpdateAvailable);
    QCOMPARE(run.download(), State::Valid);

    const QString target = run.downloads.filePath(landed);
    // The session reports the numbered name it really used.
    QCOMPARE(run.session->targetPath(), target);
    QCOMPARE(readAll(target), Release);
    QCOMPARE(run.ui.messages.size(), 1);
    // The full message names the final file with the platform's separators.
    QCOMPARE(run.ui.messages.first().text,
             QStringLiteral("Download complete and valid.\nSaved as ") +
                 QDir::toNativeSeparators(target) + QLatin1Char('.'));
    for (const QString &name : existing) {
        const QString path = run.downloads.filePath(name);
        if (danglingLink && name == existing.constLast()) {
            // The link is still there and its target was never created, so nothing was written
            // through it.
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY(!QFileInfo::exists(run.downloads.filePath(QStringLiteral("gone"))));
        } else {
            QCOMPARE(readAll(path), "the user's own " + name.toUtf8());
        }
    }
}

// Another user may put a link at any name in a shared temporary folder: the answer is written
// in a folder of the check's own, which only the user can enter.
void TestWebUpdateSession::answerIsNotWrittenThroughALink()
{
    Run run;
    QVERIFY(run.open());
    // A folder outside the answer folder, holding the file the link points at.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "the user's own"));
    // A link at the answer file's name inside the answer folder, aimed at the outside file.
    QVERIFY(QFile::link(victim, run.answers.filePath(QStringLiteral("vnk_webupdate.ini"))));
    run.server.defaultAnswer = LoopbackHttpServer::body(answerFor("0.2.0", md5Of(Release)));
    QCOMPARE(run.check(), State::UpdateAvailable);
    // The outside file is unchanged after the check.
    QCOMPARE(readAll(victim), QByteArray("the user's own"));

    const QFileInfo answer(run.session->answerFilePath());
    // The answer is a regular file, not the planted link.
    QVERIFY(answer.isFile() && !answer.isSymLink());
    const QFileInfo folder(answer.path());
    // The answer file lives in a subfolder directly under the answer folder; canonical paths are
    // compared so links in the temporary path do not matter.
    QCOMPARE(QDir(folder.path()).canonicalPath(), QDir(run.answers.path()).canonicalPath());
    // The subfolder has no group or other permission bits, so only its owner can enter it.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestWebUpdateSession::closingRemovesTheAnswerFile()
{
    Run run;
    QVERIFY(run.open());
    run.server.defaultAnswer = LoopbackHttpServer::body(answerFor("0.2.0", md5Of(Release)));
    QCOMPARE(run.check(), State::UpdateAvailable);
    const QString answerFile = run.session->answerFilePath();
    QCOMPARE(QFileInfo(answerFile).fileName(), QStringLiteral("vnk_webupdate.ini"));
    QVERIFY(QFile::exists(answerFile));
    run.session->close();
    QVERIFY(!QFile::exists(answerFile));
    // Nothing is left in the answer folder, hidden entries and the session's subfolder included.
    QCOMPARE(
        QDir(run.answers.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
}

void TestWebUpdateSession::closingDuringDownloadLeavesNoFile()
{
    Run run;
    QVERIFY(run.open());
    run.server.answers.enqueue(LoopbackHttpServer::body(answerFor("0.2.0", md5Of(Release))));
    // The file request is never answered, which keeps the session downloading.
    run.server.answers.enqueue(LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Stall));
    QCOMPARE(run.check(), State::UpdateAvailable);
    run.ui.scriptedFileNames.enqueue(run.downloads.path());
    run.session->download();
    QCOMPARE(run.session->state(), State::Downloading);
    // The window cannot be closed while a download runs.
    QVERIFY(!run.session->canClose());
    // Waits until the server has the file request, so the download has really started before the
    // session is destroyed.
    QTRY_COMPARE(run.server.requests.size(), 2);
    // Destroying the session mid-download must clean up on its own.
    run.session.reset();
    // No partial file and no message after the session is gone.
    QCOMPARE(run.downloaded(), QStringList());
    QVERIFY(run.ui.messages.isEmpty());
}

void TestWebUpdateSession::commandNeedsAWindowAndAService()
{
    CommandTable commands;
    FakeUserInterface ui;
    IniStore store;
    // The settings file path is used only in the message that says where to set the service.
    Settings settings(store, QStringLiteral("/home/racer/.config/.vnk/Tarvane/Tarvane.ini"), {});
    QTemporaryDir answers;
    WebUpdateController controller(commands, ui, settings, QStringLiteral("0.1.0"), answers.path());
    AboutController about(commands, controller, answers.path() + '/', QStringLiteral("0.1.0"));
    // Without a way to show the window the command stays disabled.
    QVERIFY(!commands.isEnabled(CommandId::ActHelpChkUpdate));
    QVERIFY(!about.contents().canCheckForUpdates);
    int windows = 0;
    // Giving the controller a way to show the window enables the command; the counter records each
    // window shown.
    controller.setShowWindow([&windows](WebUpdateSession &) { ++windows; });
    QVERIFY(commands.isEnabled(CommandId::ActHelpChkUpdate));
    // The command is hidden from the menus; the About window is the way to it, once a service
    // is configured.
    QVERIFY(!commands.isVisible(CommandId::ActHelpChkUpdate));
    // Still no check from About, since no service address is set.
    QVERIFY(!about.contents().canCheckForUpdates);

    // With no service set, the command shows an information message naming the ServiceURL key and
    // the settings file instead of opening the window.
    QVERIFY(commands.trigger(CommandId::ActHelpChkUpdate));
    QCOMPARE(windows, 0);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().kind, MessageKind::Information);
    QVERIFY(ui.messages.first().text.contains(QLatin1String("ServiceURL")));
    QVERIFY(ui.messages.first().text.contains(settings.iniPath()));

    // Setting any service address is enough for About to offer the check.
    settings.update.serviceURL = QStringLiteral("http://127.0.0.1:9");
    QVERIFY(about.contents().canCheckForUpdates);
    about.checkForUpdates();
    // The check from About goes through the same show-window hook, so one window is counted.
    QCOMPARE(windows, 1);
}

QTEST_GUILESS_MAIN(TestWebUpdateSession)
#include "tst_webupdatesession.moc"
