// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ProgressPanel.h"

#include <QLabel>
#include <QVBoxLayout>

// Sets a fixed 340×80 size and starts hidden; callers show it and place it with placeCentred.
ProgressPanel::ProgressPanel(QWidget *parent) : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("PnlProgress"));
    setFrameShape(QFrame::StyledPanel);
    // Fills its background so the panel is opaque over the widgets it covers.
    setAutoFillBackground(true);
    setFixedSize(340, 80);

    auto *caption = new QLabel(tr("Progress"), this);
    caption->setObjectName(QStringLiteral("PnlProgressCaption"));
    caption->setStyleSheet(QStringLiteral(
        "background: palette(highlight); color: palette(highlighted-text); padding: 3px;"
        "font-weight: bold;"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->addWidget(caption);
    // A stretch of 1 gives the text label all the height the caption leaves.
    layout->addWidget(m_text, 1);
    hide();
}

void ProgressPanel::setText(const QString &text)
{
    m_text->setText(text);
}

QString ProgressPanel::text() const
{
    return m_text->text();
}

// Needs a parent widget and uses integer halves. For example, a 800×600 host gives (400 − 170, 300
// − 40), which puts the panel at (230, 260).
void ProgressPanel::placeCentred()
{
    const QWidget *host = parentWidget();
    move(host->width() / 2 - width() / 2, host->height() / 2 - height() / 2);
    raise();
}
