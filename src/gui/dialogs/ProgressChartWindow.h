// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/PersonalRecords.h"

#include <QDialog>

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QScatterSeries;

// "Progress Chart": every lap of one car on one track by its replay's date, the best so far as a
// step line and the world record, benchmark and online personal best as level lines. A point
// names its replay and lap when the pointer rests on it and asks for its replay when clicked.
class ProgressChartWindow final : public QDialog
{
    Q_OBJECT
public:
    struct Exports
    {
        std::function<void(const QByteArray &png)> png;
        std::function<void(const QByteArray &svg)> svg;
    };

    explicit ProgressChartWindow(Exports exports, QWidget *parent = nullptr);

    void showProgress(const LapProgress &progress);
    const LapProgress &progress() const { return m_progress; }
    QChart *chart() const { return m_chart; }
    QScatterSeries *laps() const { return m_laps; }
    // What the pointer on a point of laps() is told; empty for a place that is no point.
    QString pointHint(const QPointF &point) const;
    // Where a value of laps() is drawn, in the coordinates of the chart's viewport.
    QPoint placeOf(const QPointF &point) const;
    QWidget *chartViewport() const;
    // The chart as drawn, as a picture and as a drawing; empty when it could not be made.
    QByteArray picture() const;
    QByteArray drawing() const;

Q_SIGNALS:
    // A point was clicked: its replay's file.
    void replayClicked(const QString &file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillChart();
    // The point of laps() at a place, -1 for none.
    int pointAt(const QPointF &point) const;

    Exports m_exports;
    LapProgress m_progress;
    QLabel *m_summary;
    QChart *m_chart;
    QChartView *m_chartView;
    QScatterSeries *m_laps = nullptr;
};
