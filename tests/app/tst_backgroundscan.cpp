// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "RafBuilder.h"
#include "ReplayBuilder.h"
#include "app/ReplayFavouritesController.h"
#include "app/ReplayFolderWatcher.h"
#include "app/WindowServices.h"
#include "base/IniStore.h"
#include "commands/CommandTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayCacheStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

void writeReplays(const QString &game, int count, int first = 0)
{
    for (int i = first; i < first + count; ++i) {
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Blackwood")
            .car("XF GTI")
            .bestLap(1)
            .split(1, 1, 20 + i % 30, 0, 0)
            .write(game + QStringLiteral("data/spr/lap%1.spr").arg(i));
        ReplayBuilder::mpr().version("0.7F").track("Aston").write(
            game + QStringLiteral("data/mpr/race%1.mpr").arg(i));
    }
}

int cachedRows(const QString &dataFolder, CacheKind kind)
{
    ReplayCacheStore store(dataFolder + QStringLiteral("DB/"));
    if (!store.open().isEmpty())
        return -1; // a cache file had to be moved aside: it was left half-written
    return store.table(kind).rowCount();
}

// The LFSWorld sections of Blackwood GP Track and its reversed layout in the XF GTI.
const QString Forward = QStringLiteral("000.XFG");
const QString Reversed = QStringLiteral("001.XFG");

// A Blackwood GP Track lap of 1:<seconds>.<hundredths>0 in the car; no lap time at all when
// seconds is negative.
void writeLap(const QString &path, int seconds, int hundredths = 0,
              const QByteArray &car = "XF GTI")
{
    ReplayBuilder replay = ReplayBuilder::spr();
    replay.version("0.7F").track("Blackwood").config(1).car(car).username("driver").hlvc(1);
    if (seconds >= 0)
        replay.bestLap(1).split(1, 1, seconds, hundredths, 0);
    replay.write(path);
}

// One value into wr.ini or pb.ini as the statistics updates leave them; an empty value is left
// out, but the file exists.
void storeTime(const QString &iniPath, const QString &section, const QString &key,
               const QString &value)
{
    IniStore ini(iniPath);
    ini.load();
    if (!value.isEmpty())
        ini.writeString(section, key, value);
    QVERIFY2(ini.save(), qPrintable(iniPath));
}

// Stored times for the forward layout, and a slow personal best and benchmark for the reversed
// one: a lap compared with the wrong section would look like news.
void storeForwardTimes(const QString &dataFolder, const QString &pbTime, const QString &benchmark)
{
    const QString pb = dataFolder + QStringLiteral("pb.ini");
    const QString wr = dataFolder + QStringLiteral("wr.ini");
    storeTime(pb, Forward, QStringLiteral("Time"), pbTime);
    storeTime(wr, Forward, QStringLiteral("Benchmark"), benchmark);
    storeTime(pb, Reversed, QStringLiteral("Time"), QStringLiteral("200000"));
    storeTime(wr, Reversed, QStringLiteral("Benchmark"), QStringLiteral("3:20.000"));
}

QStringList hints(const FakeUserInterface &ui)
{
    QStringList texts;
    for (const auto &[panel, text] : ui.statusTexts) {
        if (panel == StatusPanel::Hint)
            texts.append(text);
    }
    return texts;
}

// An application root whose lists follow the game folder. The folder already holds old.spr, a lap
// of 1:20.000 that beats every stored time: listed before, it is never news.
struct FollowedFolder
{
    AppRootRun run;
    ListRebuildController &lists;

    explicit FollowedFolder(const std::function<void(const QString &dataFolder)> &fillData)
        : run([](const QString &game) { writeLap(game + QStringLiteral("data/spr/old.spr"), 20); },
              {}, fillData),
          lists(run.appRoot->windowServices().lists)
    {
        lists.setScanInBackground(true);
        lists.folderWatcher().setQuietPeriod(10);
        lists.rebuildAllLists();
        lists.waitForScan();
        run.ui.statusTexts.clear();
    }
    QString spr(const QString &file) const { return run.game + QStringLiteral("data/spr/") + file; }
    // Waits for the lists to follow the changes made in the folder.
    bool followed()
    {
        QSignalSpy rebuilt(&lists, &ListRebuildController::sprListRebuilt);
        if (!rebuilt.wait())
            return false;
        lists.waitForScan();
        return true;
    }
};

} // namespace

