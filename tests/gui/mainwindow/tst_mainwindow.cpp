// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/GameFolderController.h"
#include "app/HelpLinksController.h"
#include "app/ListRebuildController.h"
#include "app/ReplayFolderWatcher.h"
#include "base/IniStore.h"
#include "base/ports/BusyScope.h"
#include "base/ports/ProgramLauncher.h"
#include "gui/dialogs/ObsoleteReplaysDialog.h"
#include "gui/dialogs/PreferencesDialog.h"
#include "gui/dialogs/ReplayNotesDialog.h"
#include "gui/mainwindow/ElidingLabel.h"
#include "gui/mainwindow/FooterBar.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/LookAndFeelApplier.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/MprResultsModel.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/PersonalRecordsModel.h"
#include "gui/mainwindow/ProgressPanel.h"
#include "gui/mainwindow/RanksTableModel.h"
#include "gui/mainwindow/RecordNavigator.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"
#include <QClipboard>
#include <QPlainTextEdit>

#include <QAbstractItemModelTester>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>

#include <functional>

#ifdef Q_OS_UNIX
#endif

namespace {

using C = CommandId;

// Older and Newer are the two modification times given to the sample replays. Only their order
// matters, plus the Newer date, which the footer later shows as 09/05/2024, day first.
const QDateTime Older(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime Newer(QDate(2024, 5, 9), QTime(12, 0), Qt::UTC);

// A game folder of three single-player replays and one race of three drivers.
QString makeGameFolder(const QString &root)
{
    // The returned folder is joined to "data/spr/" and "data/mpr/" without a slash, so it has to
    // end in a separator. m_game keeps exactly this form, and later tests compare the chosen game
    // folder against it.
    const QString game = createGameFolder(root + QStringLiteral("/game"));

    // Each call writes one single-player replay with one split. It then stamps the file's
    // modification time, because writing leaves it at "now" and the lists order replays by this
    // date, newest first.
    const auto lap = [&game](const char *file, const char *version, const char *car, int seconds,
                             const QDateTime &time) {
        // The car is given by its full name. The charts later count it under a short code: "XF
        // GTI" appears as category XFG, and the hint text turns the code back into the name.
        const QString path = ReplayBuilder::spr()
                                 .version(version)
                                 .track("Blackwood")
                                 .config(1)
                                 .car(car)
                                 .username("driver")
                                 .hlvc(1)
                                 .bestLap(1)
                                 .split(1, 1, seconds, 0, 0)
                                 .write(game + QStringLiteral("data/spr/") + QLatin1String(file));
        // Stamped after the write so the stamp is not overwritten.
        setModified(path, time);
    };
    // The three laps give three versions (0.5Z, 0.6B, 0.7F), two cars and two dates. The
    // obsolete-replay test needs the versions, the chart test the cars and the sort test the
    // dates. fast.spr and old.spr share a car, and fast.spr has the shorter lap, so it is that
    // car's best.
    lap("old.spr", "0.5Z", "XF GTI", 31, Older);
    lap("fast.spr", "0.6B", "XF GTI", 29, Newer);
    lap("turbo.spr", "0.7F", "XR GT TURBO", 35, Newer);

    // Every entry has the same car and best lap. The overall time is 300000 + start * 1000 ms, so
    // Red (start 3) gets 303000, Blue (start 1) 301000 and Green (start 2) 302000.
    const auto entry = [](const char *player, const char *user, int start) {
        ReplayBuilder::MprEntry e;
        e.playerName = player;
        e.username = user;
        e.car = "XFG";
        e.lapsCompleted = 5;
        e.startPosition = start;
        e.overallTime = ReplayBuilder::msTime(300000 + start * 1000);
        e.bestLapTime = ReplayBuilder::msTime(59000);
        return e;
    };
    // The entries go in as Red, Blue, Green. The results test expects Red at position 1 even
    // though Red has the longest overall time, so the shown position follows this order.
    const QString race = ReplayBuilder::mpr()
                             .version("0.7F")
                             .track("Blackwood")
                             .config(1)
                             .laps(5)
                             .starters(3)
                             .addEntry(entry("^1Red", "red", 3))
                             .addEntry(entry("Blue", "blue", 1))
                             .addEntry(entry("Green", "green", 2))
                             .write(game + QStringLiteral("data/mpr/race.mpr"));
    // The race gets the newer date, so after the build it is the only and first row of the
    // multiplayer list.
    setModified(race, Newer);
    return game;
}

// Keeps the game from starting: the requests are only recorded.
struct RecordingLauncher final : ProgramLauncher
{
    // Requests are kept in call order. The tests read only the count, as one sign that an entry
    // did something.
    QList<LaunchRequest> requests;
    // Reports success without touching the error text, so callers go on as if the game had
    // started.
    bool start(const LaunchRequest &request, QString *) override
    {
        requests.append(request);
        return true;
    }
};

// One run of the program over a data folder: window, application root, start-up, first scan. The
// game is not started and the run does not end the test program.
struct Run
{
    // Members are built in declaration order. The window, the launcher and the quit counter must
    // exist before appRoot, whose constructor takes the window's interface and view state, the
    // launcher's address and a callback that counts quits.
    MainWindow mainWindow;
    RecordingLauncher launcher;
    // Counts how often the application root asked the program to end. It is part of the state the
    // entry-walk test watches.
    int quits = 0;
    // Built last among the parts it uses. Its services are what the window is attached to below.
    AppRoot appRoot;
    // Set by the first close() so the destructor does not store and shut down a second time.
    bool closed = false;

    // exeDir holds the program data folder data/.
    explicit Run(const QString &appData, QList<LayoutVersions::Toolbar> reset = {},
                 bool newRow = false, const QString &exeDir = QStringLiteral(TARVANE_BINARY_DIR))
        : appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                  {{QStringLiteral("tarvane")}, exeDir, appData, &launcher, [this] { ++quits; }})
    {
        // Start-up comes before attach. The toolbar decision reads dataFolder(), and the window
        // can only be attached to services the root has set up.
        appRoot.startUp();
        LayoutVersions::ToolbarDecision toolbars;
        // Bars are loaded only when a bars file already exists in the data folder, that is, when
        // an earlier Run over the same folder closed and stored it. A first run builds the bars
        // from their design.
        toolbars.loadBars = QFile::exists(appRoot.dataFolder() + LayoutVersions::BarsFile);
        // Bars listed here get their design layout back even when the bars file has them.
        // lfsWorldOnNewRow asks for that bar on a row of its own.
        toolbars.reset = reset;
        toolbars.lfsWorldOnNewRow = newRow;
        mainWindow.attach(appRoot.windowServices(), toolbars);
        // A fixed size gives every test the same starting width for its column, panel and
        // status-bar checks.
        mainWindow.resize(1200, 800);
    }
    // Closing in the destructor means every Run stores its layouts and shuts down even when a
    // failed check returns from the test early.
    ~Run() { close(); }

    void scan()
    {
        // The timer is stopped so the event loop cannot tick the scan while a test waits on
        // something else. Instead the scan is driven by direct calls, and the first test shows
        // that 50 of them finish exactly one build.
        appRoot.timerInitScan().stop();
        for (int tick = 0; tick < 50; ++tick)
            appRoot.timerInitScanTimer();
    }
    // True when every file was saved.
    bool close()
    {
        // A second call does nothing and reports true.
        if (closed)
            return true;
        closed = true;
        // Layouts are stored before the root shuts down, and the shut-down result is returned. The
        // layout-failure test expects false here when the bars file cannot be written, with the
        // other files still saved.
        mainWindow.storeLayouts();
        return appRoot.shutDown();
    }
    CommandTable &commands() { return appRoot.commands(); }
};

// Answers the next modal dialog once it is up: act gets it, the text of a message box is kept.
struct DialogAnswer
{
    // Stays empty unless the modal widget found is a QMessageBox.
    QString text;
    // Tests check this first to prove that the dialog came up at all.
    bool seen = false;

    explicit DialogAnswer(std::function<void(QWidget *)> act)
    {
        // The timer has no parent and is removed with deleteLater once a modal widget is found. It
        // polls every 10 ms. A modal dialog's exec() runs a nested event loop, so the timer still
        // fires while the call that opened the dialog is blocked.
        auto *poll = new QTimer;
        poll->setInterval(10);
        // The slot captures this, so the DialogAnswer must outlive the dialog it waits for. The
        // tests declare it as a local before the action that opens the dialog.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // Polling stops before act runs, because act may click buttons that open a further
            // modal window, which this answer must not handle as well.
            poll->stop();
            poll->deleteLater();
            seen = true;
            // The text is read before act, since act usually clicks a button that closes the box.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                text = box->text();
            // Runs last, so seen and text are already set even if a QVERIFY inside act fails and
            // returns from the slot.
            act(modal);
        });
        poll->start();
    }
};

// Counts what the user is shown: every window or panel that opens (a modal one is closed again
// at once, as if cancelled) and every page handed to the desktop.
class ShownWatch final : public QObject
{
    Q_OBJECT
public:
    // Counts Show events of every widget, child widgets included, so any panel, window or menu
    // that appears raises it.
    int shown = 0;
    // Every address the program passed to QDesktopServices::openUrl for the schemes below, in
    // order.
    QList<QUrl> opened;

    // Set up as soon as it is built. While it lives, pages are not handed to the desktop and modal
    // windows do not stay open.
    ShownWatch()
    {
        // A filter on the whole application sees the Show event of each widget before the widget
        // does.
        qApp->installEventFilter(this);
        // setUrlHandler sends openUrl calls for these schemes to the slot named "openUrl" on this
        // object, so no browser or file manager is started. The slot is found by name, which is
        // why it is declared under Q_SLOTS.
        for (const QString &scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
        m_poll.setInterval(10);
        // Every 10 ms, any modal window is cancelled. A QDialog is rejected and another modal
        // widget is closed, so an entry that opens one returns and the walk over entries can go
        // on.
        connect(&m_poll, &QTimer::timeout, this, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
        });
        m_poll.start();
    }
    ~ShownWatch() override
    {
        // The same schemes are unset, so later tests reach the desktop's default handling again.
        for (const QString &scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

public Q_SLOTS:
    // Only records the address, so a test can count what was opened without anything being opened.
    void openUrl(const QUrl &url) { opened.append(url); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only counts. Returning false lets the Show event go on to the widget as usual.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            ++shown;
        return false;
    }

private:
    // One static list shared by the constructor and the destructor, so exactly the schemes that
    // were set are unset.
    inline static const QStringList Schemes{QStringLiteral("http"), QStringLiteral("https"),
                                            QStringLiteral("file")};
    QTimer m_poll;
};

// Whether the user can reach an entry: by its shortcut, on a shown bar, or in a menu whose
// way in is enabled; a pop-up menu of its own where popsUp says it can pop up. The window holds
// every entry only for the shortcuts.
bool reachable(const QAction *entry, const std::function<bool(const QMenu *)> &popsUp)
{
    // A hidden or disabled entry is never reachable, wherever it has been placed.
    if (!entry->isEnabled() || !entry->isVisible())
        return false;
    // Every entry is added to the window for its shortcut, so a shortcut reaches it even if no
    // shown menu or bar holds it.
    if (!entry->shortcut().isEmpty())
        return true;
    // associatedObjects lists every menu, bar and widget the entry was added to. Any one reachable
    // place is enough.
    const QObjectList places = entry->associatedObjects();
    for (const QObject *place : places) {
        if (const auto *menu = qobject_cast<const QMenu *>(place)) {
            const QAction *wayIn = menu->menuAction();
            // A menu whose own entry sits nowhere is a pop-up, and popsUp decides whether it can
            // appear. Otherwise the menu is reachable when the entry that opens it is, checked
            // recursively. Example: an entry of the Look && Feel submenu is reached through the
            // View menu's entry, which sits on the visible menu bar, so the answer is true.
            if (wayIn->associatedObjects().isEmpty() ? popsUp(menu) : reachable(wayIn, popsUp))
                return true;
        } else if (qobject_cast<const QToolBar *>(place) || qobject_cast<const QMenuBar *>(place)) {
            // Bars count only while shown. An entry on a hidden toolbar must be reachable some
            // other way.
            if (static_cast<const QWidget *>(place)->isVisible())
                return true;
        }
    }
    // Places that are neither a menu nor a bar, or none at all, leave the entry unreachable unless
    // it has a shortcut.
    return false;
}

// Acts only on a message box and clicks the given standard button. Any other modal widget is left
// as it is.
void clickButton(QWidget *dialog, QMessageBox::StandardButton button)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        box->button(button)->click();
}

// Separators are listed as "-" whether or not they are visible. Other entries are listed only
// while visible, with their text as set, so mnemonic ampersands stay and "&&" stands for a literal
// ampersand.
QStringList menuEntries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (action->isVisible())
            entries.append(action->text());
    }
    return entries;
}

