// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "gui/dialogs/RenameByPatternDialog.h"
#include "gui/dialogs/TidyUpDialog.h"
#include "gui/mainwindow/FooterBar.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Builds a one-lap single-player replay whose only split is the lap time broken into parts; for
// example 95000 ms gives split(1, 1, 35, 0, 0), that is minutes 95000/60000 = 1, seconds 95 % 60 =
// 35, then (95000 % 1000) / 10 = 0 and 95000 % 10 = 0.
ReplayBuilder lap(const QByteArray &player, const QByteArray &car, int lapMs)
{
    ReplayBuilder builder = ReplayBuilder::spr();
    builder.version("0.7F").track("Blackwood").config(1).car(car).playerName(player).bestLap(1);
    builder.numSplits(1).split(1, lapMs / 60000, (lapMs / 1000) % 60, (lapMs % 1000) / 10,
                               lapMs % 10);
    return builder;
}

// Runs with the next modal window once it is up.
template <typename Dialog> void answer(std::function<void(Dialog *)> with)
{
    // The zero-delay timer fires only once the event loop runs, which happens inside the dialog's
    // own modal loop, so answer must be called before the action that opens the dialog;
    // QTRY_VERIFY keeps waiting until the modal widget is of the expected type.
    QTimer::singleShot(0, [with] {
        QTRY_VERIFY(qobject_cast<Dialog *>(QApplication::activeModalWidget()));
        with(qobject_cast<Dialog *>(QApplication::activeModalWidget()));
    });
}

// The window over a game folder of four single-player laps.
struct WindowRun
{
    // Declared first, so it is destroyed last, after the window and the app have let go of the
    // folders inside it.
    QTemporaryDir dir;
    QString game;
    QString appData;
    MainWindow mainWindow;
    // Declared after mainWindow, so the app is destroyed before the window it was attached to.
    std::unique_ptr<AppRoot> appRoot;

    WindowRun()
    {
        // Four laps: b is the faster of the two XF GTI laps from the same player, c is the only XR
        // GT lap, and a and d are slower XF GTI laps by other players.
        game = createGameFolder(dir.filePath(QStringLiteral("game")));
        lap("Anna Cerovsk\xE1", "XF GTI", 95000).write(game + QStringLiteral("data/spr/a.spr"));
        lap("Bob", "XF GTI", 94000).write(game + QStringLiteral("data/spr/b.spr"));
        lap("Bob", "XR GT", 96000).write(game + QStringLiteral("data/spr/c.spr"));
        lap("Carl", "XF GTI", 97000).write(game + QStringLiteral("data/spr/d.spr"));
        appData = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
        // The settings are saved before AppRoot is built with appData as its data folder, so
        // startUp finds the game folder and these options already in place.
        IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
        ini.writeInteger(QStringLiteral("Application"), QStringLiteral("TidyKeepBest"), 1);
        ini.writeInteger(QStringLiteral("Application"), QStringLiteral("WatchReplayFolders"), 0);
        ini.save();
        appRoot = std::make_unique<AppRoot>(
            mainWindow.userInterface(), mainWindow.viewState(),
            AppRoot::StartOptions{
                {QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
        appRoot->startUp();
        mainWindow.attach(appRoot->windowServices(), appRoot->toolbarDecision());
        // The start-up scan timer is stopped and its handler run by hand up to 50 times, so the
        // test does not depend on real timer delays before waiting for the scan to finish.
        appRoot->timerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            appRoot->timerInitScanTimer();
        appRoot->windowServices().lists.waitForScan();
    }

    // Hidden while the rows it shows are still there.
    ~WindowRun() { mainWindow.hide(); }

    ListPanel *list() const { return mainWindow.listPanel(ListId::SinglePlayer); }
    // Sorted, so comparisons do not depend on the view's sort order or grouping.
    QStringList shownFiles() const
    {
        QStringList files;
        for (int row : list()->shownRows())
            files << list()->model()->index(row, SprTableModel::File).data().toString();
        files.sort();
        return files;
    }
    // Returns a model row, not a view row, or -1 when no row has that file name; rows can move
    // after a rebuild, so callers look them up again.
    int rowOf(const QString &file) const
    {
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (list()->model()->index(row, SprTableModel::File).data().toString() == file)
                return row;
        }
        return -1;
    }
    void rebuild()
    {
        mainWindow.action(CommandId::ActReplayRebuildSPRList)->trigger();
        appRoot->windowServices().lists.waitForScan();
    }
};

} // namespace

// The window's ways to find and organise replays: the search field, the stars and "Favourites
// Only", and the windows of "Rename by Pattern" and "Tidy Up".
class TestOrganiseWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With XDG_DATA_HOME pointed at a temporary folder, the desktop trash lives under it, which
    // lets tidyUpShowsWhatGoes find the moved file in Trash/files.
    void initTestCase() { qputenv("XDG_DATA_HOME", m_share.path().toUtf8()); }
    void searchNarrowsTheListAndItsFooter();
    void starsAndFavouritesOnly();
    void renameByPatternShowsTheNamesFirst();
    void tidyUpShowsWhatGoes();

private:
    QTemporaryDir m_share;
};

