// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ProgressChartWindow.h"

#include "catalogue/SectorTimes.h"
#include "replay/ValueTexts.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A short name for the shared lap-time formatter. Every lap, axis label, legend entry and hint in
// this window goes through it.
QString time(qint64 ms)
{
    return ValueTexts::formatMilliseconds(ms);
}

// A gain in seconds under a minute, as people say it ("5.973 s"); longer ones as lap times.
QString gainText(qint64 ms)
{
    // Example: 5973 ms gives "5.973 s". From 60000 ms up, the lap-time form is used instead.
    return ms < 60000 ? QString::number(double(ms) / 1000.0, 'f', 3) + QStringLiteral(" s")
                      : time(ms);
}

// An axis label at a round value: no digits the step does not need.
QString labelText(qint64 ms, qint64 step)
{
    // The tests run from the coarsest step down, and the first that divides the step decides the
    // cut. A step of 2000 loses four characters. A step of 500 passes the second test and loses
    // two. A step of 250 reaches only the last test and loses one.
    const QString full = time(ms);
    if (step % 1000 == 0)
        return full.left(full.size() - 4);
    if (step % 100 == 0)
        return full.left(full.size() - 2);
    if (step % 10 == 0)
        return full.left(full.size() - 1);
    return full;
}

QString dayText(const QDate &date)
{
    // An invalid date shows as "-" rather than an empty text.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-");
}

// A round step for about six lap-time labels over a span of milliseconds.
qint64 labelStep(qint64 span)
{
    // The first step in the list with at most six whole steps in the span wins. Example: a span of
    // 14000 gives 7 at 2000, so 5000 is chosen (2). From a span of 4200000 up, even 600000 fits
    // seven times, and the fallback below returns it anyway.
    for (qint64 step : {10, 20, 50, 100, 200, 250, 500, 1000, 2000, 5000, 10000, 15000, 30000,
                        60000, 120000, 300000, 600000})
        if (span / step <= 6)
            return step;
    return 600000;
}

// One level line. If lap is empty, the line is not drawn. name is a plain literal, turned into the
// legend text together with the lap time.
struct Reference
{
    const char *name;
    std::optional<qint64> lap;
    QColor colour;
    Qt::PenStyle style;
};

} // namespace

// QChartView takes ownership of the chart handed to it, which is why m_chart is created without a
// parent.
ProgressChartWindow::ProgressChartWindow(Exports exports, QWidget *parent)
    : QDialog(parent), m_exports(std::move(exports)), m_summary(new QLabel(this)),
      m_chart(new QChart), m_chartView(new QChartView(m_chart, this))
{
    setObjectName(QStringLiteral("ProgressChartWindow"));
    setWindowTitle(QStringLiteral("Progress Chart"));
    resize(960, 600);

    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(300);
    // The pointer is followed over the whole chart, so that a point names itself from a few
    // pixels away, not only while the pointer is on its small marker.
    m_chartView->viewport()->setMouseTracking(true);
    // This sends the viewport's mouse moves through eventFilter below, which shows the point
    // hints.
    m_chartView->viewport()->installEventFilter(this);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Export buttons are not auto-default, so pressing Enter never starts an export.
    const auto addExport = [this, buttons](const QString &caption, auto run) {
        QPushButton *button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
    };
    addExport(QStringLiteral("Export &PNG..."), [this] {
        // Either export callback may be empty. Calling an empty std::function would throw, hence
        // the test.
        if (m_exports.png)
            m_exports.png(picture());
    });
    addExport(QStringLiteral("Export &SVG..."), [this] {
        if (m_exports.svg)
            m_exports.svg(drawing());
    });
    // The Close button has the reject role, so it closes through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_chartView, 1);
    layout->addWidget(buttons);
}

void ProgressChartWindow::showProgress(const LapProgress &progress)
{
    // pointAt and pointHint index this copy, so it must hold the same points fillChart draws from.
    m_progress = progress;
    const QString subject = progress.car + QStringLiteral(" on ") + progress.track;
    setWindowTitle(QStringLiteral("Progress Chart - ") + subject);
    // The pictures exported carry what they show.
    m_chart->setTitle(subject);

    QString summary;
    const std::vector<ProgressPoint> &points = progress.points;
    if (points.empty()) {
        summary = QStringLiteral("No replay of %1 on %2 has a lap time.")
                      .arg(progress.car, progress.track);
    } else {
        const ProgressPoint &first = points.front();
        const ProgressPoint &last = points.back();
        // The last point's bestSoFar is taken as the overall best, so points are expected in the
        // order their bests were reached. Example: a first lap of 65000 and a last best of 59027
        // add ", 5.973 s faster than the first".
        summary = points.size() == 1 ? QStringLiteral("1 lap on %1").arg(dayText(first.date))
                                     : QStringLiteral("%1 laps from %2 to %3")
                                           .arg(QString::number(points.size()), dayText(first.date),
                                                dayText(last.date));
        summary += QStringLiteral(": best %1").arg(time(last.bestSoFar));
        if (last.bestSoFar < first.lap)
            summary += QStringLiteral(", %1 faster than the first")
                           .arg(gainText(first.lap - last.bestSoFar));
        if (progress.worldRecord)
            summary += QStringLiteral(", %1 to the world record")
                           .arg(SectorTimes::gapText(last.bestSoFar, *progress.worldRecord));
        summary += QLatin1Char('.');
    }
    if (!progress.leftOut.isEmpty()) {
        QStringList files;
        for (const LapProgress::LeftOut &replay : progress.leftOut)
            files << replay.file + QStringLiteral(" (") + replay.reason + QLatin1Char(')');
        summary += QStringLiteral("\nLeft out: ") + files.join(QStringLiteral("; "));
    }
    m_summary->setText(summary);
    fillChart();
}

