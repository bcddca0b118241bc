// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReaderRig.h"
#include "ReplayBuilder.h"
#include "app/GameFolderController.h"
#include "app/PreferencesController.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "replay/ReplayCacheStore.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the user changes in the window before OK.
enum class Change
{
    // With this change no apply runs at all, so the window closes as a Cancel would and the result
    // code stays 0.
    Nothing,
    UsernameLetterCase,
    GameFolderLetterCase, // another folder where the file system tells letter case apart
    GameFolderWithoutGame,
    Username,
    LocalPlayerName,
    StripCodesWithLocalNameOff,
    StripCodesWithLocalNameOn,
    LocalPlayerNameAndGameFolder,
    CalculateOnlyMe,
    RebuildThenNamesOnly, // two applies in one opening
};

// Test application over a game folder holding one single-player replay and one race, with a second
// game folder beside it; the stored user name "Racer" differs from the replay's "racer" only in
// letter case.
struct Run : AppRootRun
{
    QString otherGame;

    // The lambda fills the game folder before the application starts; file names are appended
    // straight to the folder path, so that path ends in a separator.
    explicit Run(AppRoot::StartOptions options = {})
        : AppRootRun(
              [](const QString &game) {
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("BL1")
                      .car("XFG")
                      .username("racer")
                      .playerName("^1Racer")
                      .write(game + QStringLiteral("data/spr/one.spr"));
                  // The race has one entry built from default values; only its cache row matters
                  // to these tests.
                  const QString race =
                      ReplayBuilder::mpr().version("0.7F").track("BL1").addEntry({}).write(
                          game + QStringLiteral("data/mpr/race.mpr"));
                  // The scans fill only the single-player cache; the multiplayer one gets a row
                  // here.
                  const QString db = game + QStringLiteral("../config/.vnk/Tarvane/DB/");
                  // The cache folder lies under config, beside the game folder, and is created
                  // here because the application has not yet run to make it.
                  QDir().mkpath(db);
                  ReplayCacheStore caches(db);
                  caches.open();
                  // Reading the race through the rig writes its record into the multiplayer cache,
                  // so clearingACache finds records there from the start.
                  ReaderRig(caches, QString()).scanner.readMprRecord(race, true);
                  // The store is closed before the application opens the same cache files.
                  caches.close();
              },
              std::move(options))
    {
        // A second valid game folder, used where a case moves the game folder and must see it
        // accepted.
        otherGame = createGameFolder(dir.filePath(QStringLiteral("other")));
        // Set after start-up, so a later apply that only changes spaces or letter case against
        // this value counts as unchanged.
        settings().lfsWorld.username = QStringLiteral("Racer");
        // The lists are built once here; openAndApply clears the progress texts so that this build
        // does not count as a rebuild.
        buildLists();
    }

    Settings &settings() { return appRoot->settings(); }
    PreferencesController &prefs() { return appRoot->windowServices().preferences; }

    // Opens the Preferences; the window applies each of the values in turn, then closes.
    void openAndApply(const QList<PrefsValues> &applies)
    {
        // The window is replaced by a callback that applies each value set in order; an empty list
        // closes without any apply, which is Cancel.
        prefs().setShowWindow([this, applies] {
            for (const PrefsValues &values : applies)
                prefs().applyPrefs(values);
        });
        // Only progress texts from this opening remain, so listsRebuilt sees only the rebuilds it
        // caused.
        ui.progressTexts.clear();
        QVERIFY(appRoot->commands().trigger(CommandId::ActPrefs));
    }
    bool listsRebuilt() const
    {
        // A rebuild shows up only through this progress text.
        return ui.progressTexts.contains(QStringLiteral("Building replay lists. Please wait..."));
    }
};

// Runs the detection and returns once it has reported (the test's detector answers at once).
void detectGameFolders(GameFolderController &gameFolder)
{
    // The loop is entered only when detection has not already finished during startDetection; if
    // it had, the signal would already be gone and exec would never return.
    QEventLoop loop;
    QObject::connect(&gameFolder, &GameFolderController::detectionFinished, &loop,
                     &QEventLoop::quit);
    gameFolder.startDetection();
    if (!gameFolder.detectionDone())
        loop.exec();
}

} // namespace

// Registering Change lets the data table hold it as a column and QFETCH read it back.
Q_DECLARE_METATYPE(Change)

