// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsServiceRig.h"
#include "app/LFSWorldService.h"
#include "base/DisplayTexts.h"
#include "base/IniStore.h"
#include "catalogue/SprReferenceColumns.h"
#include "commands/CommandTable.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The ident key the rig's service is set up with; tests compare it with the key sent in the query,
// and verifyIdle checks that it never appears in the log.
const QString IdentKey = StatisticsServiceRig::IdentKey;
// Two answer lines. The XFG line's time 92900 lands in wr.ini, and its splits 30100 and 66480 land
// in the splits file. The FBM line has zero splits, so only 000.XFG gets a splits section.
const QByteArray WorldRecords = "2397 000 XFG 30100 66480 0 92900 1 manolix\n"
                                "77 000 FBM 0 0 0 60000 0 someone\n";
// An earlier table whose Time of 99999 matches no downloaded value, so a test can tell a kept
// table from a replaced one.
const QByteArray PreviousTable = "[000.XFG]\nTime=99999\nBenchmark=1:42.998\n";
// The service reports this answer as the Tarpit outcome, also when a line end follows it.
const QByteArray TarpitText = "can't reload this page that quickly after another";

// This order fixes the place of each digit in states(): WR update, PB update, ranks filter Go,
// hotlap chart update, my hotlaps download. For example, "11011" means every command but Go is
// enabled.
const QList<CommandId> RuledCommands{CommandId::ActLFSWUpdateWR, CommandId::ActLFSWUpdatePB,
                                     CommandId::ActRanksFilterGo, CommandId::ActLFSWUpdateHL,
                                     CommandId::ActDownloadMyHL};

// Everything the service works with, in a fresh data folder, against a loopback server.
struct Rig : StatisticsServiceRig
{
    // Each log call is stored as "category>message", so tests can match whole lines such as "DMod:
    // WRDOWNLOAD>Downloading WR...".
    QStringList log;
    // Table kinds the service asked to refresh, in call order; an empty list means no refresh
    // happened.
    QList<LFSWRequest> refreshed;
    // A single reference row, so rows.front() is what each refresh test reads.
    std::vector<SprRow> rows;

