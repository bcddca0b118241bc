// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "catalogue/LapTimeComparison.h"
#include "gui/mainwindow/FooterBar.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/GroupedListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MprResultsModel.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/Pictures.h"
#include "gui/mainwindow/RanksTableModel.h"
#include "gui/mainwindow/RecordNavigator.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// HLVC, version and best lap are the same for every row, so only the given file, date, track, car
// and size differ between rows.
SprRow spr(const char *file, QDate date, const char *track, const char *car, qint64 size)
{
    SprRow r;
    r.file = QLatin1String(file);
    r.date = date;
    r.track = QLatin1String(track);
    r.car = QLatin1String(car);
    r.filesize = size;
    r.hlvc = QStringLiteral("No");
    r.version = QStringLiteral("0.6B");
    r.blt = QStringLiteral("1:30.000");
    return r;
}

// Rows whose order tells each sort key apart: date decides first, then track, then car.
std::vector<SprRow> sprRows()
{
    // e has a null date and a size of zero; in the date-descending order below, it comes last.
    const QDate d1(2024, 3, 1);
    const QDate d2(2024, 5, 9);
    std::vector<SprRow> rows = {
        spr("a.spr", d1, "Blackwood GP Track", "XF GTI", 900),
        spr("b.spr", d2, "South City Classic", "XR GT", 1536),
        spr("c.spr", d2, "Blackwood GP Track", "XR GT", 20480),
        spr("d.spr", d2, "Blackwood GP Track", "FXO TURBO", 1048577),
        spr("e.spr", QDate(), "Aston Club", "LX6", 0),
    };
    // HLVC uses two spellings of yes; the footer test expects both to count, giving "HLVC: 2".
    rows[1].hlvc = QStringLiteral("Yes");
    rows[2].hlvc = QStringLiteral("YES");
    return rows;
}

MprRow race()
{
    MprRow r;
    r.file = QStringLiteral("race.mpr");
    r.date = QDate(2024, 5, 9);
    r.user = QStringLiteral("winner");
    r.playerName = QStringLiteral("^1Red ^7Baron");
    r.username = QStringLiteral("baron");
    r.hasWinner = true;
    // Each line gives the start position, places moved, player name and user name. The second line
    // has no user name, the third starts at 0 without moving, and the fourth lost three places.
    const struct
    {
        int start;
        int moved;
        const char *player;
        const char *user;
    } lines[] = {{3, 2, "^1Red ^7Baron", "baron"},
                 {12, 10, "Slow ^4Starter", ""},
                 {0, 0, "Nobody", "nobody"},
                 {1, -3, "Fast ^2Faller", "faller"}};
    int position = 0;
    for (const auto &l : lines) {
        MprResultRow row;
        // Positions run from 1 to 4 in line order, and only the first three get an award, numbered
        // like the position.
        row.position = ++position;
        row.award = position <= 3 ? position : 0;
        row.startPos = l.start;
        row.moved = l.moved;
        row.playerName = QLatin1String(l.player);
        row.username = QLatin1String(l.user);
        row.hasDriver = true;
        r.results.push_back(row);
    }
    return r;
}

// Group titles, each followed by the files under it, as the panel shows them.
QStringList groupsAndFiles(const ListPanel &panel)
{
    // Reads the model the view actually shows, which is the grouped one when grouping is on:
    // top-level rows are groups, and their children are the replays.
    const QAbstractItemModel *view = panel.view()->model();
    QStringList lines;
    for (int g = 0; g < view->rowCount(); ++g) {
        const QModelIndex group = view->index(g, 0);
        lines.append(group.data().toString());
        for (int r = 0; r < view->rowCount(group); ++r)
            lines.append(view->index(r, SprTableModel::File, group).data().toString());
    }
    return lines;
}

// The first row under a group whose cell in the column does not show the group's text, or an
// empty text when all do.
QString rowOutsideItsGroup(const ListPanel &panel, int column)
{
    const QAbstractItemModel *view = panel.view()->model();
    // A group's text starts with the column caption, the cell text and " (", as in "Track: Aston
    // Club (Number of replays: 1)"; a row whose cell does not give that prefix sits in the wrong
    // group.
    const QString caption = view->headerData(column, Qt::Horizontal).toString();
    for (int g = 0; g < view->rowCount(); ++g) {
        const QModelIndex group = view->index(g, 0);
        for (int r = 0; r < view->rowCount(group); ++r) {
            const QString cell = view->index(r, column, group).data().toString();
            if (!group.data().toString().startsWith(caption + QStringLiteral(": ") + cell +
                                                    QStringLiteral(" (")))
                return view->index(r, SprTableModel::File, group).data().toString();
        }
    }
    return {};
}

QStringList filesInDisplayOrder(const ListPanel &panel, const std::vector<SprRow> &rows)
{
    QStringList files;
    for (int i = 0; i < int(rows.size()); ++i)
        files.append(rows.at(size_t(panel.rowAt(i))).file);
    return files;
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void modelsPassTheTester();
    void singlePlayerColumns_data();
    void singlePlayerColumns();
    void userCaptionFollowsNameSetting();
    void defaultOrderIsNewestThenTrackThenCar();
    void sizeSortsByBytes();
    void lapsAndDifferencesSortByTime_data();
    void lapsAndDifferencesSortByTime();
    void unsortableColumnKeepsOrder();
    void manyKeysSortAsFew();
    void footerSummaries();
    void differenceHighlight_data();
    void differenceHighlight();
    void obsoleteVersionsAreMarked();
    void picturesMarkRecordsAndNotes();
    void groupingByDate();
    void groupsFollowChangedRows_data();
    void groupsFollowChangedRows();
    void selectionKeepsPickingOrder();
    void refreshedReferencesKeepOrderAndSelection();
    void navigatorWalksDisplayOrder();
    void emptyListsSayWhy();
    void resultRowsShowDashesArrowsAndAwards();
    void driverNamesFollowSettingsWithoutRebuild();
    void layoutRoundTrip();
    void cutFilesRaceStartsAndPenaltiesShow();

private:
    Pictures m_pictures;
};

