// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/UsageChartView.h"

#include "base/IniStore.h"
#include "gui/mainwindow/Pictures.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// The diagram kind is saved and restored under this group name.
const QString LayoutView = QStringLiteral("Default");

// Distinct, friendly colours the categories take in turn while values vary in colour.
const QColor CategoryColours[] = {
    QColor(79, 129, 189), QColor(192, 80, 77),  QColor(155, 187, 89), QColor(128, 100, 162),
    QColor(75, 172, 198), QColor(247, 150, 70), QColor(44, 77, 117),  QColor(119, 44, 42),
    QColor(95, 117, 48),  QColor(77, 59, 98),   QColor(39, 106, 124), QColor(182, 87, 8),
};

// Both ends of the gradient that every bar shares when colours do not vary.
const QColor FixedStart(254, 225, 123);
const QColor FixedEnd(255, 177, 70);

// A step of 1, 2 or 5 times a power of ten giving about five ticks.
int niceStep(int maximum)
{
    // Integer division throughout. For 37: 37, 18 and 7 are all above 6, so step becomes 10, and 3
    // ends the loop, giving 10. For 100: 100, 50 and 20 are above 6, and 10 is also above 6, but
    // 100/20 = 5, giving 20. Any maximum up to 6 gives 1.
    int step = 1;
    while (maximum / step > 6) {
        if (maximum / (step * 2) <= 6)
            return step * 2;
        if (maximum / (step * 5) <= 6)
            return step * 5;
        step *= 10;
    }
    return step;
}

} // namespace

UsageChartView::UsageChartView(Subject subject, UsageKind kind, const Pictures &pictures,
                               QWidget *parent)
    : QWidget(parent), m_subject(subject), m_kind(kind), m_chart(new QChart),
      m_chartView(new QChartView(m_chart, this)), m_barsButton(new QToolButton(this)),
      m_columnsButton(new QToolButton(this)), m_previousPage(new QToolButton(this)),
      m_nextPage(new QToolButton(this)), m_pageText(new QLabel(this))
{
    const bool cars = subject == Subject::Cars;
    const bool single = kind == UsageKind::SinglePlayer;
    // This gives names such as "ChartTrendsTracksMPR".
    setObjectName(QStringLiteral("ChartTrends%1%2")
                      .arg(cars ? QStringLiteral("Cars") : QStringLiteral("Tracks"),
                           single ? QStringLiteral("SPR") : QStringLiteral("MPR")));
    m_chart->setTitle(
        QStringLiteral("%1 %2 Usage Trends")
            .arg(single ? QStringLiteral("Single Player") : QStringLiteral("Multiplayer"),
                 cars ? QStringLiteral("Car") : QStringLiteral("Track")));
    QFont titleFont = m_chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_chart->setTitleFont(titleFont);
    m_chart->setTitleBrush(QColor(0, 108, 217));
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setFocusPolicy(Qt::StrongFocus);
    m_chartView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches Page Up and Page Down on the chart view; see eventFilter.
    m_chartView->installEventFilter(this);
    connect(m_chartView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        Q_EMIT contextMenuRequested(m_chartView->mapToGlobal(pos));
    });
    // The labels sit at pixel positions, so every change of the plot area, such as a resize, has
    // to place them again.
    connect(m_chart, &QChart::plotAreaChanged, this, &UsageChartView::placeLabels);

    m_barsButton->setIcon(pictures.icon(Pictures::Icon::Bars));
    m_barsButton->setText(tr("&Bars"));
    m_barsButton->setToolTip(tr("Horizontal bars"));
    m_columnsButton->setIcon(pictures.icon(Pictures::Icon::Columns));
    m_columnsButton->setText(tr("C&olumns"));
    m_columnsButton->setToolTip(tr("Vertical columns"));
    // The group keeps exactly one of the two diagram buttons checked.
    auto *kinds = new QButtonGroup(this);
    for (QToolButton *button : {m_barsButton, m_columnsButton}) {
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        kinds->addButton(button);
    }
    m_barsButton->setChecked(true);
    connect(m_barsButton, &QToolButton::clicked, this, [this] { setDiagram(Diagram::Bars); });
    connect(m_columnsButton, &QToolButton::clicked, this, [this] { setDiagram(Diagram::Columns); });

    m_previousPage->setIcon(pictures.icon(Pictures::Icon::PagePrevious));
    m_previousPage->setToolTip(tr("Previous tracks (Page Up)"));
    m_nextPage->setIcon(pictures.icon(Pictures::Icon::PageNext));
    m_nextPage->setToolTip(tr("Next tracks (Page Down)"));
    for (QToolButton *button : {m_previousPage, m_nextPage})
        button->setAutoRaise(true);
    connect(m_previousPage, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_nextPage, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 0);
    bar->addWidget(m_barsButton);
    bar->addWidget(m_columnsButton);
    bar->addStretch(1);
    bar->addWidget(m_previousPage);
    bar->addWidget(m_pageText);
    bar->addWidget(m_nextPage);
    // Only track charts page. For cars, pageCount is always 1 and the pager stays hidden.
    const bool paged = subject == Subject::Tracks;
    m_previousPage->setVisible(paged);
    m_nextPage->setVisible(paged);
    m_pageText->setVisible(paged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_chartView, 1);
    // The first rebuild runs with empty usage, so the chart has its axes and a "No tracks" pager
    // before any data arrives.
    rebuild();
}

