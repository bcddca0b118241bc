// SPDX-License-Identifier: GPL-3.0-or-later
#include "RafBuilder.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/WindowServices.h"
#include "base/IniStore.h"
#include "catalogue/RafTrace.h"
#include "gui/dialogs/LapCompareWindow.h"
#include "gui/dialogs/TelemetryWindow.h"
#include "gui/dialogs/TraceLines.h"
#include "gui/dialogs/TrackMapView.h"
#include "gui/mainwindow/GridTableExport.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/RafTableModel.h"
#include "replay/ReferenceData.h"
#include "replay/ValueTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using C = CommandId;

// A lap of the XF GTI on Blackwood driven straight at 50 m/s, 10 ms a frame.
RafBuilder lap(int frames)
{
    // At 10 ms a frame, 3000 frames make a 30 s lap, the same 30000 ms that writeReplay gives
    // fast.spr.
    RafBuilder builder = RafBuilder::straightLap(50, frames);
    builder.trackCode("BL1").car("XF GTI").player("driver").version("0.7G");
    return builder;
}

// The same lap with the car standing still for `still` frames at frame `at`: the time inserted
// there, the lap that much longer.
RafBuilder lapWithStop(int frames, int at, int still)
{
    RafBuilder builder = lap(frames);
    QList<RafBuilder::Frame> &all = builder.frames();
    // The frame at `at` is copied, not referenced, because the inserts below change the list and
    // would invalidate a reference into it.
    RafBuilder::Frame stop = all.at(at);
    stop.speed = 0;
    // Each copy goes in before index `at`, so the original frame and everything after it move back
    // by `still` frames while the car shows speed 0 the whole time.
    for (int i = 0; i < still; ++i)
        all.insert(at, stop);
    // Worked example: lapWithStop(3000, 1500, 50) gives lapMs = 30500 and splits {10000, 20500,
    // 30500}. The first split is unchanged, and the later ones carry the half second, as the
    // slow.spr replay does.
    const qint32 lapMs = (frames + still) * 10;
    builder.splits({frames * 10 / 3, lapMs - frames * 10 / 3, lapMs});
    return builder;
}

// A single-player lap of the XF GTI on Blackwood in three splits, milliseconds.
void writeReplay(const QString &path, int split1, int split2, int lapMs)
{
    // Each time in milliseconds is cut into the fields split() takes: minutes, seconds, hundredths
    // and the remaining millisecond digit. For example, 20500 becomes 0, 20, 50, 0.
    ReplayBuilder builder = ReplayBuilder::spr();
    builder.version("0.7F").track("Blackwood").config(1).car("XF GTI").bestLap(1).numSplits(3);
    int number = 1;
    for (int ms : {split1, split2, lapMs})
        builder.split(number++, ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10, ms % 10);
    builder.write(path);
}

// mainWindow is declared before appRoot because appRoot's constructor takes its user interface and
// view state. Members are destroyed in reverse, so appRoot goes first.
struct Run
{
    MainWindow mainWindow;
    AppRoot appRoot;

    explicit Run(const QString &appData)
        : appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                  {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData})
    {
        // startUp must come before attach, which takes the window services appRoot has just made.
        appRoot.startUp();
        mainWindow.attach(appRoot.windowServices(), {});
        mainWindow.resize(1180, 736);
        // The start-up scan timer is stopped and its handler is called 50 times by hand, so the
        // scan is driven without the event loop. waitForScan then blocks until the lists are
        // built.
        appRoot.timerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            appRoot.timerInitScanTimer();
        appRoot.windowServices().lists.waitForScan();
    }
    ~Run()
    {
        // Layouts are stored while the window and services still exist, before shutDown tears the
        // services down.
        mainWindow.storeLayouts();
        appRoot.shutDown();
    }
    CommandTable &commands() { return appRoot.commands(); }
    ListPanel *laps() { return mainWindow.listPanel(ListId::Telemetry); }
    void showLaps()
    {
        // Switches the single-player tab to its Telemetry level; the index is the one
        // levelListsTheLaps checks carries the "Telemetry" caption.
        mainWindow.levels(MainTab::SinglePlayer)->setCurrentIndex(CommandEnabling::SprTelemetry);
    }
    // Gives a file's position in the controller's lap rows, or -1 when no row has that name.
    int rowOf(const QString &file)
    {
        const std::vector<RafRow> &rows = appRoot.windowServices().lists.rafRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == file)
                return int(i);
        }
        return -1;
    }
};

} // namespace

