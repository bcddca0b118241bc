// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "app/PreferencesController.h"
#include "app/ReplayInfoController.h"
#include "base/IniStore.h"
#include "gui/dialogs/PreferencesDialog.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ReplayInfoDock.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The main window over a game folder with one single-player replay.
struct Run
{
    // dir is declared first, so it is built before and destroyed after the window and appRoot; the
    // config folder still exists while ~Run calls shutDown.
    QTemporaryDir dir;
    MainWindow mainWindow;
    // Held by pointer so the root is created only in the body, after the settings file it is given
    // the folder of has been written.
    std::unique_ptr<AppRoot> appRoot;

    Run()
    {
        const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
        ReplayBuilder::spr()
            .version("0.7F")
            .track("BL1")
            .car("XFG")
            .username("racer")
            .playerName("^1Red ^7Racer")
            .write(game + QStringLiteral("data/spr/one.spr"));
        const QString appData = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
        // The settings file names the test game folder as the root path, so start-up reads the
        // replay written above.
        IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
        ini.save();
        appRoot = std::make_unique<AppRoot>(
            mainWindow.userInterface(), mainWindow.viewState(),
            AppRoot::StartOptions{
                {QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
        appRoot->startUp();
        // With the start-up scan timer stopped, the lists are filled only by the explicit rebuild
        // at the end of the constructor.
        appRoot->timerInitScan().stop();
        // The detector returns an empty list, so detection finds no game folder beyond the one set
        // in the settings file.
        appRoot->windowServices().gameFolder.setDetector([] { return QStringList(); });
        // The window is attached before the rebuild, so its panels are in place when the rows
        // arrive.
        mainWindow.attach(appRoot->windowServices(), {});
        appRoot->windowServices().lists.rebuildAllLists();
    }
    ~Run()
    {
        // Layouts are stored before shutDown, while the window and its services are still
        // attached.
        mainWindow.storeLayouts();
        appRoot->shutDown();
    }
    // Opens "Preferences..." with a window that applies the values and closes.
    void applyInWindow(const PrefsValues &values)
    {
        // The show hook applies the values directly instead of opening a modal dialog, so no user
        // input is needed. values is captured by copy, so it stays valid after this helper
        // returns.
        appRoot->windowServices().preferences.setShowWindow(
            [this, values] { appRoot->windowServices().preferences.applyPrefs(values); });
        // QVERIFY in a void helper only returns from the helper; the calling test goes on to its
        // own checks.
        QVERIFY(appRoot->commands().trigger(CommandId::ActPrefs));
    }
    QString sprCell(int column) const
    {
        const QAbstractItemModel *model =
            mainWindow.listPanel(ListId::SinglePlayer)->view()->model();
        // Row 0 is the single replay; a column of -1 gives an invalid index, whose data converts
        // to an empty string.
        return model->index(0, column).data().toString();
    }
    int sprColumn(const QString &caption) const
    {
        const QAbstractItemModel *model =
            mainWindow.listPanel(ListId::SinglePlayer)->view()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == caption)
                return column;
        }
        // -1 when no header caption matches; callers check it or get an empty cell from sprCell.
        return -1;
    }
};

} // namespace

// The main window's part in the Preferences: the window it lends, and what an apply shows.
class TestPrefsWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferencesCommandOpensTheWindow()
    {
        Run run;
        QVERIFY(run.appRoot->commands().isEnabled(CommandId::ActPrefs));
        QString shown;
        // The zero-delay timer fires inside the event loop of the modal dialog that trigger opens.
        // It reads the title and rejects the dialog so trigger can return. If no dialog opens,
        // shown stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&shown] {
            if (auto *window =
                    qobject_cast<PreferencesDialog *>(QApplication::activeModalWidget())) {
                shown = window->windowTitle();
                window->reject();
            }
        });
        QVERIFY(run.appRoot->commands().trigger(CommandId::ActPrefs));
        QCOMPARE(shown, QStringLiteral("Preferences"));
    }

    void styleSheetReachesEveryList()
    {
        Run run;
        PrefsValues values = run.appRoot->windowServices().preferences.values();
        // The style-sheet setting is the caption's position in the list, or -1 if the caption is
        // absent.
        values.styleSheet =
            PrefsValues::styleSheetCaptions().indexOf(QStringLiteral("Storm (VGA)"));
        run.applyInWindow(values);
        // The style's AlternateBase colour is expected on all five list views and on the replay
        // info sheet.
        const QColor storm(192, 192, 192);
        for (ListId list : {ListId::SinglePlayer, ListId::Multiplayer, ListId::MultiplayerResults,
                            ListId::HotlapChart, ListId::MyHotlaps})
            QCOMPARE(
                run.mainWindow.listPanel(list)->view()->palette().color(QPalette::AlternateBase),
                storm);
        QCOMPARE(run.mainWindow.replayInfo()->sheet()->palette().color(QPalette::AlternateBase),
                 storm);
    }

    void playerNameRefreshWithoutRescan()
    {
        Run run;
        QCOMPARE(run.sprCell(run.sprColumn(QStringLiteral("Username"))), QStringLiteral("racer"));
        PrefsValues values = run.appRoot->windowServices().preferences.values();
        values.useLocalPlrName = true;
        values.stripPlrColourCodes = true;
        run.applyInWindow(values);
        QCOMPARE(run.appRoot->windowServices().preferences.resultCode(), 5);
        const int player = run.sprColumn(QStringLiteral("Player"));
        QVERIFY(player >= 0);
        // With the local name used and colour codes stripped, "^1Red ^7Racer" shows as "Red Racer"
        // without a rescan.
        QCOMPARE(run.sprCell(player), QStringLiteral("Red Racer"));
    }

    void infoPanelPlayerRowFollowsTheColourCodes()
    {
        Run run;
        // The starting state is set in the settings directly, not through Preferences: local names
        // on, colour codes kept.
        Settings::DisplaySection &display = run.appRoot->settings().display;
        display.useLocalPlrName = true;
        display.stripPlrColourCodes = false;
        run.appRoot->windowServices().replayInfo.showReplayInfo(0, false);
        const QString player = QStringLiteral("VGridReplayInfoPlr");
        // With codes kept, the panel shows the name with its codes.
        QCOMPARE(run.mainWindow.replayInfo()->value(player), QStringLiteral("^1Red ^7Racer"));
        PrefsValues values = run.appRoot->windowServices().preferences.values();
        values.stripPlrColourCodes = true;
        run.applyInWindow(values);
        QCOMPARE(run.appRoot->windowServices().preferences.resultCode(), 5);
        // The panel, already showing, updates after the apply without another showReplayInfo call.
        QCOMPARE(run.mainWindow.replayInfo()->value(player), QStringLiteral("Red Racer"));
    }
};

QTEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