void TestListModels::init()
{
    // Some tests below change the default locale, so each test starts again from US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestListModels::modelsPassTheTester()
{
    const std::vector<SprRow> rows = sprRows();
    const std::vector<MprRow> races = {race()};
    SprTableModel sprModel(m_pictures);
    MprTableModel mprModel(m_pictures);
    MprResultsModel results(m_pictures);
    RanksTableModel ranks(RanksTableModel::Kind::HotlapChart);
    // From here on, each tester checks its model's invariants on every signal the model emits,
    // which is why the testers are attached before any rows are set.
    QAbstractItemModelTester sprTester(&sprModel,
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester mprTester(&mprModel,
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester resultsTester(&results,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester ranksTester(&ranks,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    sprModel.setRows(&rows);
    sprModel.setHighlights({true, true, QStringLiteral("0.6B")});
    mprModel.setRows(&races);
    mprModel.setDriverNames({true, true});
    results.setRace(&races.front());
    ranks.setRows({{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("1:00.000"),
                    QStringLiteral("0:00.000")}});

    // The proxies the lists sort and group through, over live models.
    auto *sprForPanel = new SprTableModel(m_pictures);
    ListPanel panel(sprForPanel, m_pictures);
    QAbstractItemModelTester proxyTester(panel.proxy(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder}});
    panel.setDefaultGroupColumn(SprTableModel::Date);
    panel.setGroupingArea(true);
    // With grouping on, the view's model is a GroupedListModel, and it is watched as well as the
    // proxy.
    auto *grouped = qobject_cast<GroupedListModel *>(panel.view()->model());
    QVERIFY(grouped);
    QAbstractItemModelTester groupedTester(grouped,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Filling the rows, re-sorting, changing the highlights and emptying the model with a null row
    // list each make the proxies emit signals that the testers check.
    sprForPanel->setRows(&rows);
    panel.sortBy(SprTableModel::Car, Qt::AscendingOrder);
    sprForPanel->setHighlights({false, false, {}});
    sprForPanel->setRows(nullptr);
}

void TestListModels::singlePlayerColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("sortable");
    // These are the alignments as the header reports them: a horizontal flag combined with
    // vertical centring.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    // Of these columns, only MD5 and Username start hidden, and they are also the only ones the
    // user may not choose, as the last check requires.
    QTest::newRow("MD5") << int(SprTableModel::MD5) << "MD5" << left << true << true;
    QTest::newRow("Username") << int(SprTableModel::Username) << "Username" << left << true << true;
    // The WR icon and Notes columns have empty captions, and neither Notes nor Version can be
    // sorted.
    QTest::newRow("WR icon") << int(SprTableModel::WRIcon) << "" << centre << false << true;
    QTest::newRow("File") << int(SprTableModel::File) << "File" << left << false << true;
    QTest::newRow("Filesize") << int(SprTableModel::Filesize) << "Filesize" << right << false
                              << true;
    QTest::newRow("Date") << int(SprTableModel::Date) << "Date" << centre << false << true;
    QTest::newRow("Notes") << int(SprTableModel::Notes) << "" << centre << false << false;
    QTest::newRow("Version") << int(SprTableModel::Version) << "Version" << centre << false
                             << false;
    QTest::newRow("Track") << int(SprTableModel::Track) << "Track" << left << false << true;
    QTest::newRow("WR %") << int(SprTableModel::WRDiffPC) << "WR %" << centre << false << true;
    QTest::newRow("Online PB Diff.")
        << int(SprTableModel::OnlinePBDiff) << "Online PB Diff." << centre << false << true;
}

void TestListModels::singlePlayerColumns()
{
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(int, alignment);
    QFETCH(bool, hidden);
    QFETCH(bool, sortable);
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    // The model has 25 columns, of which the data rows cover eleven.
    QCOMPARE(model->columnCount(), 25);
    QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), caption);
    QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), alignment);
    QCOMPARE(panel.view()->header()->isSectionHidden(column), hidden);
    QCOMPARE(model->columns().at(column).sortable, sortable);
    // Hidden design columns are not offered to the user.
    QCOMPARE(model->columns().at(column).customisable, !hidden);
}

void TestListModels::userCaptionFollowsNameSetting()
{
    SprTableModel model(m_pictures);
    // By default the User column is captioned Username; setUserCaption(true) changes it to Player.
    QCOMPARE(model.headerData(SprTableModel::User, Qt::Horizontal).toString(),
             QStringLiteral("Username"));
    model.setUserCaption(true);
    QCOMPARE(model.headerData(SprTableModel::User, Qt::Horizontal).toString(),
             QStringLiteral("Player"));
}

void TestListModels::defaultOrderIsNewestThenTrackThenCar()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder},
                          {SprTableModel::Track, Qt::AscendingOrder},
                          {SprTableModel::Car, Qt::AscendingOrder}});
    model->setRows(&rows);
    // Date descending puts b, c and d (9 May) first. Track ascending puts c and d (Blackwood)
    // before b (South City), and Car ascending puts d (FXO TURBO) before c (XR GT). Then come a (1
    // March) and, last, e with no date.
    QCOMPARE(filesInDisplayOrder(panel, rows),
             (QStringList{"d.spr", "c.spr", "b.spr", "a.spr", "e.spr"}));
    // The sort indicator shows the column of the first key.
    QCOMPARE(panel.view()->header()->sortIndicatorSection(), int(SprTableModel::Date));
}

void TestListModels::sizeSortsByBytes()
{
    std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    model->setRows(&rows);
    panel.sortBy(SprTableModel::Filesize, Qt::AscendingOrder);
    // As texts "1.00 MB" < "1.50 KB" < "20.00 KB" < "900 bytes"; as bytes the other way round.
    QCOMPARE(filesInDisplayOrder(panel, rows),
             (QStringList{"e.spr", "a.spr", "b.spr", "c.spr", "d.spr"}));
    // RawRole gives the byte count and the display role the rounded text: 1048577 bytes are
    // 1.000001 MB, shown as 1.00 MB.
    QCOMPARE(model->index(3, SprTableModel::Filesize).data(ListModel::RawRole).toLongLong(),
             qint64(1048577));
    QCOMPARE(model->index(3, SprTableModel::Filesize).data().toString(), QStringLiteral("1.00 MB"));

    // A row that changes in place takes its new place, and so do the others beside it.
    rows[4].filesize = 2000000;
    // rowChanged reports that row 4 changed in place; e moves from first (0 bytes) to last
    // (2000000 bytes), which moves every other row up one place.
    model->rowChanged(4);
    QCOMPARE(filesInDisplayOrder(panel, rows),
             (QStringList{"a.spr", "b.spr", "c.spr", "d.spr", "e.spr"}));
}