void TestOrganiseWindow::searchNarrowsTheListAndItsFooter()
{
    WindowRun run;
    ListPanel *list = run.list();
    QLineEdit *field = list->searchField();
    QVERIFY(field);
    QCOMPARE(run.shownFiles().size(), 4);

    // Every word, accents and letter case aside.
    field->setText(QStringLiteral("cerovska XF"));
    QCOMPARE(run.shownFiles(), QStringList{QStringLiteral("a.spr")});
    QCOMPARE(list->footer()->text(SprTableModel::File), QStringLiteral("Replays: 1"));
    // The view's own model also has one row, so the filter is applied below the view and not only
    // by hiding rows.
    QCOMPARE(list->view()->model()->rowCount(), 1);
    // The selection keeps to what is shown.
    QCOMPARE(list->selectedRows(), QList<int>{run.rowOf(QStringLiteral("a.spr"))});

    field->setText(QStringLiteral("bob"));
    QCOMPARE(run.shownFiles(), (QStringList{"b.spr", "c.spr"}));
    // Grouped, the groups are of the rows found.
    list->setGroupingArea(true);
    list->setGroupColumn(SprTableModel::Car);
    // Bob's two laps are of two cars, XF GTI and XR GT, so grouping by car gives two groups.
    QCOMPARE(list->view()->model()->rowCount(), 2);
    list->setGroupingArea(false);

    // The filter stays through a rebuild, and a new file that matches comes in.
    lap("Bob", "FXO TURBO", 99000).write(run.game + QStringLiteral("data/spr/e.spr"));
    run.rebuild();
    QCOMPARE(run.shownFiles(), (QStringList{"b.spr", "c.spr", "e.spr"}));
    QCOMPARE(list->footer()->text(SprTableModel::File), QStringLiteral("Replays: 3"));

    // "Find..." puts the keyboard in the field; Esc clears it and every row is back.
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    run.mainWindow.action(CommandId::ActReplaySearch)->trigger();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->text().isEmpty());
    // Esc clears the filter, so all five files show again, including e.spr added above.
    QCOMPARE(run.shownFiles().size(), 5);
    QCOMPARE(list->footer()->text(SprTableModel::File), QStringLiteral("Replays: 5"));
}

