// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "app/GameFolderController.h"
#include "app/PreferencesController.h"
#include "commands/CommandTable.h"
#include "gui/dialogs/PreferencesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

struct Run : AppRootRun
{
    Run()
        : AppRootRun([](const QString &game) {
              // Writes one replay under the game folder. The concatenation assumes the folder
              // passed in ends with a separator.
              ReplayBuilder::spr().version("0.7F").track("BL1").car("XFG").write(
                  game + QStringLiteral("data/spr/one.spr"));
          })
    {
        // A non-blank username keeps the "only me" option enabled when the window opens.
        appRoot->settings().lfsWorld.username = QStringLiteral("Racer");
        // No search of the real home folder.
        appRoot->windowServices().gameFolder.setDetector([] { return QStringList(); });
        // The lists are built once here; open() clears the progress texts, so this build never
        // counts as a rebuild.
        buildLists();
    }
    PreferencesController &prefs() { return appRoot->windowServices().preferences; }
    // Opens "Preferences..." with a window that the step works in and closes.
    void open(const std::function<void(PreferencesDialog &)> &step)
    {
        // Replaces how Preferences shows its window. The step runs while the window is shown, and
        // a window left open is rejected, so everything finishes before trigger returns.
        prefs().setShowWindow([this, step] {
            PreferencesDialog window(prefs(), appRoot->windowServices().gameFolder);
            window.show();
            step(window);
            if (window.isVisible())
                window.reject();
        });
        // Only progress texts from this opening are kept, so listsRebuilt reports only rebuilds
        // caused by it.
        ui.progressTexts.clear();
        QVERIFY(appRoot->commands().trigger(CommandId::ActPrefs));
    }
    bool listsRebuilt() const
    {
        // A rebuild is recognised by the progress text it shows.
        return ui.progressTexts.contains(QStringLiteral("Building replay lists. Please wait..."));
    }
};

// Runs the detection and returns once it has reported (the test's detector answers at once).
void detectGameFolders(GameFolderController &gameFolder)
{
    QEventLoop loop;
    // Connected before detection starts, so a report made during startDetection is not missed.
    QObject::connect(&gameFolder, &GameFolderController::detectionFinished, &loop,
                     &QEventLoop::quit);
    gameFolder.startDetection();
    // When detection finished inside startDetection, the loop is not entered, since no further
    // signal would quit it.
    if (!gameFolder.detectionDone())
        loop.exec();
}

template <typename T> T *control(QWidget &window, const char *name)
{
    // Looks the control up by object name. On a miss it warns and returns null; callers either
    // verify the result or fail on use.
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

} // namespace

