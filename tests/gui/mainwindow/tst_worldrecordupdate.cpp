// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "app/WindowServices.h"
#include "base/IniStore.h"
#include "catalogue/SprReferenceColumns.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The game folder and an account that talks to the local stand-in without pausing.
void writeAccount(IniStore &ini, const QString &game, const QString &serviceUrl)
{
    // The game folder and the service address come from the caller. The key "key123" is what
    // updateFromTheWindow later finds as the request's idk value.
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IKE"), 0);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IDKeyVC"), 0);
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"), QStringLiteral("key123"));
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"), serviceUrl);
    // No pause between requests, so the test does not wait on it.
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
}

// The window over its data folder as the program starts it, up to its first scan.
void startWindow(MainWindow &mainWindow, AppRoot &appRoot)
{
    // Same start-up sequence as the telemetry test's Run, but here attach receives appRoot's
    // toolbar decision. The caller waits for the scan when it needs to.
    appRoot.startUp();
    mainWindow.attach(appRoot.windowServices(), appRoot.toolbarDecision());
    appRoot.timerInitScan().stop();
    for (int tick = 0; tick < 50; ++tick)
        appRoot.timerInitScanTimer();
}

} // namespace

// "Update World Records" from the window, end to end: the request to the configured service,
// the conversion into wr.ini, the refreshed list and the status bar.
class TestWorldRecordUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void updateFromTheWindow();
    void downloadedRecordIsSelected_data();
    void downloadedRecordIsSelected();
    void rowsChangedDuringTheRefresh_data();
    void rowsChangedDuringTheRefresh();
};

void TestWorldRecordUpdate::updateFromTheWindow()
{
    LoopbackHttpServer service;
    QVERIFY(service.listen());
    // The default answer is served for every request.
    service.defaultAnswer.body = "2397 000 XFG 30100 66480 0 92900 1 manolixsvouros\n";

    QTemporaryDir dir;
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
    // Its third split is 1:32.90, which is 92900 ms, the record's time. That is why the WR
    // difference below comes out as +0:00.000.
    ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .config(1)
        .car("XF GTI")
        .bestLap(1)
        .split(1, 0, 30, 10, 0)
        .split(2, 1, 6, 48, 0)
        .split(3, 1, 32, 90, 0)
        .write(game + QStringLiteral("data/spr/record.spr"));

    const QString appData = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), 20);
    writeAccount(ini, game, service.url());
    QVERIFY(ini.save());

    MainWindow mainWindow;
    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    startWindow(mainWindow, appRoot);
    // A 5 ms cooldown tick makes re-enabling the command a matter of milliseconds instead of the
    // normal interval.
    appRoot.lfsWorld().setCooldownTickInterval(5ms);

    QAbstractItemModel *rows = mainWindow.listPanel(ListId::SinglePlayer)->model();
    QCOMPARE(rows->rowCount(), 1);
    // "-" is shown while no record is known.
    QCOMPARE(rows->index(0, SprTableModel::WR).data().toString(), QStringLiteral("-"));
    QAction *update = mainWindow.action(CommandId::ActLFSWUpdateWR);
    QVERIFY(update->isEnabled());

    // How the window stands once the answer has been handled.
    bool enabledAfterAnswer = true;
    bool windowEnabledAfterAnswer = false;
    // mainWindow is the context object, so the lambda runs in its thread and is disconnected if
    // the window goes.
    QObject::connect(&appRoot.lfsWorld(), &LFSWorldService::requestFinished, &mainWindow, [&] {
        enabledAfterAnswer = update->isEnabled();
        windowEnabledAfterAnswer =
            mainWindow.isEnabled() && mainWindow.centralWidget()->isEnabled();
    });
    update->trigger();
    // QTRY_ polls with the event loop running, for up to 10 s, so the request, its handling and
    // the list refresh can happen.
    QTRY_COMPARE_WITH_TIMEOUT(rows->index(0, SprTableModel::WR).data().toString(),
                              QStringLiteral("1:32.900"), 10000);
    QCOMPARE(rows->index(0, SprTableModel::WRDiff).data().toString(), QStringLiteral("+0:00.000"));
    // Exactly one request goes out, and it carries the configured key as its idk query value.
    QCOMPARE(service.requests.size(), 1);
    QCOMPARE(service.requests.first().queryValue(QStringLiteral("idk")), QStringLiteral("key123"));
    const QString status = mainWindow.statusPanel(StatusPanel::WorldRecords)->text();
    // After an update, the status panel holds a time rather than "Never".
    QVERIFY2(status.startsWith(QStringLiteral("WR Updated: ")) &&
                 !status.endsWith(QStringLiteral("Never")),
             qPrintable(status));
    // The cooldown holds the command back, then gives it back on its fifth tick.
    QVERIFY(!enabledAfterAnswer);
    QVERIFY(windowEnabledAfterAnswer);
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), 8000);

    IniStore wr(appData + QStringLiteral("/.vnk/Tarvane/wr.ini"));
    QVERIFY(wr.load());
    // The answer's 92900 is stored under the 000.XFG section as Time.
    QCOMPARE(wr.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")),
             QStringLiteral("92900"));
    appRoot.shutDown();
}

