#include "PathFileBuilder.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/TDMod.h"
#include "base/IniStore.h"
#include "gui/dialogs/TFrmCarInfo.h"
#include "gui/dialogs/TFrmTrackInfo.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/TFrmMain.h"
#include "ops/ReferenceSheet.h"

#include <QAction>
#include <QApplication>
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
    std::unique_ptr<TFrmMain> frm;
    std::unique_ptr<TDMod> dmod;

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

        frm = std::make_unique<TFrmMain>();
        dmod = std::make_unique<TDMod>(frm->userInterface(), frm->viewState(),
                                       TDMod::StartOptions{{QStringLiteral("tarvane")},
                                                           QStringLiteral(TARVANE_BINARY_DIR),
                                                           appData});
        dmod->DataModuleCreate();
        frm->attachDataModule(*dmod, {});
        dmod->TimerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            dmod->TimerInitScanTimer();
        frm->resize(1000, 700);
        frm->show();
    }
    ~Run()
    {
        frm->storeLayouts();
        dmod->DataModuleDestroy();
    }

    // Triggers the command and returns what the window it opened showed: title, picture. The
    // track window may open a moment later, once its path file is read.
    QPair<QString, QPixmap> open(CommandId id)
    {
        QPair<QString, QPixmap> seen;
        bool closed = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, frm.get(), [&] {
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
        frm->action(id)->trigger();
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
};

void TestReferenceWindows::resultsFocusGivesTheDriversCar()
{
    Run run;
    run.frm->pages()->setCurrentIndex(int(MainTab::Multiplayer));
    ListPanel *races = run.frm->listPanel(ListId::Multiplayer);
    ListPanel *results = run.frm->listPanel(ListId::MultiplayerResults);
    QCOMPARE(races->model()->rowCount(), 1);
    QVERIFY(run.frm->action(C::ActReplayCarInfo)->isEnabled());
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

QTEST_MAIN(TestReferenceWindows)
#include "tst_referencewindows.moc"
