// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "StatisticsServiceRig.h"
#include "TestFiles.h"
#include "app/HotlapsController.h"
#include "app/LFSWorldService.h"
#include "app/PrefsValues.h"
#include "base/IniStore.h"
#include "catalogue/SprRow.h"
#include "commands/CommandTable.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"
#include "settings/Settings.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Outcome = LFSWorldService::Outcome;

namespace {

const QString IdentKey = StatisticsServiceRig::IdentKey;
// The first numeric field is taken as the position-independent leading value, the fourth as the
// lap time in milliseconds and the sixth as the racer name: ChartRows shows 93870 read as
// "1:33.870" and the second entry's gap as 94420 − 93870 = 550 ms, shown "0:00.550".
const QByteArray Chart = "30340 67070 0 93870 513 exapetaloudos1997\n"
                         "30560 67410 0 94420 4609 BOOMER!\n";
// One "my hotlaps" line of eight fields: ChartRows-style parsing turns it into id 120027, track
// code 000 mapped through trackinfo.ini's LFSWCode to "Blackwood GP Track", car XFG mapped through
// carinfo.ini to "XF GTI", and 45310 ms shown as "0:45.310".
const QByteArray MyHotlaps = "120027 000 XFG 15920 0 0 45310 1\n";
// A whole header and some of the stream after it.
const QByteArray Replay = ReplayBuilder::spr().data() + "replay body";
// The rows the controller is expected to build from Chart: position, name, lap time and gap to the
// first entry, which is "0:00.000" for the leader.
const QList<QStringList> ChartRows{{"1", "exapetaloudos1997", "1:33.870", "0:00.000"},
                                   {"2", "BOOMER!", "1:34.420", "0:00.550"}};

// The controller over a fresh data and game folder, against a loopback server.
struct Rig : StatisticsServiceRig
{
    // Returned to the controller through the game-folder callback; spr() and sprFiles() append
    // "data/spr" straight onto it, so it is used with its trailing separator.
    QString game;
    // Rows the controller reaches by index through the row callback; world record tests push one
    // row and select index 0.
    std::vector<SprRow> sprRows;
    // Counts calls of the rebuild callback: a stored replay adds one, a refused or failed download
    // adds none.
    int rebuilds = 0;
    // Held by pointer so it can be built in the constructor body, after startService() has created
    // the service it takes by reference.
    std::unique_ptr<HotlapsController> hotlaps;

