#pragma once

#include <QTreeView>

// The table view of every list: row selection, alternating row colours, optional grid lines,
// full-width group rows, and the list's empty text when it has no rows.
class GridView final : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    void setEmptyText(const QString &text) { m_emptyText = text; }
    QString emptyText() const { return m_emptyText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    bool m_gridLines = true;
    QString m_emptyText;
};
