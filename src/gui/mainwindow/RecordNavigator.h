// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class Pictures;
class QLabel;
class QToolButton;
class QTreeView;

// The record navigator under a list: first, previous, next and last record, and where the
// focused record stands.
class RecordNavigator final : public QWidget
{
    Q_OBJECT
public:
    RecordNavigator(QTreeView *view, const Pictures &pictures, QWidget *parent = nullptr);

    QString positionText() const;
    void refresh();

private:
    enum class Move
    {
        First,
        Previous,
        Next,
        Last,
    };
    void move(Move where);
    // Data rows of the view in display order, group rows skipped.
    QModelIndex firstRow() const;
    QModelIndex lastRow() const;
    QModelIndex nextRow(const QModelIndex &from, bool forward) const;
    int position(const QModelIndex &current, int *count) const;

    QTreeView *m_view;
    QLabel *m_position;
    QToolButton *m_buttons[4];
};