void TestOrganiseWindow::starsAndFavouritesOnly()
{
    WindowRun run;
    ListPanel *list = run.list();
    const int b = run.rowOf(QStringLiteral("b.spr"));
    QVERIFY(!list->view()->isColumnHidden(SprTableModel::Favourite));

    // A click on the star marks the replay, and again unmarks it.
    run.mainWindow.resize(2400, 800);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    const auto clickStar = [list](int row) {
        const QRect cell =
            list->view()->visualRect(list->viewIndexOf(row, SprTableModel::Favourite));
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickStar(b);
    QVERIFY(list->model()->isFavourite(b));
    QAction *only = run.mainWindow.action(CommandId::ActFavouritesOnly);
    QVERIFY(only->isEnabled());
    only->trigger();
    QCOMPARE(run.shownFiles(), QStringList{QStringLiteral("b.spr")});

    // Kept by the file's contents: a rebuild still finds it, and so does the filter.
    run.rebuild();
    QCOMPARE(run.shownFiles(), QStringList{QStringLiteral("b.spr")});
    // Unstarring b while Favourites Only is still on leaves no row shown.
    clickStar(run.rowOf(QStringLiteral("b.spr")));
    QVERIFY(run.shownFiles().isEmpty());
    // Triggering the action a second time turns Favourites Only off again, so all four rows
    // return.
    only->trigger();
    QCOMPARE(run.shownFiles().size(), 4);
}

void TestOrganiseWindow::renameByPatternShowsTheNamesFirst()
{
    WindowRun run;
    ListPanel *list = run.list();
    // Selection order is b then c, which fixes the numbers {n} gives in the preview below.
    list->selectRows({run.rowOf(QStringLiteral("b.spr")), run.rowOf(QStringLiteral("c.spr"))});
    QAction *rename = run.mainWindow.action(CommandId::ActReplayRenameByPattern);
    QVERIFY(rename->isEnabled());

    QStringList previewed;
    bool refused = false;
    answer<RenameByPatternDialog>([&](RenameByPatternDialog *dialog) {
        // A field the pattern cannot name: no names, no renaming.
        dialog->patternField()->setText(QStringLiteral("{pilot}"));
        refused = !dialog->problemLabel()->text().isEmpty() &&
                  !dialog->renameButton()->isEnabled() && dialog->names()->topLevelItemCount() == 0;
        dialog->patternField()->setText(QStringLiteral("{n}-{car}"));
        for (int i = 0; i < dialog->names()->topLevelItemCount(); ++i)
            previewed << dialog->names()->topLevelItem(i)->text(0) + QStringLiteral(" > ") +
                             dialog->names()->topLevelItem(i)->text(1);
        // Nothing moved yet.
        previewed << QString::number(QFile::exists(run.game + QStringLiteral("data/spr/b.spr")));
        dialog->renameButton()->click();
    });
    rename->trigger();
    QVERIFY(refused);
    QCOMPARE(previewed, (QStringList{"b.spr > 1-XFG.spr", "c.spr > 2-XRG.spr", "1"}));
    QVERIFY(QFile::exists(run.game + QStringLiteral("data/spr/1-XFG.spr")));
    QVERIFY(QFile::exists(run.game + QStringLiteral("data/spr/2-XRG.spr")));
    QVERIFY(!QFile::exists(run.game + QStringLiteral("data/spr/b.spr")));
    // The renamed file is in the list right after the rename, with no rebuild needed.
    QVERIFY(run.rowOf(QStringLiteral("1-XFG.spr")) >= 0);

    // The pattern is offered again next time; a cancel moves nothing.
    QString offered;
    answer<RenameByPatternDialog>([&](RenameByPatternDialog *dialog) {
        offered = dialog->pattern();
        // Rejecting the dialog must leave the renamed files as they are, which the check below
        // confirms.
        dialog->reject();
    });
    rename->trigger();
    QCOMPARE(offered, QStringLiteral("{n}-{car}"));
    QVERIFY(QFile::exists(run.game + QStringLiteral("data/spr/1-XFG.spr")));
}

void TestOrganiseWindow::tidyUpShowsWhatGoes()
{
    WindowRun run;
    QAction *tidy = run.mainWindow.action(CommandId::ActReplayTidyUp);
    QVERIFY(tidy->isEnabled());
    // Kept: the best XF GTI lap (b), the only XR GT lap (c) and the favourite (d).
    run.list()->selectRows({run.rowOf(QStringLiteral("d.spr"))});
    // With keep-best set in the settings, b (94000 ms, the best XF GTI) and c (the only XR GT) are
    // kept; a at 95000 and d at 97000 would go, but starring d keeps it, leaving only a.
    run.mainWindow.action(CommandId::ActReplayFavourite)->trigger();

    QStringList listed;
    answer<TidyUpDialog>([&](TidyUpDialog *dialog) {
        for (int i = 0; i < dialog->files()->count(); ++i)
            listed << dialog->files()->item(i)->text();
        // Cancelled, so a.spr must still be on disk afterwards.
        dialog->reject();
    });
    tidy->trigger();
    QCOMPARE(listed, QStringList{QStringLiteral("a.spr")});
    QVERIFY(QFile::exists(run.game + QStringLiteral("data/spr/a.spr")));

    answer<TidyUpDialog>([](TidyUpDialog *dialog) { dialog->moveButton()->click(); });
    // The message that tells what went.
    QTimer::singleShot(50, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept");
    });
    tidy->trigger();
    QVERIFY(!QFile::exists(run.game + QStringLiteral("data/spr/a.spr")));
    // The file goes to the trash under the XDG_DATA_HOME set in initTestCase, not straight to
    // deletion.
    QVERIFY(QFile::exists(m_share.filePath(QStringLiteral("Trash/files/a.spr"))));
    QCOMPARE(run.shownFiles(), (QStringList{"b.spr", "c.spr", "d.spr"}));
}

QTEST_MAIN(TestOrganiseWindow)
#include "tst_organisewindow.moc"