// Unlike menuEntries, visibility is not checked here. Entries without text are skipped, and
// separators again become "-".
QStringList barEntries(const QToolBar *bar)
{
    QStringList entries;
    for (const QAction *action : bar->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (!action->text().isEmpty())
            entries.append(action->text());
    }
    return entries;
}

// Turns a display position into the model row through rowAt, then reads the File column. For
// example, display 0 after the first scan gives "fast.spr".
QString rowFile(MainWindow &mainWindow, ListId list, int display)
{
    ListPanel *panel = mainWindow.listPanel(list);
    // The File column of SprTableModel is used even for other lists, so this helper is called only
    // with ListId::SinglePlayer.
    return panel->model()->index(panel->rowAt(display), SprTableModel::File).data().toString();
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init() before each one. Each slot
// builds its own Run over the fresh folders that init() made. A slot ending in _data supplies the
// rows for the slot of the same name, which then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstScanFillsEveryViewOnce();
    void raceResultsFollowTheFocusedRace();
    void barsHoldTheCommands();
    void actionsMirrorTheCommandTable();
    void tabsAndLevelsSwitchCommands();
    void knownRowIsHighlighted();
    void viewOptionsReachTheViews();
    void lookAndFeelFollowsSetting();
    void replayInfoRefusesToClose();
    void progressPanelAndBar();
    void layoutsAndLevelsSurviveARestart();
    void gridIniIsReadOnceThenDeleted();
    void layoutSaveFailureIsShown();
    void windowPlaceGoesOutWithTheSettings();
    void toolbarsComeBackFromBarsOrTheirDesign();
    void obsoleteReplaysAreMarkedAndDeleted();
    void noEntryIsEnabledWithoutAHandler();
    void missingIdentKeyLeadsToItsField();
    void busyWindowRunsNoCommand();
    void rememberedRanksLevelRulesTheCommands();
    void ranksPageOpensWithSavedFiltersAndAnswers_data();
    void ranksPageOpensWithSavedFiltersAndAnswers();
    void firstStartOffersTheGameFolderChoice();
    void lookAndFeelsAreRadioItems();
    void disabledTextStandsApart_data();
    void disabledTextStandsApart();
    void columnsFitTheirContent();
    void savedReplayAppearsKeepingTheSelection();
    void fitInWindowSharesByContentAndGivesWidthsBack();
    void resetColumnsRestoresTheDesign();
    void statusPanelsElideInsteadOfOverlapping();
    void replayInfoValuesGetTheRoom();
    void replayInfoAndNotesFollowTheRow();
    void linksFollowTheirAddresses_data();
    void linksFollowTheirAddresses();
    void helpKeyWorksAnywhere();

private:
    // Replaced by every init(). Deleting the old one removes its whole tree, including the
    // previous test's settings and replays.
    QTemporaryDir *m_dir = nullptr;
    // The user settings root. The program's own folder lies under it in .vnk/Tarvane, where the
    // settings file, layouts and LFSWorld data files are kept.
    QString m_appData;
    // The sample game folder, ending in a separator, as makeGameFolder returns it.
    QString m_game;
};

namespace {

// Loads the existing settings file, changes one key and saves it again, so keys written by init()
// stay. The value is stored as its string form, so integers go in as decimal text. A failing
// QVERIFY here returns from this helper only, not from the calling test.
void writeSettings(const QString &appData, const QString &section, const QString &key,
                   const QVariant &value)
{
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    QVERIFY(ini.load());
    ini.writeString(section, key, value.toString());
    QVERIFY(ini.save());
}

// How far apart two colours look, 0 to 255.
int lumaDistance(const QColor &a, const QColor &b)
{
    // Rec. 601 weights, which add up to 1, so a colour's luma runs from 0 for black to 255 for
    // white.
    const auto luma = [](const QColor &c) {
        return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    };
    // Truncated to an int. White against black gives 255. Grey (128,128,128) against (88,88,88)
    // gives exactly 40, which still meets the tests' threshold of 40.
    return int(qAbs(luma(a) - luma(b)));
}

// Every text a column shows, its caption included, fits the column's width.
void verifyColumnsShowTheirTexts(ListPanel *panel)
{
    // Measured with the view's font. The comparison is strict, so a text as wide as its column
    // counts as cut.
    GridView *view = panel->view();
    QHeaderView *header = view->header();
    const QFontMetrics metrics(view->font());
    for (int c = 0; c < header->count(); ++c) {
        // Hidden columns are skipped, since the design hides some of them and they show nothing.
        if (header->isSectionHidden(c))
            continue;
        // The caption is checked first, so a list with no rows still has its captions checked.
        QStringList texts = {panel->model()->headerData(c, Qt::Horizontal).toString()};
        for (int r = 0; r < panel->model()->rowCount(); ++r)
            texts.append(panel->model()->index(r, c).data().toString());
        for (const QString &text : std::as_const(texts)) {
            QVERIFY2(metrics.horizontalAdvance(text) < header->sectionSize(c),
                     qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(c).arg(text)));
        }
    }
}

} // namespace

// Runs before every test. It gives each one a new temporary folder with the sample game and a
// settings file that points at it.
void TestMainWindow::init()
{
    // Deleting the previous folder removes everything the previous test wrote, since every path
    // used below lies inside it.
    delete m_dir;
    m_dir = new QTemporaryDir;
    m_appData = m_dir->filePath(QStringLiteral("config"));
    // Deleted replays go to a trash of the test's own.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("share")).toUtf8());
    // The game folder sits beside the settings root inside the same temporary folder.
    m_game = makeGameFolder(m_dir->path());
    // The program's settings folder is created first, so the settings file below has a folder to
    // be saved into.
    QDir().mkpath(m_appData + QStringLiteral("/.vnk/Tarvane"));
    // Not loaded: the file starts empty and holds only the keys written here.
    IniStore ini(m_appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), 20);
    // With the game path set, the first scan finds the four sample replays. Tests that need the
    // "no game folder" state clear this key again with writeSettings before starting a Run.
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), m_game);
    QVERIFY(ini.save());
}

// One scan fills both lists, the footer, the status bar and all usage charts, and later timer
// ticks build nothing more.
void TestMainWindow::firstScanFillsEveryViewOnce()
{
    Run run(m_appData);
    // The spy counts finished single-player builds. Exactly one is expected however many ticks
    // follow.
    QSignalSpy rebuilt(&run.appRoot.windowServices().lists, &ListRebuildController::sprListRebuilt);
    ListPanel *spr = run.mainWindow.listPanel(ListId::SinglePlayer);
    // The tester checks that the sorted proxy keeps a consistent model while rows are inserted
    // during the build.
    QAbstractItemModelTester tester(spr->proxy(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(spr->model()->rowCount(), 0);
    // Before the scan the progress panel covers the window. It must be gone once the build ends.
    QVERIFY(run.mainWindow.progressPanel()->isVisibleTo(&run.mainWindow));

    run.scan();
    QCOMPARE(rebuilt.count(), 1);
    // Sixty further ticks after the build must not start a second one.
    for (int tick = 0; tick < 60; ++tick)
        run.appRoot.timerInitScanTimer();
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(!run.mainWindow.progressPanel()->isVisibleTo(&run.mainWindow));

    // Newest first, then track, then car.
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 0), QStringLiteral("fast.spr"));
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 1), QStringLiteral("turbo.spr"));
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 2), QStringLiteral("old.spr"));
    // Footer counts cover the three single-player replays. All three carry the HLVC flag, and the
    // latest date is the Newer one.
    QCOMPARE(spr->footer()->text(SprTableModel::File), QStringLiteral("Replays: 3"));
    QCOMPARE(spr->footer()->text(SprTableModel::HLVC), QStringLiteral("HLVC: 3"));
    QCOMPARE(spr->footer()->text(SprTableModel::Date), QStringLiteral("Latest: 09/05/2024"));
    // 4 replays in all, 3 single-player plus 1 race.
    QCOMPARE(run.mainWindow.statusPanel(StatusPanel::ReplayCounts)->text(),
             QStringLiteral("Replays: 4, (SPR: 3, MPR: 1)"));
    // The multiplayer list holds the one race file, not its three drivers.
    QCOMPARE(run.mainWindow.listPanel(ListId::Multiplayer)->model()->rowCount(), 1);

    // Level 1 of the single-player tab is the car chart. It counts XFG twice (old.spr and
    // fast.spr) and XRT once (turbo.spr). Categories are looked up by code, since their order is
    // not fixed here.
    UsageChartView *cars = run.mainWindow.chart(MainTab::SinglePlayer, 1);
    const int xfg = int(cars->usage().categories.indexOf(QStringLiteral("XFG")));
    const int xrt = int(cars->usage().categories.indexOf(QStringLiteral("XRT")));
    QCOMPARE(cars->usage().values.value(xfg), 2);
    QCOMPARE(cars->usage().values.value(xrt), 1);
    QCOMPARE(cars->valueLabel(xfg), QStringLiteral("2"));
    QCOMPARE(cars->hintFor(xfg), QStringLiteral("Single Player usage for XF GTI is 2"));
    // Level 2 is the track chart. It shows one page of TracksPerPage categories, and all three
    // laps count for BL1.
    UsageChartView *tracks = run.mainWindow.chart(MainTab::SinglePlayer, 2);
    QCOMPARE(tracks->visibleCategories().size(), UsageChartView::TracksPerPage);
    QCOMPARE(tracks->usage().values.value(
                 int(tracks->usage().categories.indexOf(QStringLiteral("BL1")))),
             3);
    UsageChartView *raceCars = run.mainWindow.chart(MainTab::Multiplayer, 1);
    // The index found in the single-player car chart is reused, which expects both car charts to
    // list their categories in the same order. The race's three entries all drive XFG, so the
    // count is 3.
    QCOMPARE(raceCars->usage().values.value(xfg), 3);
    QCOMPARE(raceCars->hintFor(xfg), QStringLiteral("Multiplayer usage for XF GTI is 3"));
}

