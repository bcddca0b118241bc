// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WebUpdateSession.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class CloseCommandToggle;

// "Web Update": shows what the session learnt from the update service and lets the user
// download a newer release. Every rule is the session's; the window mirrors its state.
class WebUpdateDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit WebUpdateDialog(WebUpdateSession &session, QWidget *parent = nullptr);

    QLabel *statusLabel() const { return m_lblStatus; }
    QPushButton *downloadButton() const { return m_btnAction; }
    QPushButton *cancelButton() const { return m_btnCancel; }
    QProgressBar *progressBar() const { return m_progress; }
    bool closeEnabled() const;

private:
    void showState(WebUpdateSession::State state);

    WebUpdateSession &m_session;
    CloseCommandToggle *m_closeToggle;
    QLabel *m_lblStatus;
    QList<QLabel *> m_captions;
    QLabel *m_lblFileName;
    QLabel *m_lblRelease;
    QLabel *m_lblFileSize;
    QLabel *m_lblMD5;
    QProgressBar *m_progress;
    QPushButton *m_btnAction;
    QPushButton *m_btnCancel;
};