class TestPreferences final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Result codes as the checks below read them: 0 needs no work, 1 rebuilds the replay lists, 5
    // only refreshes driver names once.
    void resultCode_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("code");

        QTest::newRow("cancel without changes") << Change::Nothing << 0;
        QTest::newRow("user name letter case") << Change::UsernameLetterCase << 0;
        // On a file system that tells letter case apart, "GAME" is another folder holding a game,
        // so the change is taken and the lists are rebuilt.
        QTest::newRow("game folder letter case") << Change::GameFolderLetterCase << 1;
        // The folder has no game in it, so it is refused, the old folder stays and nothing is
        // rebuilt.
        QTest::newRow("game folder without LFS.exe") << Change::GameFolderWithoutGame << 0;
        QTest::newRow("user name") << Change::Username << 1;
        QTest::newRow("local player name") << Change::LocalPlayerName << 5;
        // Stripping colour codes changes nothing shown while local player names are off, so it
        // asks for no work.
        QTest::newRow("strip codes, local name off") << Change::StripCodesWithLocalNameOff << 0;
        QTest::newRow("strip codes, local name on") << Change::StripCodesWithLocalNameOn << 5;
        // With a folder change as well, the full rebuild (1) covers the names, and no separate
        // names refresh is signalled.
        QTest::newRow("local player name and game folder")
            << Change::LocalPlayerNameAndGameFolder << 1;
        QTest::newRow("calculate only my replays") << Change::CalculateOnlyMe << 1;
        // The first apply changes the user name and the second only toggles local names; the code
        // is 5 and no rebuild runs, so only the last apply's result is acted on.
        QTest::newRow("names-only apply after a rebuild apply")
            << Change::RebuildThenNamesOnly << 5;
    }

    void resultCode()
    {
        QFETCH(Change, change);
        QFETCH(int, code);
        Run run;
        // Set before the values are read, so the window opens with local player names on.
        if (change == Change::StripCodesWithLocalNameOn)
            run.settings().display.useLocalPlrName = true;
        const QString folderBefore = run.appRoot->windowServices().gameFolder.folder();
        QString folderAfter = folderBefore;
        // Every case starts from the values the window would show and changes only one field or
        // two.
        PrefsValues values = run.prefs().values();
        QList<PrefsValues> applies;
        switch (change) {
        case Change::Nothing:
            break;
        case Change::UsernameLetterCase:
            // " RACER " trimmed and compared without letter case equals the stored "Racer", so it
            // is no change.
            values.username = QStringLiteral(" RACER ");
            break;
        case Change::GameFolderLetterCase:
            // If "GAME" already exists, the path resolves to the run's own game folder, so this
            // file system ignores letter case and the case cannot be tested.
            if (QFileInfo::exists(run.dir.filePath(QStringLiteral("GAME"))))
                QSKIP("The file system does not tell letter case apart.");
            folderAfter = createGameFolder(run.dir.filePath(QStringLiteral("GAME")));
            values.lfsRootPath = folderAfter;
            break;
        case Change::GameFolderWithoutGame:
            // A real but empty folder, so the refusal comes from the missing game and not from a
            // missing path.
            QVERIFY(QDir().mkpath(run.dir.filePath(QStringLiteral("empty"))));
            values.lfsRootPath = run.dir.filePath(QStringLiteral("empty"));
            break;
        case Change::Username:
            values.username = QStringLiteral("Other");
            break;
        case Change::LocalPlayerName:
            // Toggled rather than set, so the case changes the value whatever the stored value
            // was.
            values.useLocalPlrName = !values.useLocalPlrName;
            break;
        case Change::StripCodesWithLocalNameOff:
        case Change::StripCodesWithLocalNameOn:
            values.stripPlrColourCodes = !values.stripPlrColourCodes;
            break;
        case Change::LocalPlayerNameAndGameFolder:
            values.useLocalPlrName = !values.useLocalPlrName;
            values.lfsRootPath = run.otherGame;
            folderAfter = run.otherGame;
            break;
        case Change::CalculateOnlyMe:
            values.calculateOnlyMe = !values.calculateOnlyMe;
            break;
        case Change::RebuildThenNamesOnly: {
            // The first value set is also queued, and the second keeps its user name so it differs
            // from the first only in the local name.
            PrefsValues first = values;
            first.username = QStringLiteral("Other");
            applies.append(first);
            values = first;
            values.useLocalPlrName = !values.useLocalPlrName;
            break;
        }
        }
        // Cancel without changes applies nothing.
        if (change != Change::Nothing)
            applies.append(values);

        // Counts names-only refreshes; a full rebuild must not emit it.
        QSignalSpy namesRefreshed(&run.appRoot->windowServices().lists,
                                  &ListRebuildController::driverNamesRefreshed);
        run.openAndApply(applies);
        QCOMPARE(run.prefs().resultCode(), code);
        QCOMPARE(run.listsRebuilt(), code == 1);
        QCOMPARE(namesRefreshed.size(), code == 5 ? 1 : 0);
        // Both the controller and the stored setting must agree on the folder after the window
        // closes.
        QCOMPARE(run.appRoot->windowServices().gameFolder.folder(), folderAfter);
        QCOMPARE(run.settings().application.lfsRootPath, folderAfter);
        // A folder without the game is refused as at the first start, naming it.
        if (change == Change::GameFolderWithoutGame) {
            // Exactly one warning, and it names the refused folder.
            QCOMPARE(run.ui.messages.size(), 1);
            QCOMPARE(run.ui.messages.first().kind, MessageKind::Warning);
            QVERIFY(run.ui.messages.first().text.contains(values.lfsRootPath));
        }
    }

    // The entered runner is trimmed; a blank entry stores "wine".
    void windowsRunnerIsStored_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a path") << " /opt/wine/bin/wine64 "
                                << "/opt/wine/bin/wine64";
        QTest::newRow("a name") << "wine64"
                                << "wine64";
        QTest::newRow("empty: the usual runner") << "  "
                                                 << "wine";
    }

    void windowsRunnerIsStored()
    {
        QFETCH(QString, entered);
        QFETCH(QString, stored);
        Run run;
        // A value no test row uses, so reading it back proves the window shows the stored runner.
        run.settings().application.windowsRunner = QStringLiteral("before");
        PrefsValues values = run.prefs().values();
        QCOMPARE(values.windowsRunner, QStringLiteral("before"));
        values.windowsRunner = entered;
        run.openAndApply({values});
        QCOMPARE(run.settings().application.windowsRunner, stored);
        // A runner change alone asks for no rebuild.
        QCOMPARE(run.prefs().resultCode(), 0);
    }

    void namesOnlyRefreshShowsThePlayerName()
    {
        Run run;
        // Before the change the user column shows the replay's user name.
        QCOMPARE(run.appRoot->windowServices().lists.sprList().rows.at(0).user,
                 QStringLiteral("racer"));
        PrefsValues values = run.prefs().values();
        values.useLocalPlrName = true;
        values.stripPlrColourCodes = true;
        run.openAndApply({values});
        // With local names on and colour codes stripped, "^1Racer" loses "^1" and shows as
        // "Racer", without a full rebuild.
        QCOMPARE(run.appRoot->windowServices().lists.sprList().rows.at(0).user,
                 QStringLiteral("Racer"));
    }

    void appliedValuesStayAfterCancel()
    {
        Run run;
        PrefsValues values = run.prefs().values();
        // Spaces round the user name and the key are trimmed when stored.
        values.username = QStringLiteral("  Someone  ");
        values.identKey = QStringLiteral(" key123 ");
        values.showLines = false;
        values.closeOnLaunch = false;
        // Apply, then Cancel: the window hands nothing more back.
        run.openAndApply({values});
        QCOMPARE(run.settings().lfsWorld.username, QStringLiteral("Someone"));
        QCOMPARE(run.settings().lfsWorld.identKey, QStringLiteral("key123"));
        QCOMPARE(run.settings().grid.showLines, false);
        // The grid-lines command's check mark follows the stored setting.
        QCOMPARE(run.appRoot->commands().isChecked(CommandId::ActGridShowLines), false);
        QCOMPARE(run.settings().application.closeOnLaunch, false);
        // "Someone" differs from "Racer", so the apply rebuilt the lists even though Cancel
        // followed.
        QVERIFY(run.listsRebuilt());
    }

    void identKeyIsNeverLogged()
    {
        const QString key = QStringLiteral("secret-ident-key-42");
        AppRoot::StartOptions options;
        // --debug makes the application write the debug log read below.
        options.arguments = {QStringLiteral("tarvane"), QStringLiteral("--debug")};
        Run run(std::move(options));
        PrefsValues values = run.prefs().values();
        values.identKey = key;
        // Changing user name and folder makes the apply log lines and ask for a rebuild, so the
        // log has content written around the key.
        values.username = QStringLiteral("Other");
        values.lfsRootPath = run.otherGame;
        run.openAndApply({values});
        QCOMPARE(run.settings().lfsWorld.identKey, key);
        const QByteArray log = readAll(run.appRoot->dataFolder() + QStringLiteral("LOG/debug.log"));
        // The apply and the rebuild it asked for were logged, the key not.
        QVERIFY(log.contains("LFSRootPath set to"));
        QVERIFY(log.contains("Building SPR list"));
        QVERIFY(!log.contains(key.toUtf8()));
    }

    void emptyUserNameStoresCalculateOnlyMeOff()
    {
        Run run;
        // Turned on first, so the check proves the apply turns it off.
        run.settings().chartTrends.calculateOnlyMe = true;
        PrefsValues values = run.prefs().values();
        // Calculating only one's own replays is offered while the user name "Racer" is set, and
        // not for a blank one.
        QVERIFY(PrefsValues::calculateOnlyMeOffered(values.username));
        values.username = QStringLiteral("   ");
        QVERIFY(!PrefsValues::calculateOnlyMeOffered(values.username));
        run.openAndApply({values});
        // Three spaces trim to an empty user name.
        QCOMPARE(run.settings().lfsWorld.username, QString());
        QCOMPARE(run.settings().chartTrends.calculateOnlyMe, false);
        QCOMPARE(run.appRoot->commands().isChecked(CommandId::ActChartCalculateOnlyMe), false);
    }

    // Stored zip levels map to four choices: 0 None, 1 Fastest, 9 Maximum, all other values
    // Normal, stored back as 6; so 5 becomes Normal and then 6, and -1 the same.
    void compressionLevel_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<PrefsValues::Compression>("shown");
        QTest::addColumn<int>("storedBack");

        using C = PrefsValues::Compression;
        QTest::newRow("0") << 0 << C::None << 0;
        QTest::newRow("1") << 1 << C::Fastest << 1;
        QTest::newRow("5") << 5 << C::Normal << 6;
        QTest::newRow("6") << 6 << C::Normal << 6;
        QTest::newRow("9") << 9 << C::Maximum << 9;
        QTest::newRow("-1") << -1 << C::Normal << 6;
    }

    void compressionLevel()
    {
        QFETCH(int, stored);
        QFETCH(PrefsValues::Compression, shown);
        QFETCH(int, storedBack);
        Run run;
        run.settings().application.zipCompressionLevel = stored;
        const PrefsValues values = run.prefs().values();
        QCOMPARE(values.compression, shown);
        // Applying the unchanged values writes the level of the shown choice back.
        run.openAndApply({values});
        QCOMPARE(run.settings().application.zipCompressionLevel, storedBack);
    }

    void executableTableIsRewrittenSorted()
    {
        Run run;
        PrefsValues values = run.prefs().values();
        // No executables file exists at start, so the table is empty.
        QVERIFY(values.executables.isEmpty());
        values.executables = {{QStringLiteral("0.7F"), QStringLiteral("/games/f/LFS.exe")},
                              {QStringLiteral("0.6B"), QStringLiteral("/games/b/LFS.exe")}};
        run.openAndApply({values});

        const QString file = run.appRoot->dataFolder() + QStringLiteral("LFSExes.ini");
        // The file keeps the order in which the rows were given: 0.7F first.
        QCOMPARE(readAll(file), QByteArray("[Executables]\n0.7F=/games/f/LFS.exe\n"
                                           "0.6B=/games/b/LFS.exe\n"));
        // Shown in the order of versions.
        const QList<PrefsValues::Executable> shown = run.prefs().values().executables;
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).version, QStringLiteral("0.6B"));
        QCOMPARE(shown.at(1).path, QStringLiteral("/games/f/LFS.exe"));
    }

    // A directory stands at the table's path, so saving fails; the error names the path in native
    // separators and the directory is left as it was.
    void executableTableThatCannotBeSavedIsNamed()
    {
        Run run;
        // Something that is no file stands where the table goes.
        const QString file = run.appRoot->dataFolder() + QStringLiteral("LFSExes.ini");
        QVERIFY(QDir().mkpath(file));
        PrefsValues values = run.prefs().values();
        values.executables = {{QStringLiteral("0.7F"), QStringLiteral("/games/f/LFS.exe")}};
        run.ui.messages.clear();
        run.openAndApply({values});
        QCOMPARE(run.ui.messages.size(), 1);
        QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
        QVERIFY2(run.ui.messages.first().text.contains(QDir::toNativeSeparators(file)),
                 qPrintable(run.ui.messages.first().text));
        QVERIFY(QFileInfo(file).isDir());
    }

    void clearingACache_data()
    {
        QTest::addColumn<CacheKind>("kind");
        QTest::addColumn<int>("answer"); // 0 Yes, 1 No
        QTest::newRow("single-player, yes") << CacheKind::SinglePlayer << 0;
        QTest::newRow("single-player, no") << CacheKind::SinglePlayer << 1;
        QTest::newRow("multiplayer, yes") << CacheKind::Multiplayer << 0;
        QTest::newRow("multiplayer, no") << CacheKind::Multiplayer << 1;
    }

    void clearingACache()
    {
        QFETCH(CacheKind, kind);
        QFETCH(int, answer);
        Run run;
        // Both caches hold records at start: single-player from the scan of the list build,
        // multiplayer from the row written in the game folder set-up.
        QVERIFY(run.prefs().cacheHasRecords(kind));
        // The scripted answer goes to the confirmation dialog; clearCache returns true only on
        // Yes.
        run.ui.scriptedTaskAnswers.enqueue(answer);
        QCOMPARE(run.prefs().clearCache(kind), answer == 0);
        QCOMPARE(run.ui.taskDialogs.last().text,
                 QStringLiteral("Do you really wish to clear the replay cache?"));
        QCOMPARE(run.prefs().cacheHasRecords(kind), answer != 0);
        // The lists stay as built; the next scan fills the cache again.
        QCOMPARE(run.appRoot->windowServices().lists.sprList().rows.size(), size_t(1));
        // Only the single-player cache is refilled by a rebuild, so the check runs only for that
        // kind.
        if (kind == CacheKind::SinglePlayer) {
            run.appRoot->windowServices().lists.rebuildAllLists();
            QVERIFY(run.prefs().cacheHasRecords(kind));
        }
    }

    void premiumMessageStaysOpenForItsLink()
    {
        Run run;
        run.settings().lfsWorld.serviceURL = QStringLiteral("https://stats.example/");
        // Answer 1 opens the link and shows the message again; answer 0 ends it, so three dialogs
        // and two opened links.
        for (int answer : {1, 1, 0}) // the link twice, then OK
            run.ui.scriptedTaskAnswers.enqueue(answer);
        run.prefs().tellPremiumNeedsCredit();
        QCOMPARE(run.ui.taskDialogs.size(), 3);
        // The link is the service URL with the settings query appended.
        QCOMPARE(
            run.ui.opened,
            QStringList(2, QStringLiteral("https://stats.example/?win=settings&whichTab=pubstat")));
    }

    void gameFolderOffer_data()
    {
        QTest::addColumn<int>("answer"); // -1 closed, 0..1 a found folder, 2 another folder
        QTest::addColumn<int>("taken");  // index of the found folder taken, -1 none
        QTest::newRow("closed") << -1 << -1;
        QTest::newRow("second found") << 1 << 1;
        QTest::newRow("another folder, cancelled") << 2 << -1;
    }

    void gameFolderOffer()
    {
        QFETCH(int, answer);
        QFETCH(int, taken);
        Run run;
        const QStringList found{createGameFolder(run.dir.filePath(QStringLiteral("found1"))),
                                createGameFolder(run.dir.filePath(QStringLiteral("found2")))};
        GameFolderController &gameFolder = run.appRoot->windowServices().gameFolder;
        const QString before = gameFolder.folder();
        // The detector is replaced so detection finds exactly the two folders made here.
        gameFolder.setDetector([found] { return found; });
        detectGameFolders(gameFolder);
        QCOMPARE(gameFolder.detectedFolders(), found);

        run.ui.scriptedTaskAnswers.enqueue(answer);
        // Queued for the folder dialog that "another folder" opens; an empty name cancels it.
        run.ui.scriptedFileNames.enqueue(QString()); // the folder dialog, if shown, cancelled
        run.ui.progressTexts.clear();
        gameFolder.chooseFolder();
        // One button for each of the two found folders, and one for another folder.
        QCOMPARE(run.ui.taskDialogs.last().commandButtons.size(), 3);
        // The folder changes only when a found folder is chosen, and only then are the lists
        // rebuilt.
        QCOMPARE(gameFolder.folder(), taken < 0 ? before : found.at(taken));
        QCOMPARE(run.listsRebuilt(), taken >= 0);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
