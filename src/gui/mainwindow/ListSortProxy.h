// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSortFilterProxyModel>

#include <functional>
#include <vector>

class ListModel;

struct SortKey
{
    int column;
    Qt::SortOrder order;
    bool operator==(const SortKey &other) const
    {
        return column == other.column && order == other.order;
    }
};

// Sorts a list by several columns at once (the single-player list: newest first, then track,
// then car), each in its own direction, comparing the rows' raw values; rows lacking a value
// come last in both directions.
class ListSortProxy final : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ListSortProxy(ListModel *source, QObject *parent = nullptr);

    ListModel *listModel() const { return m_source; }
    // An empty list keeps the rows in the order the core built them.
    void setSortKeys(const QList<SortKey> &keys);
    const QList<SortKey> &sortKeys() const { return m_keys; }
    // Which core rows stay in view; an empty filter keeps them all. It is asked again whenever
    // rows change, so it must read the rows as they are.
    using RowFilter = std::function<bool(int row)>;
    void setRowFilter(RowFilter filter);
    bool hasRowFilter() const { return bool(m_filter); }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Each row's place in the order of the keys. Lists with sort values get it from one sort of
    // the values, read once per cell; lessThan then compares places.
    void rankRows() const;
    bool sortsByRank() const;
    void forgetRanks() { m_ranks.clear(); }

    ListModel *m_source;
    QList<SortKey> m_keys;
    RowFilter m_filter;
    mutable std::vector<int> m_ranks;
};