void TestListModels::lapsAndDifferencesSortByTime_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts"); // of a.spr to e.spr
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // As texts "10:00.000" would come before "1:05.000" and "-" first; a split form's fraction
    // counts thousandths ("1:05.43" is 1:05.043).
    QTest::newRow("best lap") << int(SprTableModel::BLT) << QString()
                              << QStringList{"1:05.000", "10:00.000", "0:59.500", "-", "1:05.43"}
                              << QStringList{"c.spr", "a.spr", "e.spr", "b.spr", "d.spr"}
                              << QStringList{"b.spr", "e.spr", "a.spr", "c.spr", "d.spr"};
    // Ascending order is c 0:58.120, e 1:39.999, b 1:40.000 and d 2:01.004, with a, which has no
    // value, last in either direction.
    QTest::newRow("world record") << int(SprTableModel::WR) << QString()
                                  << QStringList{"-", "1:40.000", "0:58.120", "2:01.004",
                                                 "1:39.999"}
                                  << QStringList{"c.spr", "e.spr", "b.spr", "d.spr", "a.spr"}
                                  << QStringList{"d.spr", "b.spr", "e.spr", "c.spr", "a.spr"};
    // Faster laps have a "-", which sorts them first, the fastest first.
    QTest::newRow("WR difference")
        << int(SprTableModel::WRDiff) << QString()
        << QStringList{"+0:01.000", "-0:00.500", "+1:00.000", "-", "+0:09.999"}
        << QStringList{"b.spr", "a.spr", "e.spr", "c.spr", "d.spr"}
        << QStringList{"c.spr", "e.spr", "a.spr", "b.spr", "d.spr"};
    // Ascending order is b −10, d −1 and c +2; a and e have no value and stay last, a before e, in
    // both directions.
    QTest::newRow("PB difference, two without")
        << int(SprTableModel::OnlinePBDiff) << QString()
        << QStringList{"-", "-0:10.000", "+0:02.000", "-0:01.000", "-"}
        << QStringList{"b.spr", "d.spr", "c.spr", "a.spr", "e.spr"}
        << QStringList{"c.spr", "d.spr", "b.spr", "a.spr", "e.spr"};
    // Percentages as the list writes them, in the user's locale.
    const auto percents = [](const QString &locale) {
        // Each percentage is formatted in the locale passed, then the C locale is restored so the
        // data rows that follow are unaffected.
        QLocale::setDefault(locale.isEmpty() ? QLocale::c() : QLocale(locale));
        QStringList texts;
        // For rows a to d these give 105, −2.5, 1000.25 and 100, and e gets "-", so ascending
        // order is b, d, a, c with e last.
        for (double value : {105.0, -2.5, 1000.25, 100.0})
            texts.append(LapTimeComparison::percentText(value) + QLatin1Char('%'));
        QLocale::setDefault(QLocale::c());
        return texts << QStringLiteral("-");
    };
    QTest::newRow("WR %") << int(SprTableModel::WRDiffPC) << QString() << percents(QString())
                          << QStringList{"b.spr", "d.spr", "a.spr", "c.spr", "e.spr"}
                          << QStringList{"c.spr", "a.spr", "d.spr", "b.spr", "e.spr"};
    // The test function sets de_DE before sorting these texts, so they are read in the same locale
    // they were written in.
    QTest::newRow("benchmark %, German")
        << int(SprTableModel::BenchmarkDiffPC) << QStringLiteral("de_DE")
        << percents(QStringLiteral("de_DE"))
        << QStringList{"b.spr", "d.spr", "a.spr", "c.spr", "e.spr"}
        << QStringList{"c.spr", "a.spr", "d.spr", "b.spr", "e.spr"};
}

void TestListModels::lapsAndDifferencesSortByTime()
{
    QFETCH(int, column);
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    // The locale is set before the model reads and sorts the cells; an empty locale name stands
    // for the C locale.
    QLocale::setDefault(locale.isEmpty() ? QLocale::c() : QLocale(locale));
    std::vector<SprRow> rows = sprRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The cells are indexed by column − BLT, which holds only while these nine columns follow
        // BLT in exactly this order in the model.
        QString *cell[] = {&rows[i].blt,
                           &rows[i].wr,
                           &rows[i].wrDiff,
                           &rows[i].wrDiffPC,
                           &rows[i].benchmark,
                           &rows[i].benchmarkDiff,
                           &rows[i].benchmarkDiffPC,
                           &rows[i].onlinePB,
                           &rows[i].onlinePBDiff};
        *cell[column - SprTableModel::BLT] = texts.at(qsizetype(i));
    }
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    model->setRows(&rows);
    // Each column tested here must be marked sortable before its order is checked.
    QVERIFY(model->columns().at(column).sortable);
    panel.sortBy(column, Qt::AscendingOrder);
    QCOMPARE(filesInDisplayOrder(panel, rows), ascending);
    // Without a value a row stays last, whichever way the user turns the order.
    panel.sortBy(column, Qt::DescendingOrder);
    QCOMPARE(filesInDisplayOrder(panel, rows), descending);
    QLocale::setDefault(QLocale::c());
}

void TestListModels::unsortableColumnKeepsOrder()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::File, Qt::DescendingOrder}});
    model->setRows(&rows);
    // The panel is resized to 1600 by 300 and shown, so the header click below hits a section that
    // is on screen.
    panel.resize(1600, 300);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QStringList before = filesInDisplayOrder(panel, rows);
    const int x = panel.view()->header()->sectionViewportPosition(SprTableModel::Version) + 5;
    // This is a real left click 5 pixels into the header of Version, a column that cannot be
    // sorted; the order and the sort indicator on File must stay as they were.
    QTest::mouseClick(panel.view()->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(filesInDisplayOrder(panel, rows), before);
    QCOMPARE(panel.view()->header()->sortIndicatorSection(), int(SprTableModel::File));
}

