// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TidyPlan.h"

#include <QTest>

namespace {

// One row: its car and lap, and marks: a favourite (F), a note (N), cut short (C), no file (0).
struct Lap
{
    // Name the plan is expected to list in its files; the test also maps each entry of plan.rows
    // back to the row holding this name.
    const char *file;
    const char *car;
    // Lap time as text. "-" marks a row without a lap, and the data below expects such rows to go
    // unless a mark keeps them.
    const char *blt;
    // Defaults to no marks, so only rows that name a letter get a flag.
    const char *marks = "";
};

// Builds one SprRow per Lap. Every row gets the same track and date and a size of 1000, so rows
// are grouped only by car and the byte total can be checked as the file count times 1000.
std::vector<SprRow> rowsOf(const QList<Lap> &laps)
{
    std::vector<SprRow> rows;
    for (const Lap &lap : laps) {
        SprRow row;
        row.file = QLatin1String(lap.file);
        row.car = QLatin1String(lap.car);
        row.track = QStringLiteral("Blackwood GP Track");
        row.blt = QLatin1String(lap.blt);
        row.filesize = 1000;
        row.date = QDate(2024, 3, 5);
        const QByteArray marks(lap.marks);
        row.favourite = marks.contains('F');
        row.notes = marks.contains('N');
        // No file: the row gets a null date and size zero. Such a row is never among the expected
        // files, so the byte check still holds.
        if (marks.contains('0')) {
            row.date = QDate();
            row.filesize = 0;
        }
        // Cut short: the header extent is 100 against 192. The data expects these rows to go even
        // when they hold the fastest lap, as cut.spr does at 1:00.000.
        if (marks.contains('C'))
            row.header = ReplayFile::HeaderExtent::of(100, 192);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Needed so QList<Lap> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Lap>)

class TestTidyPlan : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheBestAndTheKept_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QList<Lap>>("laps");
        QTest::addColumn<QStringList>("going");

        const QList<Lap> field = {{"slow.spr", "XF GTI", "1:10.000"},
                                  {"best.spr", "XF GTI", "1:05.000"},
                                  {"second.spr", "XF GTI", "1:06.000"},
                                  {"other car.spr", "XR GT", "1:30.000"},
                                  {"noted.spr", "XF GTI", "1:20.000", "N"},
                                  {"starred.spr", "XF GTI", "1:21.000", "F"},
                                  {"no lap.spr", "XF GTI", "-"},
                                  {"cut.spr", "XF GTI", "1:00.000", "C"},
                                  {"gone already.spr", "XF GTI", "1:30.000", "0"}};
        // With keep 2, best (1:05) and second (1:06) stay and slow (1:10) goes. Noted and starred
        // stay for their marks, and the XR GT row is alone in its group. The file-less row is not
        // listed, while the lapless and cut rows go.
        QTest::newRow("best two of each car and track")
            << 2 << field << QStringList{"slow.spr", "no lap.spr", "cut.spr"};
        QTest::newRow("the best alone")
            << 1 << field << QStringList{"slow.spr", "second.spr", "no lap.spr", "cut.spr"};
        QTest::newRow("more kept than there are")
            << 10 << field << QStringList{"no lap.spr", "cut.spr"};
        // A tie is won by the row that comes first in the input.
        QTest::newRow("equal laps keep the earlier row")
            << 1
            << QList<Lap>{{"first.spr", "XF GTI", "1:05.000"}, {"later.spr", "XF GTI", "1:05.000"}}
            << QStringList{"later.spr"};
        // A note or star keeps even a lapless row, so only c.spr goes.
        QTest::newRow("no lap kept for its note or star")
            << 1
            << QList<Lap>{{"a.spr", "XF GTI", "-", "N"},
                          {"b.spr", "XF GTI", "-", "F"},
                          {"c.spr", "XF GTI", "-"}}
            << QStringList{"c.spr"};
    }

    void keepsTheBestAndTheKept()
    {
        QFETCH(int, keep);
        QFETCH(QList<Lap>, laps);
        const std::vector<SprRow> rows = rowsOf(laps);
        const TidyPlan plan = TidyPlan::of(rows, keep);
        QTEST(plan.files, "going");
        QCOMPARE(plan.bytes, qint64(plan.files.size()) * 1000);
        // plan.rows holds indices into the input rows, in step with plan.files.
        QCOMPARE(plan.rows.size(), std::size_t(plan.files.size()));
        for (std::size_t i = 0; i < plan.rows.size(); ++i)
            QCOMPARE(rows[std::size_t(plan.rows[i])].file, plan.files.at(qsizetype(i)));
    }
};

QTEST_GUILESS_MAIN(TestTidyPlan)
#include "tst_tidyplan.moc"
