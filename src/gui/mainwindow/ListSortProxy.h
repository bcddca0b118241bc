// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSortFilterProxyModel>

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

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ListModel *m_source;
    QList<SortKey> m_keys;
};