class TestBackgroundScan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scanRunsBesideTheEventLoop();
    void stoppedScanStoresNothing();
    void copiedReplayAppearsWithoutACommand();
    void starDuringAScanSurvivesIt();
    void newLapShowsInTheStatusBar_data();
    void newLapShowsInTheStatusBar();
    void listedReplayIsNoNews();
    void burstKeepsThePersonalBest_data();
    void burstKeepsThePersonalBest();
};

// The lists arrive through the event loop; meanwhile the commands that would tangle with the
// scan are held, and a rebuild asked for then follows it.
void TestBackgroundScan::scanRunsBesideTheEventLoop()
{
    AppRootRun run([](const QString &game) { writeReplays(game, 20); });
    ListRebuildController &lists = run.appRoot->windowServices().lists;
    CommandTable &commands = run.appRoot->commands();
    lists.setScanInBackground(true);
    QVERIFY(commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(commands.isEnabled(CommandId::ActReplayCacheSPRFiles));

    QSignalSpy finished(&lists, &ListRebuildController::scanFinished);
    lists.rebuildAllLists();
    QVERIFY(lists.isScanning());
    QVERIFY(!commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(!commands.isEnabled(CommandId::ActReplayCacheSPRFiles));
    QVERIFY(!commands.trigger(CommandId::ActReplayRebuildList));
    lists.rebuildSPRList(); // follows the running scan
    QVERIFY(finished.wait());
    QCOMPARE(lists.sprList().rows.size(), size_t(20));
    QCOMPARE(lists.mprList().rows.size(), size_t(20));
    lists.waitForScan();
    QCOMPARE(finished.size(), 2);
    QVERIFY(!lists.isScanning());
    QVERIFY(commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(commands.isEnabled(CommandId::ActReplayCacheSPRFiles));
    QCOMPARE(cachedRows(run.appRoot->dataFolder(), CacheKind::SinglePlayer), 20);
    QCOMPARE(cachedRows(run.appRoot->dataFolder(), CacheKind::MultiplayerResults), 20);
}

// The worker builds the new list from the stars as they were when the scan began; a star set
// meanwhile is on the list it shows all the same.
void TestBackgroundScan::starDuringAScanSurvivesIt()
{
    AppRootRun run([](const QString &game) { writeReplays(game, 50); });
    ListRebuildController &lists = run.appRoot->windowServices().lists;
    lists.rebuildAllLists();
    const int row = run.sprRowOf(QStringLiteral("lap7.spr"));
    QVERIFY(row >= 0);
    lists.setScanInBackground(true);
    lists.rebuildAllLists();
    QVERIFY(lists.isScanning());
    run.appRoot->windowServices().replayFavourites.setFavourite({row}, true);
    lists.waitForScan();
    QVERIFY(lists.sprList().rows[size_t(run.sprRowOf(QStringLiteral("lap7.spr")))].favourite);
}

// Quitting in the middle of a scan: nothing it read reaches the caches or the lists, the cache
// files stay whole, and the next run scans as if it had never been.
void TestBackgroundScan::stoppedScanStoresNothing()
{
    {
        AppRootRun run([](const QString &game) { writeReplays(game, 200); });
        ListRebuildController &lists = run.appRoot->windowServices().lists;
        lists.setScanInBackground(true);
        lists.rebuildAllLists();
        QVERIFY(lists.isScanning());
        lists.rebuildAllLists();
        run.appRoot->shutDown();
        QVERIFY(!lists.isScanning());
        QVERIFY(lists.sprList().rows.empty());
        QVERIFY(run.appRoot->commands().isEnabled(CommandId::ActReplayRebuildList));
        const QString dataFolder = run.appRoot->dataFolder();
        QCOMPARE(cachedRows(dataFolder, CacheKind::SinglePlayer), 0);
        QCOMPARE(cachedRows(dataFolder, CacheKind::Multiplayer), 0);
        QCOMPARE(cachedRows(dataFolder, CacheKind::MultiplayerResults), 0);
    }
}

// The lists follow the folders: a replay the game saves shows once the folder is quiet, from a
// scan that reads only the new files, and leaves no progress bar behind.
void TestBackgroundScan::copiedReplayAppearsWithoutACommand()
{
    AppRootRun run([](const QString &game) {
        writeReplays(game, 5);
        QDir().mkpath(game + QStringLiteral("data/raf"));
    });
    ListRebuildController &lists = run.appRoot->windowServices().lists;
    lists.setScanInBackground(true);
    lists.folderWatcher().setQuietPeriod(10);
    lists.rebuildAllLists();
    lists.waitForScan();
    QCOMPARE(lists.sprList().rows.size(), size_t(5));

    QSignalSpy rebuilt(&lists, &ListRebuildController::sprListRebuilt);
    const quint64 opensBefore = FileAccess::openCount();
    writeReplays(run.game, 1, 5);
    QVERIFY(rebuilt.wait());
    lists.waitForScan();
    // Each new file is read for its record and fingerprint, the race also for its results.
    QVERIFY(FileAccess::openCount() - opensBefore <= 4);
    QCOMPARE(lists.sprList().rows.size(), size_t(6));
    QCOMPARE(lists.mprList().rows.size(), size_t(6));
    QVERIFY(run.ui.messages.isEmpty());
    QVERIFY(!run.ui.progressVisible);

    // A lap the analyser saves comes in the same way.
    const qsizetype lapsBefore = qsizetype(lists.rafRows().size());
    RafBuilder::straightLap(50, 100).write(run.game + QStringLiteral("data/raf/lap.raf"));
    QSignalSpy lapsRebuilt(&lists, &ListRebuildController::rafRowsRebuilt);
    QVERIFY(lapsRebuilt.wait());
    lists.waitForScan();
    QCOMPARE(qsizetype(lists.rafRows().size()), lapsBefore + 1);
}

void TestBackgroundScan::newLapShowsInTheStatusBar_data()
{
    QTest::addColumn<int>("pbTime");        // pb.ini, milliseconds; negative: none stored
    QTest::addColumn<QString>("benchmark"); // wr.ini
    QTest::addColumn<int>("lapSeconds");    // of new.spr's 1:ss.000; negative: no lap time
    QTest::addColumn<QString>("news");

    const QString pb = QStringLiteral("New personal best: 1:29.000 on Blackwood GP Track in XF GTI "
                                      "(new.spr)");
    const QString within =
        QStringLiteral("Within the benchmark: 1:29.000 on Blackwood GP Track in XF GTI (new.spr)");
    QTest::newRow("beats the personal best") << 90000 << "1:27.550" << 29 << pb;
    QTest::newRow("beats both: the personal best counts") << 90000 << "1:30.000" << 29 << pb;
    QTest::newRow("within the benchmark, slower than the PB")
        << 88000 << "1:29.500" << 29 << within;
    QTest::newRow("on the benchmark") << 88000 << "1:29.000" << 29 << within;
    QTest::newRow("within the benchmark, no PB") << -1 << "1:29.500" << 29 << within;
    QTest::newRow("PB stored as none") << 0 << "1:29.500" << 29 << within;
    QTest::newRow("slower than both") << 88000 << "1:27.550" << 29 << QString();
    QTest::newRow("no stored times") << -1 << "" << 29 << QString();
    QTest::newRow("ties the PB: no new one") << 89000 << "1:27.550" << 29 << QString();
    QTest::newRow("ties the PB, within the benchmark") << 89000 << "1:29.500" << 29 << within;
    QTest::newRow("no lap time") << 90000 << "1:30.000" << -1 << QString();
}

// A replay the game saves is measured against the stored personal best and benchmark of its
// track and car; only the new replay is told about.
void TestBackgroundScan::newLapShowsInTheStatusBar()
{
    QFETCH(int, pbTime);
    QFETCH(QString, benchmark);
    QFETCH(int, lapSeconds);
    QFETCH(QString, news);
    FollowedFolder folder([&](const QString &data) {
        storeForwardTimes(data, pbTime < 0 ? QString() : QString::number(pbTime), benchmark);
    });

    writeLap(folder.spr(QStringLiteral("new.spr")), lapSeconds);
    QVERIFY(folder.followed());
    QVERIFY(folder.run.sprRowOf(QStringLiteral("new.spr")) >= 0);
    QCOMPARE(hints(folder.run.ui), news.isEmpty() ? QStringList() : QStringList{news});
}

// News is a replay not listed before, whatever its file is called: a renamed replay is none, a
// new lap saved over a listed file is.
void TestBackgroundScan::listedReplayIsNoNews()
{
    FollowedFolder folder(
        [](const QString &data) { storeForwardTimes(data, QStringLiteral("90000"), QString()); });

    QVERIFY(QFile::rename(folder.spr(QStringLiteral("old.spr")),
                          folder.spr(QStringLiteral("renamed.spr"))));
    QVERIFY(folder.followed());
    QVERIFY(folder.run.sprRowOf(QStringLiteral("renamed.spr")) >= 0);
    QCOMPARE(hints(folder.run.ui), QStringList());

    writeLap(folder.spr(QStringLiteral("slow.spr")), 35);
    QVERIFY(folder.followed());
    QVERIFY(folder.run.sprRowOf(QStringLiteral("slow.spr")) >= 0);
    QCOMPARE(hints(folder.run.ui), QStringList());

    // A new lap saved under a listed name, written over the old file in place.
    writeLap(folder.spr(QStringLiteral("slow.spr")), 29, 50);
    QVERIFY(folder.followed());
    QCOMPARE(hints(folder.run.ui),
             QStringList{QStringLiteral(
                 "New personal best: 1:29.500 on Blackwood GP Track in XF GTI (slow.spr)")});
}

void TestBackgroundScan::burstKeepsThePersonalBest_data()
{
    // a.spr is written before b.spr: whether the folder lists by name, by creation or by a hash
    // of the name, the two rows put the personal best on both sides of the other lap.
    QTest::addColumn<QString>("pbFile");
    QTest::addColumn<QString>("benchmarkFile");
    QTest::newRow("personal best in a.spr") << QStringLiteral("a.spr") << QStringLiteral("b.spr");
    QTest::newRow("personal best in b.spr") << QStringLiteral("b.spr") << QStringLiteral("a.spr");
}

// Several new replays at once leave one line in the status bar: a new personal best is not
// covered by a lap that only reaches the benchmark, whichever the list has first.
void TestBackgroundScan::burstKeepsThePersonalBest()
{
    QFETCH(QString, pbFile);
    QFETCH(QString, benchmarkFile);
    FollowedFolder folder([](const QString &data) {
        storeForwardTimes(data, QStringLiteral("90000"), QString());
        storeTime(data + QStringLiteral("wr.ini"), QStringLiteral("000.XRT"),
                  QStringLiteral("Benchmark"), QStringLiteral("1:30.000"));
    });

    // Both are written before the event loop runs again: one quiet period covers them.
    const auto write = [&](const QString &file) {
        if (file == pbFile)
            writeLap(folder.spr(file), 29);
        else
            writeLap(folder.spr(file), 29, 0, "XR GT TURBO");
    };
    write(QStringLiteral("a.spr"));
    write(QStringLiteral("b.spr"));
    QVERIFY(folder.followed());
    QVERIFY(folder.run.sprRowOf(pbFile) >= 0);
    QVERIFY(folder.run.sprRowOf(benchmarkFile) >= 0);
    QCOMPARE(folder.run.ui.statusText(StatusPanel::Hint),
             QStringLiteral("New personal best: 1:29.000 on Blackwood GP Track in XF GTI (%1)")
                 .arg(pbFile));
}

QTEST_GUILESS_MAIN(TestBackgroundScan)
#include "tst_backgroundscan.moc"
