// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/GroupedListModel.h"

#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListSortProxy.h"

#include <algorithm>

namespace {
// This is the internal id of group rows. Child rows carry childId(group), which is never zero for
// a group index of 0 or more, so this value alone tells the two kinds of index apart.
constexpr quintptr TopLevel = 0;
// A child's internal id names its group. Kept in the high bits so that index hashes (row,
// column and id added up) stay apart across groups.
constexpr int GroupShift = 24;
// For example, group 0 gives 1 << 24 and group 2 gives 3 << 24. groupOfId reverses this: (3 << 24)
// >> 24, minus 1, gives 2.
quintptr childId(int group)
{
    return quintptr(group + 1) << GroupShift;
}
int groupOfId(quintptr id)
{
    return int(id >> GroupShift) - 1;
}
} // namespace

// Any change to the rows of the sorted source rebuilds every group through regroup, which resets
// this model. Only dataChanged is passed on piece by piece, and header changes go straight
// through.
GroupedListModel::GroupedListModel(ListSortProxy *source, QObject *parent)
    : QAbstractItemModel(parent), m_source(source)
{
    const auto reset = [this] { regroup(); };
    connect(source, &QAbstractItemModel::modelReset, this, reset);
    connect(source, &QAbstractItemModel::layoutChanged, this, reset);
    connect(source, &QAbstractItemModel::rowsInserted, this, reset);
    connect(source, &QAbstractItemModel::rowsRemoved, this, reset);
    connect(source, &QAbstractItemModel::rowsMoved, this, reset);
    connect(source, &QAbstractItemModel::dataChanged, this, &GroupedListModel::forwardDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
}

// Without regroupNow, the groups stay as they are until a source reset, layout change or row
// signal calls regroup.
void GroupedListModel::setGroupColumn(int column, bool regroupNow)
{
    m_column = column;
    if (regroupNow)
        regroup();
}

// Walks the source rows in their shown order and starts a new group wherever the column's text
// differs from the row before. Equal texts therefore join only when they are neighbours. Example:
// the texts A, A, B, A give {A,0,2}, {B,2,1}, {A,3,1}. With m_column at -1 the model has no rows.
void GroupedListModel::regroup()
{
    beginResetModel();
    m_groups.clear();
    if (m_column >= 0) {
        // The texts as the core rows hold them, read once per cell until the column changes; a
        // re-sort or a filter only walks them in a new order.
        const std::vector<QString> &texts = m_source->columnTexts(m_column);
        const int rows = m_source->rowCount();
        // Points into texts, which outlives the loop, so comparing with the previous row needs no
        // copy of the string.
        const QString *current = nullptr;
        for (int row = 0; row < rows; ++row) {
            // The shown row is mapped back to its core row, because texts is indexed by core row.
            const QString &value =
                texts[std::size_t(m_source->mapToSource(m_source->index(row, 0)).row())];
            if (!current || value != *current) {
                m_groups.append({value, row, 0});
                current = &value;
            }
            // Every row counts toward the group started last, including a group just appended with
            // a count of 0.
            ++m_groups.last().count;
        }
    }
    endResetModel();
}

// Example: caption "Track", value "Monza" and count 5 give "Track: Monza (", then the list's
// groupCountText, then "5)".
QString GroupedListModel::titleOf(const Group &group) const
{
    const ListModel *list = m_source->listModel();
    return list->columns().value(m_column).caption + QStringLiteral(": ") + group.value +
           QStringLiteral(" (") + list->groupCountText() + QString::number(group.count) +
           QLatin1Char(')');
}

// A text change in the grouped column can move rows between groups, so that case rebuilds
// everything. Any other change is sent again once for each group it touches, in child coordinates.
void GroupedListModel::forwardDataChanged(const QModelIndex &topLeft,
                                          const QModelIndex &bottomRight, const QList<int> &roles)
{
    // An empty role list means that every role changed.
    const bool textChanged = roles.isEmpty() || roles.contains(Qt::DisplayRole);
    if (textChanged && topLeft.column() <= m_column && m_column <= bottomRight.column()) {
        regroup();
        return;
    }
    const int first = groupOf(topLeft.row());
    const int last = groupOf(bottomRight.row());
    // The loop runs only when the first changed row falls inside a group.
    for (int g = first; g >= 0 && g <= last; ++g) {
        const Group &group = m_groups.at(g);
        // Example: a group with first 10 and count 5 holds rows 10 to 14. A change to rows 12 to
        // 20 gives top 12 - 10 = 2 and bottom min(20, 14) - 10 = 4.
        const int top = qMax(topLeft.row(), group.first) - group.first;
        const int bottom = qMin(bottomRight.row(), group.first + group.count - 1) - group.first;
        const QModelIndex parent = index(g, 0);
        Q_EMIT dataChanged(index(top, topLeft.column(), parent),
                           index(bottom, bottomRight.column(), parent), roles);
    }
}

// Binary search over the group starts, which rise because regroup appends groups in row order. It
// finds the first group starting after sourceRow; the group before that one holds the row.
// Example: starts 0, 2, 3 and row 2 give group 1. The result is -1 when there are no groups.
int GroupedListModel::groupOf(int sourceRow) const
{
    const auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), sourceRow,
                                     [](int row, const Group &g) { return row < g.first; });
    if (it == m_groups.cbegin())
        return -1;
    return int(std::distance(m_groups.cbegin(), it)) - 1;
}

