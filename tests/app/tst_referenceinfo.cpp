// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "FakeViewState.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/ReplayReferenceController.h"
#include "base/IniStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Subject = ReplayReferenceController::Subject;

// An application root in debug mode over a game folder with three single-player replays (two of a
// car or track the reference data does not know) and one race whose two finishers drove different
// cars.
struct Run
{
    // Holds the game folder and the config folder, removed when the run ends.
    QTemporaryDir dir;
    QString appData;
    FakeUserInterface ui;
    FakeViewState view;
    std::unique_ptr<AppRoot> appRoot;
    QList<QPair<Subject, QString>> shown; // each window opened: subject and code

    // Replays are written and the settings file prepared before the application starts, so it
    // starts with the game folder already set.
    Run()
    {
        const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
        // Blackwood config 1 and "XF GTI" are known to the reference data and show as BL1 and XFG.
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Blackwood")
            .config(1)
            .car("XF GTI")
            .bestLap(1)
            .split(1, 1, 30, 0, 0)
            .write(game + QStringLiteral("data/spr/known.spr"));
        // Fern Bay config 1 reversed is a known track, FE1R; the car is unknown.
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Fern Bay")
            .config(1)
            .reversed(1)
            .car("Mystery Car")
            .bestLap(1)
            .split(1, 1, 30, 0, 0)
            .write(game + QStringLiteral("data/spr/mystery.spr"));
        // The car is known but the track "Nowhere" is not.
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Nowhere")
            .config(1)
            .car("XF GTI")
            .bestLap(1)
            .split(1, 1, 30, 0, 0)
            .write(game + QStringLiteral("data/spr/nowhere.spr"));
        // Winner finishes the 3 laps in 300000 ms and Second 1000 ms later, so winner is the
        // race's first result row.
        ReplayBuilder::MprEntry first;
        first.playerName = "Winner";
        first.username = "winner";
        first.car = "FBM";
        first.lapsCompleted = 3;
        first.overallTime = ReplayBuilder::msTime(300000);
        // Copied so both finishers share the lap count and differ only in name, car and time.
        ReplayBuilder::MprEntry second = first;
        second.playerName = "Second";
        second.username = "second";
        second.car = "XRT";
        second.overallTime = ReplayBuilder::msTime(301000);
        ReplayBuilder::mpr()
            .version("0.7F")
            .track("South City")
            .config(1)
            .laps(3)
            .starters(2)
            .addEntry(first)
            .addEntry(second)
            .write(game + QStringLiteral("data/mpr/race.mpr"));

        appData = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
        IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        // The settings are written before start-up, so the application reads them as saved
        // settings.
        ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
        ini.save();
        // --debug makes the application write the debug log that log() reads.
        appRoot = std::make_unique<AppRoot>(
            ui, view,
            AppRoot::StartOptions{{QStringLiteral("tarvane"), QStringLiteral("--debug")},
                                  QStringLiteral(TARVANE_BINARY_DIR),
                                  appData});
        appRoot->startUp();
        // Stopping the first scan leaves the lists to the explicit build below, so all replays are
        // listed when the constructor returns.
        appRoot->timerInitScan().stop();
        // Sheets are recorded in place of a window; setting this also enables the two info
        // commands.
        appRoot->windowServices().replayReference.setShowSheet(
            [this](Subject subject, const QString &code, const ReferenceSheet &) {
                shown.append({subject, code});
            });
        appRoot->windowServices().lists.rebuildAllLists();
        // Messages from start-up and the build are dropped, so checks see only those of the test.
        ui.messages.clear();
    }
    // The application shuts down while the fakes it uses are still alive.
    ~Run() { appRoot->shutDown(); }

