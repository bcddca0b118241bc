// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/TaskDialogBox.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Confirmation has no icon of its own: it breaks out of the switch to the question icon, as does
// any value outside the listed kinds.
QStyle::StandardPixmap pixmapFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Confirmation:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

} // namespace

TaskDialogBox::TaskDialogBox(MessageKind kind, const TaskDialog &dialog, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(dialog.caption);
    setObjectName(QStringLiteral("TaskDialog"));

    auto *icon = new QLabel(this);
    // The size comes from the style's message-box metric, so the icon matches the platform's own
    // message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmapFor(kind), nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(dialog.heading, this);
    QFont headingFont = heading->font();
    // The heading is scaled from the label's current size, e.g. 9 pt becomes 11.7 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: #1f4e9d;"));
    auto *text = new QLabel(dialog.text, this);
    text->setWordWrap(true);

    auto *content = new QVBoxLayout;
    content->addWidget(heading);
    content->addWidget(text);

    // Each button captures its own index, so clicking the third one stores 2 in m_choice before
    // accepting; closing any other way leaves m_choice at -1.
    for (int i = 0; i < dialog.commandButtons.size(); ++i) {
        auto *button = new QCommandLinkButton(dialog.commandButtons.at(i), this);
        connect(button, &QCommandLinkButton::clicked, this, [this, i] {
            m_choice = i;
            accept();
        });
        m_buttons.append(button);
        content->addWidget(button);
    }
    // The first choice is the default and has focus, so Enter picks index 0.
    if (!m_buttons.isEmpty()) {
        // m_buttons holds only the command link buttons created above, so the cast matches.
        auto *first = static_cast<QCommandLinkButton *>(m_buttons.first());
        first->setDefault(true);
        first->setFocus();
    }

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(content, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);

    auto *bottom = new QHBoxLayout;
    // With no details, m_detailsButton and m_details stay null, and their getters return null.
    if (!dialog.details.isEmpty()) {
        m_detailsButton = new QToolButton(this);
        m_detailsButton->setText(dialog.detailsCaption.isEmpty() ? tr("Show details")
                                                                 : dialog.detailsCaption);
        m_detailsButton->setCheckable(true);
        m_detailsButton->setArrowType(Qt::RightArrow);
        m_detailsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_detailsButton->setAutoRaise(true);
        m_details = new QPlainTextEdit(dialog.details, this);
        m_details->setReadOnly(true);
        m_details->setMaximumHeight(120);
        m_details->hide();
        connect(m_detailsButton, &QToolButton::toggled, this, [this](bool open) {
            m_detailsButton->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            m_details->setVisible(open);
            // adjustSize lets the dialog grow when the details open and shrink when they close.
            adjustSize();
        });
        bottom->addWidget(m_detailsButton);
    }
    bottom->addStretch(1);
    // The OK box exists only when there are no command buttons; its accept leaves choice() at -1.
    if (m_buttons.isEmpty()) {
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        bottom->addWidget(box);
    }
    layout->addLayout(bottom);
    // The details are added after the bottom row, so they open below the toggle.
    if (m_details)
        layout->addWidget(m_details);
    setMinimumWidth(420);
}