// The results list shows the drivers of the race focused in the multiplayer list and empties when
// no race is focused.
void TestMainWindow::raceResultsFollowTheFocusedRace()
{
    Run run(m_appData);
    run.scan();
    ListPanel *results = run.mainWindow.listPanel(ListId::MultiplayerResults);
    // The tester watches the results model through the focus change below, where all its rows go
    // away.
    QAbstractItemModelTester tester(results->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first race is focused after the build, so its result shows at once.
    QCOMPARE(run.mainWindow.viewState().focusedRow(ListId::Multiplayer), 0);
    QCOMPARE(results->model()->rowCount(), 3);
    // Reads a cell by display position, so the checks follow the order the user sees.
    const auto cell = [results](int position, int column) {
        return results->model()->index(results->rowAt(position), column).data().toString();
    };
    // Red, added first, is at position 1.
    QCOMPARE(cell(0, MprResultsModel::Position), QStringLiteral("1"));
    QCOMPARE(cell(0, MprResultsModel::User), QStringLiteral("red"));
    QCOMPARE(cell(1, MprResultsModel::User), QStringLiteral("blue"));
    QCOMPARE(cell(1, MprResultsModel::StartPos), QStringLiteral("1"));
    // Moved is start position minus finishing position. Blue starts 1st and finishes 2nd: 1 - 2 =
    // -1. Red starts 3rd and finishes 1st: 3 - 1 = 2.
    QCOMPARE(cell(1, MprResultsModel::Moved), QStringLiteral("-1"));
    QCOMPARE(cell(0, MprResultsModel::Moved), QStringLiteral("2"));
    // Only the presence of a picture in the award column is checked for third place, not which
    // picture it is.
    QVERIFY(results->model()
                ->index(results->rowAt(2), MprResultsModel::Award)
                .data(Qt::DecorationRole)
                .isValid());
    // The label above the results names the race file they belong to.
    QCOMPARE(run.mainWindow.findChild<QLabel *>(QStringLiteral("LblResults"))->text(),
             QStringLiteral("Results - race.mpr"));

    // With no current index in the race list, no race is focused, so the results empty and the
    // list shows its placeholder text.
    run.mainWindow.listPanel(ListId::Multiplayer)->view()->selectionModel()->clearCurrentIndex();
    QCOMPARE(results->model()->rowCount(), 0);
    QCOMPARE(results->view()->emptyText(), QStringLiteral("<No race results found>"));
}

// Menus, pop-ups and toolbars hold their entries in design order, and the lap comparison waits for
// a selection.
void TestMainWindow::barsHoldTheCommands()
{
    Run run(m_appData);
    QStringList titles;
    // Menu titles keep their mnemonic ampersands. Tests below reach menus by these indices: 2 is
    // View, 3 is Replay, 5 is Help.
    for (QAction *menu : run.mainWindow.menuBar()->actions())
        titles.append(menu->text());
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Replay", "&LFSWorld", "&Help"}));

    QMenu *replay = run.mainWindow.menuBar()->actions().at(3)->menu();
    QCOMPARE(menuEntries(replay), (QStringList{"Rebuild Replay Lists",
                                               "Cache SPR Files",
                                               "Cache MPR Files",
                                               "-",
                                               "Find...",
                                               "Favourites Only",
                                               "-",
                                               "Notes...",
                                               "Remove Notes",
                                               "Favourite",
                                               "-",
                                               "Watch Replay",
                                               "Download WR Replay",
                                               "-",
                                               "Car Information",
                                               "Track Information",
                                               "-",
                                               "Lap Compare",
                                               "Progress Chart...",
                                               "Telemetry for this car and track",
                                               "Traces...",
                                               "-",
                                               "Rename",
                                               "Rename by Pattern...",
                                               "Delete",
                                               "Delete Permanently",
                                               "-",
                                               "Create Archive",
                                               "-",
                                               "Highlight Laptime Differences",
                                               "-",
                                               "Highlight Obsolete Replays",
                                               "Delete Obsolete Replays",
                                               "Tidy Up..."}));
    // The first Replay entry, "Rebuild Replay Lists", opens a submenu of its own.
    QCOMPARE(menuEntries(replay->actions().first()->menu()),
             (QStringList{"Rebuild All Lists", "-", "Rebuild SPR List", "Rebuild MPR List"}));
    QMenu *view = run.mainWindow.menuBar()->actions().at(2)->menu();
    // "&&" in an entry text is a literal ampersand, so the entry reads "Look & Feel".
    QCOMPARE(menuEntries(view), (QStringList{"Grid", "Chart", "-", "Look && Feel"}));
    QCOMPARE(menuEntries(view->actions().at(3)->menu()),
             (QStringList{"Native", "-", "Office 2003", "Office 2007 (Blue)", "Office 2007 (Black)",
                          "Office 2007 (Silver)"}));
    QCOMPARE(menuEntries(view->actions().at(0)->menu()),
             (QStringList{"Allow Grouping", "Show Grid Lines", "Show Navigator", "Fit In Window",
                          "Show Footer Summaries", "-", "Reset Columns"}));

    // Toolbars are looked up by their layout identifier, and their window title names the program.
    QToolBar *main = run.mainWindow.toolbar(LayoutVersions::Toolbar::Main);
    QCOMPARE(main->windowTitle(), QStringLiteral("Tarvane - Main Toolbar"));
    // Entries without text are skipped by barEntries, so only the texted entries and the
    // separators appear here.
    QCOMPARE(barEntries(main), (QStringList{"Rebuild All Lists",
                                            "Cache SPR Files",
                                            "Cache MPR Files",
                                            "-",
                                            "Notes...",
                                            "Remove Notes",
                                            "Rename",
                                            "Delete",
                                            "-",
                                            "Lap Compare",
                                            "-",
                                            "Highlight Laptime Differences",
                                            "-",
                                            "Highlight Obsolete Replays",
                                            "Delete Obsolete Replays",
                                            "-",
                                            "Export",
                                            "-",
                                            "Launch LFS",
                                            "-",
                                            "Tarvane Help"}));
    QCOMPARE(barEntries(run.mainWindow.toolbar(LayoutVersions::Toolbar::LFSWorld)),
             (QStringList{"Update World Records", "Update Personal Bests"}));
    QCOMPARE(barEntries(run.mainWindow.toolbar(LayoutVersions::Toolbar::Ranks)),
             (QStringList{"Go", "-", "Update My Hotlaps", "Download Hotlap"}));

    QMenu *sprPopup = run.mainWindow.popupMenu(QStringLiteral("PopupSPR"));
    // Only the first four entries of the single-player pop-up are checked.
    QCOMPARE(menuEntries(sprPopup).mid(0, 4),
             (QStringList{"Grid", "-", "Rebuild SPR List", "Cache SPR Files"}));
    QMenu *mprPopup = run.mainWindow.popupMenu(QStringLiteral("PopupMPR"));
    QCOMPARE(menuEntries(mprPopup), (QStringList{"Grid",
                                                 "-",
                                                 "Rebuild MPR List",
                                                 "Cache MPR Files",
                                                 "-",
                                                 "Favourite",
                                                 "-",
                                                 "Watch Replay",
                                                 "-",
                                                 "Car Information",
                                                 "Track Information",
                                                 "-",
                                                 "Rename",
                                                 "Rename by Pattern...",
                                                 "Delete",
                                                 "Delete Permanently",
                                                 "-",
                                                 "Create Archive",
                                                 "-",
                                                 "Highlight Obsolete Replays",
                                                 "Delete Obsolete Replays"}));
    QCOMPARE(menuEntries(run.mainWindow.popupMenu(QStringLiteral("PopupChart"))),
             (QStringList{"Rebuild Replay Lists", "-", "Chart"}));

    // The lap comparison is offered with its shortcut, and waits for two selected replays.
    QAction *lapCompare = run.mainWindow.action(C::ActToolsLapCompare);
    // The entry is visible and has a shortcut, but it stays disabled here, since nothing is
    // selected in this fresh run.
    QVERIFY(lapCompare->isVisible());
    QCOMPARE(lapCompare->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QVERIFY(!lapCompare->isEnabled());
}

// Each entry mirrors its command: enabled only when the rules allow it, a handler is set and it
// has not been switched off.
void TestMainWindow::actionsMirrorTheCommandTable()
{
    Run run(m_appData);
    QAction *watch = run.mainWindow.action(C::ActReplayWatch);
    // Offered by the rules, but nothing would run: the entry stays disabled until it can.
    run.commands().setHandler(C::ActReplayWatch, {});
    QVERIFY(run.commands().isEnabledByRules(C::ActReplayWatch));
    QVERIFY(!watch->isEnabled());
    int ran = 0;
    // Setting a handler is enough to enable the entry again, since the rules already allowed it.
    run.commands().setHandler(C::ActReplayWatch, [&ran] { ++ran; });
    QVERIFY(watch->isEnabled());
    // Switching the command off wins over the rules and the handler. Switching it on again
    // restores the entry.
    run.commands().setEnabled(C::ActReplayWatch, false);
    QVERIFY(!watch->isEnabled());
    run.commands().setEnabled(C::ActReplayWatch, true);
    QVERIFY(watch->isEnabled());

    // Triggering the entry runs the table's handler exactly once.
    watch->trigger();
    QCOMPARE(ran, 1);

    // A checked member of an exclusive group stays checked when clicked again.
    QAction *blue = run.mainWindow.action(C::ActLookAndFeelOffice2007Blue);
    QVERIFY(blue->isChecked());
    blue->trigger();
    QVERIFY(blue->isChecked());
    QVERIFY(run.commands().isChecked(C::ActLookAndFeelOffice2007Blue));

    // Disabling a menu in the table disables its entry on the menu bar. Index 3 is the Replay
    // menu.
    run.commands().setMenuEnabled(MenuId::MenuReplay, false);
    QVERIFY(!run.mainWindow.menuBar()->actions().at(3)->isEnabled());
}

// The active tab and level decide which commands and menus are offered, and the choice is written
// to the settings as it changes.
void TestMainWindow::tabsAndLevelsSwitchCommands()
{
    Run run(m_appData);
    CommandTable &commands = run.commands();
    QTabWidget *spr = run.mainWindow.levels(MainTab::SinglePlayer);
    QMenu *view = run.mainWindow.menuBar()->actions().at(2)->menu();
    QAction *gridMenu = view->actions().at(0);
    QAction *chartMenu = view->actions().at(1);
    // At start the single-player tab shows its grid at level 0, so the Grid menu is offered and
    // the Chart menu is not.
    QVERIFY(gridMenu->isEnabled());
    QVERIFY(!chartMenu->isEnabled());

    // Level 1 is a chart. Replay commands such as Rename and Notes go off, the menus swap, and the
    // settings record both the view name and the tab's level index.
    spr->setCurrentIndex(1);
    QCOMPARE(run.mainWindow.viewState().activeLevel(MainTab::SinglePlayer), 1);
    QVERIFY(!commands.isEnabledByRules(C::ActReplayRename));
    QVERIFY(!commands.isEnabledByRules(C::ActReplayNotes));
    QVERIFY(chartMenu->isEnabled());
    QVERIFY(!gridMenu->isEnabled());
    QCOMPARE(run.appRoot.settings().grid.activeView, QStringLiteral("Car Trends"));
    QCOMPARE(run.appRoot.settings().application.activeSPRTab, 1);

    // Back on the grid, the replay commands are offered again by the rules.
    spr->setCurrentIndex(0);
    QVERIFY(commands.isEnabledByRules(C::ActReplayRename));
    QVERIFY(commands.isEnabledByRules(C::ActReplayNotes));
    QVERIFY(!chartMenu->isEnabled());

    // On the multiplayer tab, notes and world-record download are not offered. Only the
    // multiplayer list can be rebuilt.
    run.mainWindow.pages()->setCurrentIndex(int(MainTab::Multiplayer));
    QVERIFY(!commands.isEnabledByRules(C::ActReplayNotes));
    QVERIFY(!commands.isEnabledByRules(C::ActReplayDownloadWRReplay));
    QVERIFY(commands.isEnabled(C::ActReplayRebuildMPRList));
    QVERIFY(!commands.isEnabled(C::ActReplayRebuildSPRList));

    // On the ranks tab the Replay menu is off as a whole, while grid export stays allowed by the
    // rules.
    run.mainWindow.pages()->setCurrentIndex(int(MainTab::Ranks));
    QVERIFY(!commands.isMenuEnabled(MenuId::MenuReplay));
    QVERIFY(!commands.isEnabled(C::ActReplayRebuildList));
    QVERIFY(commands.isEnabledByRules(C::ActGridExport));
    // The ranks grid remembers its level by index only.
    run.mainWindow.levels(MainTab::Ranks)->setCurrentIndex(1);
    QCOMPARE(run.appRoot.settings().application.activeRanksTab, 1);
    QCOMPARE(run.appRoot.settings().grid.activeView, QStringLiteral("Replays"));
}

// Lap-time differences to a stored world record and benchmark are shown and coloured, and the
// highlight command turns the colouring off.
void TestMainWindow::knownRowIsHighlighted()
{
    // Blackwood GP Track in XF GTI: a world record of 1:30.000; fast.spr is under it, old.spr
    // over it.
    IniStore wr(m_appData + QStringLiteral("/.vnk/Tarvane/wr.ini"));
    // The record is stored as 90000 ms, which is 1:30.000. The benchmark 1:32.700 is 92700 ms.
    wr.writeString(QStringLiteral("000.XFG"), QStringLiteral("Time"), QStringLiteral("90000"));
    wr.writeString(QStringLiteral("000.XFG"), QStringLiteral("Benchmark"),
                   QStringLiteral("1:32.700"));
    QVERIFY(wr.save());
    Run run(m_appData);
    run.scan();
    ListPanel *panel = run.mainWindow.listPanel(ListId::SinglePlayer);
    // Returns an invalid QColor when the cell has no background, so "not coloured" can be checked
    // with isValid.
    const auto colour = [panel](int display, int column) {
        const QVariant brush =
            panel->model()->index(panel->rowAt(display), column).data(Qt::BackgroundRole);
        return brush.isValid() ? brush.value<QBrush>().color() : QColor();
    };
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 0), QStringLiteral("fast.spr"));
    // The diff of -1000 ms against 90000 means fast.spr's lap is 89000 ms.
    QCOMPARE(panel->model()->index(panel->rowAt(0), SprTableModel::WRDiff).data().toString(),
             QStringLiteral("-0:01.000"));
    // The row's percentages carry their sign once.
    QCOMPARE(panel->model()->index(panel->rowAt(0), SprTableModel::WRDiffPC).data().toString(),
             QStringLiteral("-1.124%"));
    QCOMPARE(
        panel->model()->index(panel->rowAt(0), SprTableModel::BenchmarkDiffPC).data().toString(),
        QStringLiteral("-4.157%"));
    // turbo.spr's car has no record, so its percentage cell shows "-".
    QCOMPARE(panel->model()->index(panel->rowAt(1), SprTableModel::WRDiffPC).data().toString(),
             QStringLiteral("-"));
    // One colour marks a lap under the record (fast.spr) and another a lap over it (old.spr, 91000
    // ms). The benchmark column uses the same under-colour.
    QCOMPARE(colour(0, SprTableModel::WRDiff), QColor(189, 239, 186));
    QCOMPARE(colour(2, SprTableModel::WRDiff), QColor(240, 132, 132));
    QCOMPARE(colour(0, SprTableModel::BenchmarkDiff), QColor(189, 239, 186));
    QVERIFY(!colour(1, SprTableModel::WRDiff).isValid()); // no record for that car

    // The command turns the benchmark-comparison setting off, and the backgrounds go away with it.
    run.mainWindow.action(C::ActReplayHighlightLaptimeDifferences)->trigger();
    QVERIFY(!run.appRoot.settings().grid.highlightBenchmarkComparison);
    QVERIFY(!colour(0, SprTableModel::WRDiff).isValid());
}

