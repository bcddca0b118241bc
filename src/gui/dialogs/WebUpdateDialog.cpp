// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/WebUpdateDialog.h"

#include "gui/dialogs/CloseCommandToggle.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

// Every widget is a child of the dialog; the window holds no update state of its own and redraws
// itself from the session on each stateChanged.
WebUpdateDialog::WebUpdateDialog(WebUpdateSession &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_closeToggle(new CloseCommandToggle(this)),
      m_lblStatus(new QLabel(this)), m_lblFileName(new QLabel(this)),
      m_lblRelease(new QLabel(this)), m_lblFileSize(new QLabel(this)), m_lblMD5(new QLabel(this)),
      m_progress(new QProgressBar(this)), m_btnAction(new QPushButton(tr("Download"), this)),
      m_btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FrmWebUpdate"));
    setWindowTitle(tr("Web Update"));
    // Together with the fixed-size constraint below, the window keeps the size its contents ask
    // for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    QFont bold = m_lblStatus->font();
    bold.setBold(true);
    m_lblStatus->setFont(bold);
    m_lblStatus->setObjectName(QStringLiteral("LblStatus"));
    m_btnAction->setObjectName(QStringLiteral("BtnAction"));
    // Download is the default button, and Cancel does not take the default when it gets focus, so
    // Enter starts a download.
    m_btnAction->setDefault(true);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_btnCancel->setAutoDefault(false);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // The values can be selected with the mouse, so the user can copy the file name or hash.
    for (QLabel *value : {m_lblFileName, m_lblRelease, m_lblFileSize, m_lblMD5})
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *values = new QFormLayout;
    const QList<std::pair<QString, QLabel *>> rows = {{tr("File Name:"), m_lblFileName},
                                                      {tr("Current Release:"), m_lblRelease},
                                                      {tr("File Size:"), m_lblFileSize},
                                                      {tr("MD5 Hash:"), m_lblMD5}};
    for (const auto &[caption, value] : rows) {
        auto *label = new QLabel(caption, this);
        // The captions are kept so showState can hide them together.
        m_captions.append(label);
        values->addRow(label, value);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnAction);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblStatus);
    layout->addLayout(values);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The layout fixes the window to its size hint, so this width keeps it from narrowing to a
    // short status text.
    m_lblStatus->setMinimumWidth(360);

    // Download goes straight to the session; its result comes back only through stateChanged.
    connect(m_btnAction, &QPushButton::clicked, &m_session, &WebUpdateSession::download);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_session, &WebUpdateSession::stateChanged, this, &WebUpdateDialog::showState);
    // A received count past the announced size is held at the bar's maximum; the bar as context
    // ends the connection with it.
    connect(&m_session, &WebUpdateSession::progress, m_progress, [this](qint64 received) {
        m_progress->setValue(int(qMin<qint64>(received, m_progress->maximum())));
    });
    // The first call shows the session's current state, before any signal arrives.
    showState(m_session.state());

    if (parent) {
        // adjustSize runs first so rect() holds the final size when the dialog is centred on the
        // parent window's frame.
        adjustSize();
        const QRect host = parent->window()->frameGeometry();
        move(host.center() - rect().center());
    }
}

bool WebUpdateDialog::closeEnabled() const
{
    return m_closeToggle->isEnabled();
}

void WebUpdateDialog::showState(WebUpdateSession::State state)
{
    using State = WebUpdateSession::State;
    // Each call rewrites every label from the session, so the order of state changes does not
    // matter.
    m_lblStatus->setText(m_session.statusText());
    const bool found =
        state == State::UpdateAvailable || state == State::Downloading || state == State::Valid;
    const WebUpdate::Answer &answer = m_session.answer();
    m_lblFileName->setText(WebUpdate::plainFileName(answer.fileName));
    m_lblRelease->setText(answer.currentRelease);
    m_lblFileSize->setText(m_session.fileSizeText());
    m_lblMD5->setText(answer.md5Hash.trimmed());
    for (QLabel *caption : std::as_const(m_captions))
        caption->setVisible(found);
    for (QLabel *value : {m_lblRelease, m_lblFileSize, m_lblMD5})
        value->setVisible(found);

    // A negative file size counts as 0, and the range is held to int's maximum because
    // QProgressBar takes int.
    const qint64 size = qMax<qint64>(answer.fileSize, 0);
    m_progress->setRange(0, int(qMin<qint64>(size, std::numeric_limits<int>::max())));
    m_progress->setVisible(state == State::Downloading);
    // Resetting outside downloading makes a new download start from an empty bar.
    if (state != State::Downloading)
        m_progress->setValue(0);

    m_btnAction->setEnabled(m_session.canDownload());
    m_btnCancel->setEnabled(m_session.canClose());
    // In the finished states nothing is left to cancel, so the button reads Close.
    const bool finished =
        state == State::NoInformation || state == State::NoNewUpdates || state == State::Valid;
    m_btnCancel->setText(finished ? tr("Close") : tr("Cancel"));
    // The toggle is given canClose, and closeEnabled reads it back from it.
    m_closeToggle->enable(this, m_session.canClose());
}