void TestListModels::manyKeysSortAsFew()
{
    std::vector<SprRow> rows = sprRows();
    rows[3].car = QStringLiteral("XR GT"); // c and d tie on track and car: the size decides
    // Track ascending gives e (Aston Club), then the Blackwood rows, then b (South City). Within
    // Blackwood, car descending puts c and d (XR GT) before a (XF GTI), and size descending puts d
    // (1048577) before c (20480).
    const QList<SortKey> few = {{SprTableModel::Track, Qt::AscendingOrder},
                                {SprTableModel::Car, Qt::DescendingOrder},
                                {SprTableModel::Filesize, Qt::DescendingOrder}};
    // More keys than one number can hold side by side; the repeated last one changes nothing.
    QList<SortKey> many = few;
    // Forty more copies of the last key make 43 keys in all.
    for (int i = 0; i < 40; ++i)
        many.append(few.last());
    QStringList orders;
    // Each key list gets its own model and panel, so the two orders are computed independently.
    for (const QList<SortKey> &keys : {few, many}) {
        auto *model = new SprTableModel(m_pictures);
        ListPanel panel(model, m_pictures);
        panel.setDefaultSort(keys);
        model->setRows(&rows);
        orders.append(filesInDisplayOrder(panel, rows).join(QLatin1Char(' ')));
    }
    QCOMPARE(orders.at(0), QStringLiteral("e.spr d.spr c.spr a.spr b.spr"));
    QCOMPARE(orders.at(1), orders.at(0));
}

void TestListModels::footerSummaries()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    model->setRows(&rows);
    FooterBar *footer = panel.footer();
    QCOMPARE(footer->text(SprTableModel::File), QStringLiteral("Replays: 5"));
    QCOMPARE(footer->text(SprTableModel::HLVC), QStringLiteral("HLVC: 2"));
    // Latest is the newest date, 9 May 2024, written with the day first.
    QCOMPARE(footer->text(SprTableModel::Date), QStringLiteral("Latest: 09/05/2024"));
    // 900 + 1536 + 20480 + 1048577 + 0 bytes.
    QCOMPARE(footer->text(SprTableModel::Filesize), QStringLiteral("1.02 MB"));
    QVERIFY(footer->text(SprTableModel::Track).isEmpty());

    // The theoretical best sums up rows of one car and track only: their fastest over the
    // split counts.
    std::vector<SprRow> laps(3, rows.front());
    // The three rows are copies of a, so track and car agree; their values are 1:31.000, 1:30.500
    // and a row without a value.
    laps[0].theoreticalBest = QStringLiteral("1:31.000");
    laps[1].theoreticalBest = QStringLiteral("1:30.500");
    laps[2].theoreticalBest = QStringLiteral("-");
    model->setRows(&laps);
    QCOMPARE(model->footerText(SprTableModel::TheoreticalBest),
             QStringLiteral("Theoretical Best: 1:30.500"));
    // The second argument limits the summary to those source rows: rows 0 and 2 give 1:31.000 with
    // the "-" left out, and row 2 alone gives nothing.
    QCOMPARE(model->footerText(SprTableModel::TheoreticalBest, {0, 2}),
             QStringLiteral("Theoretical Best: 1:31.000"));
    QVERIFY(model->footerText(SprTableModel::TheoreticalBest, {2}).isEmpty());
    // Once row 2's track differs, the rows no longer share one track and the summary is empty,
    // while rows 0 and 1, still alike, keep 1:30.500.
    laps[2].track = QStringLiteral("Another Track");
    QVERIFY(model->footerText(SprTableModel::TheoreticalBest).isEmpty());
    QCOMPARE(model->footerText(SprTableModel::TheoreticalBest, {0, 1}),
             QStringLiteral("Theoretical Best: 1:30.500"));

    // Two copies of the race; only the second one's size and date are changed.
    std::vector<MprRow> races = {race(), race()};
    races[1].filesize = 2048;
    races[1].date = QDate(2025, 1, 2);
    MprTableModel mpr(m_pictures);
    mpr.setRows(&races);
    QCOMPARE(mpr.footerText(MprTableModel::File), QStringLiteral("Replays: 2"));
    // Latest takes the second race's 2025 date over the first race's date.
    QCOMPARE(mpr.footerText(MprTableModel::Date), QStringLiteral("Latest: 02/01/2025"));
    QCOMPARE(mpr.footerText(MprTableModel::Filesize), QStringLiteral("2.00 KB"));
}

void TestListModels::differenceHighlight_data()
{
    QTest::addColumn<QString>("lap");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QColor>("background");
    // Faster and equal laps get the green background and slower ones the red; there is no colour
    // when highlighting is off or either time is "-".
    QTest::newRow("faster") << "1:29.500"
                            << "1:30.000" << true << QColor(189, 239, 186);
    QTest::newRow("equal") << "1:30.000"
                           << "1:30.000" << true << QColor(189, 239, 186);
    QTest::newRow("slower") << "1:30.010"
                            << "1:30.000" << true << QColor(240, 132, 132);
    QTest::newRow("highlight off") << "1:30.010"
                                   << "1:30.000" << false << QColor();
    QTest::newRow("no reference") << "1:30.010"
                                  << "-" << true << QColor();
    QTest::newRow("no lap") << "-"
                            << "1:30.000" << true << QColor();
}

void TestListModels::differenceHighlight()
{
    QFETCH(QString, lap);
    QFETCH(QString, reference);
    QFETCH(bool, highlight);
    QFETCH(QColor, background);
    std::vector<SprRow> rows = sprRows();
    // The lap goes in BLT and the same reference goes to WR, benchmark and online PB, so all three
    // difference columns must show the same colour.
    rows[0].blt = lap;
    rows[0].wr = reference;
    rows[0].benchmark = reference;
    rows[0].onlinePB = reference;
    SprTableModel model(m_pictures);
    model.setRows(&rows);
    // Only the first highlight flag changes across the data rows; the second, which marks old
    // versions, stays off.
    model.setHighlights({highlight, false, {}});
    for (int column :
         {SprTableModel::WRDiff, SprTableModel::BenchmarkDiff, SprTableModel::OnlinePBDiff}) {
        const QVariant brush = model.index(0, column).data(Qt::BackgroundRole);
        QCOMPARE(brush.isValid() ? brush.value<QBrush>().color() : QColor(), background);
        // A painted difference cell also carries a font, and an unpainted one carries none.
        QCOMPARE(model.index(0, column).data(Qt::FontRole).isValid(), background.isValid());
    }
    // The reference columns themselves are never painted.
    QVERIFY(!model.index(0, SprTableModel::WR).data(Qt::BackgroundRole).isValid());
}

