// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/RanksTableModel.h"

#include "catalogue/HotlapColumns.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Chooses by raw column number; every column past the second takes 90 pixels, centred.
ColumnLook chartLook(int column)
{
    switch (column) {
    case 0: // Position
        return {60, Right};
    case 1: // Racer
        return {220, Left};
    default: // Lap Time, Difference
        return {90, Centre};
    }
}

// As chartLook, but for the own-hotlaps view; columns from 3 on take 90 pixels, centred.
ColumnLook mineLook(int column)
{
    switch (column) {
    case 0: // ID
        return {80, Right};
    case 1: // Car
        return {140, Left};
    case 2: // Track
        return {220, Left};
    default: // Lap Time
        return {90, Centre};
    }
}

// Both data() and compareRows pick their columns here by kind, so they stay in step with the
// designs the constructor chose.
const std::array<ListColumn<QStringList>, HotlapColumns::Count> &
columnsOf(RanksTableModel::Kind kind)
{
    return kind == RanksTableModel::Kind::HotlapChart ? HotlapColumns::chart()
                                                      : HotlapColumns::mine();
}

} // namespace

// The kind picks both the column set and its looks, and it does not change afterwards.
RanksTableModel::RanksTableModel(Kind kind, QObject *parent)
    : ListModel(kind == Kind::HotlapChart
                    ? designsOf(HotlapColumns::ChartView, HotlapColumns::chart(), chartLook)
                    : designsOf(HotlapColumns::MineView, HotlapColumns::mine(), mineLook),
                parent),
      m_kind(kind)
{
}

// Takes the rows by value and moves them in. The reset signals around the swap make views drop
// every index into the old rows.
void RanksTableModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A flat list: a valid parent has no children.
int RanksTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RanksTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end, and invalid indexes, have no data.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ListColumn<QStringList> &column = columnsOf(m_kind)[size_t(index.column())];
    const QStringList &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return column.text(row, {});
    case RawRole:
        return rawValue(column, row, {});
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    default:
        return {};
    }
}

int RanksTableModel::compareRows(int a, int b, int column) const
{
    // Both rows are read with at(), so a and b must be valid row numbers.
    return compareCells(columnsOf(m_kind)[size_t(column)], m_rows.at(a), m_rows.at(b), {});
}
