// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListSortProxy.h"

#include "gui/mainwindow/ListModel.h"

ListSortProxy::ListSortProxy(ListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    setDynamicSortFilter(true);
}

void ListSortProxy::setSortKeys(const QList<SortKey> &keys)
{
    m_keys = keys;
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

bool ListSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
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
