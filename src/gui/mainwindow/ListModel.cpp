// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListModel.h"

ListModel::ListModel(QList<ColumnDesign> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

// The named opening columns keep their given order, and every other index is appended once after
// them. Example: five columns with opening columns {3, 1} give {3, 1, 0, 2, 4}.
QList<int> ListModel::openingOrder() const
{
    QList<int> order = m_openingColumns;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!order.contains(c))
            order.append(c);
    }
    return order;
}

// A table has rows only under the root, so any valid parent has zero columns.
int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Only horizontal sections within the column range answer. The tooltip shows the caption even
// where the header hides it.
QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const ColumnDesign &column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.captionShown ? column.caption : QString();
    case Qt::ToolTipRole:
        return column.caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool ListModel::lacksValue(int, int) const
{
    return false;
}

QString ListModel::summary(int, const QList<int> *) const
{
    return {};
}

// If either side is text, both are compared as text with letter case ignored. Otherwise they are
// compared as numbers.
int ListModel::compareSortValues(const SortValue &a, const SortValue &b)
{
    if (a.isText || b.isText)
        return compareText(a.text, b.text);
    return compareValues(a.number, b.number);
}

// A lacking value sorts after a present one. When x lacks and y does not, the result is 1 - 0 = 1.
// Two lacking cells compare as equal.
int ListModel::compareBySortValues(int a, int b, int column) const
{
    const SortValue x = sortValue(a, column);
    const SortValue y = sortValue(b, column);
    if (x.lacks || y.lacks)
        return int(x.lacks) - int(y.lacks);
    return compareSortValues(x, y);
}

int ListModel::compareText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

QVariant ListModel::alignment(int column) const
{
    return QVariant::fromValue(m_columns.at(column).alignment);
}

// Rows out of range are ignored. The signal covers every column and names no roles, which means
// all roles changed.
void ListModel::rowChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}
