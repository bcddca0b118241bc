// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "FakeViewState.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "replay/ReplayCacheStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One run of the application root over a given per-user folder.
struct Run
{
    FakeUserInterface ui;
    FakeViewState view;
    AppRoot appRoot;
    Run(const QString &appData, const QStringList &arguments = {QStringLiteral("tarvane")})
        : appRoot(ui, view, {arguments, QStringLiteral(TARVANE_BINARY_DIR), appData})
    {
        appRoot.startUp();
    }
};

QString makeGameFolder(const QTemporaryDir &dir, bool withExe)
{
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")), withExe);
    ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .car("XF GTI")
        .bestLap(1)
        .split(1, 1, 30, 0, 0)
        .write(game + QStringLiteral("data/spr/lap.spr"));
    ReplayBuilder::mpr().version("0.7F").write(game + QStringLiteral("data/mpr/race.mpr"));
    return game;
}

// The rows of the single-player cache as the file holds them now.
int cachedSprRows(const AppRoot &appRoot)
{
    ReplayCacheStore store(appRoot.dataFolder() + QStringLiteral("DB/"));
    store.open();
    return store.table(CacheKind::SinglePlayer).rowCount();
}

void storeGameFolder(const QString &appData, const QString &game)
{
    QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
    QVERIFY(ini.save());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstRunCreatesFoldersAndTables();
    void debugLogHoldsOnlyThisRun();
    void firstScanRunsOnceOnTheFiftiethTick();
    void gameFolderWithoutExeIsNotScanned();
    void cacheSwitchDecidesWhatTheRebuildStores();
    void unreadableCacheIsToldOnce();
    void skippedReplayIsNamed();
    void chosenGameFolderMustHoldTheGame();
    void updatingDataFileLoggedOnlyOnReset();
    void resetSettingsMovedAsideAndTold();
    void unreadableSettingsToldOnceAndKept();
    void failedSaveIsShownAndFailsTheRun_data();
    void failedSaveIsShownAndFailsTheRun();
    void freshAccountGetsPrivateDataFolder();
    void dataFolderProblemIsShown();
};

void TestStartup::firstRunCreatesFoldersAndTables()
{
    QTemporaryDir appData;
    {
        Run run(appData.path());
        const QString data = run.appRoot.dataFolder();
        QCOMPARE(data, appData.path() + QStringLiteral("/.vnk/Tarvane/"));
        for (const char *path :
             {"DB", "LOG", "DB/SPRCache.dat", "DB/MPRCache.dat", "DB/MPRResultsCache.dat"})
            QVERIFY2(QFileInfo::exists(data + QLatin1String(path)), path);
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("LOG/debug.log")));
        QVERIFY(!run.appRoot.timerInitScan().isActive());
        QCOMPARE(run.ui.statusText(StatusPanel::WorldRecords), QStringLiteral("WR Updated: Never"));
        QCOMPARE(run.ui.statusText(StatusPanel::PersonalBests),
                 QStringLiteral("Online PB Updated: Never"));
        QVERIFY(run.appRoot.shutDown());
    }
    IniStore ini(appData.path() + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    QVERIFY(ini.load());
    QCOMPARE(ini.readInteger(QStringLiteral("Data"), QStringLiteral("Version"), -1), 2);
    QCOMPARE(ini.readInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), -1), 20);
}