void TestListModels::obsoleteVersionsAreMarked()
{
    std::vector<SprRow> rows = sprRows();
    rows[0].version = QStringLiteral("0.5X");
    rows[1].version = QStringLiteral("0.5Y");
    rows[2].version = QStringLiteral("0.5Z");
    rows[3].version = QString();
    SprTableModel model(m_pictures);
    model.setRows(&rows);
    // With 0.5Y passed, 0.5X and 0.5Y itself are expected to be marked, while 0.5Z and the empty
    // version are not.
    model.setHighlights({true, true, QStringLiteral("0.5Y")});
    const auto marked = [&model](int row) {
        return model.index(row, SprTableModel::Version).data(Qt::BackgroundRole).isValid();
    };
    QVERIFY(marked(0));
    QVERIFY(marked(1));
    QVERIFY(!marked(2));
    QVERIFY(!marked(3));
    QCOMPARE(
        model.index(0, SprTableModel::Version).data(Qt::BackgroundRole).value<QBrush>().color(),
        QColor(240, 132, 132));
    // The second flag switches the version marking off, even though the version passed stays the
    // same.
    model.setHighlights({true, false, QStringLiteral("0.5Y")});
    QVERIFY(!marked(0));

    std::vector<MprRow> races = {race()};
    races[0].version = QStringLiteral("0.5X");
    MprTableModel mpr(m_pictures);
    mpr.setRows(&races);
    // The race list marks versions through its own setter with the same rule: 0.5X compared with
    // 0.5Z is marked.
    mpr.setObsoleteHighlight(true, QStringLiteral("0.5Z"));
    QVERIFY(mpr.index(0, MprTableModel::Version).data(Qt::BackgroundRole).isValid());
}

void TestListModels::picturesMarkRecordsAndNotes()
{
    std::vector<SprRow> rows = sprRows();
    rows[0].wrIcon = true;
    rows[1].notes = true;
    SprTableModel model(m_pictures);
    model.setRows(&rows);
    const auto picture = [&model](int row, int column) {
        return model.index(row, column).data(Qt::DecorationRole).value<QPixmap>();
    };
    // Pictures are compared as images, taken from the same Pictures instance the model was given.
    QCOMPARE(picture(0, SprTableModel::WRIcon).toImage(),
             m_pictures.gridImage(Pictures::WorldRecord).toImage());
    QVERIFY(picture(1, SprTableModel::WRIcon).isNull());
    QCOMPARE(picture(1, SprTableModel::Notes).toImage(),
             m_pictures.gridImage(Pictures::Note).toImage());
    QVERIFY(picture(0, SprTableModel::Notes).isNull());
    // The icon column gives a picture and no text.
    QVERIFY(model.index(0, SprTableModel::WRIcon).data().toString().isEmpty());
}

void TestListModels::groupingByDate()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder},
                          {SprTableModel::Track, Qt::AscendingOrder},
                          {SprTableModel::Car, Qt::AscendingOrder}});
    panel.setDefaultGroupColumn(SprTableModel::Date);
    model->setRows(&rows);
    // A default group column alone does not group the list, and the group area stays hidden.
    QVERIFY(!panel.isGrouped());
    QVERIFY(panel.groupArea()->isHidden());

    panel.setGroupingArea(true);
    QVERIFY(panel.isGrouped());
    QAbstractItemModel *view = panel.view()->model();
    // There are three groups: 9 May with b, c and d, 1 March with a, and a third for e's null
    // date, in date-descending order.
    QCOMPARE(view->rowCount(), 3);
    QCOMPARE(view->index(0, 0).data().toString(),
             QStringLiteral("Date: 09/05/2024 (Number of replays: 3)"));
    QCOMPARE(view->index(1, 0).data().toString(),
             QStringLiteral("Date: 01/03/2024 (Number of replays: 1)"));
    QCOMPARE(view->rowCount(view->index(0, 0)), 3);
    // The first child is d.spr, since the sort puts it first among the 9 May rows.
    QCOMPARE(view->index(0, SprTableModel::File, view->index(0, 0)).data().toString(),
             QStringLiteral("d.spr"));
    // Groups start expanded.
    QVERIFY(panel.view()->isExpanded(view->index(0, 0)));

    panel.setGroupingArea(false);
    QVERIFY(!panel.isGrouped());
    // Turning the area off gives back the flat list of five rows.
    QCOMPARE(panel.view()->model()->rowCount(), 5);
}

// What the panel read of the cells before a change must not outlive it: after each change, and
// the re-sort where the list keeps its order over changed cells, the grouped list shows what a
// list opened on the changed rows shows.
enum class RowChange
{
    // One row's cells are rewritten and reported through rowChanged.
    RowRewritten,
    // The User cells of two rows are rewritten and reported through userColumnChanged.
    UserColumnRewritten,
    // WR cells are rewritten and reported through referenceColumnsChanged.
    ReferencesRefreshed,
    // Tracks are rewritten and the model is reset, keeping the same number of rows.
    RowsReplaced,
    // No row changes; a search text filters the list.
    Searched,
    // Nothing changes except the later sort.
    SortedAgain,
};

