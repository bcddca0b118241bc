// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/FirstPaintReport.h"
#include "gui/mainwindow/GridView.h"

#include <QStandardItemModel>
#include <QTest>

namespace {

// Counts the paint events that reach the object it is installed on, so the test can prove a paint
// really happened before it judges the report.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning the base filter's result lets the paint go on instead of swallowing it.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestFirstPaintReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The start-up benchmark measures up to the first filled list: an empty list painting first
    // must not count, and later paints must not report again.
    void reportsOnlyTheFirstPaintWithRows();
};

void TestFirstPaintReport::reportsOnlyTheFirstPaintWithRows()
{
    QStandardItemModel model(0, 1);
    GridView view;
    view.setModel(&model);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    QList<qint64> reports;
    new FirstPaintReport(&view, [&reports](qint64 ms) { reports.append(ms); });

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // repaint paints at once, so the empty list has surely painted before the check that nothing
    // was reported.
    view.viewport()->repaint();
    QVERIFY(counter.paints > 0);
    QVERIFY(reports.isEmpty());

    model.appendRow(new QStandardItem(QStringLiteral("first.spr")));
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY(reports.first() >= 0);
    const int paintsAtReport = counter.paints;
    // A further paint after the report must not append a second time.
    view.viewport()->repaint();
    QVERIFY(counter.paints > paintsAtReport);
    QCOMPARE(reports.size(), 1);
}

QTEST_MAIN(TestFirstPaintReport)
#include "tst_firstpaintreport.moc"
