#include "DataModuleRun.h"
#include "ReplayBuilder.h"
#include "app/ReplayFolderWatcher.h"
#include "commands/CommandTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayCacheStore.h"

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

} // namespace

class TestBackgroundScan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scanRunsBesideTheEventLoop();
    void stoppedScanStoresNothing();
    void copiedReplayAppearsWithoutACommand();
};

// The lists arrive through the event loop; meanwhile the commands that would tangle with the
// scan are held, and a rebuild asked for then follows it.
void TestBackgroundScan::scanRunsBesideTheEventLoop()
{
    DataModuleRun run([](const QString &game) { writeReplays(game, 20); });
    ListRebuildController &lists = run.dmod->lists();
    CommandTable &commands = run.dmod->commands();
    lists.setScanInBackground(true);
    QVERIFY(commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(commands.isEnabled(CommandId::ActReplayCacheSPRFiles));

    QSignalSpy finished(&lists, &ListRebuildController::scanFinished);
    lists.RebuildAllLists();
    QVERIFY(lists.isScanning());
    QVERIFY(!commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(!commands.isEnabled(CommandId::ActReplayCacheSPRFiles));
    QVERIFY(!commands.trigger(CommandId::ActReplayRebuildList));
    lists.RebuildSPRList(); // follows the running scan
    QVERIFY(finished.wait());
    QCOMPARE(lists.sprList().rows.size(), size_t(20));
    QCOMPARE(lists.mprList().rows.size(), size_t(20));
    lists.waitForScan();
    QCOMPARE(finished.size(), 2);
    QVERIFY(!lists.isScanning());
    QVERIFY(commands.isEnabled(CommandId::ActReplayRebuildList));
    QVERIFY(commands.isEnabled(CommandId::ActReplayCacheSPRFiles));
    QCOMPARE(cachedRows(run.dmod->dataFolder(), CacheKind::SinglePlayer), 20);
    QCOMPARE(cachedRows(run.dmod->dataFolder(), CacheKind::MultiplayerResults), 20);
}

// Quitting in the middle of a scan: nothing it read reaches the caches or the lists, the cache
// files stay whole, and the next run scans as if it had never been.
void TestBackgroundScan::stoppedScanStoresNothing()
{
    {
        DataModuleRun run([](const QString &game) { writeReplays(game, 200); });
        ListRebuildController &lists = run.dmod->lists();
        lists.setScanInBackground(true);
        lists.RebuildAllLists();
        QVERIFY(lists.isScanning());
        lists.RebuildAllLists();
        run.dmod->DataModuleDestroy();
        QVERIFY(!lists.isScanning());
        QVERIFY(lists.sprList().rows.empty());
        QVERIFY(run.dmod->commands().isEnabled(CommandId::ActReplayRebuildList));
        const QString dataFolder = run.dmod->dataFolder();
        QCOMPARE(cachedRows(dataFolder, CacheKind::SinglePlayer), 0);
        QCOMPARE(cachedRows(dataFolder, CacheKind::Multiplayer), 0);
        QCOMPARE(cachedRows(dataFolder, CacheKind::MultiplayerResults), 0);
    }
}

// The lists follow the folders: a replay the game saves shows once the folder is quiet, from a
// scan that reads only the new files.
void TestBackgroundScan::copiedReplayAppearsWithoutACommand()
{
    DataModuleRun run([](const QString &game) { writeReplays(game, 5); });
    ListRebuildController &lists = run.dmod->lists();
    lists.setScanInBackground(true);
    lists.folderWatcher().setQuietPeriod(10);
    lists.RebuildAllLists();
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
}

QTEST_GUILESS_MAIN(TestBackgroundScan)
#include "tst_backgroundscan.moc"