void UsageChartView::setUsage(const UsageChart &usage)
{
    m_usage = usage;
    // The page is clamped to the new page count. On page 3 with new data of 25 tracks (2 pages),
    // the chart moves to page 1. This step always rebuilds, even for identical data.
    m_page = qBound(0, m_page, pageCount() - 1);
    rebuild();
}

void UsageChartView::setVaryColours(bool on)
{
    if (m_varyColours == on)
        return;
    m_varyColours = on;
    rebuild();
}

void UsageChartView::setDiagram(Diagram diagram)
{
    (diagram == Diagram::Bars ? m_barsButton : m_columnsButton)->setChecked(true);
    if (m_diagram == diagram)
        return;
    m_diagram = diagram;
    rebuild();
}

int UsageChartView::pageCount() const
{
    const int count = int(m_usage.categories.size());
    // An empty chart still counts one page, so page 0 is always valid and the clamp upper bound
    // never drops below 0.
    if (m_subject == Subject::Cars || count == 0)
        return 1;
    // Ceiling division: 45 tracks give (45 + 19) / 20 = 3 pages.
    return (count + TracksPerPage - 1) / TracksPerPage;
}

void UsageChartView::setPage(int page)
{
    page = qBound(0, page, pageCount() - 1);
    // A key or click past the first or last page clamps to the current page and does nothing.
    if (page == m_page)
        return;
    m_page = page;
    rebuild();
}

int UsageChartView::firstOnPage() const
{
    return m_subject == Subject::Cars ? 0 : m_page * TracksPerPage;
}

int UsageChartView::lastOnPage() const
{
    const int count = int(m_usage.categories.size());
    // The end is exclusive. With 45 tracks on page 2, first is 40 and last is min(45, 60) = 45.
    return m_subject == Subject::Cars ? count : qMin(count, firstOnPage() + TracksPerPage);
}

QStringList UsageChartView::visibleCategories() const
{
    // The categories come in data order, not the reversed order bars use on the axis.
    return m_usage.categories.mid(firstOnPage(), lastOnPage() - firstOnPage());
}

QColor UsageChartView::categoryColour(int category) const
{
    // The colours cycle through all twelve entries, so categories 0 and 12 share a colour.
    return CategoryColours[category % int(std::size(CategoryColours))];
}

QPair<QColor, QColor> UsageChartView::gradientOf(int category) const
{
    if (m_varyColours)
        return {QColor(Qt::white), categoryColour(category)};
    return {FixedStart, FixedEnd};
}

QString UsageChartView::valueLabel(int category) const
{
    return QString::number(m_usage.values.value(category));
}

QString UsageChartView::hintFor(int category) const
{
    // An index out of range, such as the -1 connectSet gives for an unknown position, yields an
    // empty code and so no hint. The same happens with no full-name function or an empty name.
    // Otherwise the hint reads "Single Player usage for <name> is 12".
    const QString code = m_usage.categories.value(category);
    if (code.isEmpty() || !m_fullName)
        return {};
    const QString name = m_fullName(code);
    if (name.isEmpty())
        return {};
    return (m_kind == UsageKind::SinglePlayer ? QStringLiteral("Single Player usage for ")
                                              : QStringLiteral("Multiplayer usage for ")) +
           name + QStringLiteral(" is ") + valueLabel(category);
}