    QString log() const
    {
        return QString::fromUtf8(readAll(appData + QStringLiteral("/.vnk/Tarvane/LOG/debug.log")));
    }
    // Index of the replay in the single-player list, or -1 if no row has that file.
    int sprRow(const QString &file) const
    {
        const std::vector<SprRow> &rows = appRoot->windowServices().lists.sprList().rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == file)
                return int(i);
        }
        return -1;
    }
    // The result row of the driver, in the race's result order.
    int resultRow(const QString &username) const
    {
        // The results of the only race, row 0 of the multiplayer list.
        const std::vector<MprResultRow> &rows =
            appRoot->windowServices().lists.mprList().rows.at(0).results.rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].username == username)
                return int(i);
        }
        return -1;
    }
    void focus(ListId list, int row)
    {
        // A negative row focuses nothing and clears the selection.
        view.selections.insert(int(list), row < 0 ? QList<int>() : QList<int>{row});
        view.focused.insert(int(list), row);
    }
};

} // namespace

class TestReferenceInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandsNeedTheirWindows();
    void rowChoice_data();
    void rowChoice();
    void unknownNamesAreReported();
};

// Without a sheet display the info commands are disabled; setting one enables both.
void TestReferenceInfo::commandsNeedTheirWindows()
{
    QTemporaryDir appData;
    FakeUserInterface ui;
    FakeViewState view;
    AppRoot appRoot(
        ui, view,
        {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData.path()});
    appRoot.startUp();
    QVERIFY(!appRoot.commands().isEnabled(CommandId::ActReplayCarInfo));
    QVERIFY(!appRoot.commands().isEnabled(CommandId::ActReplayTrackInfo));
    appRoot.windowServices().replayReference.setShowSheet(
        [](Subject, const QString &, const ReferenceSheet &) {});
    QVERIFY(appRoot.commands().isEnabled(CommandId::ActReplayCarInfo));
    QVERIFY(appRoot.commands().isEnabled(CommandId::ActReplayTrackInfo));
    appRoot.shutDown();
}

void TestReferenceInfo::rowChoice_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("resultsFocused");
    QTest::addColumn<QString>("sprFile");  // focused single-player row
    QTest::addColumn<bool>("raceFocused"); // the race row focused and selected
    QTest::addColumn<QString>("driver");   // focused result row
    // A value ending in '.' is the message expected instead of a sheet.
    QTest::addColumn<QString>("car");      // the code the car window gets, or the message
    QTest::addColumn<QString>("track");

    const int sp = int(MainTab::SinglePlayer);
    const int mp = int(MainTab::Multiplayer);
    const QString none = QStringLiteral("Please select a replay.");
    QTest::newRow("single player") << sp << false << "known.spr" << false << ""
                                   << "XFG"
                                   << "BL1";
    // On the single-player tab the race's focus does not count: no single-player row means no
    // replay.
    QTest::newRow("single player, nothing selected")
        << sp << false << "" << true << "second" << none << none;
    // With the race list in focus the car is the winner's, FBM, and South City config 1 is SO1.
    QTest::newRow("race list") << mp << false << "known.spr" << true << "second"
                               << "FBM"
                               << "SO1";
    // The race row is focused but not selected, which counts as nothing selected.
    QTest::newRow("race list, nothing selected")
        << mp << false << "known.spr" << false << "second" << none << none;
    // The driver's car and the race's track.
    QTest::newRow("results") << mp << true << "" << true << "second"
                             << "XRT"
                             << "SO1";
    QTest::newRow("results, winner") << mp << true << "" << true << "winner"
                                     << "FBM"
                                     << "SO1";
    QTest::newRow("results, none selected") << mp << true << "" << true << "" << none << none;
    // The ranks tab shows no replay, so both commands answer with the message.
    QTest::newRow("ranks") << int(MainTab::Ranks) << false << "known.spr" << true << "winner"
                           << none << none;
}