    // The two ini files map the row's full names to the track code 000 and the car code XFG, so a
    // refresh finds the row's section "000.XFG". They are read again on every refresh call.
    Rig()
    {
        writeFile(QStringLiteral("trackinfo.ini"),
                  "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n");
        writeFile(QStringLiteral("carinfo.ini"), "[XFG]\nFullName=XF GTI\nCarCode=XFG\n");

        SprRow row;
        row.car = QStringLiteral("XF GTI");
        row.track = QStringLiteral("Blackwood GP Track");
        row.blt = QStringLiteral("1:35.000");
        // The chained assignment marks the WR column and both online PB columns; a test sees which
        // of them a refresh left alone.
        row.wr = row.onlinePB = row.onlinePBDiff = QStringLiteral("untouched");
        rows.push_back(row);

        // setLog is installed after startService, so only lines logged later are captured in log.
        startService();
        service->setLog([this](const QString &category, const QString &message) {
            log.append(category + QLatin1Char('>') + message);
        });
        // Wired as the application root does: only the updated table's columns.
        service->setRefreshColumns([this](LFSWRequest kind) {
            // The kind is recorded before the columns are rebuilt, so a refresh counts even when
            // no column value changes.
            refreshed.append(kind);
            SprReferenceColumns columns(reference, path(QStringLiteral("carinfo.ini")),
                                        path(QStringLiteral("trackinfo.ini")));
            // A WR refresh rebuilds only the WR columns from iniWR, and any other kind rebuilds
            // only the PB columns from iniPB. This is why a PB update leaves wr as "untouched".
            if (kind == LFSWRequest::WR)
                columns.refreshWRColumns(rows, iniWR);
            else
                columns.refreshPBColumns(rows, iniPB);
        });
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        // The name is resolved inside the rig's data folder through path().
        QFile file(path(name));
        // Truncate makes shorter content replace an existing file entirely. A failed QVERIFY here
        // only leaves this helper; the failure is still recorded for the test.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        // The "<missing>" marker keeps an absent file apart from an empty one, which reads as an
        // empty QByteArray.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Runs a command and waits until its answer has been handled.
    LFSWorldService::Result run(CommandId id)
    {
        // The spy exists before the command fires, so an emission made during trigger() is still
        // caught.
        QSignalSpy finished(service.get(), &LFSWorldService::requestFinished);
        // A refused command yields a default Result, whose outcome then fails the caller's
        // comparison.
        if (!commands.trigger(id))
            return {};
        // Waits up to ten seconds while the event loop runs the transfer and conversion.
        if (!finished.wait(10000))
            return {};
        // The first emission's first argument is the Result of this request.
        return finished.first().first().value<LFSWorldService::Result>();
    }

    QString states() const
    {
        QString text;
        // Adds one character per entry in RuledCommands, in that list's order.
        for (CommandId id : RuledCommands)
            text += commands.isEnabledByRules(id) ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    // One tick of a kind's cooldown, as its timer would give it.
    void tick(LFSWRequest kind)
    {
        // Emits the timer's timeout signal by name without waiting for its interval, so a test
        // controls exactly how many ticks pass.
        QMetaObject::invokeMethod(&service->cooldownTimer(kind), "timeout");
    }

    bool anyTimerActive() const
    {
        // True while any of the four request kinds is cooling down.
        return service->cooldownTimer(LFSWRequest::WR).isActive() ||
               service->cooldownTimer(LFSWRequest::PB).isActive() ||
               service->cooldownTimer(LFSWRequest::HotlapChart).isActive() ||
               service->cooldownTimer(LFSWRequest::MyHotlaps).isActive();
    }

    // The request kind's panel text and busy pattern are over, and no secret reached the log.
    void verifyIdle() const
    {
        // A depth of zero means every busy entry was matched by its end.
        QCOMPARE(ui.busyDepth, 0);
        QVERIFY(!ui.panelVisible);
        // The whole log is searched for the raw key, so even a key that only appears in a request
        // line is caught.
        QVERIFY(!log.join(QLatin1Char('\n')).contains(IdentKey));
    }
};

// Each expected line is searched for after the previous match, so the lines must appear in this
// order, and other lines may come between them. For example, with a log of [a, x, b], expecting
// [a, b] gives true and expecting [b, a] gives false.
bool inOrder(const QStringList &log, const QStringList &expected)
{
    qsizetype from = 0;
    for (const QString &line : expected) {
        from = log.indexOf(line, from);
        if (from < 0)
            return false;
        // Stepping past the match stops one log line from satisfying two equal expected lines,
        // such as the two "INI file written." lines.
        ++from;
    }
    return true;
}

// Lists every status text the update could show for a second between from and to inclusive, since
// its timestamp is taken between the two clock reads. For example, from 100 to 101 gives two
// candidates.
QStringList statusTextsWithin(const QString &prefix, qint64 from, qint64 to)
{
    QStringList texts;
    for (qint64 t = from; t <= to; ++t)
        texts.append(prefix + DisplayTexts::formatUnixDate(t, true, false));
    return texts;
}

} // namespace

// Registers the answer type so it can serve as a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

class TestLFSWorldService final : public QObject
{
    Q_OBJECT

private slots:
    void worldRecordUpdate()
    {
        Rig rig;
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        // An existing wr.ini shows that the download replaces it rather than merging into it.
        rig.writeFile(QStringLiteral("wr.ini"), PreviousTable);
        // Applies the startup enabling, so the WR command is enabled when run() triggers it.
        rig.service->applyStartupState();

        // The clock is read before and after the run, so the stored update time can be checked
        // within that window.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const LFSWorldService::Result result = rig.run(CommandId::ActLFSWUpdateWR);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(result.outcome, LFSWorldService::Outcome::Updated);
        // One record per answer line.
        QCOMPARE(result.records, 2);

        QCOMPARE(rig.server.requests.size(), 1);
        const LoopbackHttpServer::Request &request = rig.server.requests.first();
        QCOMPARE(request.path, QStringLiteral("/pubstat/get_stat2.php"));
        QCOMPARE(request.queryValue(QStringLiteral("version")), QStringLiteral("1.3"));
        QCOMPARE(request.queryValue(QStringLiteral("action")), QStringLiteral("wr"));
        // The raw key goes to the server, while the log shows it masked.
        QCOMPARE(request.queryValue(QStringLiteral("idk")), IdentKey);
        QCOMPARE(request.userAgent, QByteArray("Tarvane/" TARVANE_VERSION));

        // The raw answer file is deleted after a successful conversion.
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("wr.tmp"))));
        QCOMPARE(rig.iniWR.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")),
                 QStringLiteral("92900"));
        QCOMPARE(rig.iniWR.readString(QStringLiteral("000.FBM"), QStringLiteral("Benchmark")),
                 QStringLiteral("1:01.800"));
        IniStore splits(rig.path(LFSWorldTables::SplitsFileName));
        QVERIFY(splits.load());
        // Only XFG has nonzero splits, so FBM gets no section.
        QCOMPARE(splits.sections(), QStringList{QStringLiteral("000.XFG")});
        // The splits are looked up together with the current world record.
        QCOMPARE(LFSWorldTables::worldRecordSplits(
                     splits, QStringLiteral("000.XFG"),
                     LFSWorldTables::worldRecord(rig.iniWR, QStringLiteral("000.XFG"))),
                 (QList<qint64>{30100, 66480}));
        QCOMPARE(rig.refreshed, QList<LFSWRequest>{LFSWRequest::WR});
        // 92900 ms is shown as 1:32.900, and the difference from the row's 1:35.000 is 95000 -
        // 92900 = 2100 ms, shown as +0:02.100.
        QCOMPARE(rig.rows.front().wr, QStringLiteral("1:32.900"));
        QCOMPARE(rig.rows.front().wrDiff, QStringLiteral("+0:02.100"));
        // The PB columns keep their marker because only the WR table was refreshed.
        QCOMPARE(rig.rows.front().onlinePB, QStringLiteral("untouched"));
        QCOMPARE(rig.rows.front().onlinePBDiff, QStringLiteral("untouched"));

        QVERIFY(rig.settings.application.wrLastUpdated >= before);
        QVERIFY(rig.settings.application.wrLastUpdated <= after);
        QVERIFY(statusTextsWithin(QStringLiteral("WR Updated: "), before, after)
                    .contains(rig.ui.statusText(StatusPanel::WorldRecords)));
        // The PB panel receives no status text from a WR update.
        QCOMPARE(rig.ui.statusText(StatusPanel::PersonalBests), QString());
        QVERIFY(rig.ui.messages.isEmpty());
        // A single busy entry covers both the download and the conversion.
        QCOMPARE(rig.ui.busyEntries, 1);
        QCOMPARE(rig.ui.progressTexts,
                 (QStringList{"Downloading World Record data. Please wait...",
                              "Converting World Record data. Please wait..."}));
        rig.verifyIdle();
        // After a success the request kind returns to None; after a failed transfer it stays set.
        QCOMPARE(rig.service->requestKind(), LFSWRequest::None);

        const QString tag = QStringLiteral("DMod: WRDOWNLOAD>");
        // Checks the order download, conversion start with both paths, ini written, conversion
        // complete; the ini line comes from a different log category.
        QVERIFY2(inOrder(rig.log, {tag + "Downloading WR...", tag + "Data download complete.",
                                   tag + "Converting data from raw to INI format: " +
                                       rig.path("wr.tmp") + " -> " + rig.path("wr.ini"),
                                   "KxLFSWorld: WRDOWNLOAD>INI file written.",
                                   tag + "Data conversion complete."}),
                 qPrintable(rig.log.join(QLatin1Char('\n'))));
        // The logged request shows the ident key masked.
        QVERIFY(rig.log.join(QLatin1Char('\n')).contains(QStringLiteral("idk=********")));
    }

    void personalBestUpdate()
    {
        Rig rig;
        // The leading and trailing spaces should be trimmed, and the &, space and # characters
        // must be percent-encoded so they cannot split the query.
        rig.settings.lfsWorld.username = QStringLiteral("  a&b c#1 ");
        // XFG has the time 61234; the FBM line has zeros.
        rig.server.answers.enqueue(LoopbackHttpServer::body("000 XFG 61234 3\n000 FBM 0 0\n"));
        rig.service->applyStartupState();

        const LFSWorldService::Result result = rig.run(CommandId::ActLFSWUpdatePB);
        QCOMPARE(result.outcome, LFSWorldService::Outcome::Updated);
        const LoopbackHttpServer::Request &request = rig.server.requests.first();
        QCOMPARE(request.queryValue(QStringLiteral("action")), QStringLiteral("pb"));
        // The raw query proves the encoding as a%26b%20c%231 and that racer comes directly before
        // idk.
        QVERIFY2(request.query.contains(QStringLiteral("&racer=a%26b%20c%231&idk=")),
                 qPrintable(request.query));
        // Decoded again, the value is the trimmed user name.
        QCOMPARE(request.queryValue(QStringLiteral("racer")), QStringLiteral("a&b c#1"));
        QCOMPARE(request.queryValue(QStringLiteral("idk")), IdentKey);

        QCOMPARE(rig.iniPB.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")),
                 QStringLiteral("61234"));
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("pb.tmp"))));
        QCOMPARE(rig.refreshed, QList<LFSWRequest>{LFSWRequest::PB});
        // 61234 ms is shown as 1:01.234.
        QCOMPARE(rig.rows.front().onlinePB, QStringLiteral("1:01.234"));
        QCOMPARE(rig.rows.front().wr, QStringLiteral("untouched"));
        QVERIFY(rig.ui.statusText(StatusPanel::PersonalBests)
                    .startsWith(QStringLiteral("Online PB Updated: ")));
        QVERIFY(rig.settings.application.pbLastUpdated > 0);
        // A PB update leaves the WR timestamp at zero.
        QCOMPARE(rig.settings.application.wrLastUpdated, qint64(0));
        QVERIFY(rig.log.contains(QStringLiteral("DMod: PBDATADOWNLOAD>Downloading PB data...")));
        QVERIFY(rig.log.contains(QStringLiteral("DMod: PBDATACONVERT>Data conversion complete.")));
        rig.verifyIdle();
    }

    // The answer is this user's: the list stops showing the times of whoever was asked for
    // before, and the update counts.
    void racerWithoutPersonalBestsEmptiesTheTable()
    {
        Rig rig;
        // The PB table of whoever was asked for before.
        rig.writeFile(QStringLiteral("pb.ini"), "[000.XFG]\nTrack=000\nCar=XFG\nTime=61234\n");
        QVERIFY(rig.iniPB.load());
        // An earlier timestamp, so the test can see it advance.
        rig.settings.application.pbLastUpdated = 2000;
        // This answer counts as an update with zero records, unlike "pb: no racer", which is
        // refused.
        rig.server.answers.enqueue(LoopbackHttpServer::body("pb: racer has no pbs"));
        rig.service->applyStartupState();

        const LFSWorldService::Result result = rig.run(CommandId::ActLFSWUpdatePB);
        QCOMPARE(result.outcome, LFSWorldService::Outcome::Updated);
        QCOMPARE(result.records, 0);
        // pb.ini still exists but is now empty; a deleted file would read as "<missing>".
        QCOMPARE(rig.readFile(QStringLiteral("pb.ini")), QByteArray());
        QVERIFY(rig.iniPB.sections().isEmpty());
        // A row with no personal best shows "-".
        QCOMPARE(rig.rows.front().onlinePB, QStringLiteral("-"));
        QVERIFY(rig.settings.application.pbLastUpdated > 2000);
        QVERIFY(rig.ui.statusText(StatusPanel::PersonalBests)
                    .startsWith(QStringLiteral("Online PB Updated: ")));
        QVERIFY(rig.ui.messages.isEmpty());
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("pb.tmp"))));
        rig.verifyIdle();
    }

    void refusedAnswersKeepTheTable_data()
    {
        QTest::addColumn<bool>("personalBests");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");

        // Each row gives: whether the PB command runs, the server's answer, and the error text
        // expected.
        QTest::newRow("wr tarpit") << false << TarpitText << "LFSWorld tarpit hit";
        // The tarpit text is recognised even with a trailing CR LF.
        QTest::newRow("pb tarpit with line end") << true << TarpitText + "\r\n"
                                                 << "LFSWorld tarpit hit";
        QTest::newRow("invalid ident key")
            << false << QByteArray("Invalid Ident-Key")
            << "The world records were not updated. LFSWorld answered: \"Invalid Ident-Key\"";
        QTest::newRow("pb: no racer")
            << true << QByteArray("pb: no racer")
            << "The personal bests were not updated. LFSWorld answered: \"pb: no racer\"";
        QTest::newRow("flood lock-out")
            << false
            << QByteArray("You shouldn't flood me! You're locked out for 15 minutes now. DO NOT "
                          "make your program do its requests as fast as it can, until the tarpit "
                          "is over...")
            << "The world records were not updated. LFSWorld answered: \"You shouldn't flood me! "
               "You're locked out for 15 minutes now. DO NOT make your program do its requests "
               "as fast as it can, until the tarpit is over...\"";
        // The first line is a valid record and the second is not. Lines are counted from 1, and
        // the byte 0x01 is shown as '?'.
        QTest::newRow("garbage after a record")
            << false << QByteArray("1 000 XFG 0 0 0 83456 0 n\n<html>\x01</html>\n")
            << "The world records were not updated. Line 2 of LFSWorld's answer is not a world "
               "record: \"<html>?</html>\"";
        // Escape (C0), DEL, CSI and NEL (C1) and a line separator could act on a terminal.
        QTest::newRow("control characters")
            << false
            << QByteArray("\x1b[2J\x7f"
                          "bad\xc2\x9b"
                          "31m\xc2\x85key\xe2\x80\xa8!")
            << "The world records were not updated. LFSWorld answered: \"?[2J?bad?31m?key?!\"";
        // An empty answer is refused rather than treated as a table with no entries.
        QTest::newRow("empty answer")
            << false << QByteArray()
            << "The world records were not updated: LFSWorld's answer holds no world record.";
        // Blank lines alone also count as holding no record.
        QTest::newRow("blank lines") << true << QByteArray("\r\n\r\n")
                                     << "The personal bests were not updated: LFSWorld's answer "
                                        "holds no personal best.";
        const QString tooLarge =
            QStringLiteral("were not updated: LFSWorld's answer is larger than any table of ");
        // One line more than MaximumRecords trips the record limit.
        QTest::newRow("too many records") << false
                                          << QByteArray("1 000 XFG 0 0 0 83456 0 n\n")
                                                 .repeated(LFSWorldTables::MaximumRecords + 1)
                                          << "The world records " + tooLarge +
                                                 "world records (more than 50000 records or "
                                                 "4.00 MB).";
        // One byte over MaximumAnswerBytes trips the size limit, which is checked as well as the
        // record count.
        QTest::newRow("too many bytes")
            << true << QByteArray(int(LFSWorldTables::MaximumAnswerBytes) + 1, '0')
            << "The personal bests " + tooLarge +
                   "personal bests (more than 50000 records or "
                   "4.00 MB).";
    }

    void refusedAnswersKeepTheTable()
    {
        QFETCH(bool, personalBests);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);

        Rig rig;
        const QString iniName = personalBests ? "pb.ini" : "wr.ini";
        IniStore &store = personalBests ? rig.iniPB : rig.iniWR;
        rig.writeFile(iniName, PreviousTable);
        QVERIFY(store.load());
        // Both timestamps are set, so the test can show that neither one moves.
        rig.settings.application.wrLastUpdated = 1000;
        rig.settings.application.pbLastUpdated = 2000;
        rig.server.answers.enqueue(LoopbackHttpServer::body(answer));
        rig.service->applyStartupState();

        const LFSWorldService::Result result =
            rig.run(personalBests ? CommandId::ActLFSWUpdatePB : CommandId::ActLFSWUpdateWR);
        // Tarpit and refused answers take different outcomes; the .tmp check below tells them
        // apart.
        QVERIFY(result.outcome == LFSWorldService::Outcome::Tarpit ||
                result.outcome == LFSWorldService::Outcome::NotData);
        QCOMPARE(rig.ui.messages.size(), 1);
        QCOMPARE(rig.ui.messages.first().kind, MessageKind::Error);
        QCOMPARE(rig.ui.messages.first().text, message);
        // Both the file bytes and the loaded store keep the earlier table.
        QCOMPARE(rig.readFile(iniName), PreviousTable);
        QCOMPARE(store.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")),
                 QStringLiteral("99999"));
        QVERIFY(rig.refreshed.isEmpty());
        // A refused answer produces no status text on either panel.
        QVERIFY(rig.ui.statusTexts.isEmpty());
        QCOMPARE(rig.settings.application.wrLastUpdated, qint64(1000));
        QCOMPARE(rig.settings.application.pbLastUpdated, qint64(2000));
        // Only the tarpit answer stays; a refused one is removed.
        QCOMPARE(QFile::exists(rig.path(personalBests ? "pb.tmp" : "wr.tmp")),
                 result.outcome == LFSWorldService::Outcome::Tarpit);
        // The answer came, so the cooldown runs; the window is usable again.
        QVERIFY(rig.anyTimerActive());
        // The cooldown turns off all five ruled commands, as it does after a success.
        QCOMPARE(rig.states(), QStringLiteral("00000"));
        rig.verifyIdle();
    }

    void failedTransferIsReported_data()
    {
        QTest::addColumn<bool>("personalBests");
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("status");

        // The WR timestamp is zero, so its status reads "Never".
        const QString wrFailed = QStringLiteral("WR Updated: Never (update failed)");
        QTest::newRow("status 500") << false << LoopbackHttpServer::status(500)
                                    << "the server answered with HTTP status 500" << wrFailed;
        QTest::newRow("connection closed")
            << false << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Close)
            << "the server closed the connection" << wrFailed;
        // A redirect to a local file is refused as a failed transfer.
        QTest::newRow("redirect to a file")
            << false << LoopbackHttpServer::redirect("file:///etc/passwd")
            << "the server redirected the request to a file:// address, which was refused"
            << wrFailed;
        // The PB status still shows its last good date, 2000, followed by the failure note.
        QTest::newRow("personal bests, compressed answer that does not unpack")
            << true << LoopbackHttpServer::compressed("000 XFG 61234 3\n")
            << "the server's compressed answer could not be unpacked"
            << "Online PB Updated: " + DisplayTexts::formatUnixDate(2000, true, false) +
                   " (update failed)";
    }

    void failedTransferIsReported()
    {
        QFETCH(bool, personalBests);
        QFETCH(LoopbackHttpServer::Answer, answer);
        QFETCH(QString, reason);
        QFETCH(QString, status);
        Rig rig;
        // The default answer serves every request, since none are queued.
        rig.server.defaultAnswer = answer;
        rig.settings.application.pbLastUpdated = 2000;
        const QString table = personalBests ? "pb" : "wr";
        rig.writeFile(table + ".ini", PreviousTable);
        // An earlier answer file shows that a failed transfer neither replaces it nor deletes it.
        rig.writeFile(table + ".tmp", "earlier answer");
        rig.service->applyStartupState();
        // The states are captured here to show that a failure changes no enabling.
        const QString statesBefore = rig.states();

        const LFSWorldService::Result result =
            rig.run(personalBests ? CommandId::ActLFSWUpdatePB : CommandId::ActLFSWUpdateWR);
        QCOMPARE(result.outcome, LFSWorldService::Outcome::TransferFailed);
        // The message is the table name, the fixed text, the transfer reason and a final full
        // stop.
        const QString message =
            (personalBests ? QStringLiteral("The personal bests")
                           : QStringLiteral("The world records")) +
            QStringLiteral(" were not updated: the transfer from LFSWorld failed: ") + reason +
            QLatin1Char('.');
        QCOMPARE(result.detail, message);
        QCOMPARE(rig.ui.messageTexts(), QStringList{message});
        QCOMPARE(rig.ui.messages.first().kind, MessageKind::Error);
        // The failure produces exactly one status text, on the requested table's panel.
        QCOMPARE(rig.ui.statusTexts.size(), 1);
        QCOMPARE(rig.ui.statusText(personalBests ? StatusPanel::PersonalBests
                                                 : StatusPanel::WorldRecords),
                 status);
        QCOMPARE(rig.readFile(table + ".ini"), PreviousTable);
        // The earlier .tmp content is kept byte for byte.
        QCOMPARE(rig.readFile(table + ".tmp"), QByteArray("earlier answer"));
        // No answer, so no cooldown: the command can be tried again at once.
        QVERIFY(!rig.anyTimerActive());
        QCOMPARE(rig.states(), statesBefore);
        QVERIFY(rig.refreshed.isEmpty());
        QCOMPARE(rig.settings.application.wrLastUpdated, qint64(0));
        QCOMPARE(rig.settings.application.pbLastUpdated, qint64(2000));
        // The same failure line is expected whichever table was asked for.
        QVERIFY(rig.log.contains(QStringLiteral("DMod: WRDOWNLOAD>Download failed")));
        // The kind stays until the next request sets its own.
        QCOMPARE(rig.service->requestKind(), personalBests ? LFSWRequest::PB : LFSWRequest::WR);
        rig.verifyIdle();
    }

    void otherKindsFailSilently()
    {
        Rig rig;
        // A replay download that fails with status 404.
        rig.server.defaultAnswer = LoopbackHttpServer::status(404);
        QSignalSpy finished(rig.service.get(), &LFSWorldService::requestFinished);
        LFSWorldUrls::Values values;
        values.fileId = QStringLiteral("2397");
        rig.service->startRequest(LFSWRequest::WRReplay, values,
                                  rig.path(QStringLiteral("wr_spr.tmp")));
        QVERIFY(finished.wait(10000));
        const auto result = finished.first().first().value<LFSWorldService::Result>();
        // The detail carries only the transfer reason, without a table name prefix.
        QCOMPARE(result.outcome, LFSWorldService::Outcome::TransferFailed);
        QCOMPARE(result.detail, QStringLiteral("the server answered with HTTP status 404"));
        // Kinds other than WR and PB show no message box and no status text.
        QVERIFY(rig.ui.messages.isEmpty());
        QVERIFY(rig.ui.statusTexts.isEmpty());
        rig.verifyIdle();
    }

    // The splits are written beside wr.ini; when they cannot be, neither table changes and the
    // message names the file.
    void unwritableSplitsAreReported()
    {
        Rig rig;
        rig.writeFile(QStringLiteral("wr.ini"), PreviousTable);
        // A directory with the splits file's name makes writing that file fail.
        QVERIFY(QDir(rig.dataFolder()).mkdir(LFSWorldTables::SplitsFileName));
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        rig.service->applyStartupState();

        const LFSWorldService::Result result = rig.run(CommandId::ActLFSWUpdateWR);
        // The write failure is its own outcome, separate from a refused answer.
        QCOMPARE(result.outcome, LFSWorldService::Outcome::WriteFailed);
        QCOMPARE(rig.ui.messages.size(), 1);
        QCOMPARE(rig.ui.messages.first().text,
                 QStringLiteral("The world records were not updated: ") +
                     rig.path(LFSWorldTables::SplitsFileName) +
                     QStringLiteral(" cannot be written."));
        QCOMPARE(rig.readFile(QStringLiteral("wr.ini")), PreviousTable);
        QVERIFY(rig.refreshed.isEmpty());
        rig.verifyIdle();
    }

    // The answer is converted on a worker; a request started meanwhile follows the conversion,
    // so its answer cannot replace the file being read, and each reports its own table.
    void requestDuringAConversionFollowsIt()
    {
        Rig rig;
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        // A raw answer is already in place, holding one record with time 95000.
        rig.writeFile(QStringLiteral("wr.tmp"), "1 000 XFG 0 0 0 95000 0 first\n");
        rig.service->applyStartupState();
        QSignalSpy finished(rig.service.get(), &LFSWorldService::requestFinished);
        // Calling the completion directly starts converting that file. No signal is seen yet,
        // because the conversion runs asynchronously.
        rig.service->worldRecordsDownloaded(rig.path(QStringLiteral("wr.tmp")), QString(), 0);
        QVERIFY(finished.isEmpty());
        // A second request aims at the same .tmp path while the conversion is still reading it.
        rig.service->startRequest(LFSWRequest::WR, {}, rig.path(QStringLiteral("wr.tmp")));
        // Both requests must finish, the first by conversion only and the second through the
        // server.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);

        const auto result = [&](int n) {
            return finished.at(n).first().value<LFSWorldService::Result>();
        };
        QCOMPARE(result(0).outcome, LFSWorldService::Outcome::Updated);
        // The first result counts the single pre-written record, and the second the two downloaded
        // ones.
        QCOMPARE(result(0).records, 1);
        QCOMPARE(result(1).outcome, LFSWorldService::Outcome::Updated);
        QCOMPARE(result(1).records, 2);
        // The conversion-only run sends nothing, so the server sees one request.
        QCOMPARE(rig.server.requests.size(), 1);
        // The final table holds the server's 92900, not 95000, so the downloaded answer was
        // converted last.
        QCOMPARE(rig.iniWR.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")),
                 QStringLiteral("92900"));
        QCOMPARE(rig.refreshed, (QList<LFSWRequest>{LFSWRequest::WR, LFSWRequest::WR}));
        const QString tag = QStringLiteral("DMod: WRDOWNLOAD>");
        // The first conversion completes before the second download is even logged.
        QVERIFY2(inOrder(rig.log, {tag + "Converting data from raw to INI format: " +
                                       rig.path("wr.tmp") + " -> " + rig.path("wr.ini"),
                                   "KxLFSWorld: WRDOWNLOAD>INI file written.",
                                   tag + "Data conversion complete.", tag + "Downloading WR...",
                                   tag + "Data download complete.",
                                   "KxLFSWorld: WRDOWNLOAD>INI file written.",
                                   tag + "Data conversion complete."}),
                 qPrintable(rig.log.join(QLatin1Char('\n'))));
        rig.verifyIdle();
    }

    void answerFileMissing()
    {
        Rig rig;
        rig.writeFile(QStringLiteral("wr.ini"), PreviousTable);
        QSignalSpy finished(rig.service.get(), &LFSWorldService::requestFinished);
        // No wr.tmp exists, so the result comes at once with no wait.
        rig.service->worldRecordsDownloaded(rig.path(QStringLiteral("wr.tmp")), QString(), 0);
        // The signal is counted without waiting, so it was emitted synchronously.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<LFSWorldService::Result>().outcome,
                 LFSWorldService::Outcome::NoAnswer);
        QVERIFY(rig.ui.messages.isEmpty());
        // A missing answer leaves wr.ini as it was, with no message.
        QCOMPARE(rig.readFile(QStringLiteral("wr.ini")), PreviousTable);
        rig.verifyIdle();

        // No request running: a done event does nothing at all.
        rig.log.clear();
        // A done event arriving while no request runs is ignored.
        rig.service->downloadDone(rig.path(QStringLiteral("wr.tmp")), QString(), 0);
        QCOMPARE(finished.size(), 1);
        QVERIFY(rig.log.isEmpty());
    }

    void cooldownReenablesOnFifthTick()
    {
        Rig rig;
        // This ranks tab level turns on the two hotlap commands; Go stays off, giving "11011".
        rig.view.levels[int(MainTab::Ranks)] = CommandEnabling::RanksMyHotlaps;
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        rig.service->applyStartupState();
        QCOMPARE(rig.states(), QStringLiteral("11011"));

        QCOMPARE(rig.run(CommandId::ActLFSWUpdateWR).outcome, LFSWorldService::Outcome::Updated);
        QCOMPARE(rig.states(), QStringLiteral("00000"));
        QVERIFY(rig.service->cooldownTimer(LFSWRequest::WR).isActive());
        // The cooldown ticks every 1000 ms; the fifth tick ends it.
        QCOMPARE(rig.service->cooldownTimer(LFSWRequest::WR).interval(), 1000);
        // Ticks 1 to 4 keep every command off, even when enabling is asked for directly.
        for (int tick = 1; tick <= 4; ++tick) {
            rig.tick(LFSWRequest::WR);
            rig.service->setLFSWActionsEnabled(true); // refused while the cooldown runs
            QCOMPARE(rig.states(), QStringLiteral("00000"));
            QVERIFY(rig.service->cooldownTimer(LFSWRequest::WR).isActive());
        }
        // A filter choice is no part of the rule and works during a cooldown.
        rig.view.carFilter = QStringLiteral("XFG");
        rig.view.trackFilter = QStringLiteral("BL1");
        rig.service->ranksFilterChanged();
        // Only Go comes on, because the filter choice does not depend on the cooldown.
        QCOMPARE(rig.states(), QStringLiteral("00100"));

        // The fifth tick stops the timer and restores the startup pattern.
        rig.tick(LFSWRequest::WR);
        QVERIFY(!rig.service->cooldownTimer(LFSWRequest::WR).isActive());
        QCOMPARE(rig.states(), QStringLiteral("11011"));

        // Overlapping cooldowns: the commands return only when the last one ends; the counter
        // starts again from zero.
        rig.service->startCooldown(LFSWRequest::PB);
        rig.service->startCooldown(LFSWRequest::WR);
        QCOMPARE(rig.states(), QStringLiteral("00000"));
        for (int tick = 1; tick <= 5; ++tick)
            rig.tick(LFSWRequest::PB);
        QVERIFY(!rig.service->cooldownTimer(LFSWRequest::PB).isActive());
        QCOMPARE(rig.states(), QStringLiteral("00000"));
        for (int tick = 1; tick <= 4; ++tick)
            rig.tick(LFSWRequest::WR);
        QVERIFY(rig.service->cooldownTimer(LFSWRequest::WR).isActive());
        rig.tick(LFSWRequest::WR);
        QCOMPARE(rig.states(), QStringLiteral("11011"));
    }

    // The pause before a request runs on a timer: the caller, the window's thread, gets control
    // back at once, and the transfer starts when the pause has ended.
    void requestWaitsOnATimer()
    {
        Rig rig;
        // A 50 ms pause before the transfer starts.
        rig.settings.lfsWorld.requestPauseMs = 50;
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        rig.service->applyStartupState();
        QSignalSpy finished(rig.service.get(), &LFSWorldService::requestFinished);
        // The trigger returns before the pause ends: the request is marked waiting, no "Request: "
        // line is logged yet, and the panel is already shown.
        QVERIFY(rig.commands.trigger(CommandId::ActLFSWUpdateWR));
        QVERIFY(rig.service->isRequestWaiting());
        QVERIFY(!rig.log.join(QLatin1Char('\n')).contains(QStringLiteral("Request: ")));
        QVERIFY(rig.ui.panelVisible);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().value<LFSWorldService::Result>().outcome,
                 LFSWorldService::Outcome::Updated);
        QVERIFY(!rig.service->isRequestWaiting());
    }

    void cooldownRunsOnTheTimer()
    {
        Rig rig;
        // A 5 ms tick shortens the five-tick cooldown enough for the real timer to run within the
        // test.
        rig.service->setCooldownTickInterval(5ms);
        rig.server.answers.enqueue(LoopbackHttpServer::body(WorldRecords));
        rig.service->applyStartupState();
        QCOMPARE(rig.run(CommandId::ActLFSWUpdateWR).outcome, LFSWorldService::Outcome::Updated);
        QCOMPARE(rig.states(), QStringLiteral("00000"));
        QCOMPARE(rig.service->cooldownTimer(LFSWRequest::WR).interval(), 5);
        // Only WR and PB come back, since no ranks level was set.
        QTRY_COMPARE_WITH_TIMEOUT(rig.states(), QStringLiteral("11000"), 10000);
        QVERIFY(!rig.anyTimerActive());
    }

    void premiumHasNoCooldown_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Both a normal answer and a tarpit answer are checked.
        QTest::newRow("records") << WorldRecords;
        QTest::newRow("tarpit") << TarpitText;
    }

    void premiumHasNoCooldown()
    {
        QFETCH(QByteArray, answer);
        Rig rig;
        // With premium stats, no cooldown starts, so the commands are enabled again at once.
        rig.settings.lfsWorld.usePremiumStats = true;
        rig.server.answers.enqueue(LoopbackHttpServer::body(answer));
        rig.service->applyStartupState();
        rig.run(CommandId::ActLFSWUpdateWR);
        QVERIFY(!rig.anyTimerActive());
        QCOMPARE(rig.states(), QStringLiteral("11000"));
        rig.verifyIdle();
    }

    void filterChoiceNeedsIdentKey_data()
    {
        QTest::addColumn<QString>("identKey");
        QTest::addColumn<bool>("go");
        // A key made only of spaces counts as no key.
        QTest::newRow("key") << "K" << true;
        QTest::newRow("no key") << "" << false;
        QTest::newRow("blank key") << "  " << false;
    }

    // The filters alone do not enable "Go": without an ident key no chart can be asked for.
    void filterChoiceNeedsIdentKey()
    {
        QFETCH(QString, identKey);
        Rig rig;
        rig.settings.lfsWorld.identKey = identKey;
        // This ranks level is the one under which Go can be enabled.
        rig.view.levels[int(MainTab::Ranks)] = CommandEnabling::RanksHotlapsChart;
        rig.service->applyStartupState();
        // Go stays off until both filters are chosen.
        QVERIFY(!rig.commands.isEnabledByRules(CommandId::ActRanksFilterGo));
        rig.view.carFilter = QStringLiteral("XF GTI");
        rig.view.trackFilter = QStringLiteral("Blackwood GP Track");
        rig.service->ranksFilterChanged();
        // QTEST compares the result with the row's "go" column.
        QTEST(rig.commands.isEnabledByRules(CommandId::ActRanksFilterGo), "go");
    }

    void commandsNeedIdentKeyAndUserName()
    {
        Rig rig;
        // A blank key stops the WR update before anything starts; below, a blank user name does
        // the same for PB.
        rig.settings.lfsWorld.identKey = QStringLiteral("  ");
        rig.service->updateWorldRecords();
        rig.settings.lfsWorld.identKey = IdentKey;
        rig.settings.lfsWorld.username = QStringLiteral(" ");
        rig.service->updatePersonalBests();
        // Neither call started a download, opened busy state, showed progress or logged anything.
        QVERIFY(!rig.service->downloader().isRunning());
        QCOMPARE(rig.ui.busyEntries, 0);
        QVERIFY(rig.ui.progressTexts.isEmpty());
        QVERIFY(rig.log.isEmpty());
    }

    void otherKindsGoToTheirHandlers()
    {
        Rig rig;
        // Every request gets these 12 bytes.
        rig.server.defaultAnswer = LoopbackHttpServer::body("hotlap bytes");
        QStringList handled;
        // The first handler starts the next download, which keeps the window busy.
        rig.service->setCompletionHandler(
            LFSWRequest::WRReplay, [&](const QString &fileName, const QString &, qint64 size) {
                // Records the completion's file and byte size.
                handled.append(QStringLiteral("replay %1 %2").arg(fileName).arg(size));
                LFSWorldUrls::Values values;
                values.track = QStringLiteral("000");
                // The & in the car code must survive encoding; it is checked decoded below.
                values.car = QStringLiteral("X&G");
                // Starting the next request inside the handler keeps the single busy entry open.
                rig.service->startRequest(LFSWRequest::HotlapChart, values,
                                          rig.path(QStringLiteral("hlchart.dat")));
            });
        rig.service->setCompletionHandler(LFSWRequest::HotlapChart,
                                          [&](const QString &fileName, const QString &, qint64) {
                                              handled.append(QStringLiteral("chart ") + fileName);
                                          });

        QSignalSpy finished(rig.service.get(), &LFSWorldService::requestFinished);
        LFSWorldUrls::Values values;
        values.fileId = QStringLiteral("2397");
        rig.service->startRequest(LFSWRequest::WRReplay, values,
                                  rig.path(QStringLiteral("wr_spr.tmp")));
        QVERIFY(finished.wait(10000));
        // By the time finished is seen, both handlers have run.
        QCOMPARE(handled.size(), 2);
        QCOMPARE(handled.at(0), "replay " + rig.path("wr_spr.tmp") + " 12");
        QCOMPARE(handled.at(1), "chart " + rig.path("hlchart.dat"));
        // The chained request adds no second busy entry.
        QCOMPARE(rig.ui.busyEntries, 1);
        QCOMPARE(rig.service->requestKind(), LFSWRequest::None);
        QCOMPARE(rig.server.requests.at(0).path, QStringLiteral("/get_spr.php"));
        // The replay query is exactly w=1 followed by the file id.
        QCOMPARE(rig.server.requests.at(0).query, QStringLiteral("w=1&file=2397"));
        QCOMPARE(rig.server.requests.at(1).queryValue(QStringLiteral("car")),
                 QStringLiteral("X&G"));
        QVERIFY(rig.log.contains(QStringLiteral("DMod: SPRDOWNLOAD>Downloading SPR file...")));
        rig.verifyIdle();
    }
};

// The slots run under QCoreApplication, whose event loop the spies, timers and loopback server
// need.
QTEST_GUILESS_MAIN(TestLFSWorldService)
#include "tst_lfsworldservice.moc"