// categoryOf holds a copy of m_axisOrder as it was when the set was made. With bars over
// categories 20–22 the order is [22, 21, 20], so hovering or clicking index 0 of the single set
// means category 22.
void UsageChartView::connectSet(QBarSet *set, int fixedCategory)
{
    // In a set per category only that category's own bar has a length; the single set has all.
    const auto categoryOf = [order = m_axisOrder, fixedCategory](int index) {
        return fixedCategory >= 0 ? fixedCategory : order.value(index, -1);
    };
    connect(set, &QBarSet::hovered, this, [this, categoryOf](bool status, int index) {
        const QString hint = status ? hintFor(categoryOf(index)) : QString();
        // Leaving a bar, or a bar without a hint, hides any tooltip still showing.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), hint, m_chartView);
    });
    connect(set, &QBarSet::clicked, this, [this, categoryOf](int index) {
        const QString code = m_usage.categories.value(categoryOf(index));
        if (!code.isEmpty())
            Q_EMIT valueClicked(code);
    });
}

void UsageChartView::rebuild()
{
    clearChart();
    const int first = firstOnPage();
    const int last = lastOnPage();
    // Bars list their categories from the top down; the axis counts from the bottom up.
    m_axisOrder.clear();
    // For first = 20 and last = 23, bars reverse this to [22, 21, 20]. Axis position 0, at the
    // bottom, holds 22, so category 20 ends up at the top.
    for (int c = first; c < last; ++c)
        m_axisOrder.append(c);
    if (m_diagram == Diagram::Bars)
        std::reverse(m_axisOrder.begin(), m_axisOrder.end());

    // The order matters: the series and axes must be attached before placeLabels can map values to
    // positions, and the labels must exist before they can be placed.
    QAbstractBarSeries *series = createSeries();
    m_chart->addSeries(series);
    int maximum = 0;
    // Only the shown page sets the maximum, so each page gets its own value scale.
    for (int c = first; c < last; ++c)
        maximum = qMax(maximum, m_usage.values.value(c));
    addAxes(series, maximum);
    addValueLabels();
    updatePager();
    placeLabels();
}

void UsageChartView::clearChart()
{
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);
    // The labels are graphics items owned by the chart, so they are deleted here rather than left
    // over beside the new ones.
    qDeleteAll(m_labels);
    m_labels.clear();
}

QAbstractBarSeries *UsageChartView::createSeries()
{
    const bool bars = m_diagram == Diagram::Bars;
    // Stacked series let the one-set-per-category layout below collapse into a single bar at each
    // axis position, since every other set is 0 there.
    QAbstractBarSeries *series =
        bars ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
             : new QStackedBarSeries;
    series->setName(m_kind == UsageKind::SinglePlayer ? QStringLiteral("Single Player Usage")
                                                      : QStringLiteral("Multiplayer Usage"));
    series->setBarWidth(0.7);
    // Across the thickness of each bar: top to bottom for bars, left to right for columns.
    const auto brush = [bars](const QColor &start, const QColor &end) {
        QLinearGradient gradient(0, 0, bars ? 0 : 1, bars ? 1 : 0);
        // In bounding-box mode the gradient's 0..1 coordinates span each bar's own rectangle, so
        // every bar shows the full gradient whatever its length.
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        return QBrush(gradient);
    };
    if (m_varyColours) {
        // With 3 categories on the page this makes 3 sets of 3 values. Each set is zero except at
        // its own category's position, so each bar can take its own colour.
        for (int c : std::as_const(m_axisOrder)) {
            auto *set = new QBarSet(m_usage.categories.at(c));
            for (int at : std::as_const(m_axisOrder))
                set->append(at == c ? m_usage.values.value(c) : 0);
            const auto [start, end] = gradientOf(c);
            set->setBrush(brush(start, end));
            set->setPen(QPen(end.darker(130), 0.8));
            connectSet(set, c);
            series->append(set);
        }
    } else {
        // One set named after the series holds all values in axis order. Passing -1 makes hover
        // and click map their index through the axis order.
        auto *set = new QBarSet(series->name());
        for (int c : std::as_const(m_axisOrder))
            set->append(m_usage.values.value(c));
        set->setBrush(brush(FixedStart, FixedEnd));
        set->setPen(QPen(FixedEnd.darker(130), 0.8));
        connectSet(set, -1);
        series->append(set);
    }
    return series;
}