void ProgressChartWindow::fillChart()
{
    // showProgress can run more than once, so the previous series and axes come off before new
    // ones are built. The old m_laps goes with its series, along with its click connection.
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);
    m_laps = new QScatterSeries;
    m_laps->setName(QStringLiteral("Laps"));
    m_laps->setMarkerSize(9);
    m_laps->setColor(QColor(70, 110, 180));
    m_laps->setBorderColor(QColor(40, 48, 64));
    auto *best = new QLineSeries;
    best->setName(QStringLiteral("Best so far"));
    QPen bestPen(QColor(208, 96, 32));
    bestPen.setWidthF(2.0);
    best->setPen(bestPen);

    qint64 lowest = 0;
    qint64 highest = 0;
    qint64 earliest = 0;
    qint64 latest = 0;
    bool any = false;
    // The first call sets all four bounds to its values. Each later call only widens them.
    const auto include = [&](qint64 at, qint64 lap) {
        lowest = any ? std::min(lowest, lap) : lap;
        highest = any ? std::max(highest, lap) : lap;
        earliest = any ? std::min(earliest, at) : at;
        latest = any ? std::max(latest, at) : at;
        any = true;
    };
    // The step line turns where the best comes down and runs on to the last lap.
    std::optional<qint64> previousBest;
    qint64 lastAt = 0;
    for (const ProgressPoint &point : m_progress.points) {
        if (!point.time.isValid())
            continue; // a file gone since the list was built has no day to stand on
        const qint64 at = point.time.toMSecsSinceEpoch();
        m_laps->append(double(at), double(point.lap));
        if (!previousBest || point.bestSoFar < *previousBest) {
            if (previousBest)
                best->append(double(at), double(*previousBest));
            best->append(double(at), double(point.bestSoFar));
        }
        previousBest = point.bestSoFar;
        lastAt = at;
        include(at, point.lap);
    }
    // previousBest is set only after at least one append, so reading the last point is never done
    // on an empty series.
    if (previousBest && best->at(best->count() - 1).x() < double(lastAt))
        best->append(double(lastAt), double(*previousBest));
    const Reference references[] = {
        {"World Record", m_progress.worldRecord, QColor(192, 48, 48), Qt::DashLine},
        {"Benchmark", m_progress.benchmark, QColor(80, 140, 60), Qt::DashLine},
        {"Online PB", m_progress.onlinePB, QColor(128, 80, 176), Qt::DotLine},
    };
    // With no dated lap, the ranges centre on now and a one-minute lap, so the axes still get
    // sensible bounds.
    if (!any) {
        // An empty chart still shows its axes, a day around now.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        include(now, 60000);
    }
    // References only lower the bottom of the lap range. The top is left to the laps and the
    // margin.
    for (const Reference &reference : references)
        if (reference.lap)
            lowest = std::min(lowest, *reference.lap);
    // A little room around the laps, and a day on each side of a single one.
    const qint64 margin = std::max<qint64>(200, (highest - lowest) / 12);
    lowest = std::max<qint64>(0, lowest - margin);
    highest += margin;
    // The padding is at least one day, or a thirtieth of the date span if that is more. This keeps
    // a single replay off the chart's edges.
    const qint64 days = std::max<qint64>(24LL * 3600 * 1000, (latest - earliest) / 30);
    earliest -= days;
    latest += days;

    m_chart->addSeries(best);
    for (const Reference &reference : references) {
        if (!reference.lap)
            continue;
        auto *line = new QLineSeries;
        line->setName(QString::fromLatin1(reference.name) + QLatin1Char(' ') +
                      time(*reference.lap));
        QPen pen(reference.colour);
        pen.setWidthF(1.5);
        pen.setStyle(reference.style);
        line->setPen(pen);
        line->append(double(earliest), double(*reference.lap));
        line->append(double(latest), double(*reference.lap));
        m_chart->addSeries(line);
    }
    m_chart->addSeries(m_laps);

    auto *dates = new QDateTimeAxis;
    // A span over 90 days, counting the padding, drops the day from the labels.
    dates->setFormat(latest - earliest > 90LL * 24 * 3600 * 1000 ? QStringLiteral("MMM yyyy")
                                                                 : QStringLiteral("d MMM yyyy"));
    dates->setTickCount(7);
    dates->setRange(QDateTime::fromMSecsSinceEpoch(earliest, Qt::UTC),
                    QDateTime::fromMSecsSinceEpoch(latest, Qt::UTC));
    dates->setTitleText(QStringLiteral("Replay date"));
    m_chart->addAxis(dates, Qt::AlignBottom);

    // Lap times as the lists write them, at round values.
    auto *laps = new QCategoryAxis;
    laps->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const qint64 step = labelStep(highest - lowest);
    // The first label is lowest rounded up to a multiple of step. Example: 59000 to 73000 gives
    // step 5000 and labels at 60000, 65000 and 70000.
    for (qint64 value = (lowest + step - 1) / step * step; value <= highest; value += step)
        laps->append(labelText(value, step), double(value));
    laps->setRange(double(lowest), double(highest));
    laps->setTitleText(QStringLiteral("Lap time"));
    m_chart->addAxis(laps, Qt::AlignLeft);

    // Every series, including the best line and the reference lines, is attached to both axes.
    // Otherwise it would not be placed on the shared scales.
    for (QAbstractSeries *series : m_chart->series()) {
        series->attachAxis(dates);
        series->attachAxis(laps);
    }

    // The connection is made again on each fill, because m_laps is a new series each time.
    connect(m_laps, &QScatterSeries::clicked, this, [this](const QPointF &point) {
        const int index = pointAt(point);
        if (index >= 0)
            Q_EMIT replayClicked(m_progress.points[size_t(index)].file);
    });
}