// Group rows have no source row. For a child, its row is added to the first source row of its
// group.
QModelIndex GroupedListModel::mapToSource(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == TopLevel)
        return {};
    const Group &group = m_groups.at(groupOfId(index.internalId()));
    return m_source->index(group.first + index.row(), index.column());
}

// Does the reverse of mapToSource: the row becomes an offset within its group, and the id names
// the group.
QModelIndex GroupedListModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int g = groupOf(sourceIndex.row());
    if (g < 0)
        return {};
    return createIndex(sourceIndex.row() - m_groups.at(g).first, sourceIndex.column(), childId(g));
}

bool GroupedListModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == TopLevel;
}

// Top-level indexes are group rows. Children exist only under column 0 of a valid group row, so
// the tree is two levels deep.
QModelIndex GroupedListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < m_groups.size() ? createIndex(row, column, TopLevel) : QModelIndex();
    if (parent.internalId() != TopLevel || parent.column() != 0 ||
        parent.row() >= m_groups.size() || row >= m_groups.at(parent.row()).count)
        return {};
    return createIndex(row, column, childId(parent.row()));
}

// The parent of a child comes from its id alone; a group row has no parent.
QModelIndex GroupedListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevel)
        return {};
    return createIndex(groupOfId(child.internalId()), 0, TopLevel);
}

// Only column 0 of a group row has children; child rows report 0.
int GroupedListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() == TopLevel && parent.column() == 0 && parent.row() < m_groups.size())
        return m_groups.at(parent.row()).count;
    return 0;
}

int GroupedListModel::columnCount(const QModelIndex &) const
{
    return m_source->columnCount();
}

// Group rows answer GroupRowRole, and show their title only in column 0. Children pass every role
// on to the matching source cell.
QVariant GroupedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == TopLevel) {
        if (role == GroupRowRole)
            return true;
        if (role == Qt::DisplayRole && index.column() == 0)
            return titleOf(m_groups.at(index.row()));
        return {};
    }
    return mapToSource(index).data(role);
}

QVariant GroupedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source->headerData(section, orientation, role);
}

// Group rows are enabled but lack ItemIsSelectable, which is why the view cannot select them.
Qt::ItemFlags GroupedListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == TopLevel)
        return Qt::ItemIsEnabled;
    return m_source->flags(mapToSource(index));
}
