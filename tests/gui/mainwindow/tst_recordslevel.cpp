// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ExportController.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "gui/dialogs/ProgressChartWindow.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/PersonalRecordsModel.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

using C = CommandId;
using R = PersonalRecordsModel;

// A run of the program over a data folder: window, application root, start-up, first scan.
struct Run
{
    MainWindow mainWindow;
    AppRoot appRoot;
    bool closed = false;

    explicit Run(const QString &appData)
        : appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                  {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData})
    {
        appRoot.startUp();
        mainWindow.attach(appRoot.windowServices(), {});
        mainWindow.resize(1180, 736);
        appRoot.timerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            appRoot.timerInitScanTimer();
    }
    ~Run() { close(); }
    void close()
    {
        if (closed)
            return;
        closed = true;
        mainWindow.storeLayouts();
        appRoot.shutDown();
    }
    CommandTable &commands() { return appRoot.commands(); }
    ListRebuildController &lists() { return appRoot.windowServices().lists; }
    ListPanel *records() { return mainWindow.listPanel(ListId::PersonalRecords); }
    void showRecords()
    {
        mainWindow.levels(MainTab::SinglePlayer)
            ->setCurrentIndex(CommandEnabling::SprPersonalRecords);
    }
    // A cell of the record shown at a place.
    QString cell(int display, int column)
    {
        return records()->model()->index(records()->rowAt(display), column).data().toString();
    }
    int sprRowOf(const QString &file)
    {
        const std::vector<SprRow> &rows = lists().sprList().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].file == file)
                return int(i);
        return -1;
    }
};

void writeLap(const QString &game, const char *file, const char *car, const char *venue,
              int seconds, const QDateTime &time)
{
    const QString path = ReplayBuilder::spr()
                             .version("0.7F")
                             .track(venue)
                             .config(1)
                             .car(car)
                             .username("driver")
                             .hlvc(1)
                             .bestLap(1)
                             .split(1, 1, seconds, 0, 0)
                             .write(game + QStringLiteral("data/spr/") + QLatin1String(file));
    setModified(path, time);
}

QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2025, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

} // namespace

// The personal records level of the single-player grid: one row per car and track that follows
// the list, the replay commands acting on the records' replays, the Grid menu and the exports.
class TestRecordsLevel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void recordsFollowTheList();
    void recordsStandForTheirReplays();
    void recordsExportAndKeepTheirLayout();
    void chartOpensFromARecordAndPicksItsReplay();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_appData;
    QString m_game;
};

void TestRecordsLevel::init()
{
    delete m_dir;
    m_dir = new QTemporaryDir;
    m_appData = m_dir->filePath(QStringLiteral("config"));
    const QString data = m_appData + QStringLiteral("/.vnk/Tarvane/");
    QVERIFY(QDir().mkpath(data));
    m_game = createGameFolder(m_dir->filePath(QStringLiteral("game")));
    writeLap(m_game, "slow.spr", "XF GTI", "Blackwood", 33, day(1, 5));
    writeLap(m_game, "fast.spr", "XF GTI", "Blackwood", 31, day(2, 5));
    writeLap(m_game, "city.spr", "XF GTI", "South City", 5, day(3, 5));
    writeLap(m_game, "fxo.spr", "FXO TURBO", "Blackwood", 28, day(4, 5));
    ReplayBuilder::spr()
        .track("Blackwood")
        .config(1)
        .car("XF GTI")
        .write(m_game + QStringLiteral("data/spr/nolap.spr"));
    IniStore wr(data + QStringLiteral("wr.ini"));
    wr.writeString(QStringLiteral("000.XFG"), QStringLiteral("Time"), QStringLiteral("90000"));
    QVERIFY(wr.save());

    IniStore ini(data + QStringLiteral("Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), 20);
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), m_game);
    QVERIFY(ini.save());
}

