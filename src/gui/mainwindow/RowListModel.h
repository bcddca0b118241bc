// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/mainwindow/ListModel.h"

#include <vector>

// A list over rows the core built and keeps: the caller owns them and calls rowsReset()
// whenever they were replaced.
template <typename Row> class RowListModel : public ListModel
{
public:
    using ListModel::ListModel;

    void setRows(const std::vector<Row> *rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    void rowsReset()
    {
        beginResetModel();
        endResetModel();
    }
    const Row *row(int index) const
    {
        if (!m_rows || index < 0 || size_t(index) >= m_rows->size())
            return nullptr;
        return &(*m_rows)[size_t(index)];
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    // A sort asks for two cells at every comparison: checked here without the virtual counts.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || !m_rows || row < 0 || size_t(row) >= m_rows->size() || column < 0 ||
            column >= this->columns().size())
            return {};
        return this->createIndex(row, column);
    }

protected:
    const std::vector<Row> *m_rows = nullptr;
};

// A list whose rows carry their folded search texts and their stars.
template <typename Row> class MarkedRowListModel : public RowListModel<Row>
{
public:
    using RowListModel<Row>::RowListModel;

    bool searchable() const override { return true; }
    const QString *searchText(int index) const override
    {
        const Row *r = this->row(index);
        return r ? &r->searchText : nullptr;
    }
    bool isFavourite(int index) const override
    {
        const Row *r = this->row(index);
        return r && r->favourite;
    }
};