void TestStartup::debugLogHoldsOnlyThisRun()
{
    QTemporaryDir appData;
    const QStringList debug = {QStringLiteral("tarvane"), QStringLiteral("--debug")};
    for (int i = 0; i < 2; ++i) {
        Run run(appData.path(), debug);
        run.appRoot.writeDebugLog(QStringLiteral(" : TEST"), QStringLiteral("run %1").arg(i));
        QVERIFY(run.appRoot.shutDown());
    }
    QFile log(appData.path() + QStringLiteral("/.vnk/Tarvane/LOG/debug.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    QVERIFY(!text.contains(QStringLiteral("run 0")));
    QVERIFY(text.contains(QStringLiteral("DMod : TEST>run 1\r\n")));
    QCOMPARE(text.count(QStringLiteral("NEW SESSION")), 1);
    QVERIFY(text.contains(QStringLiteral("DMod: DEINIT>[---------- END SESSION ----------]")));
}

void TestStartup::firstScanRunsOnceOnTheFiftiethTick()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, true);
    storeGameFolder(dir.filePath(QStringLiteral("config")), game);
    Run run(dir.filePath(QStringLiteral("config")));
    QCOMPARE(run.appRoot.windowServices().gameFolder.folder(), game);
    QVERIFY(run.appRoot.commands().isEnabledByRules(CommandId::ActFileLaunchLFS));
    QVERIFY(run.ui.panelVisible);
    QCOMPARE(run.ui.progressMaximum, 2);
    QVERIFY(run.appRoot.timerInitScan().isActive());
    QCOMPARE(run.appRoot.timerInitScan().interval(), 1);

    QSignalSpy scans(&run.appRoot.windowServices().lists, &ListRebuildController::sprListRebuilt);
    run.appRoot.timerInitScan().stop(); // ticks are driven by hand
    for (int tick = 1; tick < 50; ++tick)
        run.appRoot.timerInitScanTimer();
    QCOMPARE(scans.count(), 0);
    run.appRoot.timerInitScanTimer();
    QCOMPARE(scans.count(), 1);
    QCOMPARE(run.appRoot.windowServices().lists.sprFiles().size(), 1);
    QCOMPARE(run.appRoot.windowServices().lists.mprRecords().size(), 1);
    QCOMPARE(run.appRoot.windowServices().lists.sprList().rows.size(), size_t(1));
    QCOMPARE(run.appRoot.windowServices().lists.sprList().rows.front().blt,
             QStringLiteral("1:30.000"));
    QCOMPARE(run.appRoot.windowServices().lists.mprList().rows.size(),
             size_t(1)); // a race without finishers
    QCOMPARE(run.ui.statusText(StatusPanel::ReplayCounts),
             QStringLiteral("Replays: 2, (SPR: 1, MPR: 1)"));
    QVERIFY(!run.ui.panelVisible);
    QCOMPARE(run.ui.busyDepth, 0);
    for (int tick = 0; tick < 100; ++tick)
        run.appRoot.timerInitScanTimer();
    QCOMPARE(scans.count(), 1);
    QVERIFY(run.appRoot.shutDown());
}

void TestStartup::gameFolderWithoutExeIsNotScanned()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, false);
    const QString appData = dir.filePath(QStringLiteral("config"));
    storeGameFolder(appData, game);
    {
        Run run(appData);
        QVERIFY(run.appRoot.windowServices().gameFolder.folder().isEmpty());
        QVERIFY(!run.appRoot.timerInitScan().isActive());
        QVERIFY(run.ui.progressTexts.isEmpty());
        QVERIFY(!run.appRoot.commands().isEnabledByRules(CommandId::ActFileLaunchLFS));
        QVERIFY(run.appRoot.shutDown());
    }
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    QVERIFY(ini.load());
    QCOMPARE(ini.readString(QStringLiteral("Application"), QStringLiteral("LFSRootPath")),
             QString());
}

void TestStartup::cacheSwitchDecidesWhatTheRebuildStores()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, true);
    const QString appData = dir.filePath(QStringLiteral("config"));
    storeGameFolder(appData, game);
    {
        Run run(appData);
        CommandTable &commands = run.appRoot.commands();
        QVERIFY(commands.isChecked(CommandId::ActReplayCacheSPRFiles));
        QVERIFY(commands.trigger(CommandId::ActReplayCacheSPRFiles));
        QVERIFY(!run.appRoot.settings().application.cacheSPRFiles);
        run.appRoot.windowServices().lists.rebuildSPRList();
        QCOMPARE(run.appRoot.windowServices().lists.sprList().rows.size(), size_t(1));
        QCOMPARE(cachedSprRows(run.appRoot), 0);

        QVERIFY(commands.trigger(CommandId::ActReplayCacheSPRFiles));
        QVERIFY(commands.trigger(CommandId::ActReplayRebuildSPRList));
        QCOMPARE(cachedSprRows(run.appRoot), 1);
        QCOMPARE(run.ui.busyDepth, 0);
        QVERIFY(run.ui.progressTexts.contains(QStringLiteral("Building SPR list. Please wait...")));
        // The multiplayer switch is kept and written back.
        QVERIFY(commands.trigger(CommandId::ActReplayCacheMPRFiles));
        QVERIFY(run.appRoot.shutDown());
    }
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    QVERIFY(ini.load());
    QCOMPARE(ini.readString(QStringLiteral("Application"), QStringLiteral("CacheSPRFiles")),
             QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Application"), QStringLiteral("CacheMPRFiles")),
             QStringLiteral("0"));
}

