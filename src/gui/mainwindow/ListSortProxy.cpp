// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListSortProxy.h"

#include "gui/mainwindow/ListModel.h"

#include <algorithm>
#include <numeric>

ListSortProxy::ListSortProxy(ListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    // Connected before the proxy's own handlers, which sort again at once: the places must be
    // gone by then.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &ListSortProxy::forgetRanks);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListSortProxy::forgetRanks);
    connect(source, &QAbstractItemModel::rowsInserted, this, &ListSortProxy::forgetRanks);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &ListSortProxy::forgetRanks);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (const SortKey &key : std::as_const(m_keys)) {
                    if (topLeft.column() <= key.column && key.column <= bottomRight.column()) {
                        forgetRanks();
                        return;
                    }
                }
            });
    setSourceModel(source);
    setDynamicSortFilter(true);
}

void ListSortProxy::setSortKeys(const QList<SortKey> &keys)
{
    m_keys = keys;
    forgetRanks();
    if (m_keys.isEmpty()) {
        sort(-1);
        return;
    }
    // Every direction lives in the keys; the proxy itself always sorts "ascending" by them.
    if (sortColumn() == 0 && sortOrder() == Qt::AscendingOrder)
        invalidate();
    else
        sort(0, Qt::AscendingOrder);
}

bool ListSortProxy::sortsByRank() const
{
    return m_source->hasSortValues() && !m_keys.isEmpty();
}

void ListSortProxy::rankRows() const
{
    const int count = m_source->rowCount();
    std::vector<std::vector<ListModel::SortValue>> values(std::size_t(m_keys.size()));
    for (qsizetype k = 0; k < m_keys.size(); ++k) {
        values[std::size_t(k)].reserve(std::size_t(count));
        for (int row = 0; row < count; ++row)
            values[std::size_t(k)].push_back(m_source->sortValue(row, m_keys.at(k).column));
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            const ListModel::SortValue &x = values[std::size_t(k)][std::size_t(a)];
            const ListModel::SortValue &y = values[std::size_t(k)][std::size_t(b)];
            if (x.lacks != y.lacks)
                return !x.lacks;
            if (x.lacks)
                continue;
            const int compared = ListModel::compareSortValues(x, y);
            if (compared != 0)
                return m_keys.at(k).order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        }
        return a < b;
    });
    m_ranks.assign(std::size_t(count), 0);
    for (int place = 0; place < count; ++place)
        m_ranks[std::size_t(order[std::size_t(place)])] = place;
}

bool ListSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (sortsByRank()) {
        if (m_ranks.size() != std::size_t(m_source->rowCount()))
            rankRows();
        return m_ranks[std::size_t(left.row())] < m_ranks[std::size_t(right.row())];
    }
    for (const SortKey &key : m_keys) {
        const bool leftLacks = m_source->lacksValue(left.row(), key.column);
        if (leftLacks != m_source->lacksValue(right.row(), key.column))
            return !leftLacks;
        const int order = m_source->compareRows(left.row(), right.row(), key.column);
        if (order != 0)
            return key.order == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    return left.row() < right.row();
}

void ListSortProxy::setRowFilter(RowFilter filter)
{
    if (!filter && !m_filter)
        return;
    m_filter = std::move(filter);
    // One layout change for the whole list: a removal per range of hidden rows would cost the
    // views and the groups a pass each.
    invalidate();
}

bool ListSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return sourceParent.isValid() || !m_filter || m_filter(sourceRow);
}
