// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "base/IniStore.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window's size on a 1280 x 800 screen.
const QSize FirstWindow(1180, 736);

// A run of the program over a data folder: window, application root, start-up, first scan.
struct Run
{
    // mainWindow is declared before appRoot so it is built first, as appRoot's constructor takes
    // its userInterface and viewState; members are destroyed in reverse order, so appRoot goes
    // before the window.
    MainWindow mainWindow;
    AppRoot appRoot;
    // Makes close() run once: an explicit close followed by the destructor stores and shuts down a
    // single time.
    bool closed = false;

    explicit Run(const QString &appData)
        : appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                  {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData})
    {
        // Start-up comes before attach, which takes the started root's windowServices.
        appRoot.startUp();
        LayoutVersions::ToolbarDecision toolbars;
        // Stored toolbars are loaded only when the bars file exists in the data folder; a fresh
        // folder has none.
        toolbars.loadBars = QFile::exists(appRoot.dataFolder() + LayoutVersions::BarsFile);
        mainWindow.attach(appRoot.windowServices(), toolbars);
        mainWindow.resize(FirstWindow);
        // The timer is stopped and its handler called 50 times by hand, so the first scan runs
        // inside the constructor instead of waiting for timer events.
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
        // Layouts are stored before shutDown, so the next Run over the same folder reads them
        // back; the two-run tests depend on this.
        mainWindow.storeLayouts();
        appRoot.shutDown();
    }
    ListPanel *list() { return mainWindow.listPanel(ListId::SinglePlayer); }
    QHeaderView *header() { return list()->view()->header(); }
    // Element i is the logical column shown at visual position i.
    QList<int> visualOrder()
    {
        QList<int> order;
        for (int visual = 0; visual < header()->count(); ++visual)
            order.append(header()->logicalIndex(visual));
        return order;
    }
};

} // namespace

// The single-player list as a new user first sees it, and as a returning user left it.
class TestComparisonColumns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void comparisonIsInViewWithoutScrolling();
    void storedLayoutStaysAsStored();
    void resetColumnsGivesTheOpeningArrangement();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_appData;
};

