// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprColumns.h"
#include "gui/mainwindow/ListModel.h"

#include <vector>

class Pictures;

// The multiplayer list: one row per race, the winner named by the driver-name rule as it stands
// when the cell is shown. The columns and their numbers are MprColumns'.
class MprTableModel final : public ListModel, public MprColumns
{
    Q_OBJECT
public:
    explicit MprTableModel(const Pictures &pictures, QObject *parent = nullptr);

    void setRows(const std::vector<MprRow> *rows);
    void rowsReset();
    const MprRow *row(int index) const;

    void setDriverNames(const DriverNameOptions &options);
    void setObsoleteHighlight(bool active, const QString &minimumVersion);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    bool hasSortValues() const override { return true; }
    SortValue sortValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No replays found>"); }
    bool searchable() const override { return true; }
    const QString *searchText(int row) const override;
    int favouriteColumn() const override { return Favourite; }
    bool isFavourite(int row) const override;

private:
    static const ListColumn<MprRow> &columnAt(int column) { return all()[size_t(column)]; }
    QString text(const MprRow &row, int column) const
    {
        return columnAt(column).text(row, m_names);
    }

    const Pictures &m_pictures;
    const std::vector<MprRow> *m_rows = nullptr;
    DriverNameOptions m_names;
    bool m_obsoleteActive = false;
    QString m_obsoleteMinimum;
};