void TestRecordsLevel::recordsFollowTheList()
{
    Run run(m_appData);
    QTabWidget *levels = run.mainWindow.levels(MainTab::SinglePlayer);
    QCOMPARE(levels->tabText(CommandEnabling::SprPersonalRecords),
             QStringLiteral("Personal Records"));
    run.showRecords();
    // A table level: the Grid menu and the replay commands, not the Chart menu.
    QVERIFY(run.commands().isMenuEnabled(MenuId::MenuGrid));
    QVERIFY(run.commands().isMenuEnabled(MenuId::MenuReplay));
    QVERIFY(!run.commands().isMenuEnabled(MenuId::MenuChart));
    QVERIFY(run.commands().isEnabled(C::ActGridExport));
    QCOMPARE(run.appRoot.settings().application.activeSPRTab, CommandEnabling::SprPersonalRecords);

    // By car, then track; the replay without a lap counts nowhere.
    QCOMPARE(run.records()->model()->rowCount(), 3);
    const QList<QStringList> shown{
        {"FXO TURBO", "Blackwood GP Track", "1:28.000", "1", "-", "fxo.spr"},
        {"XF GTI", "Blackwood GP Track", "1:31.000", "2", "+0:01.000", "fast.spr"},
        {"XF GTI", "South City Classic", "1:05.000", "1", "-", "city.spr"}};
    for (int display = 0; display < shown.size(); ++display)
        QCOMPARE((QStringList{run.cell(display, R::Car), run.cell(display, R::Track),
                              run.cell(display, R::BestLap), run.cell(display, R::Replays),
                              run.cell(display, R::WRDiff), run.cell(display, R::Replay)}),
                 shown.at(display));
    QCOMPARE(run.records()->model()->footerText(R::Replays), QStringLiteral("Replays: 4"));

    // A faster lap comes in with a rebuild: the record follows, still the one selected.
    run.records()->selectRows({run.records()->rowAt(1)});
    writeLap(m_game, "faster.spr", "XF GTI", "Blackwood", 30, day(5, 5));
    QVERIFY(run.commands().trigger(C::ActReplayRebuildSPRList));
    QCOMPARE(run.cell(1, R::Replay), QStringLiteral("faster.spr"));
    QCOMPARE(run.cell(1, R::Replays), QStringLiteral("3"));
    QCOMPARE(run.records()->selectedRows(), QList<int>{run.records()->rowAt(1)});

    // Rows removed from the list leave the records; the last lap of a car and track takes
    // its record with it.
    run.lists().removeSprRows(
        {run.sprRowOf(QStringLiteral("faster.spr")), run.sprRowOf(QStringLiteral("fxo.spr"))});
    QCOMPARE(run.records()->model()->rowCount(), 2);
    QCOMPARE(run.cell(0, R::Replay), QStringLiteral("fast.spr"));
    QCOMPARE(run.cell(0, R::Replays), QStringLiteral("2"));
}

void TestRecordsLevel::recordsStandForTheirReplays()
{
    Run run(m_appData);
    run.showRecords();
    ViewState &view = run.mainWindow.viewState();
    // The record of the XF GTI on Blackwood stands for fast.spr: what acts on the selected
    // replays acts on it, and what needs two compares two.
    run.records()->selectRows({run.records()->rowAt(1)});
    QCOMPARE(view.selectedRows(ListId::SinglePlayer),
             QList<int>{run.sprRowOf(QStringLiteral("fast.spr"))});
    QCOMPARE(view.focusedRow(ListId::SinglePlayer), run.sprRowOf(QStringLiteral("fast.spr")));
    QVERIFY(!run.commands().isEnabled(C::ActToolsLapCompare));
    run.records()->selectRows({run.records()->rowAt(1), run.records()->rowAt(2)});
    QVERIFY(run.commands().isEnabled(C::ActToolsLapCompare));

    // Back on the list, its own selection counts again.
    run.mainWindow.levels(MainTab::SinglePlayer)->setCurrentIndex(0);
    const QList<int> listed = run.mainWindow.listPanel(ListId::SinglePlayer)->selectedRows();
    QVERIFY(listed.size() < 2);
    QCOMPARE(view.selectedRows(ListId::SinglePlayer), listed);
    QVERIFY(!run.commands().isEnabled(C::ActToolsLapCompare));

    // The records' pop-up menu is the list's.
    run.showRecords();
    QMenu *popup = run.mainWindow.popupMenu(QStringLiteral("PopupSPR"));
    Q_EMIT run.records()->contextMenuRequested(QPoint(10, 10));
    QVERIFY(popup->isVisible());
    popup->hide();
}