void TestStartup::unreadableCacheIsToldOnce()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, true);
    const QString appData = dir.filePath(QStringLiteral("config"));
    storeGameFolder(appData, game);
    const QString db = appData + QStringLiteral("/.vnk/Tarvane/DB/");
    QVERIFY(QDir().mkpath(db));
    {
        QFile cache(db + QStringLiteral("SPRCache.dat"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("not a table");
    }
    Run run(appData);
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.at(0).kind, MessageKind::Warning);
    const QStringList aside =
        QDir(db).entryList({QStringLiteral("SPRCache.dat.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(run.ui.messages.at(0).text.contains(db + aside.first()),
             qPrintable(run.ui.messages.at(0).text));
    run.appRoot.windowServices().lists.rebuildAllLists();
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(cachedSprRows(run.appRoot), 1);
    run.appRoot.shutDown();
}

void TestStartup::skippedReplayIsNamed()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, true);
    ReplayBuilder::spr().write(game + QStringLiteral("data/spr/two\nlines.spr"));
    ReplayBuilder::spr().write(game + QStringLiteral("data/spr/three\nmore\nlines.spr"));
    const QString appData = dir.filePath(QStringLiteral("config"));
    storeGameFolder(appData, game);
    Run run(appData);
    run.appRoot.windowServices().lists.rebuildSPRList();
    QCOMPARE(run.appRoot.windowServices().lists.sprList().rows.size(), size_t(1));
    // One message for the folder, naming each file.
    QCOMPARE(run.ui.messages.size(), 1);
    const QString text = run.ui.messages.first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(game + QStringLiteral("data/spr"))),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\ntwo\uFFFDlines.spr")));
    QVERIFY(text.contains(QStringLiteral("\nthree\uFFFDmore\uFFFDlines.spr")));
    run.appRoot.shutDown();
}

void TestStartup::chosenGameFolderMustHoldTheGame()
{
    QTemporaryDir dir;
    const QString game = makeGameFolder(dir, true);
    const QString notGame = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(notGame));
    const QString appData = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(appData));
    {
        Run run(appData);
        QVERIFY(run.appRoot.windowServices().gameFolder.folder().isEmpty());
        QSignalSpy rebuilt(&run.appRoot.windowServices().lists,
                           &ListRebuildController::sprListRebuilt);
        QSignalSpy changed(&run.appRoot.windowServices().gameFolder,
                           &GameFolderController::folderChanged);

        // Cancelled: nothing said, nothing changed.
        QVERIFY(!run.appRoot.windowServices().gameFolder.chooseFolder());
        QVERIFY(run.ui.messages.isEmpty());

        run.ui.scriptedFileNames.enqueue(notGame);
        QVERIFY(!run.appRoot.windowServices().gameFolder.chooseFolder());
        QCOMPARE(run.ui.messages.size(), 1);
        QCOMPARE(run.ui.messages.first().kind, MessageKind::Warning);
        QVERIFY(run.ui.messages.first().text.contains(QDir::toNativeSeparators(notGame)));
        QVERIFY(run.ui.messages.first().text.contains(QStringLiteral("LFS.exe")));
        QVERIFY(run.appRoot.windowServices().gameFolder.folder().isEmpty());
        QVERIFY(run.appRoot.settings().application.lfsRootPath.isEmpty());
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(changed.count(), 0);

        // Picked without the closing separator, as folder dialogs give it.
        run.ui.scriptedFileNames.enqueue(game.chopped(1));
        QVERIFY(run.appRoot.windowServices().gameFolder.chooseFolder());
        QCOMPARE(run.appRoot.windowServices().gameFolder.folder(), game);
        QCOMPARE(run.appRoot.settings().application.lfsRootPath, game);
        QVERIFY(run.appRoot.commands().isEnabledByRules(CommandId::ActFileLaunchLFS));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(run.appRoot.windowServices().lists.sprList().rows.size(), size_t(1));
        QCOMPARE(run.appRoot.windowServices().lists.mprList().rows.size(), size_t(1));
        QCOMPARE(run.ui.busyDepth, 0);
        run.appRoot.shutDown();
    }
    // The next run starts from it.
    Run run(appData);
    QCOMPARE(run.appRoot.windowServices().gameFolder.folder(), game);
    QVERIFY(run.appRoot.timerInitScan().isActive());
    run.appRoot.shutDown();
}

namespace {

QString logOf(const QString &appData)
{
    return QString::fromLocal8Bit(readAll(appData + QStringLiteral("/.vnk/Tarvane/LOG/debug.log")));
}

const QStringList DebugRun = {QStringLiteral("tarvane"), QStringLiteral("--debug")};

} // namespace

