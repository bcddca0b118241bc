// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/RecordNavigator.h"

#include "gui/mainwindow/GroupedListModel.h"
#include "gui/mainwindow/Pictures.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

// Builds the four move buttons and the position label, then runs refresh() so the label and the
// buttons' enabled state match the view from the start.
RecordNavigator::RecordNavigator(QTreeView *view, const Pictures &pictures, QWidget *parent)
    : QWidget(parent), m_view(view), m_position(new QLabel(this))
{
    setObjectName(QStringLiteral("Navigator"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    const struct
    {
        Move move;
        Pictures::Icon icon;
        const char *hint;
    } buttons[] = {{Move::First, Pictures::Icon::NavFirst, "First record"},
                   {Move::Previous, Pictures::Icon::NavPrevious, "Previous record"},
                   {Move::Next, Pictures::Icon::NavNext, "Next record"},
                   {Move::Last, Pictures::Icon::NavLast, "Last record"}};
    int i = 0;
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setIcon(pictures.icon(b.icon));
        button->setToolTip(tr(b.hint));
        button->setAutoRaise(true);
        // Without focus the buttons leave keyboard focus on the view.
        button->setFocusPolicy(Qt::NoFocus);
        // The move is copied so the lambda holds its own value after the loop's array is gone.
        const Move where = b.move;
        connect(button, &QToolButton::clicked, this, [this, where] { move(where); });
        layout->addWidget(button);
        // m_buttons takes the four buttons in the order of the array, First to Last.
        m_buttons[i++] = button;
    }
    layout->addSpacing(6);
    layout->addWidget(m_position);
    layout->addStretch(1);
    refresh();
}

// In a grouped model the top-level rows are groups, so the first record is the first child of the
// first group; otherwise it is row 0.
QModelIndex RecordNavigator::firstRow() const
{
    const QAbstractItemModel *model = m_view->model();
    if (!model || model->rowCount() == 0)
        return {};
    const QModelIndex top = model->index(0, 0);
    return qobject_cast<const GroupedListModel *>(model) ? model->index(0, 0, top) : top;
}

// The last record is the last child of the last group. If that group has no children,
// rowCount(top) - 1 is -1, the index is invalid, and move() does nothing.
QModelIndex RecordNavigator::lastRow() const
{
    const QAbstractItemModel *model = m_view->model();
    if (!model || model->rowCount() == 0)
        return {};
    const QModelIndex top = model->index(model->rowCount() - 1, 0);
    if (!qobject_cast<const GroupedListModel *>(model))
        return top;
    return model->index(model->rowCount(top) - 1, 0, top);
}

// Steps through the rows the view shows, skipping group rows. Past either end it returns the
// starting row, so Next on the last record keeps the same row current.
QModelIndex RecordNavigator::nextRow(const QModelIndex &from, bool forward) const
{
    const auto *grouped = qobject_cast<const GroupedListModel *>(m_view->model());
    QModelIndex index = from;
    do {
        index = forward ? m_view->indexBelow(index) : m_view->indexAbove(index);
    } while (index.isValid() && grouped && grouped->isGroupRow(index));
    return index.isValid() ? index : from;
}

// The count is the number of records, not groups; groups holding 3 and 2 records count as 5. The
// position is 1-based and, in a grouped model, is the source row the current index maps to. It is
// 0 when there is no current record.
int RecordNavigator::position(const QModelIndex &current, int *count) const
{
    const QAbstractItemModel *model = m_view->model();
    *count = 0;
    if (!model)
        return 0;
    if (const auto *grouped = qobject_cast<const GroupedListModel *>(model)) {
        for (int g = 0; g < model->rowCount(); ++g)
            *count += model->rowCount(model->index(g, 0));
        const QModelIndex source = grouped->mapToSource(current);
        return source.isValid() ? source.row() + 1 : 0;
    }
    *count = model->rowCount();
    return current.isValid() ? current.row() + 1 : 0;
}

// Previous and Next with no current row go to the first record. When no target is found, nothing
// changes.
void RecordNavigator::move(Move where)
{
    const QModelIndex current = m_view->currentIndex();
    QModelIndex target;
    switch (where) {
    case Move::First:
        target = firstRow();
        break;
    case Move::Last:
        target = lastRow();
        break;
    case Move::Previous:
    case Move::Next:
        target = current.isValid() ? nextRow(current, where == Move::Next) : firstRow();
        break;
    }
    if (!target.isValid())
        return;
    // Makes the target current and selects its whole row, clearing any earlier selection.
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    m_view->scrollTo(target);
    refresh();
}

QString RecordNavigator::positionText() const
{
    return m_position->text();
}

// Shows "No records" for an empty list, a plain count when nothing is current, and otherwise, for
// example, "Record 2 of 5". All four buttons are disabled exactly when there are no records.
void RecordNavigator::refresh()
{
    int count = 0;
    const int at = position(m_view->currentIndex(), &count);
    if (count == 0)
        m_position->setText(tr("No records"));
    else if (at == 0)
        m_position->setText(tr("%1 records").arg(count));
    else
        m_position->setText(tr("Record %1 of %2").arg(at).arg(count));
    for (QToolButton *button : m_buttons)
        button->setEnabled(count > 0);
}
