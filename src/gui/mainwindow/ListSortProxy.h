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
    // Each core row's text in a column as the list shows it, read once and kept until the
    // column's cells change: the groups compare them after every re-sort.
    const std::vector<QString> &columnTexts(int column) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // Each row's place in the order of the keys. Lists with sort values get it from the places
    // of the rows in each key's column; lessThan then compares places.
    void rankRows() const;
    bool sortsByRank() const;
    // Each row's place among the distinct values of a column, ascending, -1 where it lacks one.
    // Read once per cell and kept until the column's cells change, so that sorting again by
    // other keys, or grouping, reads and folds no cell again.
    const std::vector<int> &columnPlaces(int column) const;
    void forgetRanks() { m_ranks.clear(); }
    void forgetAll();
    void forgetColumns(int first, int last);

    ListModel *m_source;
    QList<SortKey> m_keys;
    RowFilter m_filter;
    mutable std::vector<int> m_ranks;
    mutable std::vector<std::vector<int>> m_columnPlaces;
    mutable std::vector<std::vector<QString>> m_columnTexts;
};
