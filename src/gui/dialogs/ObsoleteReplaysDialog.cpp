// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ObsoleteReplaysDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The OK button's enabled state follows the combo box's selection, so the dialog can only be
// accepted with a listed version picked.
ObsoleteReplaysDialog::ObsoleteReplaysDialog(const QStringList &choices, const QString &current,
                                             QWidget *parent)
    : QDialog(parent), m_cboReplayVersions(new QComboBox(this)),
      m_btnOK(new QPushButton(tr("OK"), this)), m_btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FrmObsoleteReplays"));
    setWindowTitle(tr("Obsolete Replays"));
    setFixedSize(372, 158);

    auto *text =
        new QLabel(tr("Select a replay version as the minimum for detecting as obsolete"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setBuddy(m_cboReplayVersions);

    m_cboReplayVersions->setObjectName(QStringLiteral("CboReplayVersions"));
    m_cboReplayVersions->setEditable(false);
    m_cboReplayVersions->setMaxVisibleItems(16);
    m_cboReplayVersions->addItems(choices);
    // addItems has already selected the first entry, so -1 is set on purpose: an empty current, or
    // one that findText does not find among the choices, leaves nothing selected.
    m_cboReplayVersions->setCurrentIndex(
        current.isEmpty() ? -1 : m_cboReplayVersions->findText(current));

    m_btnOK->setObjectName(QStringLiteral("BtnOK"));
    m_btnOK->setDefault(true);
    // Starts disabled when nothing is selected; the lambda below keeps it in step with later
    // selection changes.
    m_btnOK->setEnabled(m_cboReplayVersions->currentIndex() >= 0);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(m_cboReplayVersions, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_btnOK->setEnabled(index >= 0); });
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_cboReplayVersions);
    layout->addLayout(buttons);
    m_cboReplayVersions->setFocus();

    // Centres the dialog over the parent's top-level window frame; rect() already has the fixed
    // size set above, so the centre is right before the dialog is shown.
    if (parent) {
        const QRect host = parent->window()->frameGeometry();
        move(host.center() - rect().center());
    }
}

QString ObsoleteReplaysDialog::pickedVersion() const
{
    // Gives an empty string when no entry is selected.
    return m_cboReplayVersions->currentIndex() >= 0 ? m_cboReplayVersions->currentText()
                                                    : QString();
}