void TestWorldRecordUpdate::downloadedRecordIsSelected_data()
{
    // The same test runs with the list rebuild done at once and done in the background.
    QTest::addColumn<bool>("background");
    QTest::newRow("lists built at once") << false;
    QTest::newRow("lists built in the background") << true;
}

// The world record's replay lands in the list selected, and the status bar says where it went.
void TestWorldRecordUpdate::downloadedRecordIsSelected()
{
    QFETCH(bool, background);
    LoopbackHttpServer service;
    QVERIFY(service.listen());
    // Answers are queued in order: the first request, the record update, gets the table line, and
    // the second, the replay download, gets a replay's bytes.
    service.answers.enqueue(
        LoopbackHttpServer::body("2397 000 XFG 30100 66480 0 92900 1 manolixsvouros\n"));
    // Builds a one-split replay timed one minute, `seconds` and 90 hundredths. lap(32) is 1:32.90,
    // the record's time; mine is 1:35.90 and older 1:38.90.
    const auto lap = [](int seconds) {
        return ReplayBuilder::spr()
            .version("0.7F")
            .track("Blackwood")
            .config(1)
            .car("XF GTI")
            .bestLap(1)
            .split(1, 1, seconds, 90, 0);
    };
    service.answers.enqueue(LoopbackHttpServer::body(lap(32).data()));

    QTemporaryDir dir;
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
    lap(35).write(game + QStringLiteral("data/spr/mine.spr"));
    lap(38).write(game + QStringLiteral("data/spr/older.spr"));
    const QString appData = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("UsePremiumStats"), 1);
    writeAccount(ini, game, service.url());
    QVERIFY(ini.save());

    MainWindow mainWindow;
    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    startWindow(mainWindow, appRoot);
    // The first scan is waited for before the mode is switched, so the background setting applies
    // only to the rebuild after the download.
    appRoot.windowServices().lists.waitForScan();
    appRoot.windowServices().lists.setScanInBackground(background);
    ListPanel *list = mainWindow.listPanel(ListId::SinglePlayer);
    const auto file = [list](int row) {
        return list->model()->index(row, SprTableModel::File).data().toString();
    };
    mainWindow.action(CommandId::ActLFSWUpdateWR)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->index(0, SprTableModel::WR).data().toString(),
                              QStringLiteral("1:32.900"), 10000);

    // The test does not rely on the row order; mine.spr's row is found by name, and with two rows
    // it is otherwise row 1.
    const int mine = file(0) == QLatin1String("mine.spr") ? 0 : 1;
    list->selectRows({mine});
    mainWindow.action(CommandId::ActReplayDownloadWRReplay)->trigger();
    // The download adds a third row; waitForScan then lets a background rebuild settle before the
    // selection is read.
    QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 3, 10000);
    appRoot.windowServices().lists.waitForScan();
    // The expected name carries the track code, the car code and the record time 1:32.900 written
    // without separators.
    const QString stored = QStringLiteral("manolixsvouros_BL1_XFG_132900.spr");
    QCOMPARE(list->selectedRows().size(), 1);
    QCOMPARE(file(list->selectedRows().constFirst()), stored);
    QCOMPARE(file(list->focusedRow()), stored);
    // The hint gives the full path in native separators.
    QCOMPARE(mainWindow.statusPanel(StatusPanel::Hint)->text(),
             QStringLiteral("World record replay saved: ") +
                 QDir::toNativeSeparators(game + QStringLiteral("data/spr/") + stored));
    appRoot.shutDown();
}

void TestWorldRecordUpdate::rowsChangedDuringTheRefresh_data()
{
    // Each row does something different to the rows while the reference columns are being
    // computed.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("a row removed") << QStringLiteral("remove");
    QTest::newRow("the list rebuilt") << QStringLiteral("rebuild");
    QTest::newRow("the same table again") << QStringLiteral("again");
    QTest::newRow("the personal bests") << QStringLiteral("personal bests");
}

