// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/FooterBar.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTreeView>

FooterBar::FooterBar(QTreeView *view, TextOf textOf, QWidget *parent)
    : QWidget(parent), m_view(view), m_textOf(std::move(textOf))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *header = view->header();
    // Every header change only schedules a repaint; paintEvent reads positions from the header
    // afresh each time, so nothing here goes stale.
    const auto refresh = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, refresh);
    connect(header, &QHeaderView::sectionMoved, this, refresh);
    connect(header, &QHeaderView::geometriesChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

QSize FooterBar::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void FooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView *header = m_view->header();
    const QAbstractItemModel *model = m_view->model();
    // The view's frame and viewport offset, so the cells line up with the columns above.
    const int offset = m_view->viewport()->mapToGlobal(QPoint()).x() - mapToGlobal(QPoint()).x();
    // A summary may run on under its right-hand neighbours while they have none of their own.
    QList<int> shown;
    // Walking visual positions and mapping each to its logical column gives the shown columns left
    // to right as drawn, without the hidden ones.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            shown.append(column);
    }
    for (int i = 0; i < shown.size(); ++i) {
        const int column = shown.at(i);
        const QString summary = text(column);
        if (summary.isEmpty())
            continue;
        int width = header->sectionSize(column);
        // Widening stops at the first neighbour with a summary of its own, or once the text plus
        // 10 px fits; a 140 px summary in a 60 px column with empty 50 px and 80 px neighbours
        // grows to 110, then to 190, and stops.
        for (int next = i + 1; next < shown.size() && text(shown.at(next)).isEmpty(); ++next) {
            if (fontMetrics().horizontalAdvance(summary) + 10 <= width)
                break;
            width += header->sectionSize(shown.at(next));
        }
        // Top at 2 and height less 4 leave a 2 px strip above and below each cell.
        const QRect cell(offset + header->sectionViewportPosition(column), 2, width, height() - 4);
        // Only cells wholly outside the bar are skipped; partly visible ones are drawn and cut off
        // at the bar's edge.
        if (cell.right() < 0 || cell.left() > this->width())
            continue;
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = cell.adjusted(1, 0, -1, 0);
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        // The alignment is taken from the model's header data for the column, so a footer cell
        // lines up like its column's caption.
        const Qt::Alignment align =
            model ? Qt::Alignment(
                        model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                  : Qt::Alignment();
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect inner = cell.adjusted(4, 0, -4, 0);
        // A summary that runs on under its neighbours is left-aligned so it starts in its own
        // column; right alignment would move it under them.
        const bool widened = width > header->sectionSize(column);
        painter.drawText(
            inner,
            int((widened ? Qt::AlignLeft : (align & Qt::AlignHorizontal_Mask)) | Qt::AlignVCenter),
            fontMetrics().elidedText(summary, Qt::ElideRight, inner.width()));
    }
}