// Each option in the Grid menu reaches every list it applies to, and some lists are left out on
// purpose.
void TestMainWindow::viewOptionsReachTheViews()
{
    Run run(m_appData);
    run.scan();
    // The window is shown because some checks below read isHidden and widget state that only
    // settle once the widgets are shown.
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    ListPanel *spr = run.mainWindow.listPanel(ListId::SinglePlayer);
    ListPanel *mpr = run.mainWindow.listPanel(ListId::Multiplayer);
    ListPanel *results = run.mainWindow.listPanel(ListId::MultiplayerResults);
    ListPanel *myHotlaps = run.mainWindow.listPanel(ListId::MyHotlaps);
    ListPanel *hotlapChart = run.mainWindow.listPanel(ListId::HotlapChart);

    // The navigator is on by default, so one trigger hides it in each of the four lists that have
    // one and clears the setting.
    run.mainWindow.action(C::ActGridShowNavigator)->trigger();
    QVERIFY(!run.appRoot.settings().grid.showNavigator);
    for (ListPanel *panel : {spr, mpr, myHotlaps, hotlapChart})
        QVERIFY(panel->navigator()->isHidden());

    // The footer summaries also start on. One trigger hides them in the lists that have them.
    run.mainWindow.action(C::ActGridShowFooterSummaries)->trigger();
    QVERIFY(spr->footer()->isHidden());
    QVERIFY(hotlapChart->footer()->isHidden());

    // Grid lines go off in every list and in the replay info sheet as well.
    run.mainWindow.action(C::ActGridShowLines)->trigger();
    for (ListPanel *panel : {spr, mpr, results, myHotlaps, hotlapChart})
        QVERIFY(!panel->view()->gridLines());
    QVERIFY(!run.mainWindow.replayInfo()->sheet()->gridLines());

    // Fit In Window sizes the results list's columns to the view, but the hotlap chart keeps
    // columns the user can drag.
    run.mainWindow.action(C::ActGridFitInWindow)->trigger();
    QVERIFY(results->columnAutoWidth());
    QVERIFY(!hotlapChart->columnAutoWidth());
    QCOMPARE(hotlapChart->view()->header()->sectionResizeMode(0), QHeaderView::Interactive);

    // Grouping groups the two replay lists. The hotlaps list shows its group area, but the hotlap
    // chart does not.
    run.mainWindow.action(C::ActGridAllowGrouping)->trigger();
    QVERIFY(spr->isGrouped());
    QVERIFY(mpr->isGrouped());
    QVERIFY(!myHotlaps->groupArea()->isHidden());
    QVERIFY(hotlapChart->groupArea()->isHidden());
    QAbstractItemModel *grouped = spr->view()->model();
    // The grouped model's first row is the Newer date's group, holding fast.spr and turbo.spr, so
    // its count is 2.
    QCOMPARE(grouped->index(0, 0).data().toString(),
             QStringLiteral("Date: 09/05/2024 (Number of replays: 2)"));

    // A second trigger ungroups the lists and clears the setting.
    run.mainWindow.action(C::ActGridAllowGrouping)->trigger();
    QVERIFY(!spr->isGrouped());
    QVERIFY(!run.appRoot.settings().grid.allowGrouping);
}

// The stored look-and-feel number picks the checked entry and the application style, and switching
// entries writes the new number back.
void TestMainWindow::lookAndFeelFollowsSetting()
{
    {
        IniStore ini(m_appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        QVERIFY(ini.load());
        // Written straight into the settings file before the Run starts, so start-up reads it.
        ini.writeInteger(QStringLiteral("Application"), QStringLiteral("LookAndFeel"), 9);
        QVERIFY(ini.save());
    }
    // Taken before the Run changes the application style, so the last check can compare against
    // it.
    const QString native = QApplication::style()->name();
    Run run(m_appData);
    // Setting 9 checks the Office2007Blue entry and brings the "fusion" style.
    QVERIFY(run.commands().isChecked(C::ActLookAndFeelOffice2007Blue));
    QCOMPARE(run.appRoot.settings().application.lookAndFeel, 9);
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    const QColor blue = QApplication::palette().color(QPalette::Window);

    // Office2007Black is stored as 6. Its window colour is dark (lightness under 128) and differs
    // from the blue one.
    run.mainWindow.action(C::ActLookAndFeelOffice2007Black)->trigger();
    QCOMPARE(run.appRoot.settings().application.lookAndFeel, 6);
    QVERIFY(!run.commands().isChecked(C::ActLookAndFeelOffice2007Blue));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);
    QVERIFY(QApplication::palette().color(QPalette::Window) != blue);
    // The lists keep their own colours whatever the look.
    QCOMPARE(run.mainWindow.listPanel(ListId::SinglePlayer)
                 ->view()
                 ->palette()
                 .color(QPalette::AlternateBase),
             QColor(233, 241, 250));

    // Native restores the style captured before the run and is stored as 0. This also leaves the
    // application as later tests expect it.
    run.mainWindow.action(C::ActLookAndFeelNative)->trigger();
    QCOMPARE(QApplication::style()->name(), native);
    QCOMPARE(run.appRoot.settings().application.lookAndFeel, 0);
}

// The replay info panel refuses to close and says so in a message box. It cannot float either.
void TestMainWindow::replayInfoRefusesToClose()
{
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    ReplayInfoDock *dock = run.mainWindow.replayInfo();
    QCOMPARE(dock->windowTitle(), QStringLiteral("Replay Info"));
    QVERIFY(!dock->features().testFlag(QDockWidget::DockWidgetFloatable));
    DialogAnswer answer([](QWidget *box) { clickButton(box, QMessageBox::Ok); });
    // close() reports false after the message box has been answered.
    QVERIFY(!dock->close());
    QVERIFY(answer.seen);
    QCOMPARE(answer.text, QStringLiteral("You cannot close this window."));
    QVERIFY(dock->isVisible());
}

// The progress panel is centred over the window, the bar clamps at its end, and hiding twice does
// no harm.
void TestMainWindow::progressPanelAndBar()
{
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    MainWindow &mainWindow = run.mainWindow;
    // Showing the panel also shows the progress bar.
    mainWindow.userInterface().showProgressPanel(true, QStringLiteral("Working. Please wait..."),
                                                 100);
    ProgressPanel *panel = mainWindow.progressPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->text(), QStringLiteral("Working. Please wait..."));
    // Centred by halves: the panel's top-left is half the window's size less half its own size.
    QCOMPARE(panel->pos(), QPoint(mainWindow.width() / 2 - panel->width() / 2,
                                  mainWindow.height() / 2 - panel->height() / 2));
    QVERIFY(mainWindow.progressBar()->isVisibleTo(&mainWindow));
    mainWindow.userInterface().startProgress(3);
    // The maximum set by startProgress(3) caps the value.
    QCOMPARE(mainWindow.userInterface().stepProgress(2), 2);
    QCOMPARE(mainWindow.userInterface().stepProgress(5), 3); // beyond the end stays full
    // Hiding the panel hides the bar and sets its value back to 0.
    mainWindow.userInterface().showProgressPanel(false, QString(), 0);
    QVERIFY(!panel->isVisible());
    QVERIFY(!mainWindow.progressBar()->isVisibleTo(&mainWindow));
    QCOMPARE(mainWindow.progressBar()->value(), 0);
    mainWindow.userInterface().showProgressPanel(false, QString(),
                                                 0); // already hidden: nothing happens
    QVERIFY(!panel->isVisible());
}

// Sort order, chart diagram, active tab and level are stored on close and come back on the next
// start.
void TestMainWindow::layoutsAndLevelsSurviveARestart()
{
    const QString data = m_appData + QStringLiteral("/.vnk/Tarvane/");
    {
        Run run(m_appData);
        run.scan();
        run.mainWindow.listPanel(ListId::SinglePlayer)
            ->sortBy(SprTableModel::Car, Qt::DescendingOrder);
        run.mainWindow.chart(MainTab::SinglePlayer, 1)
            ->setDiagram(UsageChartView::Diagram::Columns);
        run.mainWindow.pages()->setCurrentIndex(int(MainTab::Multiplayer));
        run.mainWindow.levels(MainTab::Multiplayer)->setCurrentIndex(2);
        run.close();
    }
    // Closing the first Run wrote each of these layout files into the program's data folder.
    for (const char *file : {"Bars.ini", "Layout.ini", "GridSPR.ini", "GridMPR.ini",
                             "GridMPRResults.ini", "ChartTrendsCars.ini", "ChartTrendsTracks.ini"})
        QVERIFY2(QFile::exists(data + QLatin1String(file)), file);

    Run run(m_appData);
    run.scan();
    // Sorted by car, descending, "XR GT TURBO" comes before "XF GTI", so turbo.spr is now first.
    QCOMPARE(run.mainWindow.listPanel(ListId::SinglePlayer)->sortKeys().first(),
             (SortKey{SprTableModel::Car, Qt::DescendingOrder}));
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 0), QStringLiteral("turbo.spr"));
    // The single-player chart file serves both car charts.
    QCOMPARE(run.mainWindow.chart(MainTab::SinglePlayer, 1)->diagram(),
             UsageChartView::Diagram::Columns);
    QCOMPARE(run.mainWindow.chart(MainTab::Multiplayer, 1)->diagram(),
             UsageChartView::Diagram::Columns);
    // Level 2 of the multiplayer tab is a chart, which is why Rename is not offered right after
    // start-up.
    QCOMPARE(run.mainWindow.viewState().activeTab(), MainTab::Multiplayer);
    QCOMPARE(run.mainWindow.viewState().activeLevel(MainTab::Multiplayer), 2);
    // A chart level of the remembered tab rules the commands from the start.
    QVERIFY(!run.commands().isEnabledByRules(C::ActReplayRename));
    QVERIFY(run.commands().isMenuEnabled(MenuId::MenuChart));
}

// A single Grid.ini is still read for the single-player list, then replaced by GridSPR.ini on the
// next close.
void TestMainWindow::gridIniIsReadOnceThenDeleted()
{
    const QString data = m_appData + QStringLiteral("/.vnk/Tarvane/");
    {
        Run run(m_appData);
        run.mainWindow.listPanel(ListId::SinglePlayer)
            ->sortBy(SprTableModel::File, Qt::AscendingOrder);
        run.close();
    }
    // Renaming the stored single-player layout gives a run in which only Grid.ini holds it.
    QVERIFY(QFile::rename(data + QStringLiteral("GridSPR.ini"), data + QStringLiteral("Grid.ini")));
    {
        Run run(m_appData);
        // The sort order saved in Grid.ini is applied, so the file was read for the single-player
        // list.
        QCOMPARE(run.mainWindow.listPanel(ListId::SinglePlayer)->sortKeys().first(),
                 (SortKey{SprTableModel::File, Qt::AscendingOrder}));
        run.close();
    }
    // After that run closes, Grid.ini is gone and the layout is back in GridSPR.ini.
    QVERIFY(!QFile::exists(data + QStringLiteral("Grid.ini")));
    QVERIFY(QFile::exists(data + QStringLiteral("GridSPR.ini")));
}