void UsageChartView::addAxes(QAbstractBarSeries *series, int maximum)
{
    QStringList categories;
    for (int c : std::as_const(m_axisOrder))
        categories.append(m_usage.categories.at(c));
    auto *categoryAxis = new QBarCategoryAxis;
    // An empty page still gives the category axis one blank slot.
    categoryAxis->append(categories.isEmpty() ? QStringList{QString()} : categories);
    categoryAxis->setTitleText(m_subject == Subject::Cars ? QStringLiteral("Cars")
                                                          : QStringLiteral("Tracks"));
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(QStringLiteral("Replays"));
    valueAxis->setLabelFormat(QStringLiteral("%d"));
    const int step = niceStep(qMax(maximum, 1));
    // Room beyond the longest bar for its value.
    const int top = ((maximum + maximum / 8 + step) / step) * step;
    valueAxis->setRange(0, top);
    valueAxis->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 puts the ticks at multiples of the step.
    valueAxis->setTickAnchor(0);
    valueAxis->setTickInterval(step);
    if (m_diagram == Diagram::Bars) {
        m_chart->addAxis(categoryAxis, Qt::AlignLeft);
        m_chart->addAxis(valueAxis, Qt::AlignBottom);
    } else {
        // More than 8 columns tilt their names by -60 degrees so they do not overlap.
        categoryAxis->setLabelsAngle(categories.size() > 8 ? -60 : 0);
        m_chart->addAxis(categoryAxis, Qt::AlignBottom);
        m_chart->addAxis(valueAxis, Qt::AlignLeft);
    }
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
}

void UsageChartView::addValueLabels()
{
    for (int c : std::as_const(m_axisOrder)) {
        // Labels are created in axis order, so label i belongs to axis position i. Z value 10
        // keeps them above the bars.
        auto *label = new QGraphicsSimpleTextItem(valueLabel(c), m_chart);
        label->setBrush(QColor(40, 40, 40));
        label->setZValue(10);
        m_labels.append(label);
    }
}

void UsageChartView::placeLabels()
{
    const QList<QAbstractSeries *> series = m_chart->series();
    // plotAreaChanged can arrive when no series is attached yet, and then there is nothing to map
    // against.
    if (series.isEmpty())
        return;
    const bool bars = m_diagram == Diagram::Bars;
    for (int i = 0; i < m_labels.size(); ++i) {
        QGraphicsSimpleTextItem *label = m_labels.at(i);
        // The value is mapped to the pixel at the bar's end. A bar's label goes 4 px to its right,
        // centred vertically; a column's label is centred 2 px above it.
        const qreal value = m_usage.values.value(m_axisOrder.value(i));
        const QPointF end =
            m_chart->mapToPosition(bars ? QPointF(value, i) : QPointF(i, value), series.first());
        const QRectF box = label->boundingRect();
        label->setPos(bars ? QPointF(end.x() + 4, end.y() - box.height() / 2)
                           : QPointF(end.x() - box.width() / 2, end.y() - box.height() - 2));
        // A label is shown only while its position lies inside the plot area widened by the
        // label's size, so labels do not float outside the chart.
        label->setVisible(m_chart->plotArea()
                              .adjusted(-2, -box.height() - 4, box.width() + 8, 2)
                              .contains(label->pos()));
    }
}

void UsageChartView::updatePager()
{
    const int count = int(m_usage.categories.size());
    m_previousPage->setEnabled(m_page > 0);
    m_nextPage->setEnabled(m_page + 1 < pageCount());
    // The text reads, for example, "Tracks 21–40 of 45". It is also kept up to date for cars,
    // where it stays hidden.
    m_pageText->setText(
        count == 0 ? tr("No tracks")
                   : tr("Tracks %1–%2 of %3").arg(firstOnPage() + 1).arg(lastOnPage()).arg(count));
}

bool UsageChartView::eventFilter(QObject *watched, QEvent *event)
{
    // Page keys are consumed even on the first or last page, where setPage leaves things
    // unchanged. All other events go on to the base class.
    if (watched == m_chartView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_PageDown) {
            setPage(m_page + 1);
            return true;
        }
        if (key->key() == Qt::Key_PageUp) {
            setPage(m_page - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UsageChartView::saveLayout(IniStore &ini) const
{
    // The kind is written as "Bars" or "Columns" under DiagramKind.
    ini.writeString(LayoutView, QStringLiteral("DiagramKind"),
                    m_diagram == Diagram::Bars ? QStringLiteral("Bars")
                                               : QStringLiteral("Columns"));
}

void UsageChartView::restoreLayout(const IniStore &ini)
{
    const QString kind = ini.readString(LayoutView, QStringLiteral("DiagramKind"));
    // Any other text leaves the current diagram as it is.
    if (kind == QLatin1String("Columns"))
        setDiagram(Diagram::Columns);
    else if (kind == QLatin1String("Bars"))
        setDiagram(Diagram::Bars);
}
