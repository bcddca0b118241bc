// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TelemetryWindow.h"

#include "export/ExportTable.h"
#include "gui/dialogs/TraceLines.h"
#include "gui/dialogs/TrackMapView.h"
#include "replay/ValueTexts.h"

#include <QBuffer>
#include <QChart>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// One colour per lap, the first the reference.
const QColor LapColours[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0xd0, 0x40, 0x20),
                             QColor(0x20, 0x90, 0x40), QColor(0x90, 0x40, 0xb0),
                             QColor(0xc0, 0x90, 0x10), QColor(0x30, 0x90, 0xa0)};

// Colours repeat after six laps: lap index 6 gets the reference colour again.
QColor lapColour(size_t lap)
{
    return LapColours[lap % std::size(LapColours)];
}

constexpr double Pi = 3.14159265358979323846;

double rpmOf(double radiansPerSecond)
{
    // For example, 100 rad/s gives 100 × 60 / (2π) ≈ 955 rpm.
    return radiansPerSecond * 60 / (2 * Pi);
}

// The gear as a number on the axis: R below N, N at 0.
double gearValue(int gear)
{
    // For example, gear code 3 is plotted at 2.
    return double(gear - 1);
}

// Slow blue to fast red over the lap's range.
QColor speedColour(double share)
{
    // Hue runs from 0.66 (blue) at share 0 through 0.33 (green) at 0.5 to 0 (red) at 1; shares
    // outside 0..1 are clamped.
    return QColor::fromHsvF(float(0.66 * (1 - std::clamp(share, 0.0, 1.0))), 0.85f, 0.9f);
}

QString signedSeconds(double seconds)
{
    // Only positive values get a "+": 0.1234 gives "+0.123", and negatives keep their own minus.
    return (seconds > 0 ? QStringLiteral("+") : QString()) + QString::number(seconds, 'f', 3);
}

} // namespace

TraceChartView::TraceChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    // The cursor follows the pointer without a button held.
    setMouseTracking(true);
    // Mouse events reach the viewport, so tracking must be on there too.
    viewport()->setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(140);
    // Above the plot: beside it the names would take the room of the distance.
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(4, 4, 4, 4));
}

void TraceChartView::setSplits(std::vector<double> distances)
{
    m_splits = std::move(distances);
    viewport()->update();
}

void TraceChartView::setCursorDistance(std::optional<double> distance)
{
    m_cursor = distance;
    // The cursor is drawn over the cached chart.
    resetCachedContent();
    viewport()->update();
}

int TraceChartView::plotColumns() const
{
    // At least one column, so thinning lines before the chart has been laid out still gets a
    // usable width.
    return std::max(1, int(chart()->plotArea().width()));
}

void TraceChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = chart()->mapToValue(event->position());
    // Only positions inside the plot area move the cursor; the x value of the mapped point is the
    // distance.
    if (chart()->plotArea().contains(event->position()))
        Q_EMIT cursorMoved(at.x());
    QChartView::mouseMoveEvent(event);
}

void TraceChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // Lets the window thin this chart's lines again for its new width.
    Q_EMIT resized();
}

void TraceChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    // Before any traces are shown there are no axes to map against, so nothing is drawn.
    if (chart()->series().isEmpty())
        return;
    const QRectF plot = chart()->plotArea();
    const auto xOf = [this](double distance) {
        return chart()->mapToPosition(QPointF(distance, 0)).x();
    };
    painter->save();
    painter->setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
    for (double split : m_splits) {
        const double x = xOf(split);
        // Splits and the cursor outside the distance axis's range are not drawn.
        if (x >= plot.left() && x <= plot.right())
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    if (m_cursor) {
        const double x = xOf(*m_cursor);
        if (x >= plot.left() && x <= plot.right()) {
            painter->setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5));
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    painter->restore();
}

