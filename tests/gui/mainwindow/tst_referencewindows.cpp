// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathFileBuilder.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "base/IniStore.h"
#include "gui/dialogs/CarInfoDialog.h"
#include "gui/dialogs/TrackInfoDialog.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/UsageChartView.h"
#include "ops/ReferenceSheet.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using C = CommandId;

// The main window over a game folder of one race at South City, whose two finishers drove
// different cars, with the game's path file of the track.
struct Run
{
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AppRoot> appRoot;

    Run()
    {
        const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
        ReplayBuilder::MprEntry first;
        first.playerName = "Winner";
        first.username = "winner";
        first.car = "FBM";
        first.lapsCompleted = 3;
        first.startPosition = 1;
        first.overallTime = ReplayBuilder::msTime(300000);
        ReplayBuilder::MprEntry second = first;
        second.playerName = "Second";
        second.username = "second";
        second.car = "XRT";
        second.startPosition = 2;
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
        PathFileBuilder::roundedRectangle(520, 260, 130, 4, 5)
            .finishNode(0)
            .write(game + QStringLiteral("data/smx/SO1.pth"));

        const QString appData = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
        IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
        ini.save();

        mainWindow = std::make_unique<MainWindow>();
        appRoot = std::make_unique<AppRoot>(
            mainWindow->userInterface(), mainWindow->viewState(),
            AppRoot::StartOptions{
                {QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
        appRoot->startUp();
        mainWindow->attach(appRoot->windowServices(), {});
        appRoot->timerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            appRoot->timerInitScanTimer();
        mainWindow->resize(1000, 700);
        mainWindow->show();
    }
    ~Run()
    {
        mainWindow->storeLayouts();
        appRoot->shutDown();
    }

    // Triggers the command and returns what the window it opened showed: title, picture. The
    // track window may open a moment later, once its path file is read.
    QPair<QString, QPixmap> open(CommandId id)
    {
        return openBy([this, id] { mainWindow->action(id)->trigger(); });
    }

    // Clicks the middle of a category's bar in a trend chart, as the user would.
    QPair<QString, QPixmap> clickBar(UsageChartView *view, const QString &code)
    {
        const UsageChart &usage = view->usage();
        const int category = int(usage.categories.indexOf(code));
        view->setPage(category / UsageChartView::TracksPerPage);
        const QStringList listed = view->visibleCategories();
        // Bars list their categories from the top down; the axis counts from the bottom up.
        const qreal position = listed.size() - 1 - listed.indexOf(code);
        QChart *chart = view->chart();
        const QPointF middle = chart->mapToPosition(
            QPointF(usage.values.value(category) / 2.0, position), chart->series().constFirst());
        const QPoint at = view->chartView()->mapFromScene(chart->mapToScene(middle));
        return openBy([view, at] {
            QTest::mouseClick(view->chartView()->viewport(), Qt::LeftButton, {}, at);
        });
    }

    QPair<QString, QPixmap> openBy(const std::function<void()> &act)
    {
        QPair<QString, QPixmap> seen;
        bool closed = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, mainWindow.get(), [&] {
            auto *dialog = qobject_cast<ReferenceInfoDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen = {dialog->title()->text(), dialog->picture()->pixmap()};
            if (!qEnvironmentVariableIsEmpty("TARVANE_SAVE_PICTURES"))
                dialog->grab().save(qEnvironmentVariable("TARVANE_SAVE_PICTURES") +
                                    QStringLiteral("/%1.png").arg(dialog->objectName()));
            dialog->accept();
            closed = true;
        });
        poll.start();
        act();
        // A window that never opened leaves the title empty, which the caller sees.
        static_cast<void>(QTest::qWaitFor([&closed] { return closed; }, 5000));
        poll.stop();
        return seen;
    }
};

} // namespace

// The information commands in the window: the lists they read and the windows they open.
class TestReferenceWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resultsFocusGivesTheDriversCar();
    void trendBarsOpenTheirWindows();
};

void TestReferenceWindows::resultsFocusGivesTheDriversCar()
{
    Run run;
    run.mainWindow->pages()->setCurrentIndex(int(MainTab::Multiplayer));
    ListPanel *races = run.mainWindow->listPanel(ListId::Multiplayer);
    ListPanel *results = run.mainWindow->listPanel(ListId::MultiplayerResults);
    QCOMPARE(races->model()->rowCount(), 1);
    QVERIFY(run.mainWindow->action(C::ActReplayCarInfo)->isEnabled());
    races->view()->setFocus();
    races->selectRows({0});

    // The race list has the focus: the winner's car and the race's track, drawn from the
    // path file.
    QCOMPARE(run.open(C::ActReplayCarInfo).first, QStringLiteral("FORMULA BMW FB02"));
    const QPair<QString, QPixmap> track = run.open(C::ActReplayTrackInfo);
    QCOMPARE(track.first, QStringLiteral("South City Classic"));
    QCOMPARE(track.second.width(), track.second.height());
    QVERIFY2(track.second.width() >= 3 * ReferenceSheet::PictureSide,
             qPrintable(QString::number(track.second.width())));

    // In the results the focused driver's car, and still the race's track.
    results->view()->setFocus();
    QStringList cars;
    for (int row = 0; row < results->model()->rowCount(); ++row) {
        results->selectRows({row});
        cars << run.open(C::ActReplayCarInfo).first;
    }
    cars.sort();
    QCOMPARE(cars, (QStringList{"FORMULA BMW FB02", "XR GT TURBO"}));
    QCOMPARE(run.open(C::ActReplayTrackInfo).first, QStringLiteral("South City Classic"));
}

// A bar of a trend chart opens the window of the car or track it counts.
void TestReferenceWindows::trendBarsOpenTheirWindows()
{
    Run run;
    run.mainWindow->pages()->setCurrentIndex(int(MainTab::Multiplayer));
    QTabWidget *levels = run.mainWindow->levels(MainTab::Multiplayer);
    levels->setCurrentIndex(1);
    UsageChartView *cars = run.mainWindow->chart(MainTab::Multiplayer, 1);
    QVERIFY(QTest::qWaitForWindowExposed(run.mainWindow.get()));
    QCOMPARE(run.clickBar(cars, QStringLiteral("XRT")).first, QStringLiteral("XR GT TURBO"));
    QCOMPARE(run.clickBar(cars, QStringLiteral("FBM")).first, QStringLiteral("FORMULA BMW FB02"));

    levels->setCurrentIndex(2);
    UsageChartView *tracks = run.mainWindow->chart(MainTab::Multiplayer, 2);
    QCOMPARE(run.clickBar(tracks, QStringLiteral("SO1")).first,
             QStringLiteral("South City Classic"));
}

QTEST_MAIN(TestReferenceWindows)
#include "tst_referencewindows.moc"
