// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/GridView.h"

#include "gui/mainwindow/GridDelegate.h"
#include "gui/mainwindow/GroupedListModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {
constexpr int EmptyMargin = 8;
// Selected rows are drawn bold, and a column needs air between its text and the next.
constexpr int ContentPadding = 14;
// A single long text (a file name) should not push the rest of the list out of view.
constexpr int MaximumContentWidth = 420;
constexpr Qt::Alignment EmptyAlignment = Qt::AlignHCenter | Qt::AlignTop;
// More changed rows than any window shows at once.
constexpr int ManyChangedRows = 500;
} // namespace

GridView::GridView(QWidget *parent) : QTreeView(parent), m_emptyButton(new QPushButton(viewport()))
{
    m_emptyButton->setObjectName(QStringLiteral("BtnEmptyAction"));
    m_emptyButton->hide();
    connect(m_emptyButton, &QPushButton::clicked, this, &GridView::emptyActionTriggered);
    setItemDelegate(new GridDelegate(this));
    setUniformRowHeights(true);
    // Sizing a column to its content reads this many rows around the visible ones: enough to
    // fit what the user sees, without holding the window over tens of thousands of rows.
    header()->setResizeContentsPrecision(200);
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

void GridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles)
{
    // The view looks for the changed cells' area one row at a time: tens of milliseconds for a
    // column of a long list. With rows of one height, the first row alone tells whether the rows
    // grew, and the rest can only be within the area shown, so that is repainted whole.
    if (!uniformRowHeights() || QAccessible::isActive() || !topLeft.isValid() ||
        bottomRight.row() - topLeft.row() < ManyChangedRows) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight.siblingAtRow(topLeft.row()), roles);
    viewport()->update();
}

int GridView::contentWidth(int column) const
{
    const int rows = sizeHintForColumn(column);
    const int caption = header()->sectionSizeHint(column);
    const int wanted = qMax(rows + ContentPadding, caption);
    return qBound(header()->minimumSectionSize(), wanted, qMax(MaximumContentWidth, caption));
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int left = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(left);
}

void GridView::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void GridView::setModel(QAbstractItemModel *model)
{
    const auto follow = [this](QAbstractItemModel *rows, bool on) {
        if (!rows)
            return;
        const auto rowSignals = {&QAbstractItemModel::rowsInserted,
                                 &QAbstractItemModel::rowsRemoved};
        for (auto signal : rowSignals) {
            if (on)
                connect(rows, signal, this, &GridView::placeEmptyAction);
            else
                disconnect(rows, signal, this, &GridView::placeEmptyAction);
        }
        if (on)
            connect(rows, &QAbstractItemModel::modelReset, this, &GridView::placeEmptyAction);
        else
            disconnect(rows, &QAbstractItemModel::modelReset, this, &GridView::placeEmptyAction);
    };
    follow(this->model(), false);
    QTreeView::setModel(model);
    follow(model, true);
    placeEmptyAction();
}

void GridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    placeEmptyAction();
    viewport()->update();
}

void GridView::setEmptyAction(const QString &caption)
{
    m_emptyButton->setText(caption);
    placeEmptyAction();
}

QRect GridView::emptyTextRect() const
{
    const QRect area =
        viewport()->rect().adjusted(EmptyMargin, EmptyMargin, -EmptyMargin, -EmptyMargin);
    return fontMetrics().boundingRect(area, int(EmptyAlignment) | Qt::TextWordWrap, m_emptyText);
}

void GridView::placeEmptyAction()
{
    const bool show = model() && model()->rowCount() == 0 && !m_emptyButton->text().isEmpty();
    if (show) {
        m_emptyButton->adjustSize();
        const QRect text = emptyTextRect();
        m_emptyButton->move(viewport()->width() / 2 - m_emptyButton->width() / 2,
                            text.bottom() + 2 * EmptyMargin);
    }
    m_emptyButton->setVisible(show);
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    placeEmptyAction();
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!model() || model()->rowCount() > 0 || m_emptyText.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(emptyTextRect(), int(EmptyAlignment) | Qt::TextWordWrap, m_emptyText);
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
