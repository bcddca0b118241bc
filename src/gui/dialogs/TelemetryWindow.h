// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/TelemetryController.h"
#include "catalogue/RafTrace.h"

#include <QChartView>
#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineSeries;
class TrackMapView;
struct ExportTable;

// One chart of the traces window: the distance along the track across, the split points and
// the cursor drawn over the plot; the pointer moving over it moves the cursor.
class TraceChartView final : public QChartView
{
    Q_OBJECT
public:
    explicit TraceChartView(QChart *chart, QWidget *parent = nullptr);

    void setSplits(std::vector<double> distances);
    void setCursorDistance(std::optional<double> distance);
    // The pixel columns of the plot, for the lines drawn in it.
    int plotColumns() const;

Q_SIGNALS:
    void cursorMoved(double distance);
    void resized();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    std::vector<double> m_splits;
    std::optional<double> m_cursor;
};

// "Traces": one or more RAF laps against the distance along the track: speed, throttle and
// brake, gear and engine speed, and for two or more laps the time each loses (positive) or
// gains against the first, with the split points marked. One cursor runs through every chart
// and the map, where the first lap's line is coloured by its speed or the second's by the time
// it loses or gains there.
class TelemetryWindow final : public QDialog
{
    Q_OBJECT
public:
    struct Exports
    {
        std::function<void(const ExportTable &table)> csv;
        std::function<void(const QByteArray &png)> png;
    };
    // The step of the traces, metres: fine enough for any corner, the numbers under the cursor
    // read from it.
    static constexpr double Step = 1.0;

    explicit TelemetryWindow(Exports exports, QWidget *parent = nullptr);

    void showTraces(const TelemetryController::Traces &traces);

    // The whole data behind the charts.
    const std::vector<RafTrace::Samples> &samples() const { return m_samples; }
    // Of lap k + 1 against the first.
    const std::vector<RafTrace::Delta> &deltas() const { return m_deltas; }
    QList<TraceChartView *> charts() const { return m_charts; }
    TrackMapView *map() const { return m_map; }
    // The values at a distance, as the line under the charts shows them.
    QString readout() const;
    void setCursorDistance(double distance);
    // Colours the map by the delta (true) or the speed.
    void setMapByDelta(bool byDelta);
    // Everything at every step, for the CSV export.
    ExportTable table() const;
    QByteArray picture() const;

private:
    // A line series of a chart, with the whole data behind it.
    struct Line
    {
        QLineSeries *series;
        const std::vector<double> *x;
        std::vector<double> y;
    };

    void fillCharts();
    void drawLines(TraceChartView *view);
    void drawMap();
    QString lapLabel(size_t lap) const;
    // The sample at a distance of a lap; none past its end.
    std::optional<size_t> sampleAt(size_t lap, double distance) const;

    Exports m_exports;
    TelemetryController::Traces m_traces;
    std::vector<RafTrace::Samples> m_samples;
    std::vector<RafTrace::Delta> m_deltas;
    std::vector<double> m_splits;
    std::optional<double> m_cursor;
    QList<TraceChartView *> m_charts;
    QHash<const TraceChartView *, std::vector<Line>> m_lines;
    TraceChartView *m_deltaChart;
    TrackMapView *m_map = nullptr;
    QWidget *m_mapHolder;
    QComboBox *m_mapColours;
    QLabel *m_readout;
    QLabel *m_refusal;
    QWidget *m_content;
};