// A layout that cannot be saved is reported with its path, while the other files are still
// written.
void TestMainWindow::layoutSaveFailureIsShown()
{
    Run run(m_appData);
    // A folder where the toolbar layout goes cannot be written, even by root.
    const QString bars = m_appData + QStringLiteral("/.vnk/Tarvane/Bars.ini");
    // mkpath makes a folder at the bars file's path, so the file cannot be opened for writing
    // there.
    QVERIFY(QDir().mkpath(bars));
    DialogAnswer answer([](QWidget *box) { clickButton(box, QMessageBox::Ok); });
    QVERIFY(!run.close());
    QVERIFY(answer.seen);
    // The message names the file in native form, followed by ": " and the reason.
    QVERIFY2(answer.text.contains(QDir::toNativeSeparators(bars) + QStringLiteral(": ")),
             qPrintable(answer.text));
    // The other layouts and the settings were still written.
    QVERIFY(QFile::exists(m_appData + QStringLiteral("/.vnk/Tarvane/GridSPR.ini")));
    QVERIFY(QFile::exists(m_appData + QStringLiteral("/.vnk/Tarvane/Layout.ini")));
}

// The window's place is written only together with the settings, so when the settings fail to
// save, the file stays exactly as it was.
void TestMainWindow::windowPlaceGoesOutWithTheSettings()
{
#ifdef Q_OS_UNIX
    const QString ini = m_appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini");
    // Reads the whole settings file, or gives an empty array if it cannot be opened.
    const auto contents = [&ini] {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    Run run(m_appData);
    run.mainWindow.setGeometry(30, 40, 1000, 700);
    const QByteArray before = contents();
    // Nothing about the main window is in the file before close.
    QVERIFY(!before.contains("FrmMain"));
    // Settings too large for the file size limit fail to save, like on a full disk; the
    // window's place must not reach the file some other way.
    run.appRoot.settings().ranks.carFilter = QString(20000, QLatin1Char('c'));
    DialogAnswer answer([](QWidget *box) { clickButton(box, QMessageBox::Ok); });
    bool closed = true;
    {
        // The limit is scoped so that it ends before contents() reads the file again.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        closed = run.close();
    }
    QVERIFY(!closed);
    QVERIFY(answer.seen);
    QVERIFY(answer.text.contains(QDir::toNativeSeparators(ini)));
    // Byte for byte the same as before close.
    QCOMPARE(contents(), before);
#else
    QSKIP("needs a file size limit");
#endif
}

// Hidden toolbars stay hidden through the bars file, while a bar named for reset comes back from
// its design.
void TestMainWindow::toolbarsComeBackFromBarsOrTheirDesign()
{
    using LayoutVersions::Toolbar;
    {
        Run run(m_appData);
        run.mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
        // Both hidden before close, so the bars file records them as hidden.
        run.mainWindow.toolbar(Toolbar::LFSWorld)->hide();
        run.mainWindow.toolbar(Toolbar::Main)->hide();
        run.close();
    }
    {
        // Loaded from "Bars.ini": both stay hidden.
        Run run(m_appData);
        run.mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
        QVERIFY(run.mainWindow.toolbar(Toolbar::LFSWorld)->isHidden());
        QVERIFY(run.mainWindow.toolbar(Toolbar::Main)->isHidden());
    }
    // An out-of-date LFSWorld bar of a very old layout returns on a row of its own.
    Run run(m_appData, {Toolbar::LFSWorld}, true);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    // Reset from its design, the LFSWorld bar is visible in the top area with a break before it.
    // Main, not reset, stays hidden as stored.
    QToolBar *lfsWorld = run.mainWindow.toolbar(Toolbar::LFSWorld);
    QVERIFY(lfsWorld->isVisible());
    QCOMPARE(run.mainWindow.toolBarArea(lfsWorld), Qt::TopToolBarArea);
    QVERIFY(run.mainWindow.toolBarBreak(lfsWorld));
    QVERIFY(run.mainWindow.toolbar(Toolbar::Main)->isHidden());
}

// The obsolete-replay dialog offers the versions found, marks replays up to the chosen one in both
// lists, and the delete command moves the marked replays to the trash.
void TestMainWindow::obsoleteReplaysAreMarkedAndDeleted()
{
    Run run(m_appData);
    run.scan();
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    QStringList offered;
    // The dialog lists the versions newest first. The answer records them, picks 0.6B and
    // confirms.
    DialogAnswer pick([&offered](QWidget *modal) {
        auto *dialog = qobject_cast<ObsoleteReplaysDialog *>(modal);
        QVERIFY(dialog);
        for (int i = 0; i < dialog->versions()->count(); ++i)
            offered.append(dialog->versions()->itemText(i));
        dialog->versions()->setCurrentIndex(dialog->versions()->findText(QStringLiteral("0.6B")));
        dialog->okButton()->click();
    });
    run.mainWindow.action(C::ActReplayHighlightObsolete)->trigger();
    QVERIFY(pick.seen);
    QCOMPARE(offered, (QStringList{"0.7F", "0.6B", "0.5Z"}));
    // The delete command becomes available once replays are marked.
    QVERIFY(run.commands().isEnabled(C::ActReplayDeleteObsolete));
    ListPanel *panel = run.mainWindow.listPanel(ListId::SinglePlayer);
    // A replay is marked when its Version cell has a background.
    const auto marked = [panel](int display) {
        return panel->model()
            ->index(panel->rowAt(display), SprTableModel::Version)
            .data(Qt::BackgroundRole)
            .isValid();
    };
    // Choosing 0.6B marks that version and the older 0.5Z, but not 0.7F.
    QVERIFY(marked(0));  // fast.spr, 0.6B
    QVERIFY(!marked(1)); // turbo.spr, 0.7F
    QVERIFY(marked(2));  // old.spr, 0.5Z
    // The records mark their replays' versions alike: XF GTI by fast.spr, XR GT TURBO by
    // turbo.spr.
    ListPanel *records = run.mainWindow.listPanel(ListId::PersonalRecords);
    const auto recordMarked = [records](int display) {
        return records->model()
            ->index(records->rowAt(display), PersonalRecordColumns::Version)
            .data(Qt::BackgroundRole)
            .isValid();
    };
    QVERIFY(recordMarked(0));
    QVERIFY(!recordMarked(1));

    // Yes confirms. The files go to the trash inside the folder set by XDG_DATA_HOME in init().
    DialogAnswer yes([](QWidget *box) { clickButton(box, QMessageBox::Yes); });
    run.mainWindow.action(C::ActReplayDeleteObsolete)->trigger();
    QCOMPARE(yes.text,
             QStringLiteral("Really move the highlighted obsolete replays to the trash?"));
    // Both marked single-player files are gone, and the race (version 0.7F) is untouched.
    QVERIFY(!QFile::exists(m_game + QStringLiteral("data/spr/fast.spr")));
    QVERIFY(!QFile::exists(m_game + QStringLiteral("data/spr/old.spr")));
    QVERIFY(QFile::exists(m_game + QStringLiteral("data/mpr/race.mpr")));
    // One replay is left in the list, and one car is left in the records.
    QCOMPARE(panel->model()->rowCount(), 1);
    QCOMPARE(records->model()->rowCount(), 1);
    // After deleting, the highlight is cleared and the delete command is withdrawn.
    QVERIFY(!run.commands().isChecked(C::ActReplayHighlightObsolete));
    QVERIFY(!run.commands().isEnabled(C::ActReplayDeleteObsolete));
    QVERIFY(!marked(0));
}

// Every entry offered runs something, and shows the user what it did, even for a new user
// without an LFSWorld ident key: a message, a window, a status text, a changed check mark, the
// clipboard, a page in the browser, the game.
void TestMainWindow::noEntryIsEnabledWithoutAHandler()
{
    Run run(m_appData);
    run.scan();
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    // No ident key is set, so entries that need one must still answer, for example with a message.
    QVERIFY(run.appRoot.settings().lfsWorld.identKey.isEmpty());
    // The replay info panel is open on a value, so that its own menu is offered as well.
    ListPanel *sprList = run.mainWindow.listPanel(ListId::SinglePlayer);
    // Activating the first row fills the replay info panel. Selecting a value cell gives the
    // panel's own cell commands something to act on.
    Q_EMIT sprList->rowActivated(sprList->rowAt(0));
    QAbstractItemView *sheet = run.mainWindow.replayInfo()->sheet();
    sheet->setCurrentIndex(sheet->model()->index(1, 1));
    // Maps each pop-up menu's object name to the widget it opens over. A pop-up can appear only
    // while that widget is visible.
    const QHash<QString, QWidget *> popupPlaces{
        {QStringLiteral("PopupSPR"), sprList->view()},
        {QStringLiteral("PopupMPR"), run.mainWindow.listPanel(ListId::Multiplayer)->view()},
        {QStringLiteral("PopupReplayInfo"), sheet}};
    // The chart pop-up can appear while any car or track chart (levels 1 and 2) of the two replay
    // tabs is visible. A pop-up not in the table is treated as able to appear.
    const auto popsUp = [&run, &popupPlaces](const QMenu *popup) {
        if (popup->objectName() == QLatin1String("PopupChart")) {
            for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer}) {
                for (int level = 1; level <= 2; ++level) {
                    if (run.mainWindow.chart(tab, level)->isVisible())
                        return true;
                }
            }
            return false;
        }
        const QWidget *place = popupPlaces.value(popup->objectName());
        return !place || place->isVisible();
    };
    // Installed after the setup above, so its own pop-ups and panels are not counted. The counters
    // are reset before each entry.
    ShownWatch watch;
    // Snapshot of the silent effects: every status panel's text, each entry's check mark, the
    // clipboard, the number of launch requests and the number of quits. A difference after
    // triggering shows that the entry did something.
    const auto state = [&run] {
        QStringList texts;
        for (int panel = StatusPanel::Hint; panel <= StatusPanel::ReplayCounts; ++panel)
            texts << run.mainWindow.statusPanel(panel)->text();
        for (const CommandInfo &info : CommandTable::allCommands())
            texts << QString::number(run.mainWindow.action(info.id)->isChecked());
        texts << QGuiApplication::clipboard()->text()
              << QString::number(run.launcher.requests.size()) << QString::number(run.quits);
        return texts;
    };
    // Walks every command on the current tab and level.
    const auto verifyEntries = [&](MainTab tab, int level) {
        for (const CommandInfo &info : CommandTable::allCommands()) {
            QAction *entry = run.mainWindow.action(info.id);
            // Only entries that are both enabled and visible are offered, so only those are held
            // to having an effect.
            if (!entry->isEnabled() || !entry->isVisible())
                continue;
            const QString where = QStringLiteral("%1 on tab %2 level %3")
                                      .arg(QLatin1String(info.name))
                                      .arg(int(tab))
                                      .arg(level);
            // Every offered entry must have a handler, even one the user cannot reach.
            QVERIFY2(run.commands().hasHandler(info.id), qPrintable(where));
            // Exit ends the run, which the signals test watches.
            if (info.id == C::ActFileExit || !reachable(entry, popsUp))
                continue;
            // A cell copied again, or a hint given again, is news all the same.
            QGuiApplication::clipboard()->clear();
            run.mainWindow.statusPanel(StatusPanel::Hint)->clear();
            const QStringList before = state();
            watch.shown = 0;
            watch.opened.clear();
            entry->trigger();
            // Waits for at least one sign of the entry's effect: a widget shown, an address opened
            // or a changed snapshot.
            QTRY_VERIFY2(watch.shown > 0 || !watch.opened.isEmpty() || state() != before,
                         qPrintable(where + QStringLiteral(" ends in silence")));
            // A window that opened over the main one is gone before the next entry; one that
            // stays open beside it is closed, so that the next entry shows its own.
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // Non-modal dialogs are closed here, since ShownWatch cancels only modal ones.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window != &run.mainWindow && qobject_cast<QDialog *>(window) &&
                    window->isVisible())
                    window->close();
            // The entry may have switched tab or level, so both are set back before the next entry
            // is tried.
            run.mainWindow.pages()->setCurrentIndex(int(tab));
            run.mainWindow.levels(tab)->setCurrentIndex(level);
        }
    };
    for (MainTab tab : {MainTab::SinglePlayer, MainTab::Multiplayer, MainTab::Ranks}) {
        run.mainWindow.pages()->setCurrentIndex(int(tab));
        // Every level of every tab, since each one offers a different set of commands.
        for (int level = 0; level < run.mainWindow.levels(tab)->count(); ++level) {
            run.mainWindow.levels(tab)->setCurrentIndex(level);
            verifyEntries(tab, level);
            // A failed QVERIFY inside the lambda returns only from the lambda, so the walk is
            // stopped here at the first failure.
            if (QTest::currentTestFailed())
                return;
        }
    }
    // The walk may have triggered other look-and-feel entries, which change the application-wide
    // style. Native is restored for later tests.
    run.mainWindow.action(C::ActLookAndFeelNative)->trigger();
    // A submenu of nothing but such entries is not offered either.
    QMenu *help = run.mainWindow.menuBar()->actions().at(5)->menu();
    // The Links submenu is the third entry of the Help menu.
    QAction *links = help->actions().at(2);
    QCOMPARE(links->text(), QStringLiteral("Links"));
    QVERIFY(links->isEnabled());
    // With every link command left without a handler, the submenu's own entry is disabled. One
    // handler back enables it again.
    for (const CommandId id : HelpLinksController::LinkCommands)
        run.commands().setHandler(id, {});
    QVERIFY(!links->isEnabled());
    run.commands().setHandler(C::ActLinksLFS, [] {});
    QVERIFY(links->isEnabled());
}

