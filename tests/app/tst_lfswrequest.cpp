// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "LoopbackHttpServer.h"
#include "app/LFSWorldService.h"
#include "lfsworld/HTTPDownload.h"
#include "lfsworld/LFSWorldUrls.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace std::chrono_literals;

// Registers LoopbackHttpServer::Answer with the meta-type system so QTest::addColumn and QFETCH
// can carry whole server answers as a data column in failedTransferLeavesTheFile.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

namespace {

// The answer of an earlier request, which a failed one must leave as it is.
bool writePreviousAnswer(const QString &path)
{
    // The file is opened for writing, so any earlier contents are dropped before the marker text
    // is written.
    QFile previous(path);
    // Returns true only when the open worked and at least one byte was written; callers wrap it in
    // QVERIFY, so a setup failure stops the row before any download runs.
    return previous.open(QIODevice::WriteOnly) && previous.write("previous answer") > 0;
}

} // namespace

// Checks how request URLs are built, how placeholders are filled and masked, and how HTTPDownload
// behaves against a local LoopbackHttpServer: a good answer, each kind of failure, a full disk,
// requests that cannot work and stop().
class TestLFSWRequest final : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test in the class through path(), so rows that reuse a file name
    // must clear the old file themselves.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray readFile(const QString &fileName)
    {
        QFile file(fileName);
        // A file that cannot be opened reads as "<missing>" rather than as an empty array, so a
        // check against an expected body cannot pass by accident.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Without a valid folder, every path() would point into a directory that does not exist, and
    // the download tests would fail for the wrong reason.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void requestUrls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("expected");

        // The base passed in requestUrls ends in a slash, yet every expected URL has exactly one
        // slash before pubstat, so the join must not double it.
        const QString stat = QStringLiteral("https://lfsw.example/pubstat/get_stat2.php?");
        QTest::newRow("world records")
            << int(LFSWRequest::WR) << "racer" << stat + "version=1.3&action=wr&idk=Key01";
        QTest::newRow("personal bests") << int(LFSWRequest::PB) << "racer"
                                        << stat + "version=1.3&action=pb&racer=racer&idk=Key01";
        // The replay rows use another script and carry neither version nor idk; only WRReplay adds
        // w=1, and both take file from values.fileId.
        QTest::newRow("world-record replay") << int(LFSWRequest::WRReplay) << "racer"
                                             << "https://lfsw.example/get_spr.php?w=1&file=2397";
        QTest::newRow("hotlap chart") << int(LFSWRequest::HotlapChart) << "racer"
                                      << stat + "version=1.3&action=ch&idk=Key01&track=000&car=XFG";
        QTest::newRow("my hotlaps") << int(LFSWRequest::MyHotlaps) << "racer"
                                    << stat + "version=1.3&action=hl&idk=Key01&racer=racer";
        QTest::newRow("hotlap replay") << int(LFSWRequest::HotlapReplay) << "racer"
                                       << "https://lfsw.example/get_spr.php?file=2397";
        // Characters that would add, cut or end parameters are encoded.
        QTest::newRow("user name with & and blank")
            << int(LFSWRequest::PB) << "a&b c"
            << stat + "version=1.3&action=pb&racer=a%26b%20c&idk=Key01";
        // '#', '?', '=' and '+' are percent-encoded, so the name can neither start a fragment nor
        // open a new query or parameter.
        QTest::newRow("user name cutting the query")
            << int(LFSWRequest::MyHotlaps) << "x#frag?y=1+2"
            << stat + "version=1.3&action=hl&idk=Key01&racer=x%23frag%3Fy%3D1%2B2";
        // The expected URL holds this name fully encoded and has the key only in idk, so a name
        // spelled like a placeholder is never replaced by the ident key.
        QTest::newRow("user name that looks like a placeholder")
            << int(LFSWRequest::PB) << "{#IDENT_KEY#}"
            << stat + "version=1.3&action=pb&racer=%7B%23IDENT_KEY%23%7D&idk=Key01";
        // With no request, the result is the bare base with its trailing slash removed.
        QTest::newRow("no request") << int(LFSWRequest::None) << "racer"
                                    << "https://lfsw.example";
    }

    void requestUrls()
    {
        // The kind travels as an int and is cast back with LFSWRequest(kind), so the column needs
        // no registered enum type.
        QFETCH(int, kind);
        QFETCH(QString, username);
        // All five values are filled in every row; each request kind takes only the ones its URL
        // uses, e.g. PB takes username and identKey but ignores track, car and fileId.
        LFSWorldUrls::Values values;
        values.identKey = QStringLiteral("Key01");
        values.username = username;
        values.track = QStringLiteral("000");
        values.car = QStringLiteral("XFG");
        values.fileId = QStringLiteral("2397");
        // QTEST compares the built URL with the "expected" column of the current row.
        QTEST(LFSWorldUrls::requestUrl(QStringLiteral("https://lfsw.example/"), LFSWRequest(kind),
                                       values),
              "expected");
    }

    // Checks fillPlaceholder on its own, then checks that maskedRequestUrl hides only the key.
    void placeholders()
    {
        // Every occurrence, any letter case.
        QCOMPARE(LFSWorldUrls::fillPlaceholder(QStringLiteral("a={#Ident_Key#}&b={#IDENT_KEY#}"),
                                               QStringLiteral("{#IDENT_KEY#}"),
                                               QStringLiteral("k=1")),
                 QStringLiteral("a=k%3D1&b=k%3D1"));

        // The key gets a distinctive value so that the !contains check below cannot pass or fail
        // by chance on some other part of the URL.
        LFSWorldUrls::Values values;
        values.identKey = QStringLiteral("S3cretKey");
        values.username = QStringLiteral("racer");
        const QString masked =
            LFSWorldUrls::maskedRequestUrl(QStringLiteral("http://h"), LFSWRequest::PB, values);
        QVERIFY(!masked.contains(values.identKey));
        QVERIFY(masked.contains(QStringLiteral("idk=********")));
        QVERIFY(masked.contains(QStringLiteral("racer=racer")));
    }

    // Both rows must succeed: one where the limit equals the body length exactly, and one where
    // the limit is the largest qint64.
    void downloadSavesTheBody_data()
    {
        QTest::addColumn<qint64>("limit");
        // -1 is not used as a limit; the test replaces it with body.size(), e.g. 48 bytes allowed
        // for a 48-byte answer.
        QTest::newRow("body of exactly the limit") << qint64(-1);
        // An update announces its own size, which may be anything a number holds.
        QTest::newRow("largest limit") << std::numeric_limits<qint64>::max();
    }

    void downloadSavesTheBody()
    {
        // The limit column is qint64 so that it can hold std::numeric_limits<qint64>::max()
        // without narrowing.
        QFETCH(qint64, limit);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        const QByteArray body = "2397 000 XFG 30100 66480 0 92900 1 manolixsvouros\n";
        server.answers.enqueue(LoopbackHttpServer::body(body));

        const QString output = path(QStringLiteral("answer.tmp"));
        // m_dir is shared between rows, so the file from the previous row is removed; otherwise
        // readFile could see an old body.
        QFile::remove(output);
        HTTPDownload download;
        // A negative row value means "exactly the body size", so the answer sits right on the
        // limit.
        download.setMaximumSize(limit < 0 ? body.size() : limit);
        // The query holds an encoded '&' (x%26y); the server must get it exactly as sent, so the
        // client neither decodes nor re-encodes the query.
        download.setUrl(QUrl(server.url() + QStringLiteral("/pubstat/get_stat2.php?a=1&b=x%26y")));
        download.setOutputFile(output);
        download.setUserAgent(LFSWorldService::userAgent());
        // Both spies exist before start(), so no signal can be emitted before it is recorded.
        QSignalSpy done(&download, &HTTPDownload::doneFile);
        QSignalSpy failed(&download, &HTTPDownload::error);
        download.start();
        QVERIFY(download.isRunning());
        // Waits up to 10 seconds for doneFile while the event loop runs the transfer; the error
        // spy must stay empty.
        QVERIFY(done.wait(10000));
        QCOMPARE(failed.size(), 0);
        QVERIFY(!download.isRunning());

        // doneFile carries the output path, the URL as set and the byte count, in that order.
        QCOMPARE(done.first().at(0).toString(), output);
        QCOMPARE(done.first().at(1).toString(), download.url().toString());
        QCOMPARE(done.first().at(2).toLongLong(), qint64(body.size()));
        QCOMPARE(readFile(output), body);
        // A single request proves that a good answer causes no retry.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests.first().path, QStringLiteral("/pubstat/get_stat2.php"));
        QCOMPARE(server.requests.first().query, QStringLiteral("a=1&b=x%26y"));
        // The server must see the agent string from LFSWorldService::userAgent(), which is the
        // name followed by the build's version macro.
        QCOMPARE(server.requests.first().userAgent,
                 QByteArray("Tarvane/") + QByteArray(TARVANE_VERSION));
    }

    void failedTransferLeavesTheFile_data()
    {
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<QString>("reason"); // part of the error text
        // Only the two rows past the limit expect answerTooLarge(); every other failure must leave
        // it false.
        QTest::addColumn<bool>("tooLarge");

        QTest::newRow("status 500")
            << LoopbackHttpServer::status(500) << "HTTP status 500" << false;
        QTest::newRow("status 404")
            << LoopbackHttpServer::status(404) << "HTTP status 404" << false;
        QTest::newRow("closed without answer")
            << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Close) << "closed" << false;
        QTest::newRow("body cut short")
            << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Truncated) << "" << false;
        // With the 500 ms timeout set in the test, a server that never answers must end in a
        // timeout error rather than a hang.
        QTest::newRow("no answer in time")
            << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Stall) << "timed out" << false;
        QTest::newRow("redirect to a file")
            << LoopbackHttpServer::redirect("file:///etc/passwd")
            << "redirected the request to a file:// address, which was refused" << false;
        QTest::newRow("redirect nowhere")
            << LoopbackHttpServer::redirect("") << "redirected the request without" << false;
        QTest::newRow("compressed answer that does not unpack")
            << LoopbackHttpServer::compressed("this is no gzip stream at all")
            << "compressed answer could not be unpacked" << false;
        // The limit below is 1000 bytes.
        QTest::newRow("announced body past the limit")
            << LoopbackHttpServer::body(QByteArray(1001, 'x')) << "larger than 1000 bytes" << true;
        // The size is not known up front here, so the body must be counted as it arrives; 200000
        // bytes runs far past 1000.
        QTest::newRow("unannounced body past the limit")
            << LoopbackHttpServer::unannounced(QByteArray(200000, 'x')) << "larger than 1000 bytes"
            << true;
    }

    // Each row puts an earlier answer in the output file, then checks that the failed transfer
    // leaves it as it was, adds no stray files, and keeps the query out of the error text.
    void failedTransferLeavesTheFile()
    {
        QFETCH(LoopbackHttpServer::Answer, answer);
        QFETCH(QString, reason);
        QFETCH(bool, tooLarge);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // Every attempt alike: the client may retry a dropped connection.
        server.defaultAnswer = answer;

        // A folder of its own, unlike m_dir, so the entry list below can show that no partial or
        // temporary file stays beside wr.tmp.
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("wr.tmp"));
        QVERIFY(writePreviousAnswer(output));

        HTTPDownload download;
        // The short timeout keeps the Stall row under a second; 1000 bytes is the limit the rows'
        // texts quote.
        download.setTimeout(500ms);
        download.setMaximumSize(1000);
        // The query carries a value that must not appear in any error text.
        download.setUrl(QUrl(server.url() + QStringLiteral("/x?idk=SECRET")));
        download.setOutputFile(output);
        QSignalSpy done(&download, &HTTPDownload::doneFile);
        QSignalSpy failed(&download, &HTTPDownload::error);
        download.start();
        // The error is awaited with the event loop running; doneFile must never come.
        QVERIFY(failed.wait(10000));
        QCOMPARE(done.size(), 0);
        const QString text = failed.first().at(0).toString();
        QVERIFY(!text.isEmpty());
        // On failure, QVERIFY2 prints the actual error text next to the expected reason.
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("SECRET")));
        QCOMPARE(download.answerTooLarge(), tooLarge);
        QCOMPARE(readFile(output), QByteArray("previous answer"));
        // QDir::Hidden is included so that a hidden partial file would also show up and fail the
        // check.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("wr.tmp")});
    }

    // An answer that fits the download's buffer reaches the disk only at the end; on a full
    // disk (a file-size limit here) the previous file must stay whole.
    void answerThatCannotBeWrittenKeepsThePreviousFile()
    {
#ifdef Q_OS_UNIX
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // 8000 bytes is more than the 4096-byte file-size limit set below, so writing the answer
        // must fail.
        server.defaultAnswer = LoopbackHttpServer::body(QByteArray(8000, '1'));
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("wr.tmp"));
        QVERIFY(writePreviousAnswer(output));

        HTTPDownload download;
        download.setUrl(QUrl(server.url() + QStringLiteral("/x")));
        download.setOutputFile(output);
        QSignalSpy done(&download, &HTTPDownload::doneFile);
        QSignalSpy failed(&download, &HTTPDownload::error);
        {
            // The limit lives only inside these braces, so it covers the start and the wait, and
            // the checks below run after it is gone.
            const FileSizeLimit limit(4096);
            // If the limit could not be set, the write would not fail and the test would check
            // nothing.
            QVERIFY(limit.isSet());
            download.start();
            QVERIFY(failed.wait(10000));
        }
        QCOMPARE(done.size(), 0);
        // The error must name the write failure, and the previous answer must stay whole.
        QVERIFY2(failed.first().at(0).toString().contains(QStringLiteral("cannot write")),
                 qPrintable(failed.first().at(0).toString()));
        QCOMPARE(readFile(output), QByteArray("previous answer"));
