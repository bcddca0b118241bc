// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/LapComparison.h"

#include <QDialog>

#include <functional>

class QBarCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QTableWidget;
class QValueAxis;
struct ExportTable;

// "Lap Compare": the laps sector by sector with the references, each sector cell coloured by
// the time it loses to the best of the replays, and a chart of those losses per replay.
class LapCompareWindow final : public QDialog
{
    Q_OBJECT
public:
    struct Exports
    {
        std::function<void(const ExportTable &table)> csv;
        std::function<void(const ExportTable &table)> html;
        std::function<void(const QByteArray &png)> png;
    };

    LapCompareWindow(Exports exports, QWidget *parent = nullptr);

    void showComparison(const LapComparison &comparison);
    // "Delta Traces..." opens the traces of the compared laps the game's analyser holds: offered
    // when laps > 1, and runs open.
    void setDeltaTraces(int laps, std::function<void()> open);
    // The table and chart as one picture.
    QByteArray picture() const;

private:
    void fillTable();
    void fillChart();

    Exports m_exports;
    LapComparison m_comparison;
    QLabel *m_leftOut;
    QTableWidget *m_table;
    QChart *m_chart;
    QChartView *m_chartView;
    QWidget *m_content;
    class QPushButton *m_deltaTraces;
    std::function<void()> m_openDeltaTraces;
};
