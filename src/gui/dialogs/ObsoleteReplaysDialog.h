// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

// "Obsolete Replays": picks the newest game version whose replays count as obsolete.
class ObsoleteReplaysDialog final : public QDialog
{
    Q_OBJECT
public:
    // choices: every distinct version once, newest first; current is picked when listed.
    ObsoleteReplaysDialog(const QStringList &choices, const QString &current,
                          QWidget *parent = nullptr);

    QString pickedVersion() const;
    QComboBox *versions() const { return m_cboReplayVersions; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *cancelButton() const { return m_btnCancel; }

private:
    QComboBox *m_cboReplayVersions;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;
};