// The Telemetry level of the single-player grid, the traces window it opens and Lap Compare's
// delta traces.
class TestTelemetryLevel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void levelListsTheLaps();
    void tracesOfTwoLaps();
    void lapCompareOffersTheDelta();
    void screenLinesKeepEveryRiseAndFall_data();
    void screenLinesKeepEveryRiseAndFall();

private:
    // Held by pointer so init() can replace it before each test function; resetting destroys the
    // previous QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_appData;
    QString m_game;
};

void TestTelemetryLevel::init()
{
    // Qt Test calls init() before every test function, so each one starts from the same files.
    // This matters because lapCompareOffersTheDelta deletes slow.raf.
    m_dir = std::make_unique<QTemporaryDir>();
    m_appData = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(m_appData + QStringLiteral("/.vnk/Tarvane")));
    m_game = createGameFolder(m_dir->filePath(QStringLiteral("game")));
    const QString raf = m_game + QStringLiteral("data/raf/");
    // Three laps: fast is the plain 30 s lap, slow has a 50-frame stop at the middle and so is 0.5
    // s longer, and cut keeps only the first 1500 frames, making it the damaged file.
    QVERIFY(!lap(3000).write(raf + QStringLiteral("fast.raf")).isEmpty());
    QVERIFY(!lapWithStop(3000, 1500, 50).write(raf + QStringLiteral("slow.raf")).isEmpty());
    QVERIFY(!lap(3000).truncate(1500).write(raf + QStringLiteral("cut.raf")).isEmpty());
    // The replays' splits match the laps: fast 10000/20000/30000 and slow 10000/20500/30500, the
    // same numbers lapWithStop computes.
    writeReplay(m_game + QStringLiteral("data/spr/fast.spr"), 10000, 20000, 30000);
    writeReplay(m_game + QStringLiteral("data/spr/slow.spr"), 10000, 20500, 30500);
    IniStore ini(m_appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    // The game folder is where the program finds data/raf and data/spr.
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), m_game);
    QVERIFY(ini.save());
}

void TestTelemetryLevel::levelListsTheLaps()
{
    Run run(m_appData);
    QCOMPARE(run.mainWindow.levels(MainTab::SinglePlayer)->tabText(CommandEnabling::SprTelemetry),
             QStringLiteral("Telemetry"));
    run.showLaps();
    QAbstractItemModel *model = run.laps()->model();
    // All three laps are listed, the damaged one included.
    QCOMPARE(model->rowCount(), 3);
    // The damaged file is marked, the reason on its name.
    const QModelIndex cut = model->index(run.rowOf(QStringLiteral("cut.raf")), RafTableModel::File);
    QVERIFY(!cut.data(Qt::DecorationRole).isNull());
    QVERIFY2(cut.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("cut.raf: ")),
             qPrintable(cut.data(Qt::ToolTipRole).toString()));
    const QModelIndex fast =
        model->index(run.rowOf(QStringLiteral("fast.raf")), RafTableModel::File);
    QVERIFY(fast.data(Qt::DecorationRole).isNull());

    // What acts on a replay is not offered for a lap; what acts on its file is.
    run.laps()->selectRows({run.rowOf(QStringLiteral("fast.raf"))});
    // With one lap selected, commands that act on a replay's content are disabled, while those on
    // the row's file stay enabled.
    for (C id :
         {C::ActReplayWatch, C::ActReplayCarInfo, C::ActReplayTrackInfo, C::ActReplayCreateArchive,
          C::ActToolsLapCompare, C::ActReplayProgress, C::ActReplayTelemetry})
        QVERIFY2(!run.commands().isEnabled(id), CommandTable::info(id).name);
    for (C id : {C::ActReplayNotes, C::ActReplayFavourite, C::ActReplayRename, C::ActReplayDelete,
                 C::ActGridExport, C::ActTelemetryTraces})
        QVERIFY2(run.commands().isEnabled(id), CommandTable::info(id).name);
    // Selecting laps must leave the replay level's own selection untouched and empty.
    QVERIFY(run.mainWindow.viewState().selectedRows(ListId::SinglePlayer).isEmpty());
    run.laps()->selectRows({0, 1, 2});
    // Traces is offered for the single lap above but not with all three rows selected.
    QVERIFY(!run.commands().isEnabled(C::ActTelemetryTraces));

    // Back on the replays, they are offered again.
    run.mainWindow.levels(MainTab::SinglePlayer)->setCurrentIndex(0);
    QVERIFY(run.commands().isEnabled(C::ActReplayWatch));
    QVERIFY(!run.commands().isEnabled(C::ActTelemetryTraces));

    // A replay's laps: the level narrowed to its car and track.
    run.mainWindow.listPanel(ListId::SinglePlayer)->selectRows({0});
    QVERIFY(run.commands().isEnabled(C::ActReplayTelemetry));
    // Triggering with replay row 0 selected switches the tab to the Telemetry level itself; after
    // the switch, two of the three laps are shown.
    QVERIFY(run.commands().trigger(C::ActReplayTelemetry));
    QCOMPARE(run.mainWindow.levels(MainTab::SinglePlayer)->currentIndex(),
             CommandEnabling::SprTelemetry);
    QCOMPARE(GridTableExport::shownRows(*run.laps()).size(), 2);
    // With search text set, only the rows matching it remain, here just cut.raf's.
    run.laps()->setSearchText(QStringLiteral("cut"));
    QCOMPARE(GridTableExport::shownRows(*run.laps()),
             QList<int>{run.rowOf(QStringLiteral("cut.raf"))});
}

