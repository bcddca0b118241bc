// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QList>

class ListSortProxy;

// The rows of a sorted list under one group row per distinct value of a column, as the lists
// show them while grouping is on. Group rows count their rows; they cannot be selected.
class GroupedListModel final : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        GroupRowRole = Qt::UserRole + 100, // true on group rows
    };

    explicit GroupedListModel(ListSortProxy *source, QObject *parent = nullptr);

    // The source must be sorted by this column first. Without regroupNow the groups follow at
    // the source's next re-sort.
    void setGroupColumn(int column, bool regroupNow = true);
    int groupColumn() const { return m_column; }

    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;
    bool isGroupRow(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Group
    {
        QString value; // the column's text shared by the group's rows
        int first;
        int count;
    };

    void regroup();
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                            const QList<int> &roles);
    int groupOf(int sourceRow) const;
    // Made when shown: a list grouped by a column of many values has many groups.
    QString titleOf(const Group &group) const;

    ListSortProxy *m_source;
    int m_column = -1;
    QList<Group> m_groups;
};