void TestComparisonColumns::init()
{
    // init runs before every test, so each test gets a fresh folder; deleting the previous
    // QTemporaryDir removes its files.
    delete m_dir;
    m_dir = new QTemporaryDir;
    m_appData = m_dir->filePath(QStringLiteral("config"));
    // The data folder under the config root, where wr.ini, pb.ini and Tarvane.ini are written.
    const QString data = m_appData + QStringLiteral("/.vnk/Tarvane/");
    QVERIFY(QDir().mkpath(data));
    const QString game = createGameFolder(m_dir->filePath(QStringLiteral("game")));

    // The longest car and track names there are, with a record and a personal best to compare.
    const auto lap = [&game](const char *file, const char *track, int config, int reversed,
                             const char *car, int seconds) {
        // Each call writes one single-player replay into the game's data/spr folder under the
        // given file name, with the same long driver name.
        ReplayBuilder::spr()
            .version("0.7F")
            .track(track)
            .config(config)
            .reversed(reversed)
            .car(car)
            .username("late_braker_on_the_limit")
            .hlvc(1)
            .bestLap(1)
            .split(1, 1, seconds, 45, 6)
            .write(game + QStringLiteral("data/spr/") + QLatin1String(file));
    };
    lap("late_braker_on_the_limit_SO2R_BF1_064565.spr", "South City", 2, 1, "BMW SAUBER F1.06", 4);
    lap("late_braker_on_the_limit_BL1_FBM_083456.spr", "Blackwood", 1, 0, "FORMULA BMW FB02", 23);
    // Both the record and the personal best are written under the same section, so the list has
    // something to compare a lap with; the first test needs a filled WRDiffPC cell.
    IniStore wr(data + QStringLiteral("wr.ini"));
    wr.writeString(QStringLiteral("111.BF1"), QStringLiteral("Time"), QStringLiteral("61210"));
    wr.writeString(QStringLiteral("111.BF1"), QStringLiteral("Benchmark"),
                   QStringLiteral("1:03.046"));
    QVERIFY(wr.save());
    IniStore pb(data + QStringLiteral("pb.ini"));
    pb.writeString(QStringLiteral("111.BF1"), QStringLiteral("Time"), QStringLiteral("65100"));
    QVERIFY(pb.save());

    IniStore ini(data + QStringLiteral("Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), 20);
    // LFSRootPath points start-up at the game folder that holds the two replays.
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
    QVERIFY(ini.save());
}

void TestComparisonColumns::comparisonIsInViewWithoutScrolling()
{
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    // Lets pending layout and resize events run before positions are read.
    QCoreApplication::processEvents();
    QCOMPARE(run.list()->model()->rowCount(), 2);
    // rowAt(0) gives the model row shown first; its record-percentage cell must hold text.
    QCOMPARE(run.list()
                 ->model()
                 ->index(run.list()->rowAt(0), SprTableModel::WRDiffPC)
                 .data()
                 .toString()
                 .isEmpty(),
             false);

    GridView *view = run.list()->view();
    // Nothing is scrolled, so each listed column must fit from the left edge.
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    const int width = view->viewport()->width();
    QVERIFY2(width > 600, qPrintable(QString::number(width)));
    for (int column :
         {SprTableModel::Car, SprTableModel::Track, SprTableModel::BLT, SprTableModel::WRDiff,
          SprTableModel::WRDiffPC, SprTableModel::OnlinePBDiff}) {
        const QString caption = run.list()->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(!run.header()->isSectionHidden(column), qPrintable(caption));
        // The column's right edge in viewport coordinates, position plus width; it must not pass
        // the viewport width.
        const int end =
            run.header()->sectionViewportPosition(column) + run.header()->sectionSize(column);
        QVERIFY2(
            end <= width,
            qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(caption).arg(end).arg(width)));
        // Sized to its content: the longest names show whole.
        for (int row = 0; row < run.list()->model()->rowCount(); ++row) {
            const QString text = run.list()->model()->index(row, column).data().toString();
            // The cell text must be strictly narrower than its section, checked for every row.
            QVERIFY2(view->fontMetrics().horizontalAdvance(text) <
                         run.header()->sectionSize(column),
                     qPrintable(text));
        }
    }
    // The rest follows: every column is still there, none the user could choose is hidden but
    // the theoretical best, which a user asks for.
    for (int column = 0; column < run.header()->count(); ++column) {
        const ColumnDesign &design = run.list()->model()->columns().at(column);
        // The two theoretical-best columns are the only customisable ones expected hidden at
        // first.
        const bool optional = column == SprTableModel::TheoreticalBest ||
                              column == SprTableModel::TheoreticalBestDiff;
        // A column is hidden exactly when it is not customisable or is one of the two optional
        // ones.
        QCOMPARE(run.header()->isSectionHidden(column), !design.customisable || optional);
        // Both optional columns must themselves be customisable.
        QVERIFY(design.customisable || !optional);
    }
}

void TestComparisonColumns::storedLayoutStaysAsStored()
{
    // A layout stored in the design order, as lists were arranged before, with a column hidden.
    QList<int> stored;
    {
        Run run(m_appData);
        // Moving each logical column to its own visual index gives the design order 0, 1, 2, and
        // so on.
        for (int column = 0; column < run.header()->count(); ++column)
            run.header()->moveSection(run.header()->visualIndex(column), column);
        run.header()->setSectionHidden(SprTableModel::Filesize, true);
        // A changed width checks that sizes come back too, not only order and hiding.
        run.header()->resizeSection(SprTableModel::Track, 77);
        stored = run.visualOrder();
        // Stores the layout now, before the second Run opens the same folder; the destructor then
        // does nothing.
        run.close();
    }
    Run run(m_appData);
    QCOMPARE(run.visualOrder(), stored);
    QVERIFY(run.header()->isSectionHidden(SprTableModel::Filesize));
    QVERIFY(!run.header()->isSectionHidden(SprTableModel::Car));
    QCOMPARE(run.header()->sectionSize(SprTableModel::Track), 77);
}

void TestComparisonColumns::resetColumnsGivesTheOpeningArrangement()
{
    QList<int> opening;
    {
        Run run(m_appData);
        opening = run.visualOrder();
        // Puts File first and hides WRDiff, so the second run starts from a changed layout.
        run.header()->moveSection(run.header()->visualIndex(SprTableModel::File), 0);
        run.header()->setSectionHidden(SprTableModel::WRDiff, true);
        run.close();
    }
    Run run(m_appData);
    // The changed order was stored and read back before the reset.
    QCOMPARE(run.visualOrder().first(), int(SprTableModel::File));
    // Resetting must give the first run's order and show WRDiff again.
    run.list()->resetColumns();
    QCOMPARE(run.visualOrder(), opening);
    QVERIFY(!run.header()->isSectionHidden(SprTableModel::WRDiff));
}

QTEST_MAIN(TestComparisonColumns)
#include "tst_comparisoncolumns.moc"