// A new user without an ident key is told what is missing and taken to where it is entered.
void TestMainWindow::missingIdentKeyLeadsToItsField()
{
    Run run(m_appData);
    run.scan();
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    // Declared outside the lambdas so the inner answer outlives the message-box answer that
    // creates it.
    std::unique_ptr<DialogAnswer> preferences;
    bool keyFieldShown = false;
    DialogAnswer offer([&preferences, &keyFieldShown](QWidget *box) {
        // Created before Yes is clicked, so it is already polling when the preferences window
        // opens.
        preferences = std::make_unique<DialogAnswer>([&keyFieldShown](QWidget *modal) {
            auto *window = qobject_cast<PreferencesDialog *>(modal);
            QVERIFY(window);
            // Visible only if the preferences window opened on the page that holds the ident key
            // field.
            keyFieldShown =
                window->findChild<QLineEdit *>(QStringLiteral("EditLFSWIDKey"))->isVisible();
            window->reject();
        });
        clickButton(box, QMessageBox::Yes);
    });
    // Downloading a world-record replay needs the ident key, so this asks the user first.
    run.mainWindow.action(C::ActReplayDownloadWRReplay)->trigger();
    QVERIFY(offer.seen);
    QVERIFY2(offer.text.contains(QLatin1String("ident key")), qPrintable(offer.text));
    QVERIFY(preferences && preferences->seen);
    QVERIFY(keyFieldShown);
}

// While the window is busy, its menu bar is disabled and every command is refused, including the
// toggling of checkable entries.
void TestMainWindow::busyWindowRunsNoCommand()
{
    Run run(m_appData);
    run.scan();
    QSignalSpy rebuilt(&run.appRoot.windowServices().lists, &ListRebuildController::sprListRebuilt);
    QAction *rebuild = run.mainWindow.action(C::ActReplayRebuildList);
    QAction *cache = run.mainWindow.action(C::ActReplayCacheSPRFiles);
    // Remembered so the check below can tell that a refused trigger left the check mark and the
    // setting alone.
    const bool cached = cache->isChecked();
    {
        // As a statistics request holds it while the answer is on its way.
        BusyScope busy(run.mainWindow.userInterface());
        QVERIFY(!run.mainWindow.menuBar()->isEnabled());
        // The entries keep their look; their shortcuts fire into a refusal.
        QVERIFY(rebuild->isEnabled());
        rebuild->trigger();
        cache->trigger();
        // Neither the rebuild nor the cache toggle took effect.
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(cache->isChecked(), cached);
        QCOMPARE(run.appRoot.settings().application.cacheSPRFiles, cached);
        // trigger reports false when the command is refused.
        QVERIFY(!run.commands().trigger(C::ActFileExit));
    }
    // Once the scope ends, the same entry rebuilds at once and the menu bar is enabled again.
    rebuild->trigger();
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(run.mainWindow.menuBar()->isEnabled());
}

void TestMainWindow::rememberedRanksLevelRulesTheCommands()
{
    // All written before the Run, so start-up reads a remembered ranks page at level 1 and a
    // non-empty ident key.
    writeSettings(m_appData, QStringLiteral("Application"), QStringLiteral("RememberFormState"), 1);
    writeSettings(m_appData, QStringLiteral("Application"), QStringLiteral("ActiveRanksTab"), 1);
    writeSettings(m_appData, QStringLiteral("FrmMain"), QStringLiteral("Width"), 1000);
    writeSettings(m_appData, QStringLiteral("FrmMain"), QStringLiteral("Height"), 700);
    writeSettings(m_appData, QStringLiteral("FrmMain.PgMain"), QStringLiteral("ActivePage"),
                  int(MainTab::Ranks));
    writeSettings(m_appData, QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                  QStringLiteral("0123456789abcdef"));
    Run run(m_appData);
    QCOMPARE(run.mainWindow.viewState().activeTab(), MainTab::Ranks);
    // Level 1 of the ranks tab is the constant RanksMyHotlaps.
    QCOMPARE(run.mainWindow.viewState().activeLevel(MainTab::Ranks),
             CommandEnabling::RanksMyHotlaps);
    CommandTable &commands = run.commands();
    // "My Hotlaps": its two commands on, the chart's filter command off.
    QVERIFY(commands.isEnabledByRules(C::ActLFSWUpdateHL));
    QVERIFY(commands.isEnabledByRules(C::ActDownloadMyHL));
    QVERIFY(!commands.isEnabledByRules(C::ActRanksFilterGo));
    // Updating world records stays enabled on this level.
    QVERIFY(commands.isEnabled(C::ActLFSWUpdateWR));
    // The page rule of the ranks tab, not of the single-player tab the window opened on.
    QVERIFY(!commands.isMenuEnabled(MenuId::MenuReplay));
    QVERIFY(!commands.isEnabled(C::ActReplayRebuildList));
    QVERIFY(!commands.isEnabled(C::ActReplayRebuildSPRList));
}

// Each row gives the saved car and track filters and the texts the two pick lists should show
// after start-up.
void TestMainWindow::ranksPageOpensWithSavedFiltersAndAnswers_data()
{
    QTest::addColumn<QString>("car");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("shownCar");
    QTest::addColumn<QString>("shownTrack");

    // Matching ignores letter case, and the list shows its own spelling.
    QTest::newRow("both, any letter case") << "xf gti"
                                           << "BLACKWOOD GP TRACK"
                                           << "XF GTI"
                                           << "Blackwood GP Track";
    // A track name the list does not know leaves the track pick list empty, while the car is still
    // found.
    QTest::newRow("stale track") << "XF GTI"
                                 << "Nowhere Ring"
                                 << "XF GTI"
                                 << "";
    // A track the list leaves out is not selected either, even though the name is otherwise known.
    QTest::newRow("track without LFSWorld code") << "XF GTI"
                                                 << "Blackwood Car Park"
                                                 << "XF GTI"
                                                 << "";
}

void TestMainWindow::ranksPageOpensWithSavedFiltersAndAnswers()
{
    QFETCH(QString, car);
    QFETCH(QString, track);
    writeSettings(m_appData, QStringLiteral("Ranks"), QStringLiteral("CarFilter"), car);
    writeSettings(m_appData, QStringLiteral("Ranks"), QStringLiteral("TrackFilter"), track);
    writeSettings(m_appData, QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                  QStringLiteral("0123456789abcdef"));
    const QString dataFolder = m_appData + QStringLiteral("/.vnk/Tarvane/");
    // One hotlap chart line, whose second model column shows "Some One".
    QVERIFY(writeFile(dataFolder + QStringLiteral("hlchart.dat"), "1 2 3 60000 0 Some One\n"));
    // A hotlaps file with this reply loads as zero rows.
    QVERIFY(writeFile(dataFolder + QStringLiteral("myhotlaps.dat"), "hl: no hotlaps found"));
    Run run(m_appData);
    QFETCH(QString, shownCar);
    QFETCH(QString, shownTrack);
    QCOMPARE(run.mainWindow.ranksFilter(true)->currentText(), shownCar);
    QCOMPARE(run.mainWindow.ranksFilter(false)->currentText(), shownTrack);
    // Tracks without the code are not offered at all, while another Blackwood layout is.
    for (const QString &leftOut :
         {QStringLiteral("Blackwood Car Park"), QStringLiteral("Layout Square Long Grid")})
        QCOMPARE(run.mainWindow.ranksFilter(false)->findText(leftOut), -1);
    QVERIFY(run.mainWindow.ranksFilter(false)->findText(QStringLiteral("Blackwood Rallycross")) >=
            0);
    // The Go command is offered only when a track is chosen.
    QCOMPARE(run.commands().isEnabledByRules(C::ActRanksFilterGo), !shownTrack.isEmpty());
    // The saved hotlap chart is loaded at start-up, without any request.
    QCOMPARE(run.mainWindow.hotlapChartModel()->rowCount(), 1);
    QCOMPARE(run.mainWindow.hotlapChartModel()->index(0, 1).data().toString(),
             QStringLiteral("Some One"));
    QCOMPARE(run.mainWindow.myHotlapsModel()->rowCount(), 0);
}

