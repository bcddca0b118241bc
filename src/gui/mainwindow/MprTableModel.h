// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprColumns.h"
#include "gui/mainwindow/RowListModel.h"

#include <vector>

class Pictures;

// The multiplayer list: one row per race, the winner named by the driver-name rule as it stands
// when the cell is shown. The columns and their numbers are MprColumns'.
class MprTableModel final : public MarkedRowListModel<MprRow>, public MprColumns
{
    Q_OBJECT
public:
    explicit MprTableModel(const Pictures &pictures, QObject *parent = nullptr);

    void setDriverNames(const DriverNameOptions &options);
    void setObsoleteHighlight(bool active, const QString &minimumVersion);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    bool hasSortValues() const override { return true; }
    SortValue sortValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No replays found>"); }
    int favouriteColumn() const override { return Favourite; }

private:
    static const ListColumn<MprRow> &columnAt(int column) { return all()[size_t(column)]; }
    QString text(const MprRow &row, int column) const
    {
        return columnAt(column).text(row, m_names);
    }

    const Pictures &m_pictures;
    DriverNameOptions m_names;
    bool m_obsoleteActive = false;
    QString m_obsoleteMinimum;
};