// The columns are computed on a worker after the answer has been handled; whatever happens to
// the rows meanwhile, they end as the tables say, each row with its own cells, and so do the
// personal records.
void TestWorldRecordUpdate::rowsChangedDuringTheRefresh()
{
    QFETCH(QString, meanwhile);
    LoopbackHttpServer service;
    QVERIFY(service.listen());
    // One record for each of the two cars in the laps below.
    service.defaultAnswer.body = "2397 000 XFG 30100 66480 0 92900 1 champ\n"
                                 "2398 000 FBM 30100 66480 0 62900 1 champ\n";

    QTemporaryDir dir;
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
    // Laps of different times, and of two cars: a row given another's cells shows it.
    const QList<std::pair<QByteArray, int>> laps{{"XF GTI", 35},
                                                 {"XF GTI", 31},
                                                 {"FORMULA BMW FB02", 4},
                                                 {"XF GTI", 40},
                                                 {"FORMULA BMW FB02", 9}};
    for (int i = 0; i < laps.size(); ++i)
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Blackwood")
            .config(1)
            .car(laps.at(i).first)
            .bestLap(1)
            .split(1, 1, laps.at(i).second, 10 * i, 0)
            .write(game + QStringLiteral("data/spr/lap%1.spr").arg(i));
    const QString appData = dir.filePath(QStringLiteral("config"));
    const QString data = appData + QStringLiteral("/.vnk/Tarvane/");
    QDir().mkpath(data);
    // Personal bests are written beforehand so the PB columns have a time for each car.
    IniStore pb(data + QStringLiteral("pb.ini"));
    pb.writeString(QStringLiteral("000.XFG"), QStringLiteral("Time"), QStringLiteral("93500"));
    pb.writeString(QStringLiteral("000.FBM"), QStringLiteral("Time"), QStringLiteral("64000"));
    QVERIFY(pb.save());
    IniStore ini(data + QStringLiteral("Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    writeAccount(ini, game, service.url());
    QVERIFY(ini.save());

    MainWindow mainWindow;
    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    startWindow(mainWindow, appRoot);
    ListRebuildController &lists = appRoot.windowServices().lists;
    lists.waitForScan();
    // One row for each of the five files.
    QCOMPARE(lists.sprList().rows.size(), size_t(laps.size()));

    bool handled = false;
    QObject::connect(&appRoot.lfsWorld(), &LFSWorldService::requestFinished, &mainWindow, [&] {
        // The refresh has just been started on its worker.
        if (meanwhile == QLatin1String("remove"))
            lists.removeSprRows({0, 2});
        else if (meanwhile == QLatin1String("rebuild"))
            lists.rebuildSPRList();
        else if (meanwhile == QLatin1String("again"))
            lists.refreshReferenceColumns(LFSWRequest::WR);
        else
            lists.refreshReferenceColumns(LFSWRequest::PB);
        handled = true;
    });
    mainWindow.action(CommandId::ActLFSWUpdateWR)->trigger();
    // First wait for the handler to have run, then for both the rebuild and the column worker to
    // finish, before reading rows.
    QTRY_VERIFY_WITH_TIMEOUT(handled, 10000);
    lists.waitForScan();
    lists.waitForReferenceColumns();

    // What refreshing the rows as they now are, from the tables as stored, gives.
    std::vector<SprRow> expected = lists.sprList().rows;
    IniStore wr(data + QStringLiteral("wr.ini"));
    QVERIFY(wr.load());
    // pb is reloaded from disk so the expected cells use the file as it now stands.
    QVERIFY(pb.load());
    SprReferenceColumns columns(appRoot.windowServices().reference, appRoot.carInfoPath(),
                                appRoot.trackInfoPath());
    columns.refreshWRColumns(expected, wr);
    columns.refreshPBColumns(expected, pb);
    // The file name sits beside the computed cells, so a row given another row's cells fails the
    // comparison.
    const auto cells = [](const SprRow &row) {
        return QStringList{row.file,
                           row.wr,
                           row.wrDiff,
                           row.wrDiffPC,
                           row.benchmark,
                           row.benchmarkDiff,
                           row.benchmarkDiffPC,
                           row.onlinePB,
                           row.onlinePBDiff,
                           QString::number(row.wrIcon)};
    };
    const std::vector<SprRow> &rows = lists.sprList().rows;
    QCOMPARE(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(cells(rows[i]), cells(expected[i]));
        // Every row's WR is a time, so both cars' records were found.
        QVERIFY(rows[i].wr.contains(QLatin1Char(':')));
    }
    QVERIFY(!lists.personalRecords().empty());
    // Each personal record's row must show the same cells as its best.
    for (const PersonalRecord &record : lists.personalRecords())
        QCOMPARE(cells(record.best), cells(rows[size_t(record.row)]));
    appRoot.shutDown();
}

QTEST_MAIN(TestWorldRecordUpdate)
#include "tst_worldrecordupdate.moc"