// Without a game folder, both replay lists explain what is missing and offer a button. Choosing
// the folder there stores it and fills the lists.
void TestMainWindow::firstStartOffersTheGameFolderChoice()
{
    // Clearing the stored path is how the tests get a first start.
    writeSettings(m_appData, QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                  QString());
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    run.scan();
    for (ListId list : {ListId::SinglePlayer, ListId::Multiplayer}) {
        GridView *view = run.mainWindow.listPanel(list)->view();
        QVERIFY(view->emptyText().contains(QStringLiteral("No game folder is set")));
        QVERIFY(view->emptyText().contains(QStringLiteral("LFS.exe")));
        QCOMPARE(view->emptyActionButton()->text(), QStringLiteral("Choose Game Folder..."));
        QVERIFY(!view->emptyActionButton()->isHidden());
    }
    // The button sits under the text, inside the list.
    GridView *spr = run.mainWindow.listPanel(ListId::SinglePlayer)->view();
    QVERIFY(spr->emptyActionButton()->isVisibleTo(&run.mainWindow));
    // The button lies inside the list's viewport and below its top edge.
    QVERIFY(spr->viewport()->rect().contains(spr->emptyActionButton()->geometry()));
    QVERIFY(spr->emptyActionButton()->y() > 16);

    QString caption;
    DialogAnswer choose([this, &caption](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        // Sets the dialog to the sample game folder, so accepting it chooses that folder.
        dialog->setDirectory(m_game);
        // accept is called through the meta-object system by name, so no button of the dialog is
        // needed.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    spr->emptyActionButton()->click();
    QVERIFY(choose.seen);
    QVERIFY(caption.contains(QStringLiteral("LFS.exe")));
    // The folder is stored in the same form as m_game, trailing separator included.
    QCOMPARE(run.appRoot.windowServices().gameFolder.folder(), m_game);
    QCOMPARE(run.appRoot.settings().application.lfsRootPath, m_game);
    // Choosing the folder rebuilds the lists from it: three replays and one race.
    QCOMPARE(run.mainWindow.listPanel(ListId::SinglePlayer)->model()->rowCount(), 3);
    QCOMPARE(run.mainWindow.listPanel(ListId::Multiplayer)->model()->rowCount(), 1);
    // Launching the game is offered once a folder is known.
    QVERIFY(run.commands().isEnabledByRules(C::ActFileLaunchLFS));
    for (ListId list : {ListId::SinglePlayer, ListId::Multiplayer}) {
        GridView *view = run.mainWindow.listPanel(list)->view();
        // Once replays exist, the empty text goes back to the plain placeholder and the button is
        // hidden.
        QCOMPARE(view->emptyText(), QStringLiteral("<No replays found>"));
        QVERIFY(view->emptyActionButton()->isHidden());
    }
}

// The look-and-feel entries form one exclusive group, and only they belong to it.
void TestMainWindow::lookAndFeelsAreRadioItems()
{
    Run run(m_appData);
    QActionGroup *group = run.mainWindow.action(C::ActLookAndFeelNative)->actionGroup();
    QVERIFY(group);
    QVERIFY(group->isExclusive());
    // An entry belongs to the group exactly when its command's group is "LookAndFeel".
    for (const CommandInfo &info : CommandTable::allCommands()) {
        const bool lookAndFeel = info.group == QLatin1String("LookAndFeel");
        QCOMPARE(run.mainWindow.action(info.id)->actionGroup() == group, lookAndFeel);
    }
    // Checking Office2003 unchecks Office2007Blue, which was checked before.
    run.mainWindow.action(C::ActLookAndFeelOffice2003)->trigger();
    QVERIFY(group->checkedAction() == run.mainWindow.action(C::ActLookAndFeelOffice2003));
    QVERIFY(!run.mainWindow.action(C::ActLookAndFeelOffice2007Blue)->isChecked());
    // Native is restored for later tests.
    run.mainWindow.action(C::ActLookAndFeelNative)->trigger();
}

// Every appearance except Native, which uses the platform's own palette.
void TestMainWindow::disabledTextStandsApart_data()
{
    using A = LookAndFeel::Appearance;
    QTest::addColumn<LookAndFeel::Appearance>("appearance");
    QTest::newRow("ultra flat") << A::UltraFlat;
    QTest::newRow("office 2003") << A::Office2003;
    QTest::newRow("office 2007 blue") << A::Office2007Blue;
    QTest::newRow("office 2007 black") << A::Office2007Black;
    QTest::newRow("office 2007 silver") << A::Office2007Silver;
}

void TestMainWindow::disabledTextStandsApart()
{
    QFETCH(LookAndFeel::Appearance, appearance);
    // The applier is used on its own, without a Run, and changes the application palette.
    LookAndFeelApplier applier;
    applier.apply(appearance);
    const QPalette palette = QApplication::palette();
    // Each text role is paired with the background it is drawn on.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::Text, QPalette::Base}};
    for (const auto &[text, background] : pairs) {
        const QColor enabled = palette.color(QPalette::Active, text);
        const QColor disabled = palette.color(QPalette::Disabled, text);
        const QColor under = palette.color(QPalette::Active, background);
        // Visibly not the enabled text, and still readable.
        QVERIFY2(lumaDistance(disabled, enabled) >= 40, qPrintable(disabled.name()));
        QVERIFY2(lumaDistance(disabled, under) >= 40, qPrintable(disabled.name()));
    }
    // Native is restored for the next row and later tests.
    applier.apply(LookAndFeel::Appearance::Native);
}

// Column widths show every caption and value, the footer fits, and a width set by the user
// survives a restart.
void TestMainWindow::columnsFitTheirContent()
{
    {
        // Closed before the lists ever had rows: their captions show whole all the same.
        writeSettings(m_appData, QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                      QString());
        // No game folder, so the single-player list has captions only.
        Run empty(m_appData);
        empty.mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty.mainWindow));
        verifyColumnsShowTheirTexts(empty.mainWindow.listPanel(ListId::SinglePlayer));
        empty.close();
        // The game path is written back before the next run.
        writeSettings(m_appData, QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                      m_game);
    }
    Run run(m_appData);
    run.scan();
    for (ListId list : {ListId::SinglePlayer, ListId::Multiplayer, ListId::MultiplayerResults})
        verifyColumnsShowTheirTexts(run.mainWindow.listPanel(list));
    // The summaries under the list fit as well.
    ListPanel *spr = run.mainWindow.listPanel(ListId::SinglePlayer);
    // The footer's date text plus an 8-pixel margin stays under the Date column's width.
    QVERIFY(
        spr->footer()->fontMetrics().horizontalAdvance(spr->footer()->text(SprTableModel::Date)) +
            8 <
        spr->view()->header()->sectionSize(SprTableModel::Date));
    // A picture column stays as narrow as its picture.
    QHeaderView *header = run.mainWindow.listPanel(ListId::SinglePlayer)->view()->header();
    // The Notes column holds a picture and stays narrower than the short HLVC column.
    QVERIFY(header->sectionSize(SprTableModel::Notes) < header->sectionSize(SprTableModel::HLVC));

    // A stored layout is the user's: the next run keeps it as it was left.
    header->resizeSection(SprTableModel::Track, 50);
    run.close();
    Run again(m_appData);
    again.scan();
    QCOMPARE(again.mainWindow.listPanel(ListId::SinglePlayer)
                 ->view()
                 ->header()
                 ->sectionSize(SprTableModel::Track),
             50);
}

// Fit In Window shares the view's width among the shown columns by their content, follows the
// window, and gives the old widths back when turned off.
void TestMainWindow::fitInWindowSharesByContentAndGivesWidthsBack()
{
    QList<int> before;
    {
        Run run(m_appData);
        run.scan();
        run.mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
        ListPanel *panel = run.mainWindow.listPanel(ListId::SinglePlayer);
        QHeaderView *header = panel->view()->header();
        // Widths before fitting, to be compared after the round trip.
        for (int c = 0; c < header->count(); ++c)
            before.append(header->sectionSize(c));

        // Sum of the shown columns only, since hidden ones take no room.
        const auto shownTotal = [header] {
            int total = 0;
            for (int c = 0; c < header->count(); ++c)
                total += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
            return total;
        };
        run.mainWindow.action(C::ActGridFitInWindow)->trigger();
        // Fitted columns fill the viewport exactly.
        QCOMPARE(shownTotal(), panel->view()->viewport()->width());
        // Shares follow the content: a file name gets more than a picture, a track more than
        // the "HLVC" flag, and a picture no more than it needs.
        QVERIFY(header->sectionSize(SprTableModel::File) >
                header->sectionSize(SprTableModel::Notes));
        QVERIFY(header->sectionSize(SprTableModel::Track) >
                header->sectionSize(SprTableModel::HLVC));
        QVERIFY(header->sectionSize(SprTableModel::Notes) <= before.at(SprTableModel::Notes));

        // The list follows the window (beside the info panel, wider than the columns' least).
        const int wide = panel->view()->viewport()->width();
        // The window gets narrower and the list narrows with it after layout. The columns are
        // shared out again to the new width.
        run.mainWindow.resize(1000, 700);
        QTRY_VERIFY(panel->view()->viewport()->width() < wide);
        QCOMPARE(shownTotal(), panel->view()->viewport()->width());
        run.close(); // stored while fitted
    }
    Run run(m_appData);
    // Fit In Window was stored as on, so the next run starts fitted. Triggering it turns it off,
    // which must give back the widths from before the first fit.
    QVERIFY(run.appRoot.settings().grid.fitInWindow);
    run.mainWindow.action(C::ActGridFitInWindow)->trigger();
    QHeaderView *header = run.mainWindow.listPanel(ListId::SinglePlayer)->view()->header();
    QList<int> after;
    for (int c = 0; c < header->count(); ++c)
        after.append(header->sectionSize(c));
    QCOMPARE(after, before);
    // The File column can be dragged again.
    QCOMPARE(header->sectionResizeMode(SprTableModel::File), QHeaderView::Interactive);
}

// Reset Columns puts the list in view back to its design (widths, hidden columns and order) and
// leaves other lists alone.
void TestMainWindow::resetColumnsRestoresTheDesign()
{
    Run run(m_appData);
    run.scan();
    QAction *reset = run.mainWindow.action(C::ActGridResetColumns);
    QVERIFY(reset->isEnabled());
    ListPanel *panel = run.mainWindow.listPanel(ListId::SinglePlayer);
    QHeaderView *header = panel->view()->header();
    // Narrows File, hides Car, moves Track to the front and shows MD5, which the design hides.
    header->resizeSection(SprTableModel::File, 12);
    header->setSectionHidden(SprTableModel::Car, true);
    header->moveSection(header->visualIndex(SprTableModel::Track), 0);
    header->setSectionHidden(SprTableModel::MD5, false);
    // The multiplayer list is not the one in view: it keeps what the user did.
    QHeaderView *mpr = run.mainWindow.listPanel(ListId::Multiplayer)->view()->header();
    mpr->resizeSection(MprTableModel::File, 43);

    reset->trigger();
    QVERIFY(!header->isSectionHidden(SprTableModel::Car));
    QVERIFY(header->isSectionHidden(SprTableModel::MD5));
    // After the reset, each visual position holds the logical column the design opens with.
    const QList<int> opening = panel->model()->openingOrder();
    for (int visual = 0; visual < header->count(); ++visual)
        QCOMPARE(header->logicalIndex(visual), opening.at(visual));
    // Design widths show every text in full again.
    verifyColumnsShowTheirTexts(panel);
    QCOMPARE(mpr->sectionSize(MprTableModel::File), 43);

    // On a chart level the Grid menu and its column command are not offered.
    run.mainWindow.levels(MainTab::SinglePlayer)->setCurrentIndex(1);
    QVERIFY(!run.commands().isMenuEnabled(MenuId::MenuGrid));
}

// At a narrow width, the status panels shorten their texts with an ellipsis instead of drawing
// over each other.
void TestMainWindow::statusPanelsElideInsteadOfOverlapping()
{
    Run run(m_appData);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    // A long hint, so the first panel has something to shorten.
    run.mainWindow.userInterface().setStatusText(StatusPanel::Hint,
                                                 QStringLiteral("Rebuild all replay lists from the "
                                                                "game folder"));
    run.mainWindow.resize(480, 500);
    // The status bar's width follows the resize only after events are processed, hence the wait.
    QTRY_VERIFY(run.mainWindow.statusBar()->width() <= 480);
    // Activating the layout places the panels now, before their geometry is read.
    run.mainWindow.statusBar()->layout()->activate();
    QList<QRect> placed;
    // Each panel must end inside the bar, must not overlap one placed before it, and must draw
    // text no wider than its contents.
    for (int panel = 0; panel <= StatusPanel::ReplayCounts; ++panel) {
        auto *label = qobject_cast<ElidingLabel *>(run.mainWindow.statusPanel(panel));
        QVERIFY(label);
        const QRect box = label->geometry();
        QVERIFY2(box.right() <= run.mainWindow.statusBar()->width(),
                 qPrintable(QString::number(panel)));
        for (const QRect &other : std::as_const(placed))
            QVERIFY2(!box.intersects(other), qPrintable(QString::number(panel)));
        placed.append(box);
        // What is drawn fits the panel; the whole text stays the panel's.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->shownText()) <=
                label->contentsRect().width());
    }
    auto *counts =
        qobject_cast<ElidingLabel *>(run.mainWindow.statusPanel(StatusPanel::ReplayCounts));
    // U+2026 is the ellipsis character. The shown text is cut, but text() keeps the whole string.
    QVERIFY(counts->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(counts->text(), QStringLiteral("Replays: 0, (SPR: 0, MPR: 0)"));

    // With room enough, the whole text is shown again.
    run.mainWindow.resize(1400, 500);
    QTRY_VERIFY(!counts->shownText().endsWith(QChar(0x2026)));
}