// The Preferences window: what it shows, its live rules, and what OK, Apply and Cancel leave.
class TestPrefsDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liveRules()
    {
        Run run;
        run.open([](PreferencesDialog &window) {
            auto *useLocal = control<QCheckBox>(window, "ChkDisplayUseLocalPlrName");
            auto *strip = control<QCheckBox>(window, "ChkDisplayStripPlrColourCodes");
            auto *username = control<QLineEdit>(window, "EditLFSWUsername");
            auto *onlyMe = control<QCheckBox>(window, "ChkChartCalculateOnlyMe");
            QVERIFY(useLocal && strip && username && onlyMe);
            // Apply stays disabled until something changes.
            QVERIFY(!window.applyButton()->isEnabled());
            // Stripping colour codes is only offered while the local name is used.
            QVERIFY(!strip->isEnabled());
            useLocal->setChecked(true);
            QVERIFY(strip->isEnabled());
            QVERIFY(window.applyButton()->isEnabled());
            QVERIFY(onlyMe->isEnabled());
            onlyMe->setChecked(true);
            // A username of blanks disables "only me", and values() reports it as off even though
            // it was checked.
            username->setText(QStringLiteral("   "));
            QVERIFY(!onlyMe->isEnabled());
            QCOMPARE(window.values().calculateOnlyMe, false);
            QCOMPARE(control<QLineEdit>(window, "EditLFSWIDKey")->echoMode(), QLineEdit::Password);
        });
        // The window was closed by the reject at the end of open(), and the result code is 0.
        QCOMPARE(run.prefs().resultCode(), 0);
    }

    void storedLevelFiveShowsNormalAndIsStoredAsSix()
    {
        Run run;
        run.appRoot->settings().application.zipCompressionLevel = 5;
        run.open([](PreferencesDialog &window) {
            // The stored level 5 has no entry of its own and is shown as Normal.
            QCOMPARE(control<QComboBox>(window, "CboAppZipCompressionLevel")->currentText(),
                     QStringLiteral("Normal"));
            // Changes a different setting; the untouched combo is still saved, as Normal's level,
            // 6.
            control<QCheckBox>(window, "ChkAppZipInMemory")->toggle();
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        QCOMPARE(run.appRoot->settings().application.zipCompressionLevel, 6);
    }

    void applyThenCancelKeepsTheAppliedValues()
    {
        Run run;
        run.open([](PreferencesDialog &window) {
            control<QLineEdit>(window, "EditLFSWUsername")->setText(QStringLiteral("Other"));
            QTest::mouseClick(window.applyButton(), Qt::LeftButton);
            // Apply disables itself again once the values are stored.
            QVERIFY(!window.applyButton()->isEnabled());
            control<QLineEdit>(window, "EditLFSWUsername")->setText(QStringLiteral("Third"));
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        });
        // Cancel discards only what changed after Apply; the applied name stays, and Apply has
        // already rebuilt the lists.
        QCOMPARE(run.appRoot->settings().lfsWorld.username, QStringLiteral("Other"));
        QVERIFY(run.listsRebuilt());
    }

    void cancelWithoutChangesDoesNothing()
    {
        Run run;
        run.open([](PreferencesDialog &window) {
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        });
        // Cancelling unchanged settings leaves result code 0 and causes no rebuild.
        QCOMPARE(run.prefs().resultCode(), 0);
        QVERIFY(!run.listsRebuilt());
    }

    void clearingACacheDisablesItsButton()
    {
        Run run;
        // Answers the clear-cache confirmation.
        run.ui.scriptedTaskAnswers.enqueue(0); // Yes
        run.open([](PreferencesDialog &window) {
            auto *clear = control<QPushButton>(window, "BtnCacheClearSPR");
            QVERIFY(clear->isEnabled());
            QTest::mouseClick(clear, Qt::LeftButton);
            // After clearing, the button is disabled.
            QVERIFY(!clear->isEnabled());
        });
        // The next opening finds the cache still empty.
        run.open([](PreferencesDialog &window) {
            QVERIFY(!control<QPushButton>(window, "BtnCacheClearSPR")->isEnabled());
        });
    }

    void reopensOnTheLastPage()
    {
        Run run;
        run.open([](PreferencesDialog &window) {
            QCOMPARE(window.pageList()->currentRow(), 0);
            // Page indexes follow the dialog's page enum.
            window.pageList()->setCurrentRow(PreferencesDialog::LFSWorld);
        });
        // The page is stored when the window closes, even by reject.
        QCOMPARE(run.appRoot->settings().prefsWin.lastPage, int(PreferencesDialog::LFSWorld));
        run.open([](PreferencesDialog &window) {
            QCOMPARE(window.pageList()->currentRow(), int(PreferencesDialog::LFSWorld));
        });
    }

    void premiumMessageOnlyOnChecking()
    {
        Run run;
        run.appRoot->settings().lfsWorld.usePremiumStats = true;
        run.open([&run](PreferencesDialog &window) {
            auto *premium = control<QCheckBox>(window, "ChkAppGeneralLFSWPremium");
            QVERIFY(premium->isChecked());
            QVERIFY(run.ui.taskDialogs.isEmpty());
            // Unchecking shows no dialog; only checking it again shows the single "Credit
            // required" dialog.
            QTest::mouseClick(premium, Qt::LeftButton);
            QVERIFY(run.ui.taskDialogs.isEmpty());
            QTest::mouseClick(premium, Qt::LeftButton);
            QCOMPARE(run.ui.taskDialogs.size(), 1);
            QCOMPARE(run.ui.taskDialogs.first().caption, QStringLiteral("Credit required"));
        });
    }

    void executablesAreKeptInVersionOrder()
    {
        Run run;
        run.ui.scriptedFileNames.enqueue(QStringLiteral("/games/lfs-0.6B/LFS.exe"));
        run.open([](PreferencesDialog &window) {
            auto *table = control<QTableWidget>(window, "TblAppLFSExes");
            // Each Add selects the new row, whose first cell then gets a version typed in.
            for (const char *version : {"0.7F", "0.6B"}) {
                QTest::mouseClick(control<QPushButton>(window, "BtnExeAdd"), Qt::LeftButton);
                table->item(table->currentRow(), 0)->setText(QLatin1String(version));
            }
            // Typing 0.6B into the second row moves it first, so rows stay in ascending version
            // order.
            QCOMPARE(table->item(0, 0)->text(), QStringLiteral("0.6B"));
            // Selects the 0.6B row, so Browse gives it the queued path.
            table->setCurrentCell(0, 0);
            QTest::mouseClick(control<QPushButton>(window, "BtnExeBrowse"), Qt::LeftButton);
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        // Both rows are stored in table order, and the path belongs to the 0.6B entry.
        const QList<PrefsValues::Executable> stored = run.prefs().values().executables;
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).version, QStringLiteral("0.6B"));
        QCOMPARE(stored.at(0).path, QStringLiteral("/games/lfs-0.6B/LFS.exe"));
        QCOMPARE(stored.at(1).version, QStringLiteral("0.7F"));
    }

    void foundFolderGoesIntoTheField()
    {
        Run run;
        // createGameFolder builds a folder that passes the game check.
        const QString found = createGameFolder(run.dir.filePath(QStringLiteral("found")));
        GameFolderController &gameFolder = run.appRoot->windowServices().gameFolder;
        gameFolder.setDetector([found] { return QStringList{found}; });
        // Detection runs before the window opens, so the combo already holds the result.
        detectGameFolders(gameFolder);
        run.open([&found](PreferencesDialog &window) {
            auto *detected = control<QComboBox>(window, "CboDetectedGameFolders");
            QCOMPARE(detected->count(), 1);
            QTest::mouseClick(control<QPushButton>(window, "BtnUseDetectedGameFolder"),
                              Qt::LeftButton);
            QCOMPARE(control<QLineEdit>(window, "EditLFSRootPath")->text(),
                     QDir::toNativeSeparators(found));
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        QCOMPARE(gameFolder.folder(), found);
        // A changed game folder triggers a list rebuild.
        QVERIFY(run.listsRebuilt());
    }

    void folderWithoutTheGameIsRefused()
    {
        Run run;
        const QString before = run.appRoot->windowServices().gameFolder.folder();
        const QString empty = run.dir.filePath(QStringLiteral("empty"));
        // The folder exists but holds no game files.
        QVERIFY(QDir().mkpath(empty));
        run.ui.scriptedFileNames.enqueue(empty);
        run.open([&run, &before, &empty](PreferencesDialog &window) {
            QTest::mouseClick(control<QToolButton>(window, "BtnLFSRootPathBrowse"), Qt::LeftButton);
            // Told as at the first start; the field keeps the folder in use.
            QCOMPARE(run.ui.messages.size(), 1);
            QCOMPARE(run.ui.messages.first().kind, MessageKind::Warning);
            // The warning names the refused folder in native form.
            QVERIFY(run.ui.messages.first().text.contains(QDir::toNativeSeparators(empty)));
            QCOMPARE(control<QLineEdit>(window, "EditLFSRootPath")->text(),
                     QDir::toNativeSeparators(before));
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        QCOMPARE(run.appRoot->windowServices().gameFolder.folder(), before);
        // The folder stays as it was, and the lists are not rebuilt.
        QVERIFY(!run.listsRebuilt());
    }

    void searchResultUnderTheFolder_data()
    {
        QTest::addColumn<bool>("folderSet");
        QTest::addColumn<bool>("toldNoneFound");
        // The fixture's detector finds nothing. The "none found" text is expected only when no
        // folder is in use.
        QTest::newRow("a folder in use") << true << false;
        QTest::newRow("no folder") << false << true;
    }

    void searchResultUnderTheFolder()
    {
        QFETCH(bool, folderSet);
        QFETCH(bool, toldNoneFound);
        Run run;
        if (!folderSet)
            run.appRoot->windowServices().gameFolder.setFolder(QString());
        detectGameFolders(run.appRoot->windowServices().gameFolder);
        run.open([toldNoneFound](PreferencesDialog &window) {
            window.pageList()->setCurrentRow(PreferencesDialog::LFS);
            auto *label = control<QLabel>(window, "LblDetectedGameFolders");
            // isVisibleTo checks visibility relative to the window, whatever page or parent
            // visibility applies.
            const bool told =
                label->isVisibleTo(&window) &&
                label->text() == QStringLiteral("No Live for Speed folder was found on this "
                                                "computer.");
            QCOMPARE(told, toldNoneFound);
        });
    }

    void styleSheetChoiceIsNotOffered()
    {
        // It would be forgotten at the next start.
        Run run;
        run.open([](PreferencesDialog &window) {
            window.pageList()->setCurrentRow(PreferencesDialog::Grid);
            // Neither the style group nor its combo is visible on the Grid page.
            QVERIFY(!control<QGroupBox>(window, "GrpGridStyles")->isVisibleTo(&window));
            QVERIFY(!control<QComboBox>(window, "CboStyleSheet")->isVisibleTo(&window));
        });
    }

    void windowsRunnerIsChosenOnTheLFSPage()
    {
        Run run;
        // Starts from a bare command name, which the browsed path then replaces.
        run.appRoot->settings().application.windowsRunner = QStringLiteral("wine");
        run.ui.scriptedFileNames.enqueue(QStringLiteral("/opt/wine-staging/bin/wine"));
        run.open([](PreferencesDialog &window) {
            auto *runner = control<QLineEdit>(window, "EditWindowsRunner");
            QVERIFY(runner);
            QCOMPARE(runner->text(), QStringLiteral("wine"));
            QTest::mouseClick(control<QToolButton>(window, "BtnWindowsRunnerBrowse"),
                              Qt::LeftButton);
            QCOMPARE(runner->text(), QStringLiteral("/opt/wine-staging/bin/wine"));
            // Browsing counts as a change, so Apply is enabled.
            QVERIFY(window.applyButton()->isEnabled());
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        // OK stores the full path that Browse chose.
        QCOMPARE(run.appRoot->settings().application.windowsRunner,
                 QStringLiteral("/opt/wine-staging/bin/wine"));
    }
};

// Widgets need a full application object, which QTEST_MAIN creates.
QTEST_MAIN(TestPrefsDialog)
#include "tst_prefsdialog.moc"