void TestTelemetryLevel::tracesOfTwoLaps()
{
    Run run(m_appData);
    // The window is shown and exposed so the charts have a laid-out plot area to aim the mouse at.
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    run.showLaps();
    run.laps()->selectRows(
        {run.rowOf(QStringLiteral("fast.raf")), run.rowOf(QStringLiteral("slow.raf"))});
    QVERIFY(run.commands().trigger(C::ActTelemetryTraces));
    TelemetryWindow *window = run.mainWindow.telemetryWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The delta is the core's, at the window's step, and says where the time went: none before
    // the stop, half a second after it.
    const WindowServices services = run.appRoot.windowServices();
    // The expected delta is computed outside the window: both files are read on their own and
    // compared at the window's own step. The window's single delta must then match it exactly.
    RafReader reader(services.reference, services.carInfoPath);
    const RafRead a = reader.readLap(m_game + QStringLiteral("data/raf/fast.raf"));
    const RafRead b = reader.readLap(m_game + QStringLiteral("data/raf/slow.raf"));
    const RafTrace::Delta expected = RafTrace::delta(a.lap, b.lap, TelemetryWindow::Step);
    QCOMPARE(int(window->deltas().size()), 1);
    QCOMPARE(window->deltas().front().seconds, expected.seconds);
    QCOMPARE(window->deltas().front().distance, expected.distance);
    // The stop lasts 50 frames of 10 ms, which is 0.5 s. The 0.011 tolerance leaves about one
    // frame's 10 ms plus rounding on either sample.
    QVERIFY(std::abs(expected.seconds.at(500)) < 0.011);
    QVERIFY(std::abs(expected.seconds.at(1000) - 0.5) < 0.011);

    // The pointer over a chart moves the cursor of all and the mark on the map along the line.
    TraceChartView *speed = window->charts().first();
    const QRectF plot = speed->chart()->plotArea();
    // Sends a mouse move straight to the chart's viewport at a given share of the plot's width,
    // halfway up. It passes both the local position and the matching global one.
    const auto moveTo = [&plot, speed](double share) {
        const QPointF at(plot.left() + plot.width() * share, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, speed->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(speed->viewport(), &move);
    };
    moveTo(0.25);
    // markInView is empty when no mark is drawn, so it is checked before being dereferenced.
    const std::optional<QPointF> early = window->map()->markInView();
    QVERIFY(early);
    // At a quarter of the lap, the readout names lap 1 with its 30000 ms time.
    QVERIFY2(
        window->readout().contains(QStringLiteral("1: ") + ValueTexts::formatMilliseconds(30000)),
        qPrintable(window->readout()));
    moveTo(0.75);
    const std::optional<QPointF> late = window->map()->markInView();
    QVERIFY(late);
    // Straight along +x, east on the map.
    QVERIFY2(late->x() > early->x() + 10,
             qPrintable(QStringLiteral("%1 -> %2").arg(early->x()).arg(late->x())));
    // The straight lap keeps the mark on one horizontal line, within a unit.
    QVERIFY(std::abs(late->y() - early->y()) < 1);
    // At three quarters, past the stop, the readout shows the half second lost.
    QVERIFY(window->readout().contains(QStringLiteral("+0.5")));

    // Every step in the CSV, the delta last.
    const ExportTable table = window->table();
    // The table's last column is the second lap's delta, and it has one row per sample of that
    // lap.
    QCOMPARE(table.captions.constLast(), QStringLiteral("2 Delta"));
    QCOMPARE(table.rows.size(), qsizetype(window->samples().at(1).size()));
}

void TestTelemetryLevel::lapCompareOffersTheDelta()
{
    Run run(m_appData);
    ListPanel *replays = run.mainWindow.listPanel(ListId::SinglePlayer);
    // One replay row each for fast.spr and slow.spr.
    QCOMPARE(replays->model()->rowCount(), 2);
    replays->selectRows({0, 1});
    QVERIFY(run.commands().trigger(C::ActToolsLapCompare));
    // The Lap Compare window is found as a child of the main window.
    auto *compare = run.mainWindow.findChild<LapCompareWindow *>();
    QVERIFY(compare);
    QPushButton *deltaTraces = nullptr;
    // The button is matched by its full text, mnemonic marker included.
    for (QPushButton *button : compare->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("&Delta Traces..."))
            deltaTraces = button;
    }
    QVERIFY(deltaTraces);
    QVERIFY(!deltaTraces->isHidden());
    deltaTraces->click();
    TelemetryWindow *window = run.mainWindow.telemetryWindow();
    QVERIFY(window);
    // Each against the fastest.
    QCOMPARE(int(window->samples().size()), 2);
    // The title ends with both lap files, in this order.
    QVERIFY(window->windowTitle().endsWith(QStringLiteral("fast.raf, slow.raf")));

    // Without the laps in the analyser there is nothing to offer.
    QVERIFY(QFile::remove(m_game + QStringLiteral("data/raf/slow.raf")));
    QVERIFY(run.commands().trigger(C::ActReplayRebuildSPRList));
    QVERIFY(run.commands().trigger(C::ActToolsLapCompare));
    // deltaTraces is the pointer found before, so the second trigger must reuse the same Lap
    // Compare window, now hiding the button because slow.raf is gone.
    QVERIFY(deltaTraces->isHidden());
}