void TestStartup::updatingDataFileLoggedOnlyOnReset()
{
    QTemporaryDir appData;
    for (const bool firstRun : {true, false}) {
        Run run(appData.path(), DebugRun);
        QVERIFY(run.appRoot.shutDown());
        QCOMPARE(logOf(appData.path()).contains(QStringLiteral("DMod : INIT>Updating data file")),
                 firstRun);
    }
}

void TestStartup::resetSettingsMovedAsideAndTold()
{
    QTemporaryDir appData;
    const QString folder = appData.path() + QStringLiteral("/.vnk/Tarvane/");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray old("[Data]\nVersion=1\n[LFSWorld]\nIKE=0\nIDKey=Secret1\nUsername=Me\n");
    {
        QFile file(folder + QStringLiteral("Tarvane.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    {
        Run run(appData.path());
        QCOMPARE(run.ui.messages.size(), 1);
        const QString moved = run.appRoot.settings().movedAsidePath();
        QVERIFY(!moved.isEmpty());
        QCOMPARE(run.ui.messages.first().kind, MessageKind::Information);
        QVERIFY(run.ui.messages.first().text.contains(QDir::toNativeSeparators(moved)));
        QCOMPARE(readAll(moved), old);
        QVERIFY(run.appRoot.settings().lfsWorld.username.isEmpty());
        QVERIFY(run.appRoot.shutDown());
        QCOMPARE(readAll(moved), old);
    }
    Run next(appData.path());
    QVERIFY(next.ui.messages.isEmpty());
    QVERIFY(next.appRoot.shutDown());
}

void TestStartup::unreadableSettingsToldOnceAndKept()
{
    // A folder in the file's place cannot be read, even by root.
    QTemporaryDir appData;
    const QString folder = appData.path() + QStringLiteral("/.vnk/Tarvane/");
    const QString path = folder + QStringLiteral("Tarvane.ini");
    QVERIFY(QDir().mkpath(path));
    // The layouts that go with the settings are kept too.
    for (const char *layout : {"Bars.ini", "GridSPR.ini"}) {
        QFile file(folder + QLatin1String(layout));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Run run(appData.path(), DebugRun);
    QVERIFY(run.ui.taskDialogs.isEmpty());
    QVERIFY(QFile::exists(folder + QStringLiteral("Bars.ini")));
    QVERIFY(QFile::exists(folder + QStringLiteral("GridSPR.ini")));
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Warning);
    QVERIFY(run.ui.messages.first().text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(!run.appRoot.shutDown());
    QCOMPARE(run.ui.messages.size(), 1);
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QDir(path).isEmpty());
    QVERIFY(!logOf(appData.path()).contains(QStringLiteral("Settings saved")));
}

void TestStartup::failedSaveIsShownAndFailsTheRun_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("settings") << "Tarvane.ini";
    QTest::newRow("executable table") << "LFSExes.ini";
}

void TestStartup::failedSaveIsShownAndFailsTheRun()
{
    QFETCH(QString, file);
    QTemporaryDir appData;
    Run run(appData.path(), DebugRun);
    QVERIFY(run.ui.messages.isEmpty());
    // A folder takes the file's place during the run.
    const QString path = run.appRoot.dataFolder() + file;
    QFile::remove(path);
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!run.appRoot.shutDown());
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    const QString text = run.ui.messages.first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path) + QStringLiteral(": ")),
             qPrintable(text));
    QVERIFY(!text.endsWith(QStringLiteral(": ")));
    const QString log = logOf(appData.path());
    QCOMPARE(log.contains(QStringLiteral("Settings saved")), file != QStringLiteral("Tarvane.ini"));
    QVERIFY(log.contains(QStringLiteral("Not saved: ") + QDir::toNativeSeparators(path)));
}

void TestStartup::freshAccountGetsPrivateDataFolder()
{
    QTemporaryDir dir;
    const QString appData = dir.filePath(QStringLiteral("home/.config"));
    {
        Run run(appData);
        QVERIFY(run.ui.messages.isEmpty());
        QVERIFY(run.appRoot.shutDown());
    }
    const QString folder = appData + QStringLiteral("/.vnk/Tarvane/");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(folder + QStringLiteral("Tarvane.ini")).permissions() & (others | ownerOnly),
             ownerOnly);
}

void TestStartup::dataFolderProblemIsShown()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("config"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Run run(blocker);
    QVERIFY(!run.ui.messages.isEmpty());
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    QVERIFY(run.ui.messages.first().text.contains(QDir::toNativeSeparators(blocker)));
    QVERIFY(!run.appRoot.shutDown());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
