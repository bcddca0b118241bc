// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SprColumns.h"
#include "gui/mainwindow/RowListModel.h"

#include <vector>

class Pictures;

// The single-player list over the rows the list builder made: one row per replay, the lap-time
// comparison coloured while the highlight is on, old versions marked while the obsolete
// highlight is active. The columns and their numbers are SprColumns'.
class SprTableModel final : public MarkedRowListModel<SprRow>, public SprColumns
{
    Q_OBJECT
public:
    struct Highlights
    {
        bool laptimes = true;
        bool obsolete = false;
        QString obsoleteMinVersion;
    };

    explicit SprTableModel(const Pictures &pictures, QObject *parent = nullptr);

    void setHighlights(const Highlights &highlights);
    // The world-record, benchmark and personal-best cells were recomputed in place.
    void referenceColumnsChanged();
    // The user column's caption follows the driver-name setting.
    void setUserCaption(bool useLocalPlayerName);
    // The user cells were recomputed in place.
    void userColumnChanged();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    bool hasSortValues() const override { return true; }
    SortValue sortValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString theoreticalBestFooter(const QList<int> *rows) const;
    QString emptyText() const override { return QStringLiteral("<No replays found>"); }
    int favouriteColumn() const override { return Favourite; }

private:
    static const ListColumn<SprRow> &columnAt(int column) { return all()[size_t(column)]; }
    static QString text(const SprRow &row, int column) { return columnAt(column).text(row, {}); }
    CellStyle cellStyle(const SprRow &row, int column) const;

    const Pictures &m_pictures;
    Highlights m_highlights;
    QString m_userCaption = QStringLiteral("Username");
};