void TestTelemetryLevel::screenLinesKeepEveryRiseAndFall_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    // Rows: 30 points over 100 columns, fewer points than columns; 10000 over 300, about 33 points
    // a column; and 500 in a single column.
    QTest::newRow("short data whole") << 30 << 100;
    QTest::newRow("many points a column") << 10000 << 300;
    QTest::newRow("one column") << 500 << 1;
}

void TestTelemetryLevel::screenLinesKeepEveryRiseAndFall()
{
    QFETCH(int, count);
    QFETCH(int, columns);
    std::vector<double> x(static_cast<size_t>(count));
    std::vector<double> y(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        x[size_t(i)] = i;
        // A sine of amplitude 100, plus a spike of 500 at every multiple of 97 (0, 97, 194, ...),
        // which makes each spike the highest point near it.
        y[size_t(i)] = std::sin(i * 0.37) * 100 + (i % 97 == 0 ? 500 : 0);
    }
    const QList<QPointF> drawn = TraceLines::forScreen(x, y, columns);
    // The bound is the larger of the point count and four points a column; for 10000 points over
    // 300 columns that is 1200.
    QVERIFY(drawn.size() <= std::max(count, columns * 4));
    QCOMPARE(drawn.first(), QPointF(x.front(), y.front()));
    QCOMPARE(drawn.last(), QPointF(x.back(), y.back()));
    // In order, and every peak kept.
    for (qsizetype i = 1; i < drawn.size(); ++i)
        QVERIFY(drawn[i].x() > drawn[i - 1].x());
    // A column keeps one highest point: the peaks 97 points apart are each a column's.
    for (int i = 0; i < count && count / columns < 97; i += 97)
        QVERIFY2(drawn.contains(QPointF(x[size_t(i)], y[size_t(i)])),
                 qPrintable(QString::number(i)));
    // The lowest value must be kept as well as the peaks.
    const double lowest = *std::min_element(y.begin(), y.end());
    QVERIFY(std::any_of(drawn.begin(), drawn.end(),
                        [lowest](const QPointF &p) { return p.y() == lowest; }));
}

QTEST_MAIN(TestTelemetryLevel)
#include "tst_telemetrylevel.moc"