void TestListModels::groupsFollowChangedRows_data()
{
    QTest::addColumn<int>("groupColumn");
    QTest::addColumn<RowChange>("change");
    QTest::addColumn<int>("sortColumn"); // sorted by afterwards, -1 for none
    QTest::newRow("a row rewritten in place")
        << int(SprTableModel::Track) << RowChange::RowRewritten << -1;
    // The list is grouped by User, which the change rewrites, and then sorted by it in descending
    // order.
    QTest::newRow("the user column rewritten, then sorted by it")
        << int(SprTableModel::User) << RowChange::UserColumnRewritten << int(SprTableModel::User);
    // The list is grouped by WR, refreshed in place, and then sorted by it in descending order.
    QTest::newRow("world records refreshed, then sorted by them")
        << int(SprTableModel::WR) << RowChange::ReferencesRefreshed << int(SprTableModel::WR);
    QTest::newRow("rows replaced, as many as before")
        << int(SprTableModel::Track) << RowChange::RowsReplaced << -1;
    QTest::newRow("a search hides rows") << int(SprTableModel::Track) << RowChange::Searched << -1;
    // With no change at all, only the later sort by Car tests whether the groups and rows follow.
    QTest::newRow("sorted by another column")
        << int(SprTableModel::Track) << RowChange::SortedAgain << int(SprTableModel::Car);
}

void TestListModels::groupsFollowChangedRows()
{
    QFETCH(int, groupColumn);
    QFETCH(RowChange, change);
    QFETCH(int, sortColumn);
    std::vector<SprRow> rows = sprRows();
    // The users repeat, so grouping by User gives shared groups for ann, bob and cy.
    const QStringList users = {QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cy"),
                               QStringLiteral("bob"), QStringLiteral("ann")};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].user = users.at(qsizetype(i));
        // The search text holds the case-folded track, so the search "blackwood" below keeps a, c
        // and d.
        rows[i].searchText = rows[i].track.toCaseFolded();
    }
    // The changed panel and the reference panel are opened the same way: date, track and car
    // order, grouped by the column under test.
    const auto open = [groupColumn](ListPanel &panel) {
        panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder},
                              {SprTableModel::Track, Qt::AscendingOrder},
                              {SprTableModel::Car, Qt::AscendingOrder}});
        panel.setDefaultGroupColumn(groupColumn);
        panel.setGroupingArea(true);
    };
    const auto sortAfterwards = [sortColumn](ListPanel &panel) {
        if (sortColumn >= 0)
            panel.sortBy(sortColumn, Qt::DescendingOrder);
    };
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    open(panel);
    model->setRows(&rows);
    const QStringList before = groupsAndFiles(panel);

    switch (change) {
    case RowChange::RowRewritten:
        // b moves from South City Classic into e's Aston Club group.
        rows[1].track = QStringLiteral("Aston Club");
        model->rowChanged(1);
        break;
    case RowChange::UserColumnRewritten:
        rows[0].user = QStringLiteral("dee");
        rows[2].user = QStringLiteral("ann");
        model->userColumnChanged();
        break;
    case RowChange::ReferencesRefreshed:
        // d's and a's new world records change their WR groups and their places under the
        // descending sort.
        rows[3].wr = QStringLiteral("1:31.000");
        rows[0].wr = QStringLiteral("1:29.500");
        model->referenceColumnsChanged();
        break;
    case RowChange::RowsReplaced:
        // a and b swap tracks and e gets a new one; the row count is unchanged when rowsReset is
        // called.
        std::swap(rows[0].track, rows[1].track);
        rows[4].track = QStringLiteral("Westhill National");
        model->rowsReset();
        break;
    case RowChange::Searched:
        panel.setSearchText(QStringLiteral("blackwood"));
        break;
    case RowChange::SortedAgain:
        break;
    }
    sortAfterwards(panel);

    // A second model and panel, built on the rows already changed, give the expected display.
    auto *fresh = new SprTableModel(m_pictures);
    ListPanel reference(fresh, m_pictures);
    open(reference);
    fresh->setRows(&rows);
    // The reference list starts without a search, so it gets the same search here.
    if (change == RowChange::Searched)
        reference.setSearchText(QStringLiteral("blackwood"));
    sortAfterwards(reference);
    const QStringList expected = groupsAndFiles(reference);
    // The change must alter what a fresh list shows, or the comparison below would prove nothing.
    QVERIFY(expected != before);
    QCOMPARE(groupsAndFiles(panel), expected);
    // Every row must also sit under the group whose text matches its cell.
    QCOMPARE(rowOutsideItsGroup(panel, groupColumn), QString());
}

void TestListModels::selectionKeepsPickingOrder()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder}});
    panel.setDefaultGroupColumn(SprTableModel::Date);
    model->setRows(&rows);
    // The rows are picked in the order 4, 0, 2, and the last one picked holds the focus.
    panel.selectRows({4, 0, 2});
    QCOMPARE(panel.selectedRows(), (QList<int>{4, 0, 2}));
    QCOMPARE(panel.focusedRow(), 2);

    // Re-sorting and grouping move the rows on screen, not the order they were picked in.
    panel.sortBy(SprTableModel::File, Qt::DescendingOrder);
    QCOMPARE(panel.selectedRows(), (QList<int>{4, 0, 2}));
    panel.setGroupingArea(true);
    QCOMPARE(panel.selectedRows(), (QList<int>{4, 0, 2}));
    panel.sortBy(SprTableModel::Car, Qt::AscendingOrder);
    QCOMPARE(panel.selectedRows(), (QList<int>{4, 0, 2}));
    // The view's own selection still holds three rows after grouping and re-sorting.
    QCOMPARE(panel.view()->selectionModel()->selectedRows().size(), 3);

    // Deselecting one by a click with Ctrl keeps the others' order.
    panel.view()->selectionModel()->select(panel.viewIndexOf(0), QItemSelectionModel::Deselect |
                                                                     QItemSelectionModel::Rows);
    // Deselecting source row 0 through the view leaves 4 and 2, still in picking order.
    QCOMPARE(panel.selectedRows(), (QList<int>{4, 2}));

    // New rows from the core forget the old selection; the first row is focused.
    model->setRows(&rows);
    // Calling setRows again drops the selection and selects only the row shown first.
    QCOMPARE(panel.selectedRows(), QList<int>{panel.rowAt(0)});
}

