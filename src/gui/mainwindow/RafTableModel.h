// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/RafColumns.h"
#include "gui/mainwindow/RowListModel.h"

#include <vector>

class Pictures;

// The Telemetry level of the single-player grid: one row per RAF lap of the game's analyser, a
// damaged file marked as a cut-short replay is, with the reason it was refused. The columns and
// their numbers are RafColumns'.
class RafTableModel final : public MarkedRowListModel<RafRow>, public RafColumns
{
    Q_OBJECT
public:
    explicit RafTableModel(const Pictures &pictures, QObject *parent = nullptr);

    void setDriverNames(const DriverNameOptions &names);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No analyser laps found>"); }
    int favouriteColumn() const override { return Favourite; }
    QString groupCountText() const override { return QStringLiteral("Number of laps: "); }

private:
    static const ListColumn<RafRow> &columnAt(int column) { return all()[size_t(column)]; }

    const Pictures &m_pictures;
    DriverNameOptions m_names;
};