TelemetryWindow::TelemetryWindow(Exports exports, QWidget *parent)
    : QDialog(parent), m_exports(std::move(exports)), m_mapHolder(new QWidget(this)),
      m_mapColours(new QComboBox(this)), m_readout(new QLabel(this)), m_refusal(new QLabel(this)),
      m_content(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Traces"));
    setObjectName(QStringLiteral("TelemetryWindow"));
    resize(1240, 860);

    const QStringList titles = {QStringLiteral("Speed"), QStringLiteral("Throttle and brake"),
                                QStringLiteral("Gear and engine speed"),
                                QStringLiteral("Time against the first lap")};
    auto *chartsBox = new QWidget(m_content);
    auto *chartsLayout = new QVBoxLayout(chartsBox);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(0);
    // The order counts: indices 0, 1 and 2 are filled as the speed, pedal and gear/rpm charts, and
    // the last one holds the time deltas.
    for (const QString &title : titles) {
        auto *chart = new QChart;
        chart->setTitle(title);
        auto *view = new TraceChartView(chart, chartsBox);
        m_charts.append(view);
        chartsLayout->addWidget(view, 1);
        connect(view, &TraceChartView::cursorMoved, this, &TelemetryWindow::setCursorDistance);
        // Each view thins only its own lines on resize.
        connect(view, &TraceChartView::resized, this, [this, view] { drawLines(view); });
    }
    m_deltaChart = m_charts.constLast();
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    chartsLayout->addWidget(m_refusal);

    auto *mapBox = new QWidget(m_content);
    auto *mapLayout = new QVBoxLayout(mapBox);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    auto *colourRow = new QHBoxLayout;
    auto *colourLabel = new QLabel(QStringLiteral("&Line coloured by:"), mapBox);
    colourLabel->setBuddy(m_mapColours);
    m_mapColours->addItems({QStringLiteral("Speed"), QStringLiteral("Delta to the other lap")});
    // Changing the colouring redraws the map with the current samples.
    connect(m_mapColours, &QComboBox::currentIndexChanged, this, [this] { drawMap(); });
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_mapColours, 1);
    mapLayout->addLayout(colourRow);
    auto *holderLayout = new QVBoxLayout(m_mapHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    mapLayout->addWidget(m_mapHolder, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, m_content);
    splitter->addWidget(chartsBox);
    splitter->addWidget(mapBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({860, 360});
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(splitter, 1);
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setText(QStringLiteral("Move the pointer over a chart to read the laps there."));
    contentLayout->addWidget(m_readout);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    const auto addExport = [this, buttons](const QString &caption, auto run) {
        QPushButton *button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        // Auto-default is turned off so Enter does not start an export.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
    };
    addExport(QStringLiteral("Export &CSV..."), [this] {
        // An export callback may be empty; the button then does nothing.
        if (m_exports.csv)
            m_exports.csv(table());
    });
    addExport(QStringLiteral("Export &PNG..."), [this] {
        if (m_exports.png)
            m_exports.png(picture());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_content, 1);
    layout->addWidget(buttons);
}

// Replaces all per-lap state from the given traces. With no laps it returns after the clearing,
// and the charts and map are not rebuilt.
void TelemetryWindow::showTraces(const TelemetryController::Traces &traces)
{
    m_traces = traces;
    m_samples.clear();
    m_deltas.clear();
    m_cursor.reset();
    if (m_traces.laps.empty())
        return;
    const RafLap &first = m_traces.laps.front().lap;
    QStringList names;
    for (const TelemetryController::Lap &lap : m_traces.laps) {
        const RafTrace::Axis axis = RafTrace::axis(lap.lap);
        // Each lap is sampled every Step metres of distance, so index i means the same distance in
        // every lap.
        m_samples.push_back(RafTrace::sample(lap.lap, axis, Step));
        names << lap.name;
        // Deltas are made only for the laps after the first, so m_deltas[k - 1] belongs to lap k.
        if (&lap != &m_traces.laps.front())
            m_deltas.push_back(RafTrace::delta(first, lap.lap, Step));
    }
    m_splits = RafTrace::splitDistances(first, RafTrace::axis(first));
    setWindowTitle(
        QStringLiteral("Traces - %1 on %2 - %3")
            .arg(first.header.car, first.header.trackCode, names.join(QStringLiteral(", "))));

    QStringList refusals;
    for (const RafTrace::Delta &delta : m_deltas) {
        // A reason shared by several laps is listed only once.
        if (!delta.refusal.isEmpty() && !refusals.contains(delta.refusal))
            refusals << delta.refusal;
    }
    m_refusal->setVisible(!refusals.isEmpty());
    m_refusal->setText(QStringLiteral("No time against the first lap: ") +
                       refusals.join(QStringLiteral("; ")));
    // The delta chart and the map's delta colouring need at least two laps and no refusal.
    // Otherwise the colouring is reset to Speed.
    m_deltaChart->setVisible(!m_deltas.empty() && refusals.isEmpty());
    m_mapColours->setEnabled(!m_deltas.empty() && refusals.isEmpty());
    if (!m_mapColours->isEnabled())
        m_mapColours->setCurrentIndex(0);

    // A new map is built for each track and put into the holder in place of the old one.
    delete m_map;
    m_map = new TrackMapView(m_traces.track, m_mapHolder);
    m_mapHolder->layout()->addWidget(m_map);
    fillCharts();
    drawMap();
}

void TelemetryWindow::fillCharts()
{
    double furthest = 0;
    for (const RafTrace::Samples &s : m_samples) {
        // The furthest distance of any lap sets the shared distance axis of all charts.
        if (s.size() > 0)
            furthest = std::max(furthest, s.distance.back());
    }
    for (TraceChartView *view : std::as_const(m_charts)) {
        QChart *chart = view->chart();
        chart->removeAllSeries();
        for (QAbstractAxis *axis : chart->axes())
            chart->removeAxis(axis);
        // The stored lines point at series that were just removed, so they are dropped too.
        m_lines[view].clear();
        view->setSplits(m_splits);
        view->setCursorDistance(std::nullopt);
    }

    // Each line keeps a pointer to its x values inside m_samples or m_deltas, plus its own copy of
    // y. Those vectors must not change until the next fillCharts rebuilds m_lines.
    const auto addLine = [this](TraceChartView *view, const QString &name, const QColor &colour,
                                Qt::PenStyle style, const std::vector<double> &x,
                                std::vector<double> y, QValueAxis *yAxis) {
        auto *series = new QLineSeries;
        series->setName(name);
        QPen pen(colour, 1.5, style);
        series->setPen(pen);
        view->chart()->addSeries(series);
        series->attachAxis(view->chart()->axes(Qt::Horizontal).constFirst());
        series->attachAxis(yAxis);
        m_lines[view].push_back({series, &x, std::move(y)});
    };
    const auto axes = [furthest](TraceChartView *view, const QString &left, double low,
                                 double high) {
        auto *distance = new QValueAxis;
        distance->setTitleText(QStringLiteral("Distance (m)"));
        distance->setLabelFormat(QStringLiteral("%.0f"));
        // At least 1 m, so a lap with no distance still gives the axis a range.
        distance->setRange(0, std::max(furthest, 1.0));
        distance->applyNiceNumbers();
        view->chart()->addAxis(distance, Qt::AlignBottom);
        auto *values = new QValueAxis;
        values->setTitleText(left);
        values->setLabelFormat(QStringLiteral("%.0f"));
        values->setRange(low, high);
        view->chart()->addAxis(values, Qt::AlignLeft);
        return values;
    };

    const bool several = m_samples.size() > 1;
    // Starting at 1 keeps the ranges non-empty when a lap's values are all zero.
    double fastest = 1;
    double highestRpm = 1;
    for (const RafTrace::Samples &s : m_samples) {
        for (double v : s.speedKmh)
            fastest = std::max(fastest, v);
        for (double v : s.engineSpeed)
            highestRpm = std::max(highestRpm, rpmOf(v));
    }
    // 5% headroom: a top speed of 250 km/h gives 262.5, which applyNiceNumbers then rounds out.
    QValueAxis *speed = axes(m_charts.at(0), QStringLiteral("km/h"), 0, fastest * 1.05);
    speed->applyNiceNumbers();
    QValueAxis *pedals = axes(m_charts.at(1), QStringLiteral("0-1"), 0, 1);
    pedals->setTickCount(6);
    pedals->setLabelFormat(QStringLiteral("%.1f"));
    QValueAxis *rpm = axes(m_charts.at(2), QStringLiteral("rpm"), 0, highestRpm * 1.05);
    rpm->applyNiceNumbers();
    auto *gears = new QValueAxis;
    gears->setTitleText(QStringLiteral("Gear"));
    int topGear = 1;
    for (const RafTrace::Samples &s : m_samples) {
        for (int g : s.gear)
            topGear = std::max(topGear, g - 1);
    }
    // Highest gear code 7 plots at 6, giving an axis from -1 to 7, with labels at 0, 2, 4 and 6
    // from the ticks below.
    gears->setRange(-1, topGear + 1);
    // Every other gear: a label for each would not fit the chart's height.
    gears->setTickType(QValueAxis::TicksDynamic);
    gears->setTickAnchor(0);
    gears->setTickInterval(2);
    gears->setLabelFormat(QStringLiteral("%.0f"));
    m_charts.at(2)->chart()->addAxis(gears, Qt::AlignRight);

    for (size_t k = 0; k < m_samples.size(); ++k) {
        const RafTrace::Samples &s = m_samples[k];
        const QString name = lapLabel(k);
        const QColor colour = lapColour(k);
        addLine(m_charts.at(0), name, colour, Qt::SolidLine, s.distance, s.speedKmh, speed);
        // A single lap gets fixed names and colours. With several laps each pedal line takes its
        // lap's colour, and brake is dashed to tell it from throttle.
        addLine(m_charts.at(1),
                several ? name + QStringLiteral(" throttle") : QStringLiteral("Throttle"),
                several ? colour : QColor(0x20, 0x90, 0x40), Qt::SolidLine, s.distance, s.throttle,
                pedals);
        addLine(m_charts.at(1), several ? name + QStringLiteral(" brake") : QStringLiteral("Brake"),
                several ? colour : QColor(0xd0, 0x30, 0x20), several ? Qt::DashLine : Qt::SolidLine,
                s.distance, s.brake, pedals);
        std::vector<double> engine(s.engineSpeed.size());
        std::transform(s.engineSpeed.begin(), s.engineSpeed.end(), engine.begin(), rpmOf);
        addLine(m_charts.at(2),
                several ? name + QStringLiteral(" rpm") : QStringLiteral("Engine speed"), colour,
                Qt::SolidLine, s.distance, std::move(engine), rpm);
        std::vector<double> gear(s.gear.size());
        std::transform(s.gear.begin(), s.gear.end(), gear.begin(), gearValue);
        addLine(m_charts.at(2), several ? name + QStringLiteral(" gear") : QStringLiteral("Gear"),
                several ? colour.lighter(140) : QColor(0x70, 0x70, 0x70), Qt::DotLine, s.distance,
                std::move(gear), gears);
    }

    // The range is at least ±0.1 s, so a flat delta still has an axis range.
    double lowest = -0.1;
    double highest = 0.1;
    for (const RafTrace::Delta &delta : m_deltas) {
        for (double v : delta.seconds) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    QValueAxis *seconds = axes(m_deltaChart, QStringLiteral("s behind"), lowest, highest);
    seconds->setLabelFormat(QStringLiteral("%.1f"));
    seconds->applyNiceNumbers();
    // Delta k belongs to lap k + 1, so its label and colour are taken from that lap.
    for (size_t k = 0; k < m_deltas.size(); ++k)
        addLine(m_deltaChart, lapLabel(k + 1), lapColour(k + 1), Qt::SolidLine,
                m_deltas[k].distance, m_deltas[k].seconds, seconds);

    for (TraceChartView *view : std::as_const(m_charts))
        drawLines(view);
}

// Thins each stored line to the chart's plot width in pixels through TraceLines::forScreen. Views
// with no stored lines are skipped.
void TelemetryWindow::drawLines(TraceChartView *view)
{
    const int columns = view->plotColumns();
    const auto found = m_lines.constFind(view);
    if (found == m_lines.cend())
        return;
    for (const Line &line : *found)
        line.series->replace(TraceLines::forScreen(*line.x, line.y, columns));
}

void TelemetryWindow::setMapByDelta(bool byDelta)
{
    // Delta colouring is chosen only while the combo box is enabled; otherwise Speed is kept.
    m_mapColours->setCurrentIndex(byDelta && m_mapColours->isEnabled() ? 1 : 0);
}

void TelemetryWindow::drawMap()
{
    if (!m_map || m_samples.empty())
        return;
    const bool byDelta = m_mapColours->currentIndex() == 1 && !m_deltas.empty();
    // The delta belongs to the second lap, so delta colouring follows that lap's path.
    const RafTrace::Samples &s = m_samples[byDelta ? 1 : 0];
    std::vector<QPointF> line(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        line[i] = QPointF(s.x[i], s.y[i]);
    std::vector<QColor> colours(s.size());
    if (!byDelta) {
        double low =
            s.speedKmh.empty() ? 0 : *std::min_element(s.speedKmh.begin(), s.speedKmh.end());
        double high =
            s.speedKmh.empty() ? 1 : *std::max_element(s.speedKmh.begin(), s.speedKmh.end());
        for (size_t i = 0; i < s.size(); ++i)
            colours[i] = speedColour(high > low ? (s.speedKmh[i] - low) / (high - low) : 0.5);
    } else {
        // Where the time goes: the change of the delta over the next stretch, red where the
        // second lap loses, green where it gains.
        const RafTrace::Delta &delta = m_deltas.front();
        constexpr size_t Stretch = 10;
        for (size_t i = 0; i < s.size(); ++i) {
            if (delta.seconds.empty()) {
                colours[i] = Qt::gray;
                continue;
            }
            // Indices are clamped to the last delta, so near the end b equals a, the change is 0,
            // and the point is grey.
            const size_t a = std::min(i, delta.seconds.size() - 1);
            const size_t b = std::min(i + Stretch, delta.seconds.size() - 1);
            // For example, a delta that grows by 0.002 s over 10 samples gives 0.002 / 10 × 100 =
            // 0.02, a share of 0.02 / 0.05 = 0.4, part way from grey (0.6, 0.6, 0.6) to red.
            const double change = (delta.seconds[b] - delta.seconds[a]) / double(Stretch) * 100;
            const double share = std::clamp(std::fabs(change) / 0.05, 0.0, 1.0);
            const QColor towards = change > 0 ? QColor(0xd0, 0x20, 0x20) : QColor(0x10, 0xa0, 0x30);
            colours[i] = QColor::fromRgbF(float(0.6 + (towards.redF() - 0.6) * share),
                                          float(0.6 + (towards.greenF() - 0.6) * share),
                                          float(0.6 + (towards.blueF() - 0.6) * share));
        }
    }
    m_map->setLine(std::move(line), std::move(colours));
    // The map's lap may have changed, so the mark is placed again.
    if (m_cursor)
        setCursorDistance(*m_cursor);
}

QString TelemetryWindow::lapLabel(size_t lap) const
{
    // The files are in the title; the charts name the laps by their order and time.
    const std::optional<qint32> ms = m_traces.laps[lap].lap.header.lapMs();
    return QStringLiteral("%1: %2").arg(lap + 1).arg(ms ? ValueTexts::formatMilliseconds(*ms)
                                                        : QStringLiteral("no lap time"));
}

std::optional<size_t> TelemetryWindow::sampleAt(size_t lap, double distance) const
{
    const RafTrace::Samples &s = m_samples[lap];
    if (s.size() == 0 || distance < 0)
        return std::nullopt;
    // Rounds to the nearest sample: a distance 0.4 Step past sample 7 gives 7, and 0.6 Step past
    // gives 8. Distances beyond a lap's last sample give nothing.
    const auto index = size_t(std::llround(distance / Step));
    if (index >= s.size())
        return std::nullopt;
    return index;
}

void TelemetryWindow::setCursorDistance(double distance)
{
    m_cursor = distance;
    for (TraceChartView *view : std::as_const(m_charts))
        view->setCursorDistance(distance);
    m_readout->setText(readout());
    if (!m_map || m_samples.empty())
        return;
    // Uses the same lap as drawMap, so the mark sits on the drawn line.
    const size_t lap = m_mapColours->currentIndex() == 1 && !m_deltas.empty() ? 1 : 0;
    if (const std::optional<size_t> at = sampleAt(lap, distance))
        m_map->setMark(QPointF(m_samples[lap].x[*at], m_samples[lap].y[*at]));
    else
        m_map->setMark(std::nullopt);
}

QString TelemetryWindow::readout() const
{
    // Empty until the pointer has been over a chart.
    if (!m_cursor || m_samples.empty())
        return {};
    QStringList parts{QStringLiteral("%1 m").arg(*m_cursor, 0, 'f', 0)};
    for (size_t k = 0; k < m_samples.size(); ++k) {
        const std::optional<size_t> at = sampleAt(k, *m_cursor);
        if (!at)
            continue;
        const RafTrace::Samples &s = m_samples[k];
        QString part = QStringLiteral("%1: %2 s, %3 km/h, throttle %4%, brake %5%, gear %6, %7 rpm")
                           .arg(lapLabel(k))
                           .arg(s.time[*at], 0, 'f', 3)
                           .arg(s.speedKmh[*at], 0, 'f', 1)
                           .arg(qRound(s.throttle[*at] * 100))
                           .arg(qRound(s.brake[*at] * 100))
                           .arg(RafFile::gearText(s.gear[*at]))
                           .arg(qRound(rpmOf(s.engineSpeed[*at])));
        // Later laps add their delta, but only where their delta reaches this sample.
        if (k > 0) {
            const RafTrace::Delta &delta = m_deltas[k - 1];
            if (*at < delta.seconds.size())
                part +=
                    QStringLiteral(", ") + signedSeconds(delta.seconds[*at]) + QStringLiteral(" s");
        }
        parts << part;
    }
    return parts.join(QStringLiteral("   |   "));
}

// Builds a CSV table with one row per Step of distance. Each lap gets eight columns, prefixed with
// its number when there are several laps, and each delta gets one column named after lap k + 2.
// For example, two laps give 1 + 16 + 1 = 18 columns.
ExportTable TelemetryWindow::table() const
{
    ExportTable table;
    table.title = windowTitle();
    table.captions << QStringLiteral("Distance");
    const bool several = m_samples.size() > 1;
    const QStringList fields = {QStringLiteral("Time"),     QStringLiteral("Speed"),
                                QStringLiteral("Throttle"), QStringLiteral("Brake"),
                                QStringLiteral("Gear"),     QStringLiteral("RPM"),
                                QStringLiteral("X"),        QStringLiteral("Y")};
    size_t longest = 0;
    for (size_t k = 0; k < m_samples.size(); ++k) {
        longest = std::max(longest, m_samples[k].size());
        for (const QString &field : fields)
            table.captions << (several ? QStringLiteral("%1 %2").arg(k + 1).arg(field) : field);
    }
    for (size_t k = 0; k < m_deltas.size(); ++k)
        table.captions << QStringLiteral("%1 Delta").arg(k + 2);
    for (size_t i = 0; i < longest; ++i) {
        QStringList cells{QString::number(double(i) * Step, 'f', 1)};
        for (const RafTrace::Samples &s : m_samples) {
            // A lap that ends sooner gets empty cells, so the later columns stay under their
            // captions.
            if (i >= s.size()) {
                for (qsizetype f = 0; f < fields.size(); ++f)
                    cells << QString();
                continue;
            }
            cells << QString::number(s.time[i], 'f', 3) << QString::number(s.speedKmh[i], 'f', 1)
                  << QString::number(s.throttle[i], 'f', 3) << QString::number(s.brake[i], 'f', 3)
                  << RafFile::gearText(s.gear[i])
                  << QString::number(qRound(rpmOf(s.engineSpeed[i])))
                  << QString::number(s.x[i], 'f', 2) << QString::number(s.y[i], 'f', 2);
        }
        for (const RafTrace::Delta &delta : m_deltas)
            cells << (i < delta.seconds.size() ? QString::number(delta.seconds[i], 'f', 3)
                                               : QString());
        table.rows.append(ExportRow::dataRow(cells));
    }
    return table;
}

QByteArray TelemetryWindow::picture() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Grabs the charts, map and readout, without the buttons. A failed encoding gives an empty
    // array.
    if (!m_content->grab().toImage().save(&buffer, "PNG"))
        return {};
    return png;
}
