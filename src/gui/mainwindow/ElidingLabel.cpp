// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(const QString &text, int preferredWidth, QWidget *parent)
    : QLabel(text, parent), m_preferredWidth(preferredWidth)
{
    // Preferred in both directions lets the layout squeeze the label below sizeHint, down to
    // minimumSizeHint, which is the room the elided text is cut to fit.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidingLabel::sizeHint() const
{
    // The whole text when there is room for it; the design width at least.
    const QSize whole = QLabel::sizeHint();
    return {qMax(m_preferredWidth, whole.width()), whole.height()};
}

QSize ElidingLabel::minimumSizeHint() const
{
    // Room for an ellipsis and the frame.
    return {fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * frameWidth() + 4,
            QLabel::minimumSizeHint().height()};
}

QString ElidingLabel::shownText() const
{
    // Cut to the contents width less the margin on both sides, the same area paintEvent draws
    // into; with 100 px of contents and a margin of 2 the text gets 96 px.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void ElidingLabel::paintEvent(QPaintEvent *event)
{
    // QFrame::paintEvent draws only the frame; QLabel's own paint is skipped so the uncut text is
    // not drawn under the elided one.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
