// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/UsageCounter.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class IniStore;
class Pictures;
class QAbstractBarSeries;
class QBarSet;
class QGraphicsSimpleTextItem;
class QLabel;
class QToolButton;

class QChart;
class QChartView;

// One usage chart: how often each car or track occurs, as horizontal bars or vertical columns,
// every value written just outside its bar, the track charts twenty categories to a page.
class UsageChartView final : public QWidget
{
    Q_OBJECT
public:
    enum class Subject
    {
        Cars,
        Tracks,
    };
    enum class Diagram
    {
        Bars,
        Columns,
    };

    static constexpr int TracksPerPage = 20;

    // The full name of a category code, for the value hints; empty when it has none.
    using FullName = std::function<QString(const QString &code)>;

    UsageChartView(Subject subject, UsageKind kind, const Pictures &pictures,
                   QWidget *parent = nullptr);

    void setUsage(const UsageChart &usage);
    void setFullNames(FullName fullName) { m_fullName = std::move(fullName); }
    void setVaryColours(bool on);
    void setDiagram(Diagram diagram);
    Diagram diagram() const { return m_diagram; }

    int page() const { return m_page; }
    int pageCount() const;
    void setPage(int page);

    const UsageChart &usage() const { return m_usage; }
    // The categories of the page shown, in the order they are listed.
    QStringList visibleCategories() const;
    // The value hint of a category, as the chart shows it on hover; empty when there is none.
    QString hintFor(int category) const;
    // The two ends of a category's bar gradient, across the bar.
    QPair<QColor, QColor> gradientOf(int category) const;
    QString valueLabel(int category) const;
    QChart *chart() const { return m_chart; }
    QChartView *chartView() const { return m_chartView; }

    // The diagram kind, under the view name "Default".
    void saveLayout(IniStore &ini) const;
    void restoreLayout(const IniStore &ini);

Q_SIGNALS:
    void valueClicked(const QString &category);
    void contextMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void clearChart();
    QAbstractBarSeries *createSeries();
    void addAxes(QAbstractBarSeries *series, int maximum);
    void addValueLabels();
    void placeLabels();
    void updatePager();
    QColor categoryColour(int category) const;
    void connectSet(QBarSet *set, int fixedCategory);
    int firstOnPage() const;
    int lastOnPage() const;

    Subject m_subject;
    UsageKind m_kind;
    FullName m_fullName;
    UsageChart m_usage;
    bool m_varyColours = true;
    Diagram m_diagram = Diagram::Bars;
    int m_page = 0;

    QChart *m_chart;
    QChartView *m_chartView;
    QToolButton *m_barsButton;
    QToolButton *m_columnsButton;
    QToolButton *m_previousPage;
    QToolButton *m_nextPage;
    QLabel *m_pageText;
    QList<QGraphicsSimpleTextItem *> m_labels;
    QList<int> m_axisOrder; // category index at each axis position
};
