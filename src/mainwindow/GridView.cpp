#include "mainwindow/GridView.h"

#include "mainwindow/GridDelegate.h"
#include "mainwindow/GroupedListModel.h"

#include <QHeaderView>
#include <QPainter>

GridView::GridView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new GridDelegate(this));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setHighlightSections(false);
    header()->setStretchLastSection(false);

    // The lists keep their own colours whatever the look: white rows alternating with light
    // blue, dark text.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(233, 241, 250));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void GridView::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!model() || model()->rowCount() > 0 || m_emptyText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

void GridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    if (!index.data(GroupedListModel::GroupRowRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // A group row spans the whole width, whatever columns are hidden or moved.
    const QRect row(viewport()->rect().left(), option.rect.top(), viewport()->width(),
                    option.rect.height());
    painter->fillRect(row, palette().color(QPalette::Button));
    const bool current = currentIndex().isValid() && currentIndex().row() == index.row() &&
                         currentIndex().parent() == index.parent();
    QFont font = painter->font();
    font.setBold(true);
    painter->save();
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::ButtonText));
    const int indent = indentation();
    QStyleOptionViewItem branch = option;
    branch.rect = QRect(row.left(), row.top(), indent, row.height());
    branch.state |= QStyle::State_Children;
    if (isExpanded(index))
        branch.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    const QModelIndex title = index.siblingAtColumn(0);
    painter->drawText(row.adjusted(indent + 2, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      title.data().toString());
    if (current && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = row;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}
