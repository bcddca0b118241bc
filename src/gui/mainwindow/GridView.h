// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

class QPushButton;

// The table view of every list: row selection, alternating row colours, optional grid lines,
// full-width group rows, and the list's empty text when it has no rows, with a button under it
// when the way out of the empty state is one click.
class GridView final : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Rows are picked whole: bringing one into view moves the list up or down, never sideways,
    // whichever of its cells (a hidden one, too) stands for the row.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    // The width that shows a column's caption and the texts of its rows (sampled in long lists).
    int contentWidth(int column) const;
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // The caption of the button shown under the empty text; empty for none.
    void setEmptyAction(const QString &caption);
    QPushButton *emptyActionButton() const { return m_emptyButton; }

Q_SIGNALS:
    void emptyActionTriggered();

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    QRect emptyTextRect() const;
    void placeEmptyAction();

    bool m_gridLines = true;
    QString m_emptyText;
    QPushButton *m_emptyButton;
};