    // The ini files must exist before the controller is built, since their paths go into its
    // Services; startService() must run before, because *service is dereferenced there.
    Rig()
    {
        // BL1 carries LFSWCode 000 and SO1 has none, so choosing "South City Classic" gives the
        // "Invalid track code." and "Could not obtain World Record file ID." cases.
        QVERIFY(writeFile(path(QStringLiteral("trackinfo.ini")),
                          "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                          "[SO1]\nFullName=South City Classic\nTrackCode=SO1\n"));
        // NOC has no CarCode, which makes the "Invalid car code." case.
        QVERIFY(writeFile(path(QStringLiteral("carinfo.ini")),
                          "[XFG]\nFullName=XF GTI\nCarCode=XFG\n[NOC]\nFullName=No Code\n"));
        game = createGameFolder(dir.filePath(QStringLiteral("game")));
        // Premium statistics on, so an answer starts no cooldown and tests may run several
        // LFSWorld commands in a row; answerStartsCooldown turns it off.
        settings.lfsWorld.usePremiumStats = true;
        startService();
        hotlaps = std::make_unique<HotlapsController>(HotlapsController::Services{
            commands,
            settings,
            ui,
            view,
            reference,
            iniWR,
            *service,
            {},
            dataFolder(),
            path(QStringLiteral("carinfo.ini")),
            path(QStringLiteral("trackinfo.ini")),
            [this] { return game; },
            [this](int row) -> const SprRow * {
                // Checks both bounds before the size_t cast, so a negative or past-the-end row
                // gives nullptr instead of reading outside sprRows.
                return row >= 0 && size_t(row) < sprRows.size() ? &sprRows[size_t(row)] : nullptr;
            },
            [this] { ++rebuilds; }});
        // Filters hold the full names from the ini files; chartRequest shows the controller turns
        // them into the codes 000 and XFG for the query.
        view.tab = MainTab::Ranks;
        view.carFilter = QStringLiteral("XF GTI");
        view.trackFilter = QStringLiteral("Blackwood GP Track");
        service->applyStartupState();
    }

    QString spr(const QString &name) const { return game + QStringLiteral("data/spr/") + name; }
    QStringList sprFiles() const
    {
        return QDir(game + QStringLiteral("data/spr")).entryList(QDir::Files);
    }

    // Runs the command and waits for the end of what it started; a command that started
    // nothing gives an empty result.
    HotlapsController::Result run(CommandId id)
    {
        // The spy is made before the trigger so an emission during trigger() is not lost.
        QSignalSpy finished(hotlaps.get(), &HotlapsController::finished);
        // Request count before the command, so a command that returned without reaching the
        // network can be told apart.
        const qsizetype asked = server.requests.size();
        // Enabled by hand so trigger() does not refuse the command for being off.
        commands.setEnabled(id, true);
        if (!commands.trigger(id))
            return {};
        // No new request and an idle service means the command stopped at its own checks, usually
        // after a message; waiting for finished would only time out.
        if (server.requests.size() == asked && !service->isBusy())
            return {};
        // A ten-second wait; on time-out the empty Result makes the caller's outcome comparison
        // fail.
        if (!finished.wait(10000))
            return {};
        // First emission, first argument: the Result carried by finished.
        return finished.first().first().value<HotlapsController::Result>();
    }

    // Only the texts, so tests can compare exact message lists without the buttons.
    QStringList messages() const
    {
        QStringList texts;
        for (const FakeUserInterface::Message &message : ui.messages)
            texts.append(message.text);
        return texts;
    }

    // Every busy state begun must be ended and the panel hidden, on success and on refusal alike.
    void verifyIdle() const
    {
        QCOMPARE(ui.busyDepth, 0);
        QVERIFY(!ui.panelVisible);
    }
};

} // namespace

// Registered so LoopbackHttpServer::Answer can be a data column in failedDownloadKeepsReplay_data.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

class TestHotlapsController final : public QObject
{
    Q_OBJECT

private slots:
    // Checks the whole chart path: the query built from the filters and the ident key, the raw
    // answer stored as hlchart.dat, the parsed rows, one chartChanged and no hlchart.tmp left
    // behind.
    void chartRequest()
    {
        Rig rig;
        rig.server.answers.enqueue(LoopbackHttpServer::body(Chart));
        QSignalSpy changed(rig.hotlaps.get(), &HotlapsController::chartChanged);
        const HotlapsController::Result result = rig.run(CommandId::ActRanksFilterGo);
        QCOMPARE(result.outcome, Outcome::Updated);

        QCOMPARE(rig.server.requests.size(), 1);
        const LoopbackHttpServer::Request &request = rig.server.requests.first();
        QCOMPARE(request.path, QStringLiteral("/pubstat/get_stat2.php"));
        QCOMPARE(request.queryValue(QStringLiteral("version")), QStringLiteral("1.3"));
        QCOMPARE(request.queryValue(QStringLiteral("action")), QStringLiteral("ch"));
        QCOMPARE(request.queryValue(QStringLiteral("idk")), IdentKey);
        QCOMPARE(request.queryValue(QStringLiteral("track")), QStringLiteral("000"));
        QCOMPARE(request.queryValue(QStringLiteral("car")), QStringLiteral("XFG"));

        QCOMPARE(readAll(rig.path(QStringLiteral("hlchart.dat"))), Chart);
        QCOMPARE(rig.hotlaps->chartRows(), ChartRows);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("hlchart.tmp"))));
        rig.verifyIdle();
    }

    // The "racer" query value matches the user name set up by the rig; the second half checks that
    // stored answers outlive the controller that fetched them.
    void myHotlapsRequestAndNextStart()
    {
        Rig rig;
        rig.server.answers.enqueue(LoopbackHttpServer::body(MyHotlaps));
        QCOMPARE(rig.run(CommandId::ActLFSWUpdateHL).outcome, Outcome::Updated);
        const LoopbackHttpServer::Request &request = rig.server.requests.first();
        QCOMPARE(request.queryValue(QStringLiteral("action")), QStringLiteral("hl"));
        QCOMPARE(request.queryValue(QStringLiteral("racer")), QStringLiteral("racer"));
        const QList<QStringList> rows{{"120027", "XF GTI", "Blackwood GP Track", "0:45.310"}};
        QCOMPARE(rig.hotlaps->myHotlapRows(), rows);

        // A new start shows both stored answers.
        QVERIFY(writeFile(rig.path(QStringLiteral("hlchart.dat")), Chart));
        // A second controller with empty callbacks: loadViews() only needs the data folder and the
        // ini paths to rebuild both views from the .dat files.
        HotlapsController again(
            HotlapsController::Services{rig.commands,
                                        rig.settings,
                                        rig.ui,
                                        rig.view,
                                        rig.reference,
                                        rig.iniWR,
                                        *rig.service,
                                        {},
                                        rig.dataFolder(),
                                        rig.path(QStringLiteral("carinfo.ini")),
                                        rig.path(QStringLiteral("trackinfo.ini")),
                                        {},
                                        {},
                                        {}});
        again.loadViews();
        QCOMPARE(again.myHotlapRows(), rows);
        QCOMPARE(again.chartRows(), ChartRows);
    }

    // A racer without hotlaps: the list is empty, and stays so at the next start.
    void noHotlapsEmptiesAndStays()
    {
        // "hl: no hotlaps found" is accepted as Updated, unlike "hl: no racer": the list is
        // emptied, the text is stored in myhotlaps.dat so the next loadViews() stays empty, and
        // only the detail carries it, with no message.
        const QByteArray answer = "hl: no hotlaps found";
        Rig rig;
        QVERIFY(writeFile(rig.path(QStringLiteral("hlchart.dat")), Chart));
        QVERIFY(writeFile(rig.path(QStringLiteral("myhotlaps.dat")), MyHotlaps));
        rig.hotlaps->loadViews();
        rig.server.answers.enqueue(LoopbackHttpServer::body(answer));
        const HotlapsController::Result result = rig.run(CommandId::ActLFSWUpdateHL);
        QCOMPARE(result.outcome, Outcome::Updated);
        QCOMPARE(result.detail, QStringLiteral("LFSWorld answered: \"hl: no hotlaps found\""));
        QVERIFY(rig.hotlaps->myHotlapRows().isEmpty());
        QCOMPARE(rig.hotlaps->chartRows(), ChartRows);
        QCOMPARE(readAll(rig.path(QStringLiteral("myhotlaps.dat"))), answer);
        QVERIFY(rig.ui.messages.isEmpty());
        rig.hotlaps->loadViews();
        QVERIFY(rig.hotlaps->myHotlapRows().isEmpty());
    }

    // Each row gives the command, LFSWorld's answer, the expected outcome and the one exact
    // message; every case must leave both .dat files and both views as they were.
    void refusedAnswerKeepsFileAndView_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");

        QTest::newRow("chart: invalid car")
            << int(CommandId::ActRanksFilterGo) << QByteArray("ch: invalid car")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. LFSWorld answered: \"ch: invalid car\"";
        QTest::newRow("chart: invalid track")
            << int(CommandId::ActRanksFilterGo) << QByteArray("ch: invalid track")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. LFSWorld answered: \"ch: invalid track\"";
        QTest::newRow("mine: no racer")
            << int(CommandId::ActLFSWUpdateHL) << QByteArray("hl: no racer")
            << int(Outcome::NotData)
            << "The list of your hotlaps was not updated. LFSWorld answered: \"hl: no racer\"";
        QTest::newRow("mine: invalid ident key")
            << int(CommandId::ActLFSWUpdateHL) << QByteArray("not authed (invalid identkey)")
            << int(Outcome::NotData)
            << "The list of your hotlaps was not updated. LFSWorld answered: \"not authed "
               "(invalid identkey)\"";
        QTest::newRow("chart: error text")
            << int(CommandId::ActRanksFilterGo) << QByteArray("Invalid Ident-Key")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. LFSWorld answered: \"Invalid Ident-Key\"";
        // The first line is a whole six-field entry, so the three-field second line is the one
        // named, counting lines from 1.
        QTest::newRow("chart: short second line")
            << int(CommandId::ActRanksFilterGo) << QByteArray("1 2 3 1000 0 a\n1 2 3\n")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. Line 2 of LFSWorld's answer is not a hotlap "
               "chart entry: \"1 2 3\"";
        // An upper-case tag is still refused and quoted whole.
        QTest::newRow("chart: upper-case CH:")
            << int(CommandId::ActRanksFilterGo) << QByteArray("CH: invalid car")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. LFSWorld answered: \"CH: invalid car\"";
        // The reload-too-quickly text gets its own Tarpit outcome and a short message, not the
        // "not updated" form.
        QTest::newRow("chart: tarpit")
            << int(CommandId::ActRanksFilterGo)
            << QByteArray("can't reload this page that quickly after another")
            << int(Outcome::Tarpit) << "LFSWorld tarpit hit";
        const QString chartTooLarge =
            QStringLiteral("The hotlap chart was not updated: LFSWorld's answer is larger than "
                           "any hotlap chart (more than 50000 records or 4.00 MB).");
        // An empty body and a body of only blanks and line ends both count as holding no entry.
        QTest::newRow("chart: empty")
            << int(CommandId::ActRanksFilterGo) << QByteArray() << int(Outcome::NotData)
            << "The hotlap chart was not updated: LFSWorld's answer holds no hotlap chart entry.";
        QTest::newRow("mine: blank lines only")
            << int(CommandId::ActLFSWUpdateHL) << QByteArray(" \r\n\n\t\n") << int(Outcome::NotData)
            << "The list of your hotlaps was not updated: LFSWorld's answer holds no hotlap.";
        // One record more than MaximumRecords, each line a valid entry, so only the count refuses
        // it.
        QTest::newRow("chart: more lines than any chart")
            << int(CommandId::ActRanksFilterGo)
            << QByteArray("1 2 3 1000 0 a\n").repeated(LFSWorldTables::MaximumRecords + 1)
            << int(Outcome::NotData) << chartTooLarge;
        // A valid 15-byte line plus MaximumAnswerBytes blanks: the body is 15 bytes over the limit
        // though it holds one entry.
        QTest::newRow("chart: more bytes than any chart")
            << int(CommandId::ActRanksFilterGo)
            << QByteArray("1 2 3 1000 0 a\n") + QByteArray(LFSWorldTables::MaximumAnswerBytes, ' ')
            << int(Outcome::NotData) << chartTooLarge;
        // The line is 33 bytes, repeated MaximumAnswerBytes / 30 times, so the body is about 1.1
        // times the byte limit.
        QTest::newRow("mine: more bytes than any list")
            << int(CommandId::ActLFSWUpdateHL)
            << QByteArray("120027 000 XFG 15920 0 0 45310 1\n")
                   .repeated(LFSWorldTables::MaximumAnswerBytes / 30)
            << int(Outcome::NotData)
            << "The list of your hotlaps was not updated: LFSWorld's answer is larger than any "
               "list of your hotlaps (more than 50000 records or 4.00 MB).";
        // 9223372036854775807 has 19 digits, the largest signed 64-bit value; a time that long is
        // refused as not an entry.
        QTest::newRow("chart: time past 18 digits")
            << int(CommandId::ActRanksFilterGo)
            << QByteArray("1 2 3 1000 0 a\n1 2 3 9223372036854775807 0 b\n")
            << int(Outcome::NotData)
            << "The hotlap chart was not updated. Line 2 of LFSWorld's answer is not a hotlap "
               "chart entry: \"1 2 3 9223372036854775807 0 b\"";
        // A non-numeric identifier makes the controller quote the whole answer, not name a line as
        // for the chart.
        QTest::newRow("mine: identifier not a number")
            << int(CommandId::ActLFSWUpdateHL) << QByteArray("x 000 XFG 1 2 3 45310 1\n")
            << int(Outcome::NotData)
            << "The list of your hotlaps was not updated. LFSWorld answered: \"x 000 XFG 1 2 3 "
               "45310 1\"";
    }

    // Both files are seeded and loaded first, so "kept" is checked against real content in file
    // and view.
    void refusedAnswerKeepsFileAndView()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, answer);
        Rig rig;
        QVERIFY(writeFile(rig.path(QStringLiteral("hlchart.dat")), Chart));
        QVERIFY(writeFile(rig.path(QStringLiteral("myhotlaps.dat")), MyHotlaps));
        rig.hotlaps->loadViews();
        const QList<QStringList> chartBefore = rig.hotlaps->chartRows();
        const QList<QStringList> mineBefore = rig.hotlaps->myHotlapRows();

        rig.server.answers.enqueue(LoopbackHttpServer::body(answer));
        const HotlapsController::Result result = rig.run(CommandId(command));
        // QTEST compares against the "outcome" column of the current row.
        QTEST(int(result.outcome), "outcome");
        QFETCH(QString, message);
        QCOMPARE(rig.messages(), QStringList{message});
        QCOMPARE(readAll(rig.path(QStringLiteral("hlchart.dat"))), Chart);
        QCOMPARE(readAll(rig.path(QStringLiteral("myhotlaps.dat"))), MyHotlaps);
        QCOMPARE(rig.hotlaps->chartRows(), chartBefore);
        QCOMPARE(rig.hotlaps->myHotlapRows(), mineBefore);
        rig.verifyIdle();
    }

    // A stored answer larger than any real one (an edited file, say) is not read
    // at start: its view shows nothing of it, and the other view is unaffected.
    void oversizedStoredAnswerIsNotRead()
    {
        // Chart.size() bytes repeated MaximumAnswerBytes / Chart.size() + 1 times is at least one
        // Chart past the limit.
        Rig rig;
        QVERIFY(writeFile(rig.path(QStringLiteral("hlchart.dat")),
                          Chart.repeated(LFSWorldTables::MaximumAnswerBytes / Chart.size() + 1)));
        QVERIFY(writeFile(rig.path(QStringLiteral("myhotlaps.dat")), MyHotlaps));
        QSignalSpy changed(rig.hotlaps.get(), &HotlapsController::chartChanged);
        rig.hotlaps->loadViews();
        // chartChanged still fires once, with an empty chart, while myhotlaps.dat loads its one
        // row.
        QCOMPARE(changed.size(), 1);
        QVERIFY(rig.hotlaps->chartRows().isEmpty());
        QCOMPARE(rig.hotlaps->myHotlapRows().size(), 1);
    }

    // A refused chart is listed too: any answer, not only data, starts the cooldown.
    void answerStartsCooldown_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("chart") << int(CommandId::ActRanksFilterGo) << Chart;
        QTest::newRow("refused chart")
            << int(CommandId::ActRanksFilterGo) << QByteArray("Invalid Ident-Key");
        QTest::newRow("my hotlaps") << int(CommandId::ActLFSWUpdateHL) << MyHotlaps;
    }

    // Without premium statistics every answer keeps the five LFSWorld commands off for five
    // ticks of the kind's timer; the ticks are given by hand.
    void answerStartsCooldown()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, answer);
        Rig rig;
        rig.settings.lfsWorld.usePremiumStats = false;
        // A one-hour interval keeps the timer from firing by itself; the loop below fires timeout
        // by hand instead.
        rig.service->setCooldownTickInterval(std::chrono::hours(1));
        // Level 1 of the Ranks tab is My Hotlaps, as "Go on My Hotlaps does nothing" shows.
        if (CommandId(command) == CommandId::ActLFSWUpdateHL)
            rig.view.levels.insert(int(MainTab::Ranks), 1);
        rig.server.answers.enqueue(LoopbackHttpServer::body(answer));
        rig.run(CommandId(command));
        const bool chart = CommandId(command) == CommandId::ActRanksFilterGo;
        // Each request kind has its own timer; the chart and my-hotlaps commands start different
        // ones.
        QTimer &timer =
            rig.service->cooldownTimer(chart ? LFSWRequest::HotlapChart : LFSWRequest::MyHotlaps);
        const QList<CommandId> ruled{CommandId::ActLFSWUpdateWR, CommandId::ActLFSWUpdatePB,
                                     CommandId::ActRanksFilterGo, CommandId::ActLFSWUpdateHL,
                                     CommandId::ActDownloadMyHL};
        // Before each of the CooldownTicks ticks the timer runs and all five commands are off by
        // rule; after the last one the timer stops and the command used is allowed again.
        for (int tick = 1; tick <= LFSWorldService::CooldownTicks; ++tick) {
            QVERIFY(timer.isActive());
            for (CommandId id : ruled)
                QVERIFY(!rig.commands.isEnabledByRules(id));
            // Invokes the timeout signal by name, as if the timer had fired.
            QMetaObject::invokeMethod(&timer, "timeout");
        }
        QVERIFY(!timer.isActive());
        QVERIFY(rig.commands.isEnabledByRules(command == int(CommandId::ActRanksFilterGo)
                                                  ? CommandId::ActRanksFilterGo
                                                  : CommandId::ActLFSWUpdateHL));
    }

    // Each row gives the Ranks level, the car and track filters and the messages expected; none of
    // them may send a request.
    void chartNotAsked_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QStringList>("messages");

        // Level 1 is My Hotlaps, where Go silently does nothing, so the message list is empty.
        QTest::newRow("Go on My Hotlaps does nothing") << 1 << "XF GTI"
                                                       << "Blackwood GP Track" << QStringList{};
        QTest::newRow("car without CarCode")
            << 0 << "No Code"
            << "Blackwood GP Track" << QStringList{"Invalid car code."};
        QTest::newRow("track without LFSWCode")
            << 0 << "XF GTI"
            << "South City Classic" << QStringList{"Invalid track code."};
    }

    // No request may reach the server, the messages must match exactly and the busy state must be
    // undone.
    void chartNotAsked()
    {
        QFETCH(int, level);
        Rig rig;
        rig.view.levels.insert(int(MainTab::Ranks), level);
        QFETCH(QString, car);
        QFETCH(QString, track);
        rig.view.carFilter = car;
        rig.view.trackFilter = track;
        rig.run(CommandId::ActRanksFilterGo);
        QVERIFY(rig.server.requests.isEmpty());
        QTEST(rig.messages(), "messages");
        rig.verifyIdle();
    }

    // The file name comes from user name, TrackCode BL1 (reached from LFSW code 000), car XFG and
    // 0:45.310 written as 045310; the request asks for the selected row's id 120027.
    void hotlapDownload()
    {
        Rig rig;
        QVERIFY(writeFile(rig.path(QStringLiteral("myhotlaps.dat")), MyHotlaps));
        rig.hotlaps->loadViews();
        rig.view.levels.insert(int(MainTab::Ranks), 1);
        rig.view.selections.insert(int(ListId::MyHotlaps), {0});
        const QString landed = rig.spr(QStringLiteral("racer_BL1_XFG_045310.spr"));

        // The same hotlap twice: one file, the second body.
        rig.server.answers.enqueue(LoopbackHttpServer::body(Replay + " 1"));
        rig.server.answers.enqueue(LoopbackHttpServer::body(Replay + " 2"));
        for (int i = 0; i < 2; ++i) {
            const HotlapsController::Result result = rig.run(CommandId::ActDownloadMyHL);
            QCOMPARE(result.outcome, Outcome::Updated);
            QCOMPARE(result.path, landed);
        }
        QCOMPARE(rig.server.requests.first().path, QStringLiteral("/get_spr.php"));
        QCOMPARE(rig.server.requests.first().query, QStringLiteral("file=120027"));
        QCOMPARE(rig.sprFiles(), QStringList{QStringLiteral("racer_BL1_XFG_045310.spr")});
        QCOMPARE(readAll(landed), Replay + " 2");
        QCOMPARE(rig.rebuilds, 2);
        QCOMPARE(rig.ui.statusText(StatusPanel::Hint),
                 QStringLiteral("Hotlap replay saved: ") + QDir::toNativeSeparators(landed));
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("hotlap_spr.tmp"))));
        rig.verifyIdle();
    }

    // Each row gives the server's behaviour, the outcome and a message prefix, since transfer
    // texts carry details from the network client.
    void failedDownloadKeepsReplay_data()
    {
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");

        QTest::newRow("cut transfer")
            << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Truncated)
            << int(Outcome::TransferFailed) << "The hotlap replay was not stored: the transfer";
        // Without a length the end of the connection ends the body: only the header tells.
        QTest::newRow("no length, cut inside the header")
            << LoopbackHttpServer::unannounced(Replay.left(191)) << int(Outcome::TransferFailed)
            << "The hotlap replay was not stored: the download ended after 191 bytes, inside "
               "the replay's header";
        // The network client reports chunks cut before the last one as an error or, when the
        // end of the connection comes late, as a whole answer: the header tells then.
        QTest::newRow("chunks cut inside the header")
            << LoopbackHttpServer::Answer{Replay.left(100),
                                          200,
                                          LoopbackHttpServer::Mode::CutChunks,
                                          {}}
            << int(Outcome::TransferFailed) << "The hotlap replay was not stored: the ";
        QTest::newRow("error text")
            << LoopbackHttpServer::body("Invalid Ident-Key") << int(Outcome::NotData)
            << "The hotlap replay was not stored: LFSWorld sent no single-player replay but "
               "\"Invalid Ident-Key\".";
        // A multiplayer replay marker is refused as not a single-player replay.
        QTest::newRow("multiplayer replay")
            << LoopbackHttpServer::body("LFSMPR") << int(Outcome::NotData)
            << "The hotlap replay was not stored: LFSWorld sent";
        QTest::newRow("HTTP failure")
            << LoopbackHttpServer::status(404) << int(Outcome::TransferFailed)
            << "The hotlap replay was not stored: the transfer";
    }

    // A replay already at the target name must survive every failure byte for byte, with no
    // rebuild, no hint and no temp file left.
    void failedDownloadKeepsReplay()
    {
        QFETCH(LoopbackHttpServer::Answer, answer);
        Rig rig;
        const QString existing = rig.spr(QStringLiteral("racer_BL1_XFG_045310.spr"));
        QVERIFY(writeFile(existing, Replay + " kept"));
        rig.server.answers.enqueue(answer);
        QSignalSpy finished(rig.hotlaps.get(), &HotlapsController::finished);
        // downloadHotlap takes the display strings of one row (id, car, track, time) directly,
        // bypassing the selection; true means a download began.
        QVERIFY(
            rig.hotlaps->downloadHotlap({"120027", "XF GTI", "Blackwood GP Track", "0:45.310"}));
        QVERIFY(finished.wait(10000));
        const auto result = finished.first().first().value<HotlapsController::Result>();
        QTEST(int(result.outcome), "outcome");
        QFETCH(QString, message);
        QCOMPARE(rig.ui.messages.size(), 1);
        QVERIFY2(rig.ui.messages.first().text.startsWith(message),
                 qPrintable(rig.ui.messages.first().text));
        QCOMPARE(rig.sprFiles(), QStringList{QStringLiteral("racer_BL1_XFG_045310.spr")});
        QCOMPARE(readAll(existing), Replay + " kept");
        QCOMPARE(rig.rebuilds, 0);
        QVERIFY(rig.ui.statusText(StatusPanel::Hint).isEmpty());
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("hotlap_spr.tmp"))));
        rig.verifyIdle();
    }

    // Each row gives the selection, the hotlap id written into myhotlaps.dat and the expected
    // messages.
    void hotlapNotAsked_data()
    {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("nothing selected")
            << QList<int>{} << "120027" << QStringList{"Please select a hotlap to download."};
        // Both 0 and a non-numeric id give the same refusal before any request.
        QTest::newRow("identifier 0")
            << QList<int>{0} << "0" << QStringList{"Could not retrieve hotlap ID."};
        QTest::newRow("identifier not a number")
            << QList<int>{0} << "12a" << QStringList{"Could not retrieve hotlap ID."};
    }

    void hotlapNotAsked()
    {
        QFETCH(QList<int>, selection);
        QFETCH(QString, id);
        Rig rig;
        // The given id as the first field of an otherwise valid line, so only the id decides.
        QVERIFY(writeFile(rig.path(QStringLiteral("myhotlaps.dat")),
                          id.toLatin1() + " 000 XFG 1 2 3 45310 1\n"));
        rig.hotlaps->loadViews();
        rig.view.selections.insert(int(ListId::MyHotlaps), selection);
        rig.run(CommandId::ActDownloadMyHL);
        QVERIFY(rig.server.requests.isEmpty());
        QTEST(rig.messages(), "messages");
        rig.verifyIdle();
    }

    // Each row gives the command, the account values and the message's start; blank-only values
    // such as "  " and " " count as not set.
    void missingAccountIsNamed_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("identKey");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("message");

        // With the key missing, this row names only the ident key, though the user name is set.
        QTest::newRow("world record replay, no key")
            << int(CommandId::ActReplayDownloadWRReplay) << ""
            << "racer"
            << "Downloading a world record replay needs your LFSWorld ident key, which is not "
               "set.";
        QTest::newRow("chart, blank key")
            << int(CommandId::ActRanksFilterGo) << "  "
            << ""
            << "Asking for a hotlap chart needs your LFSWorld ident key, which is not set.";
        QTest::newRow("my hotlaps, no user name")
            << int(CommandId::ActLFSWUpdateHL) << IdentKey << " "
            << "Updating your hotlaps needs your LFSWorld user name, which is not set.";
        QTest::newRow("hotlap replay, neither")
            << int(CommandId::ActDownloadMyHL) << ""
            << ""
            << "Downloading a hotlap replay needs your LFSWorld ident key and user name, which "
               "are not set.";
    }

    // A command that cannot run without the account says what is missing and offers the
    // Preferences page where it is entered, or names it while the Preferences cannot open.
    void missingAccountIsNamed()
    {
        // One command is run three times: answered No, answered Yes, then with Preferences held.
        QFETCH(int, command);
        QFETCH(QString, identKey);
        QFETCH(QString, username);
        QFETCH(QString, message);
        Rig rig;
        rig.settings.lfsWorld.identKey = identKey;
        rig.settings.lfsWorld.username = username;
        QList<int> openedOn;
        // Records the page at the moment Preferences is triggered, which proves the controller
        // sets lastPage first.
        rig.commands.setHandler(CommandId::ActPrefs, [&rig, &openedOn] {
            openedOn.append(rig.settings.prefsWin.lastPage);
        });

        // No must not open Preferences; each Yes/No message uses one scripted answer.
        rig.ui.scriptedAnswers.enqueue(MessageButton::No);
        rig.run(CommandId(command));
        QCOMPARE(rig.ui.messages.size(), 1);
        QVERIFY2(rig.ui.messages.first().text.startsWith(message),
                 qPrintable(rig.ui.messages.first().text));
        QCOMPARE(rig.ui.messages.first().buttons,
                 (MessageButtons{MessageButton::Yes, MessageButton::No}));
        QVERIFY(openedOn.isEmpty());

        rig.ui.scriptedAnswers.enqueue(MessageButton::Yes);
        rig.run(CommandId(command));
        QCOMPARE(openedOn, QList<int>{PrefsValues::LFSWorldPage});

        // With Preferences held the message has only Ok and names the page in its text instead; no
        // request is ever sent.
        rig.commands.setHeld({CommandId::ActPrefs}, true);
        rig.run(CommandId(command));
        QCOMPARE(rig.ui.messages.size(), 3);
        QCOMPARE(rig.ui.messages.last().buttons, MessageButtons{MessageButton::Ok});
        QVERIFY(rig.ui.messages.last().text.startsWith(message));
        QVERIFY(rig.ui.messages.last().text.contains(
            QLatin1String("LFSWorld page of the Preferences")));
        QCOMPARE(openedOn.size(), 1);
        QVERIFY(rig.server.requests.isEmpty());
        rig.verifyIdle();
    }

    // Each row gives the holder name in wr.ini and the expected file name; the time 1:05.020 is
    // written as 105020.
    void worldRecordDownload_data()
    {
        QTest::addColumn<QByteArray>("holder");
        QTest::addColumn<QString>("name");
        QTest::newRow("example") << QByteArray("D") << "D_BL1_XFG_105020.spr";
        QTest::newRow("whole name with a blank")
            << QByteArray("Jo Bloggs") << "Jo Bloggs_BL1_XFG_105020.spr";
        // Not hidden, so the rebuilt list shows it.
        QTest::newRow("leading dot") << QByteArray(".dot") << "_dot_BL1_XFG_105020.spr";
    }

    void worldRecordDownload()
    {
        QFETCH(QByteArray, holder);
        QFETCH(QString, name);
        Rig rig;
        // Section 000.XFG is the LFSW track code and car code; ID 2397 goes into the query as
        // w=1&file=2397.
        QVERIFY(writeFile(rig.path(QStringLiteral("wr.ini")),
                          "[000.XFG]\nTime=65020\nID=2397\nUsername=" + holder + "\n"));
        rig.iniWR.load();
        SprRow row;
        row.car = QStringLiteral("XF GTI");
        row.track = QStringLiteral("Blackwood GP Track");
        // The best lap is slower than the record, so the row is not itself the record; equal times
        // are refused.
        row.blt = QStringLiteral("1:06.000");
        row.wr = QStringLiteral("1:05.020");
        rig.sprRows.push_back(row);
        // The command needs the Single Player tab with row 0 both selected and focused.
        rig.view.tab = MainTab::SinglePlayer;
        rig.view.selections.insert(int(ListId::SinglePlayer), {0});
        rig.view.focused.insert(int(ListId::SinglePlayer), 0);
        rig.server.answers.enqueue(LoopbackHttpServer::body(Replay));

        const HotlapsController::Result result = rig.run(CommandId::ActReplayDownloadWRReplay);
        QCOMPARE(result.outcome, Outcome::Updated);
        QCOMPARE(rig.server.requests.first().path, QStringLiteral("/get_spr.php"));
        QCOMPARE(rig.server.requests.first().query, QStringLiteral("w=1&file=2397"));
        QCOMPARE(result.path, rig.spr(name));
        QCOMPARE(rig.sprFiles(), QStringList{name});
        QCOMPARE(readAll(result.path), Replay);
        QCOMPARE(rig.rebuilds, 1);
        QCOMPARE(rig.ui.statusText(StatusPanel::Hint),
                 QStringLiteral("World record replay saved: ") +
                     QDir::toNativeSeparators(result.path));
        QVERIFY(!QFile::exists(rig.path(QStringLiteral("wr_spr.tmp"))));
        rig.verifyIdle();
    }

    // Each row gives the tab, whether row 0 is selected, the row's track, best lap and record, and
    // the exact refusal.
    void worldRecordNotAsked_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("blt");
        QTest::addColumn<QString>("wr");
        QTest::addColumn<QString>("message");

        const QString bl1 = QStringLiteral("Blackwood GP Track");
        QTest::newRow("other tab")
            << int(MainTab::Ranks) << true << bl1 << "1:06.000"
            << "1:05.020"
            << "World Record data can only be\ndownloaded from the Single Player grid page.";
        QTest::newRow("nothing selected")
            << int(MainTab::SinglePlayer) << false << bl1 << "1:06.000"
            << "1:05.020"
            << "No replays selected.";
        // "-" as the record time counts as no record.
        QTest::newRow("no record") << int(MainTab::SinglePlayer) << true << bl1 << "1:06.000"
                                   << "-"
                                   << "There are no World Records available\nfor this car and "
                                      "track combination.";
        QTest::newRow("best lap is the record")
            << int(MainTab::SinglePlayer) << true << bl1 << "1:05.020"
            << "1:05.020"
            << "The selected replay is the current World Record\nreplay for this track && car "
               "combination.";
        QTest::newRow("track without LFSWCode")
            << int(MainTab::SinglePlayer) << true << "South City Classic"
            << "1:06.000"
            << "1:05.020"
            << "Could not obtain World Record file ID.";
    }

    // wr.ini holds only the record id, so every row is refused before any request, each with its
    // single exact message.
    void worldRecordNotAsked()
    {
        QFETCH(int, tab);
        QFETCH(bool, selected);
        Rig rig;
        QVERIFY(writeFile(rig.path(QStringLiteral("wr.ini")), "[000.XFG]\nID=2397\n"));
        rig.iniWR.load();
        SprRow row;
        row.car = QStringLiteral("XF GTI");
        QFETCH(QString, track);
        QFETCH(QString, blt);
        QFETCH(QString, wr);
        row.track = track;
        row.blt = blt;
        row.wr = wr;
        rig.sprRows.push_back(row);
        rig.view.tab = MainTab(tab);
        if (selected)
            rig.view.selections.insert(int(ListId::SinglePlayer), {0});
        rig.view.focused.insert(int(ListId::SinglePlayer), 0);
        rig.run(CommandId::ActReplayDownloadWRReplay);
        QVERIFY(rig.server.requests.isEmpty());
        QFETCH(QString, message);
        QCOMPARE(rig.messages(), QStringList{message});
        rig.verifyIdle();
    }
};

QTEST_GUILESS_MAIN(TestHotlapsController)
#include "tst_hotlapscontroller.moc"