void TestRecordsLevel::recordsExportAndKeepTheirLayout()
{
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    {
        Run run(m_appData);
        run.showRecords();
        run.records()->selectRows({run.records()->rowAt(2)});
        // The Export window's CSV writes the records as shown, the selected one only.
        GridExportOptions options(GridExportOptions::Target::PersonalRecords, 1, false);
        options.setType(GridExportOptions::Type::Csv);
        options.setChecked(GridExportOptions::OpenAfterExport, false);
        options.setFolder(out);
        QVERIFY(run.appRoot.windowServices().exports.exportFromWindow(options));
        const QString csv = QString::fromUtf8(readAll(options.outputFile()));
        QVERIFY2(csv.contains(QStringLiteral("South City Classic")), qPrintable(csv));
        QVERIFY2(!csv.contains(QStringLiteral("fast.spr")), qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral("Best Lap")), qPrintable(csv));

        run.records()->view()->header()->setSectionHidden(R::Date, true);
        run.records()->sortBy(R::BestLap, Qt::AscendingOrder);
        run.close();
    }
    QVERIFY(QFile::exists(m_appData + QStringLiteral("/.vnk/Tarvane/GridPersonalRecords.ini")));
    Run run(m_appData);
    QCOMPARE(run.mainWindow.levels(MainTab::SinglePlayer)->currentIndex(),
             CommandEnabling::SprPersonalRecords);
    QVERIFY(run.records()->view()->header()->isSectionHidden(R::Date));
    QCOMPARE(run.cell(0, R::Replay), QStringLiteral("city.spr"));
}

void TestRecordsLevel::chartOpensFromARecordAndPicksItsReplay()
{
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    run.showRecords();
    // A double-click on the record of the XF GTI on Blackwood charts its laps, oldest first.
    Q_EMIT run.records()->rowActivated(run.records()->rowAt(1));
    auto *chart = run.mainWindow.findChild<ProgressChartWindow *>();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Progress Chart - XF GTI on Blackwood GP Track"));
    QCOMPARE(chart->laps()->count(), 2);
    QCOMPARE(chart->pointHint(chart->laps()->at(1)),
             QStringLiteral("fast.spr\nLap 1:31.000 on 2025-02-05\nBest so far"));

    // It follows the list: a slower lap comes in with a rebuild.
    writeLap(m_game, "slower.spr", "XF GTI", "Blackwood", 32, day(3, 1));
    QVERIFY(run.commands().trigger(C::ActReplayRebuildSPRList));
    QCOMPARE(chart->laps()->count(), 3);
    QCOMPARE(chart->pointHint(chart->laps()->at(2)),
             QStringLiteral("slower.spr\nLap 1:32.000 on 2025-03-01\n"
                            "1.000 s off the best so far (1:31.000)"));
    // Resting on a point names it; away from the points nothing is said.
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    const auto pointerAt = [chart](const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, chart->chartViewport()->mapToGlobal(at),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart->chartViewport(), &move);
    };
    const QPoint over = chart->placeOf(chart->laps()->at(2));
    pointerAt(over + QPoint(3, -2));
    QTRY_COMPARE(QToolTip::text(), chart->pointHint(chart->laps()->at(2)));
    pointerAt(over + QPoint(0, 40));
    QTRY_VERIFY(!QToolTip::isVisible());
    // Only a point names a replay.
    QCOMPARE(chart->pointHint(QPointF(chart->laps()->at(0).x(), 1.0)), QString());

    // A click on a point shows its replay in the list, selected alone.
    Q_EMIT chart->laps()->clicked(chart->laps()->at(0));
    QCOMPARE(run.mainWindow.levels(MainTab::SinglePlayer)->currentIndex(), 0);
    ListPanel *list = run.mainWindow.listPanel(ListId::SinglePlayer);
    QCOMPARE(list->selectedRows(), QList<int>{run.sprRowOf(QStringLiteral("slow.spr"))});

    // The command charts the one selected replay's car and track, in the same window.
    list->selectRows({run.sprRowOf(QStringLiteral("city.spr"))});
    QVERIFY(run.commands().isEnabled(C::ActReplayProgress));
    QVERIFY(run.commands().trigger(C::ActReplayProgress));
    QCOMPARE(chart->windowTitle(), QStringLiteral("Progress Chart - XF GTI on South City Classic"));
    QCOMPARE(run.mainWindow.findChildren<ProgressChartWindow *>().size(), 1);
    list->selectRows(
        {run.sprRowOf(QStringLiteral("city.spr")), run.sprRowOf(QStringLiteral("fast.spr"))});
    QVERIFY(!run.commands().isEnabled(C::ActReplayProgress));

    // What is exported is what is shown, named.
    QVERIFY(!QImage::fromData(chart->picture(), "PNG").isNull());
    const QByteArray drawing = chart->drawing();
    QVERIFY(drawing.contains("<svg"));
    QVERIFY2(drawing.contains("XF GTI on South City Classic"), drawing.left(600).constData());
}

QTEST_MAIN(TestRecordsLevel)
#include "tst_recordslevel.moc"