void TestReferenceInfo::rowChoice()
{
    QFETCH(int, tab);
    QFETCH(bool, resultsFocused);
    QFETCH(QString, sprFile);
    QFETCH(bool, raceFocused);
    QFETCH(QString, driver);
    QFETCH(QString, car);
    QFETCH(QString, track);
    Run run;
    QCOMPARE(run.appRoot->windowServices().lists.mprList().rows.size(), size_t(1));
    run.view.tab = MainTab(tab);
    // Maps the tab to the list that has the focus on it.
    if (resultsFocused)
        run.view.focusedLists.insert(tab, ListId::MultiplayerResults);
    run.focus(ListId::SinglePlayer, sprFile.isEmpty() ? -1 : run.sprRow(sprFile));
    // The race stays focused under its results even with no row of the race list selected.
    run.view.focused.insert(int(ListId::Multiplayer), 0);
    run.view.selections.insert(int(ListId::Multiplayer),
                               raceFocused ? QList<int>{0} : QList<int>());
    run.focus(ListId::MultiplayerResults, driver.isEmpty() ? -1 : run.resultRow(driver));

    // Both commands run on the same focus and selection, one after the other.
    for (const auto &[id, subject, expected] :
         {std::tuple{CommandId::ActReplayCarInfo, Subject::Car, car},
          std::tuple{CommandId::ActReplayTrackInfo, Subject::Track, track}}) {
        run.shown.clear();
        run.ui.messages.clear();
        QVERIFY(run.appRoot->commands().trigger(id));
        // A message case must show exactly that message and open no sheet.
        if (expected.endsWith(QLatin1Char('.'))) {
            QCOMPARE(run.ui.messageTexts(), QStringList{expected});
            QVERIFY(run.shown.isEmpty());
        } else {
            // The sheet may arrive through the event loop, so the count is waited for.
            QTRY_COMPARE(run.shown.size(), 1);
            QVERIFY2(run.ui.messages.isEmpty(), qPrintable(run.ui.messageTexts().join(" / ")));
            QCOMPARE(int(run.shown[0].first), int(subject));
            QCOMPARE(run.shown[0].second, expected);
            // The debug log names the code that was loaded.
            const QString entry =
                subject == Subject::Car
                    ? QStringLiteral("DMod : CAR_INFO>Loading car info: ") + expected
                    : QStringLiteral("DMod : TRACK_INFO>Loading track info: ") + expected;
            QVERIFY2(run.log().contains(entry), qPrintable(run.log()));
        }
    }
}

void TestReferenceInfo::unknownNamesAreReported()
{
    Run run;
    // The mystery car is unknown: a message and a log line, no sheet.
    run.focus(ListId::SinglePlayer, run.sprRow(QStringLiteral("mystery.spr")));
    QVERIFY(run.appRoot->commands().trigger(CommandId::ActReplayCarInfo));
    QCOMPARE(run.ui.messageTexts(), QStringList{"Unknown car."});
    QVERIFY(
        run.log().contains(QStringLiteral("DMod : CAR_INFO>Could not load car info: Unknown car")));
    // The reversed track is known by its own code.
    QVERIFY(run.appRoot->commands().trigger(CommandId::ActReplayTrackInfo));
    QTRY_COMPARE(run.shown.size(), 1);
    // The reversed Fern Bay layout is shown by its own code, FE1R.
    QCOMPARE(run.shown[0].second, QStringLiteral("FE1R"));

    run.ui.messages.clear();
    // Known car but unknown track.
    run.focus(ListId::SinglePlayer, run.sprRow(QStringLiteral("nowhere.spr")));
    QVERIFY(run.appRoot->commands().trigger(CommandId::ActReplayTrackInfo));
    QCOMPARE(run.ui.messageTexts(), QStringList{"Unknown track."});
    QVERIFY(run.log().contains(
        QStringLiteral("DMod : TRACK_INFO>Could not load track info: Unknown track")));
    // Still only the sheet from Fern Bay: the unknown track opened none.
    QCOMPARE(run.shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestReferenceInfo)
#include "tst_referenceinfo.moc"
