// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/GridTableExport.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/Pictures.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QHeaderView>
#include <QLocale>
#include <QTest>

namespace {

// Every replay shares its date, car, size, HLVC and lap, so only the file, track and version given
// tell the rows apart in the export.
SprRow spr(const char *file, const char *track, const char *version)
{
    SprRow r;
    r.file = QLatin1String(file);
    r.date = QDate(2024, 5, 9);
    r.track = QLatin1String(track);
    r.car = QStringLiteral("XF GTI");
    r.filesize = 1000;
    r.hlvc = QStringLiteral("No");
    r.version = QLatin1String(version);
    r.blt = QStringLiteral("1:30.000");
    return r;
}

// Each data row as "cell|cell", each group row as "# text".
QStringList lines(const ExportTable &table)
{
    QStringList out;
    for (const ExportRow &row : table.rows) {
        // A group row contributes only its text; its cells are not read.
        if (row.group) {
            out << QStringLiteral("# ") + row.groupText;
            continue;
        }
        QStringList cells;
        for (const ExportCell &cell : row.cells)
            cells << cell.text;
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestGridTableExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void shownColumnsRowsAndColours();
    void groupsAndSelection_data();
    void groupsAndSelection();
    void chartTableHoldsEveryCategory();

private:
    // A list of four replays sorted by file, showing only File, Version and Track, with Track
    // moved to the front.
    void setUp(ListPanel &panel, SprTableModel &model);
    // Stored as b, a, d, c, so the sorted display order differs from the source indices that
    // shownRows returns.
    std::vector<SprRow> m_rows{spr("b.spr", "Aston", "0.6B"), spr("a.spr", "Blackwood", "0.7F"),
                               spr("d.spr", "Blackwood", "0.7F"), spr("c.spr", "Aston", "0.7F")};
    Pictures m_pictures;
};

void TestGridTableExport::init()
{
    // Fixes the default locale before each test, so the formatted texts compared below do not
    // depend on the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestGridTableExport::setUp(ListPanel &panel, SprTableModel &model)
{
    panel.setDefaultSort({{SprTableModel::File, Qt::AscendingOrder}});
    model.setRows(&m_rows);
    QHeaderView *header = panel.view()->header();
    for (int column = 0; column < model.columnCount(); ++column) {
        // Every column but File, Version and Track is hidden, and hidden columns appear neither in
        // the captions nor in the cells of the export.
        header->setSectionHidden(column, column != SprTableModel::File &&
                                             column != SprTableModel::Version &&
                                             column != SprTableModel::Track);
    }
    // Moving Track to visual position 0 makes the captions read Track, File, Version instead of
    // following the model's column order.
    header->moveSection(header->visualIndex(SprTableModel::Track), 0);
}

void TestGridTableExport::shownColumnsRowsAndColours()
{
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    setUp(panel, *model);
    // With 0.7A passed as the version, only b.spr's 0.6B is expected to be marked; the 0.7F rows
    // are not.
    model->setHighlights({true, true, QStringLiteral("0.7A")});
    panel.setFooterVisible(true);

    // With both flags false, every row is written, and not only the selected ones; there are no
    // groups here to collapse.
    const ExportTable table = GridTableExport::table(panel, QStringLiteral("SPR"), false, false);
    QCOMPARE(table.title, QStringLiteral("SPR"));
    QCOMPARE(table.captions, (QStringList{"Track", "File", "Version"}));
    QCOMPARE(lines(table), (QStringList{"Blackwood|a.spr|0.7F", "Aston|b.spr|0.6B",
                                        "Aston|c.spr|0.7F", "Blackwood|d.spr|0.7F"}));
    // The obsolete version keeps its highlight; the other cells have none.
    QCOMPARE(table.rows.at(1).cells.at(2).background, QColor(240, 132, 132).name());
    QVERIFY(table.rows.at(0).cells.at(2).background.isEmpty());
    // The footer has one entry per exported column in display order; only File, the second,
    // carries a summary.
    QCOMPARE(table.footer, (QStringList{QString(), "Replays: 4", QString()}));

    panel.setFooterVisible(false);
    QVERIFY(GridTableExport::table(panel, QString(), false, false).footer.isEmpty());
    // shownRows gives source indices in display order: a.spr is source row 1, b.spr row 0, c.spr
    // row 3 and d.spr row 2.
    QCOMPARE(GridTableExport::shownRows(panel), (QList<int>{1, 0, 3, 2}));
}

void TestGridTableExport::groupsAndSelection_data()
{
    QTest::addColumn<bool>("onlySelected");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("footer"); // under File

    // Aston sorts before Blackwood, so Blackwood is group 1, the group the test collapses; without
    // expand, its header is written but its rows are not.
    QTest::newRow("collapsed group without its rows")
        << false << false
        << QStringList{"# Track: Aston (Number of replays: 2)", "Aston|b.spr|0.6B",
                       "Aston|c.spr|0.7F", "# Track: Blackwood (Number of replays: 2)"}
        << "Replays: 4";
    QTest::newRow("collapsed data included")
        << false << true << QStringList{"# Track: Aston (Number of replays: 2)",
                                        "Aston|b.spr|0.6B",
                                        "Aston|c.spr|0.7F",
                                        "# Track: Blackwood (Number of replays: 2)",
                                        "Blackwood|a.spr|0.7F",
                                        "Blackwood|d.spr|0.7F"}
        << "Replays: 4";
    // Source row 2 is d.spr, so only that row and its Blackwood header remain, and the footer
    // counts the one row written.
    QTest::newRow("selected rows and their groups")
        << true << true
        << QStringList{"# Track: Blackwood (Number of replays: 2)", "Blackwood|d.spr|0.7F"}
        << "Replays: 1";
    // Without expand, the selected d.spr lies inside the collapsed group, so nothing is written,
    // not even its group header, and the count is 0.
    QTest::newRow("selected row in a collapsed group")
        << true << false << QStringList{} << "Replays: 0";
}

void TestGridTableExport::groupsAndSelection()
{
    QFETCH(bool, onlySelected);
    QFETCH(bool, expand);
    QFETCH(QStringList, expected);
    auto *model = new SprTableModel(m_pictures);
    ListPanel panel(model, m_pictures);
    setUp(panel, *model);
    panel.setFooterVisible(true);
    panel.setDefaultGroupColumn(SprTableModel::Track);
    panel.setGroupingArea(true);
    // The grouping area must be switched on, as well as the default group column, before the list
    // is grouped; the expectations below rely on that.
    QVERIFY(panel.isGrouped());
    panel.selectRows({2}); // d.spr
    // Collapse the Blackwood group, the second.
    QAbstractItemModel *shown = panel.view()->model();
    // Row 1 at the top level of the view's grouped model is the second group, Blackwood;
    // collapsing it goes through the view.
    panel.view()->collapse(shown->index(1, 0));

    const ExportTable table = GridTableExport::table(panel, QString(), onlySelected, expand);
    // After this check, entry 1 of the footer, the File column, is compared; QList::value gives an
    // empty string if the footer has fewer entries.
    QCOMPARE(lines(table), expected);
    // The footer sums up the rows written when they are a part of the list.
    QTEST(table.footer.value(1), "footer");
}

// A chart is written whole, whichever of its pages is shown.
void TestGridTableExport::chartTableHoldsEveryCategory()
{
    UsageChart usage;
    // This makes two full pages plus five more categories, with values cycling through 0 to 6, so
    // the shown page holds only part of them.
    for (int track = 0; track < 2 * UsageChartView::TracksPerPage + 5; ++track) {
        usage.categories.append(QStringLiteral("T%1").arg(track));
        usage.values.append(track % 7);
    }
    UsageChartView chart(UsageChartView::Subject::Tracks, UsageKind::SinglePlayer, m_pictures);
    chart.setUsage(usage);
    // The page that is set shows exactly TracksPerPage categories, but the export must not be
    // limited to those.
    chart.setPage(1);
    QCOMPARE(chart.visibleCategories().size(), UsageChartView::TracksPerPage);

    const ExportTable table =
        GridTableExport::chartTable(chart, QStringLiteral("Tracks"), QStringLiteral("Track"));
    // The third argument becomes the first caption, and the value column is headed Replays.
    QCOMPARE(table.captions, (QStringList{"Track", "Replays"}));
    QStringList expected;
    for (int track = 0; track < usage.categories.size(); ++track)
        expected << QStringLiteral("T%1|%2").arg(track).arg(track % 7);
    QCOMPARE(lines(table), expected);
}

QTEST_MAIN(TestGridTableExport)
#include "tst_gridtableexport.moc"
