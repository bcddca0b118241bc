// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/mainwindow/ListModel.h"

#include <QStringList>

// A view of the ranks grid: the hotlap chart or the user's own hotlaps, one text per cell; the
// columns are HotlapColumns'.
class RanksTableModel final : public ListModel
{
    Q_OBJECT
public:
    enum class Kind
    {
        HotlapChart,
        MyHotlaps,
    };

    explicit RanksTableModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    // One text per column and row; the whole view is replaced at once.
    void setRows(QList<QStringList> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    QString emptyText() const override { return QStringLiteral("<No hotlap records found>"); }
    QString groupCountText() const override { return QStringLiteral("Number of hotlaps: "); }

private:
    Kind m_kind;
    QList<QStringList> m_rows;
};
