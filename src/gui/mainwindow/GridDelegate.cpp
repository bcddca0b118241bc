// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/GridDelegate.h"

#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListModel.h"

#include <QApplication>
#include <QPainter>

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base sizeHint also runs through this override, so selected rows are measured in the same
    // bold font they are drawn in.
    if (option->state & QStyle::State_Selected)
        option->font.setBold(true);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Room below the text for underscores and descenders, and for the bold selected rows.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Four pixels more than the style asks, and never under 20: a 16 px hint becomes 20, an 18 px
    // one 22.
    size.setHeight(qMax(size.height() + 4, 20));
    return size;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const QVariant arrow = index.data(ListModel::ArrowRole);
    const QVariant picture = index.data(Qt::DecorationRole);
    // The arrow role comes first: a cell with an arrow goes to paintArrowCell even when it also
    // has a picture.
    if (arrow.isValid()) {
        paintArrowCell(painter, option, index, arrow.value<QPixmap>());
    } else if (picture.isValid() && index.data(Qt::DisplayRole).toString().isEmpty()) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Without the icon and the decoration flag the style draws the background, selection and
        // focus but no picture at the left; the picture is then drawn centred by hand.
        cell.icon = QIcon();
        cell.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const QPixmap pixmap = picture.value<QPixmap>();
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so a 32×32 pixmap at
        // ratio 2 is placed as 16×16.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        const QRect target(QPoint(), size);
        // Moving the picture's rectangle by the difference of the two centres puts it in the
        // middle of the cell.
        painter->drawPixmap(target.translated(option.rect.center() - target.center()), pixmap);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }

    const auto *view = qobject_cast<const GridView *>(option.widget);
    // The lines go after the cell's content and only on its right and bottom edges, so
    // neighbouring cells share one line instead of drawing two.
    if (view && view->gridLines()) {
        painter->save();
        painter->setPen(QColor(200, 208, 220));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

void GridDelegate::paintArrowCell(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index, const QPixmap &arrow) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // With the text cleared the style draws only the cell's background and selection; the number
    // is drawn afterwards, right-aligned beside the arrow.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRect r = option.rect;
    painter->drawPixmap(r.left() + 1, r.top() + 1, arrow);
    // The number ends 3 pixels inside the right edge but starts no further left than 21.
    const int textWidth = QFontMetrics(cell.font).horizontalAdvance(text);
    // In a cell whose right edge is at 99, a 30 px number starts at 99 − 3 − 30 = 66; a 90 px one
    // would start at 6, so it starts at left + 21 instead, clear of the arrow.
    const int left = qMax(r.right() - 3 - textWidth, r.left() + 21);
    painter->save();
    painter->setFont(cell.font);
    // The pen follows the selection so the hand-drawn number has the same colour as the rest of a
    // highlighted row.
    painter->setPen(option.state & QStyle::State_Selected
                        ? option.palette.color(QPalette::HighlightedText)
                        : option.palette.color(QPalette::Text));
    painter->drawText(QRect(left, r.top() + 2, r.right() - left, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}