// Points with an invalid time are skipped here, just as fillChart skipped them, so the indices
// returned still point into m_progress.points. If no point lies within 12 pixels on screen, the
// result is -1. It is also -1 when there is no dated point at all.
int ProgressChartWindow::pointAt(const QPointF &point) const
{
    // The series hands over its own values; a click between two points takes the nearer one
    // on the screen.
    int nearest = -1;
    qreal nearestDistance = 0;
    const QPointF at = m_chart->mapToPosition(point, m_laps);
    for (size_t i = 0; i < m_progress.points.size(); ++i) {
        const ProgressPoint &candidate = m_progress.points[i];
        if (!candidate.time.isValid())
            continue;
        const QPointF value(double(candidate.time.toMSecsSinceEpoch()), double(candidate.lap));
        if (value == point)
            return int(i);
        const qreal distance = QLineF(at, m_chart->mapToPosition(value, m_laps)).length();
        if (nearest < 0 || distance < nearestDistance) {
            nearest = int(i);
            nearestDistance = distance;
        }
    }
    return nearestDistance <= 12 ? nearest : -1;
}

QString ProgressChartWindow::pointHint(const QPointF &point) const
{
    const int index = pointAt(point);
    if (index < 0)
        return {};
    const ProgressPoint &lap = m_progress.points[size_t(index)];
    QString hint = lap.file + QLatin1Char('\n') +
                   QStringLiteral("Lap %1 on %2").arg(time(lap.lap), dayText(lap.date));
    // Example: a lap of 61500 with a best of 59027 reads "2.473 s off the best so far".
    if (lap.lap == lap.bestSoFar)
        hint += QStringLiteral("\nBest so far");
    else
        hint += QStringLiteral("\n%1 off the best so far (%2)")
                    .arg(gainText(lap.lap - lap.bestSoFar), time(lap.bestSoFar));
    return hint;
}

QPoint ProgressChartWindow::placeOf(const QPointF &point) const
{
    // mapToPosition gives scene coordinates, which the view then turns into its own viewport
    // coordinates.
    return m_chartView->mapFromScene(m_chart->mapToPosition(point, m_laps));
}

QWidget *ProgressChartWindow::chartViewport() const
{
    return m_chartView->viewport();
}

bool ProgressChartWindow::eventFilter(QObject *watched, QEvent *event)
{
    // m_laps is null until the first showProgress, so mouse moves are ignored until then.
    if (watched == m_chartView->viewport() && event->type() == QEvent::MouseMove && m_laps) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QString hint = pointHint(m_chart->mapToValue(m_chartView->mapToScene(at), m_laps));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(m_chartView->viewport()->mapToGlobal(at), hint,
                               m_chartView->viewport());
    }
    // The event is always passed on, so the viewport still gets its own mouse handling.
    return QDialog::eventFilter(watched, event);
}

QByteArray ProgressChartWindow::picture() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // grab() draws the view at its current on-screen size. If the encoding fails, the empty array
    // the header promises is returned.
    if (!m_chartView->grab().toImage().save(&buffer, "PNG"))
        return {};
    return png;
}

QByteArray ProgressChartWindow::drawing() const
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // The view box equals the view's size, so one SVG unit is one pixel of the window.
    generator.setSize(m_chartView->size());
    generator.setViewBox(QRect(QPoint(), m_chartView->size()));
    generator.setTitle(windowTitle());
    QPainter painter;
    // If painting cannot start, the result is empty rather than a partial drawing.
    if (!painter.begin(&generator))
        return {};
    m_chartView->render(&painter);
    painter.end();
    return svg;
}