void TestListModels::refreshedReferencesKeepOrderAndSelection()
{
    std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder}});
    panel.setDefaultGroupColumn(SprTableModel::Date);
    model->setRows(&rows);
    panel.setGroupingArea(true);
    panel.sortBy(SprTableModel::File, Qt::DescendingOrder);
    panel.selectRows({3, 1});
    const QStringList order = filesInDisplayOrder(panel, rows);

    // A world-record update rewrites the comparison cells of the rows in place.
    rows[3].wr = QStringLiteral("1:31.000");
    // d's difference becomes −0:01.000; only reference cells change, so the order by File stays
    // the same.
    rows[3].wrDiff = QStringLiteral("-0:01.000");
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    model->referenceColumnsChanged();
    // referenceColumnsChanged must not reset the model, and the sort order, the selection of rows
    // 3 and 1, and the new text must all survive.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(filesInDisplayOrder(panel, rows), order);
    QCOMPARE(panel.selectedRows(), (QList<int>{3, 1}));
    QCOMPARE(panel.viewIndexOf(3, SprTableModel::WRDiff).data().toString(),
             QStringLiteral("-0:01.000"));
}

void TestListModels::navigatorWalksDisplayOrder()
{
    const std::vector<SprRow> rows = sprRows();
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::File, Qt::AscendingOrder}});
    model->setRows(&rows);
    RecordNavigator *navigator = panel.navigator();
    // Right after setRows, the first row shown is the current record, counted from 1.
    QCOMPARE(navigator->positionText(), QStringLiteral("Record 1 of 5"));
    const QList<QToolButton *> buttons = navigator->findChildren<QToolButton *>();
    // Of the four tool buttons, index 3 jumps to the last record and index 1 steps back one; with
    // File ascending, display order and source order agree, so the last record is row 4.
    QCOMPARE(buttons.size(), 4);
    buttons.at(3)->click(); // last
    QCOMPARE(panel.focusedRow(), 4);
    QCOMPARE(navigator->positionText(), QStringLiteral("Record 5 of 5"));
    buttons.at(1)->click(); // previous
    QCOMPARE(panel.focusedRow(), 3);
    // Stepping also selects the record it lands on, and only that record.
    QCOMPARE(panel.selectedRows(), QList<int>{3});
}

void TestListModels::emptyListsSayWhy()
{
    SprTableModel spr(m_pictures);
    MprTableModel mpr(m_pictures);
    MprResultsModel results(m_pictures);
    RanksTableModel ranks(RanksTableModel::Kind::MyHotlaps);
    // Each model names its own empty state; the single-player panel's view shows the model's text,
    // and the navigator shows "No records".
    QCOMPARE(spr.emptyText(), QStringLiteral("<No replays found>"));
    QCOMPARE(mpr.emptyText(), QStringLiteral("<No replays found>"));
    QCOMPARE(results.emptyText(), QStringLiteral("<No race results found>"));
    QCOMPARE(ranks.emptyText(), QStringLiteral("<No hotlap records found>"));
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    QCOMPARE(panel.view()->emptyText(), QStringLiteral("<No replays found>"));
    QCOMPARE(panel.navigator()->positionText(), QStringLiteral("No records"));
}

void TestListModels::resultRowsShowDashesArrowsAndAwards()
{
    const std::vector<MprRow> races = {race()};
    MprResultsModel model(m_pictures);
    model.setRace(&races.front());
    // There are four results, one for each line of race().
    QCOMPARE(model.rowCount(), 4);
    const auto text = [&model](int row, int column) {
        return model.index(row, column).data().toString();
    };
    // Row 1 started 12th and gained 10 places. Row 2's start of 0 and move of 0 both show "-",
    // though its raw value stays 0, and row 3 lost 3 places.
    QCOMPARE(text(1, MprResultsModel::StartPos), QStringLiteral("12"));
    QCOMPARE(text(1, MprResultsModel::Moved), QStringLiteral("10"));
    QCOMPARE(text(2, MprResultsModel::StartPos), QStringLiteral("-"));
    QCOMPARE(text(2, MprResultsModel::Moved), QStringLiteral("-"));
    QCOMPARE(text(3, MprResultsModel::Moved), QStringLiteral("-3"));
    QCOMPARE(model.index(2, MprResultsModel::Moved).data(ListModel::RawRole).toInt(), 0);

    const auto arrow = [&model](int row) {
        return model.index(row, MprResultsModel::Moved).data(ListModel::ArrowRole);
    };
    // A gain of places gets one arrow picture, a loss gets the other, and no move gets none.
    QCOMPARE(arrow(1).value<QPixmap>().toImage(),
             m_pictures.gridImage(Pictures::PlacesGained).toImage());
    QCOMPARE(arrow(3).value<QPixmap>().toImage(),
             m_pictures.gridImage(Pictures::PlacesLost).toImage());
    QVERIFY(!arrow(2).isValid());

    for (int row = 0; row < 3; ++row) {
        // The award pictures for positions 1 to 3 follow one another from AwardFirst; the fourth
        // row, with award 0, has none.
        QCOMPARE(model.index(row, MprResultsModel::Award)
                     .data(Qt::DecorationRole)
                     .value<QPixmap>()
                     .toImage(),
                 m_pictures.gridImage(Pictures::AwardFirst + row).toImage());
    }
    QVERIFY(!model.index(3, MprResultsModel::Award).data(Qt::DecorationRole).isValid());
}

void TestListModels::driverNamesFollowSettingsWithoutRebuild()
{
    const std::vector<MprRow> races = {race()};
    MprTableModel mpr(m_pictures);
    MprResultsModel results(m_pictures);
    mpr.setRows(&races);
    results.setRace(&races.front());
    // By default the User column gives the user name, and a row without one gives the player name
    // stripped of its ^-digit codes.
    QCOMPARE(mpr.index(0, MprTableModel::User).data().toString(), QStringLiteral("baron"));
    QCOMPARE(results.index(1, MprResultsModel::User).data().toString(),
             QStringLiteral("Slow Starter")); // no user name: the player name, stripped

    // As the expectations read, the first flag picks the player name and the second strips its
    // codes; the rows are not set again for either change.
    mpr.setDriverNames({true, true});
    results.setDriverNames({true, false});
    QCOMPARE(mpr.index(0, MprTableModel::User).data().toString(), QStringLiteral("Red Baron"));
    QCOMPARE(results.index(0, MprResultsModel::User).data().toString(),
             QStringLiteral("^1Red ^7Baron"));
}

