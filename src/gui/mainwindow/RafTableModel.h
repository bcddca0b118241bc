// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/RafColumns.h"
#include "gui/mainwindow/ListModel.h"

#include <vector>

class Pictures;

// The Telemetry level of the single-player grid: one row per RAF lap of the game's analyser, a
// damaged file marked as a cut-short replay is, with the reason it was refused. The columns and
// their numbers are RafColumns'.
class RafTableModel final : public ListModel, public RafColumns
{
    Q_OBJECT
public:
    explicit RafTableModel(const Pictures &pictures, QObject *parent = nullptr);

    // The rows stay owned by the caller; call rowsReset() whenever they were replaced.
    void setRows(const std::vector<RafRow> *rows);
    void rowsReset();
    const RafRow *row(int index) const;
    void setDriverNames(const DriverNameOptions &names);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No analyser laps found>"); }
    bool searchable() const override { return true; }
    const QString *searchText(int row) const override;
    int favouriteColumn() const override { return Favourite; }
    bool isFavourite(int row) const override;
    QString groupCountText() const override { return QStringLiteral("Number of laps: "); }

private:
    static const ListColumn<RafRow> &columnAt(int column) { return all()[size_t(column)]; }

    const Pictures &m_pictures;
    const std::vector<RafRow> *m_rows = nullptr;
    DriverNameOptions m_names;
};