// The info panel gives the values column the room the captions leave, keeps a divider set by the
// user and the panel width it was given, and shows every line of a note.
void TestMainWindow::replayInfoValuesGetTheRoom()
{
    Run run(m_appData);
    ReplayInfoDock *dock = run.mainWindow.replayInfo();
    // Until it shows a replay the panel says what it is for, and promises no action.
    const QString text = dock->sheet()->emptyText();
    QVERIFY(text.contains(QStringLiteral("world record")));
    QVERIFY(!text.contains(QStringLiteral("click"), Qt::CaseInsensitive));

    // Row 1 holds a file path and the last row a note of three lines.
    QList<ReplayInfo::Row> rows = ReplayInfo::emptyRows();
    rows[1].value = QStringLiteral("/games/lfs/data/spr/lap.spr");
    rows.last().value = QStringLiteral("late apex\nbrake at the 50 board\nthird gear");
    dock->showRows(rows);
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    GridView *sheet = dock->sheet();
    QHeaderView *header = sheet->header();
    // The panel opens with room for values beside the captions.
    QTRY_VERIFY2(header->sectionSize(1) >= 90 &&
                     header->sectionSize(0) + header->sectionSize(1) == sheet->viewport()->width(),
                 qPrintable(QString::number(header->sectionSize(1))));
    // Every caption shows whole, drawn bold as a selected or category row is; the values take
    // the rest.
    QFont bold = sheet->font();
    bold.setBold(true);
    int widest = 0;
    for (const ReplayInfo::Row &row : std::as_const(rows))
        widest = qMax(widest, QFontMetrics(bold).horizontalAdvance(row.caption));
    // The caption column opens at 240 pixels, which must leave 12 pixels beyond the widest bold
    // caption.
    QCOMPARE(header->sectionSize(0), 240);
    QVERIFY2(widest + 12 <= header->sectionSize(0), qPrintable(QString::number(widest)));
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1), sheet->viewport()->width());

    // The line between them is the user's and stays where it was put when the panel widens.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    // The divider is moved to 200, then the dock is widened by 200 pixels.
    header->resizeSection(0, 200);
    const int before = sheet->viewport()->width();
    auto *site = qobject_cast<QMainWindow *>(dock->parentWidget());
    QVERIFY(site);
    site->resizeDocks({dock}, {before + 200}, Qt::Horizontal);
    QTRY_VERIFY(sheet->viewport()->width() > before);
    // Only the values column takes the extra width. The caption column stays where the divider was
    // put.
    QCOMPARE(header->sectionSize(0), 200);
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1), sheet->viewport()->width());

    // A note of several lines shows every line.
    const QAbstractItemModel *model = sheet->model();
    // The note is the last row. Its cell must be at least two single-line rows high.
    const int note = model->rowCount() - 1;
    const int lineHeight = sheet->visualRect(model->index(1, 1)).height();
    QVERIFY2(sheet->visualRect(model->index(note, 1)).height() >= 2 * lineHeight,
             qPrintable(QString::number(sheet->visualRect(model->index(note, 1)).height())));

    // The next start keeps the width the panel was given.
    const int widened = dock->width();
    QVERIFY(run.close());
    Run again(m_appData);
    again.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again.mainWindow));
    QTRY_COMPARE(again.mainWindow.replayInfo()->width(), widened);
}

namespace {

// The staged program data folder, copied so that a test can change its links.ini.
QString copyProgramData(const QString &exeDir, const QByteArray &links)
{
    // Copies the program data files the run reads from the build folder into a new exe folder. It
    // returns that folder for Run's exeDir.
    const QString from = QStringLiteral(TARVANE_BINARY_DIR "/data/");
    const QString to = exeDir + QStringLiteral("/data/");
    for (const QString &name :
         {QStringLiteral("carinfo.ini"), QStringLiteral("trackinfo.ini"),
          QStringLiteral("installation.ini"), QStringLiteral("help/index.html")})
        writeFile(to + name, readAll(from + name));
    // Only links.ini differs from the build's data folder.
    writeFile(to + QStringLiteral("links.ini"), links);
    return exeDir;
}

} // namespace

// Each row gives a links file, the visible entries of the Links menu, the enabled ones, and
// whether the separator after the maker's entries is drawn.
void TestMainWindow::linksFollowTheirAddresses_data()
{
    QTest::addColumn<QByteArray>("links");
    // Separators are included as "-" in the visible entries.
    QTest::addColumn<QStringList>("entries"); // the visible ones
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("makerLine");
    // The shipped file has no maker addresses, so the first two entries are hidden and only their
    // separator is listed.
    QTest::newRow("as shipped") << readAll(QStringLiteral(TARVANE_BINARY_DIR "/data/links.ini"))
                                << QStringList{"-",          "Live For Speed", "LFS World",
                                               "LFS Forums", "LFS Manual",     "LFS Shop"}
                                << QStringList{"Live For Speed", "LFS World", "LFS Forums",
                                               "LFS Manual", "LFS Shop"}
                                << false;
    // Here the maker's two entries are shown. Of the other entries, only the one whose address is
    // in the file is enabled; the rest stay visible but disabled.
    QTest::newRow("maker's home page, no shop")
        << QByteArray("[Links]\nMaker=https://tarvane.example.org/\n"
                      "RacingClub=https://club.example.org/\nGame=https://www.lfs.net/\n")
        << QStringList{"tarvane.example.org",
                       "[kxRC] Ostrel Racing Club",
                       "-",
                       "Live For Speed",
                       "LFS World",
                       "LFS Forums",
                       "LFS Manual",
                       "LFS Shop"}
        << QStringList{"tarvane.example.org", "[kxRC] Ostrel Racing Club", "Live For Speed"}
        << true;
}

void TestMainWindow::linksFollowTheirAddresses()
{
    QFETCH(QByteArray, links);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, enabled);
    QFETCH(bool, makerLine);
    // Started with the copied exe folder, so the program reads this row's links file.
    Run run(m_appData, {}, false, copyProgramData(m_dir->filePath(QStringLiteral("exe")), links));
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    QMenu *help = run.mainWindow.menuBar()->actions().at(5)->menu();
    // The Help menu starts with the help command. Its third entry opens the Links submenu.
    QCOMPARE(help->actions().at(0), run.mainWindow.action(C::ActHelp));
    QMenu *menu = help->actions().at(2)->menu();
    QCOMPARE(menuEntries(menu), entries);
    QStringList offered;
    for (const QAction *entry : menu->actions()) {
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled())
            offered.append(entry->text());
    }
    QCOMPARE(offered, enabled);
    // With the maker's entries hidden their separator line is not drawn either.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *line = menu->actions().at(2);
    QVERIFY(line->isSeparator());
    // A separator that is not drawn has empty geometry. With the maker's entries hidden it takes
    // no room.
    QCOMPARE(!menu->actionGeometry(line).isEmpty(), makerLine);
    menu->hide();
}

// F1 runs the help command wherever the focus is in the window.
void TestMainWindow::helpKeyWorksAnywhere()
{
    Run run(m_appData);
    run.scan();
    run.mainWindow.show();
    // The window must be active for setFocus and the key click to reach its widgets.
    QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
    int helped = 0;
    // The help itself is the controller's; here only the key's reach counts.
    run.commands().setHandler(C::ActHelp, [&helped] { ++helped; });
    // Gives the widget focus, presses F1 and expects exactly one more help call. The label names
    // the place in a failure.
    const auto pressF1 = [&helped](QWidget *widget, const char *where) {
        widget->setFocus();
        const int before = helped;
        QTest::keyClick(widget, Qt::Key_F1);
        QVERIFY2(helped == before + 1, where);
    };
    pressF1(run.mainWindow.listPanel(ListId::SinglePlayer)->view(), "single-player list");
    pressF1(run.mainWindow.replayInfo()->sheet(), "replay info panel");
    pressF1(run.mainWindow.levels(MainTab::SinglePlayer), "level tabs");
    run.mainWindow.pages()->setCurrentIndex(int(MainTab::Multiplayer));
    pressF1(run.mainWindow.listPanel(ListId::Multiplayer)->view(), "multiplayer list");
    pressF1(run.mainWindow.pages()->tabBar(), "tab bar");
    run.mainWindow.pages()->setCurrentIndex(int(MainTab::Ranks));
    pressF1(run.mainWindow.ranksFilter(true), "car pick list");
    // The window itself, with nothing inside it holding focus.
    pressF1(&run.mainWindow, "window");
}

// Activating a row fills the info panel, its cells can be copied, and a saved note marks the row
// and appears in the panel.
void TestMainWindow::replayInfoAndNotesFollowTheRow()
{
    Run run(m_appData);
    run.scan();
    run.mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.mainWindow));
    ListPanel *panel = run.mainWindow.listPanel(ListId::SinglePlayer);
    // The model row of fast.spr, kept for activating and selecting it below.
    const int fast = panel->rowAt(0);
    QCOMPARE(rowFile(run.mainWindow, ListId::SinglePlayer, 0), QStringLiteral("fast.spr"));

    // A double-click fills the panel; split rows the replay lacks are hidden.
    Q_EMIT panel->rowActivated(fast);
    ReplayInfoDock *dock = run.mainWindow.replayInfo();
    QVERIFY(dock->isVisible());
    QAbstractItemModel *sheet = dock->sheet()->model();
    // The sheet has 26 rows in all. Rows for splits the replay lacks are hidden, not removed.
    QCOMPARE(sheet->rowCount(), 26);
    QStringList shown;
    for (int row = 0; row < sheet->rowCount(); ++row) {
        if (!dock->sheet()->isRowHidden(row, {}))
            shown << sheet->index(row, 0).data().toString();
    }
    QVERIFY(shown.contains(QStringLiteral("Split 1")));
    QVERIFY(!shown.contains(QStringLiteral("Split 2")));
    // Row 1, value column, holds the replay's full path. Copying the cell puts that path on the
    // clipboard.
    dock->sheet()->setCurrentIndex(sheet->index(1, 1));
    QVERIFY(run.commands().trigger(C::ActReplayInfoCopyCell));
    QCOMPARE(QGuiApplication::clipboard()->text(), m_game + QStringLiteral("data/spr/fast.spr"));

    // A note written in the notes window marks the row and shows in the panel.
    panel->selectRows({fast});
    DialogAnswer write([](QWidget *modal) {
        auto *notes = qobject_cast<ReplayNotesDialog *>(modal);
        QVERIFY(notes);
        // Surrounding spaces are trimmed when the note is saved, so "late apex" is what comes
        // back.
        notes->memo()->setPlainText(QStringLiteral("  late apex  "));
        notes->saveButton()->click();
    });
    QVERIFY(run.commands().trigger(C::ActReplayNotes));
    QVERIFY(write.seen);
    // The Notes column now shows a picture for the row, and removing notes becomes possible.
    QVERIFY(!panel->model()->index(fast, SprTableModel::Notes).data(Qt::DecorationRole).isNull());
    QVERIFY(run.commands().isEnabled(C::ActRemoveReplayNotes));
    // Activating the row again refreshes the panel. Its last row shows the saved note.
    Q_EMIT panel->rowActivated(fast);
    QCOMPARE(sheet->index(sheet->rowCount() - 1, 1).data().toString(), QStringLiteral("late apex"));
}

// The window follows the folders: a replay the game saves appears without a command, and the
// selection and the focused row stay on their replays wherever the rebuild puts them.
void TestMainWindow::savedReplayAppearsKeepingTheSelection()
{
    Run run(m_appData);
    run.scan();
    ListRebuildController &lists = run.appRoot.windowServices().lists;
    // Scanning in the background with a short quiet period lets the folder watcher react quickly
    // to the new file.
    lists.setScanInBackground(true);
    lists.folderWatcher().setQuietPeriod(10);
    ListPanel *spr = run.mainWindow.listPanel(ListId::SinglePlayer);
    // The row index of a file in the current list, or -1 when it is absent. It is looked up again
    // after the rebuild, since rows move.
    const auto rowOf = [&lists](const char *file) {
        const std::vector<SprRow> &rows = lists.sprList().rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == QLatin1String(file))
                return int(i);
        }
        return -1;
    };
    // The selection is set by the files' rows before the new file arrives.
    spr->selectRows({rowOf("turbo.spr"), rowOf("old.spr")});

    QSignalSpy rebuilt(&lists, &ListRebuildController::sprListRebuilt);
    // Written straight into the game folder. No command is given; the watcher must notice it.
    ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .car("XF GTI")
        .bestLap(1)
        .split(1, 1, 30, 0, 0)
        .write(m_game + QStringLiteral("data/spr/new.spr"));
    // Waits for the rebuild signal, then for the background scan to finish, before the rows are
    // read.
    QVERIFY(rebuilt.wait());
    lists.waitForScan();
    QCOMPARE(spr->model()->rowCount(), 4);
    QVERIFY(rowOf("new.spr") >= 0);
    // The selection follows the two files to their new row indices.
    QCOMPARE(spr->selectedRows(), (QList<int>{rowOf("turbo.spr"), rowOf("old.spr")}));
    // The focused row is old.spr, the last row passed to selectRows.
    QCOMPARE(spr->focusedRow(), rowOf("old.spr"));
}

// Creates the QApplication that the widgets need and runs the slots of TestMainWindow in
// declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