#else
        QSKIP("needs a file size limit");
#endif
    }

    // Three requests that cannot work: one that is not HTTP, one with no host, and one whose
    // output folder does not exist; each must still be reported by a signal.
    void unusableRequestsFailLater_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("output");
        QTest::newRow("not HTTP") << "file:///etc/passwd"
                                  << "out.tmp";
        QTest::newRow("no host") << "http:///x"
                                 << "out.tmp";
        // The URL is well formed here; only the output path, under m_dir, points into folders that
        // do not exist.
        QTest::newRow("output folder missing") << "http://127.0.0.1:9/x"
                                               << "no/such/out.tmp";
    }

    void unusableRequestsFailLater()
    {
        QFETCH(QString, url);
        QFETCH(QString, output);
        HTTPDownload download;
        download.setUrl(QUrl(url));
        download.setOutputFile(path(output));
        QSignalSpy failed(&download, &HTTPDownload::error);
        download.start();
        // start() itself emits nothing, so the error can come only from the event loop that wait()
        // runs below.
        QCOMPARE(failed.size(), 0); // never inside start()
        QVERIFY(failed.wait(5000));
        // Exactly one error is reported, not one per cause.
        QCOMPARE(failed.size(), 1);
    }

    // stop() on a stalled transfer must end it at once, emit neither signal and leave no output
    // file.
    void stopIsSilent()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Stall);
        HTTPDownload download;
        download.setUrl(QUrl(server.url() + QStringLiteral("/x")));
        download.setOutputFile(path(QStringLiteral("stopped.tmp")));
        QSignalSpy done(&download, &HTTPDownload::doneFile);
        QSignalSpy failed(&download, &HTTPDownload::error);
        download.start();
        // Waits until the server holds the request, so stop() cuts a transfer in progress rather
        // than one not yet sent.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 5000);
        download.stop();
        QVERIFY(!download.isRunning());
        // Runs the event loop for 100 ms so that any signal queued by stop() would arrive before
        // the counts are checked.
        QTest::qWait(100);
        QCOMPARE(done.size() + failed.size(), 0);
        QVERIFY(!QFile::exists(path(QStringLiteral("stopped.tmp"))));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLFSWRequest)
#include "tst_lfswrequest.moc"