void TestListModels::layoutRoundTrip()
{
    const std::vector<SprRow> rows = sprRows();
    // A store without a file name, shared by the panel that saves and the panel that restores.
    IniStore ini;
    {
        // The first panel lives only inside this block, so the second one below starts with
        // nothing but the store.
        auto *model = new SprTableModel(m_pictures);
        ListPanel panel(model, m_pictures);
        panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder}});
        panel.setDefaultGroupColumn(SprTableModel::Date);
        model->setRows(&rows);
        panel.sortBy(SprTableModel::Car, Qt::DescendingOrder);
        panel.view()->header()->resizeSection(SprTableModel::File, 333);
        panel.view()->header()->setSectionHidden(SprTableModel::HLVC, true);
        // A layout cannot reveal a column the user may not choose.
        panel.view()->header()->setSectionHidden(SprTableModel::MD5, false);
        panel.setGroupColumn(SprTableModel::Track);
        // The sort, a File width of 333, a hidden HLVC, a shown MD5 and grouping by Track are all
        // saved together.
        panel.saveLayout(ini);
    }
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    panel.setDefaultSort({{SprTableModel::Date, Qt::DescendingOrder}});
    panel.setDefaultGroupColumn(SprTableModel::Date);
    model->setRows(&rows);
    // The defaults are set first, and the restored layout then overrides them.
    panel.restoreLayout(ini);
    QCOMPARE(panel.sortKeys().first(), (SortKey{SprTableModel::Car, Qt::DescendingOrder}));
    QCOMPARE(panel.view()->header()->sectionSize(SprTableModel::File), 333);
    QVERIFY(panel.view()->header()->isSectionHidden(SprTableModel::HLVC));
    // MD5 comes back hidden, even though it was shown when the layout was saved.
    QVERIFY(panel.view()->header()->isSectionHidden(SprTableModel::MD5));
    QCOMPARE(panel.groupColumn(), int(SprTableModel::Track));
    // Sorting by car in descending order puts XR GT first, and of its two rows b.spr comes first.
    QCOMPARE(filesInDisplayOrder(panel, rows).first(), QStringLiteral("b.spr"));
}

void TestListModels::cutFilesRaceStartsAndPenaltiesShow()
{
    std::vector<MprRow> races = {race(), race()};
    races[0].file = QStringLiteral("cut.mpr");
    // The first race's header holds 160 of 320 bytes and the second race's all 320; raceStart is
    // in seconds since the epoch.
    races[0].header = ReplayFile::HeaderExtent::of(160, 320);
    races[0].raceStart = 1700000000;
    races[1].header = ReplayFile::HeaderExtent::of(320, 320);
    MprTableModel mpr(m_pictures);
    mpr.setRows(&races);

    const QModelIndex cut = mpr.index(0, MprTableModel::File);
    QCOMPARE(cut.data().toString(), QStringLiteral("cut.mpr"));
    QCOMPARE(cut.data(Qt::DecorationRole).value<QPixmap>().toImage(),
             m_pictures.gridImage(Pictures::CutShort).toImage());
    QCOMPARE(cut.data(Qt::ToolTipRole).toString(),
             QStringLiteral("cut.mpr: cut short (160 of 320 header bytes)"));
    const QModelIndex whole = mpr.index(1, MprTableModel::File);
    QVERIFY(!whole.data(Qt::DecorationRole).isValid());
    QCOMPARE(whole.data(Qt::ToolTipRole).toString(), QStringLiteral("race.mpr"));

    QCOMPARE(mpr.headerData(MprTableModel::RaceStart, Qt::Horizontal).toString(),
             QStringLiteral("Race Start"));
    // The race start is shown in local time as day/month/year hours:minutes.
    QCOMPARE(mpr.index(0, MprTableModel::RaceStart).data().toString(),
             QDateTime::fromSecsSinceEpoch(1700000000)
                 .toLocalTime()
                 .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    QCOMPARE(mpr.index(1, MprTableModel::RaceStart).data().toString(), QStringLiteral("-"));
    // A race without a start shows "-" and sorts before a race that has one.
    QVERIFY(mpr.compareRows(1, 0, MprTableModel::RaceStart) < 0);

    MprRow penalised = race();
    MprResultRow result;
    result.position = 5;
    result.penalty = QStringLiteral("Drive-through, +30 s");
    result.penaltySeconds = 30;
    // This result is appended as the fifth, row 4 of the results model; rows without a penalty
    // show "-" in both penalty columns.
    penalised.results.push_back(result);
    MprResultsModel results(m_pictures);
    results.setRace(&penalised);
    QCOMPARE(results.index(4, MprResultsModel::Penalty).data().toString(),
             QStringLiteral("Drive-through, +30 s"));
    QCOMPARE(results.index(4, MprResultsModel::PenaltySeconds).data().toString(),
             QStringLiteral("30 s"));
    QCOMPARE(results.index(0, MprResultsModel::Penalty).data().toString(), QStringLiteral("-"));
    QCOMPARE(results.index(0, MprResultsModel::PenaltySeconds).data().toString(),
             QStringLiteral("-"));

    // A cut single-player file says so where its lap would be.
    std::vector<SprRow> replays(1);
    replays[0].file = QStringLiteral("cut.spr");
    replays[0].header = ReplayFile::HeaderExtent::of(100, 192);
    SprTableModel spr(m_pictures);
    spr.setRows(&replays);
    // A cut single-player replay shows "cut short" in its best lap column, along with the same
    // picture and tooltip as a cut race.
    QCOMPARE(spr.index(0, SprTableModel::BLT).data().toString(), QStringLiteral("cut short"));
    QCOMPARE(spr.index(0, SprTableModel::File).data(Qt::ToolTipRole).toString(),
             QStringLiteral("cut.spr: cut short (100 of 192 header bytes)"));
    QCOMPARE(spr.index(0, SprTableModel::File).data(Qt::DecorationRole).value<QPixmap>().toImage(),
             m_pictures.gridImage(Pictures::CutShort).toImage());
}

QTEST_MAIN(TestListModels)
#include "tst_listmodels.moc"
