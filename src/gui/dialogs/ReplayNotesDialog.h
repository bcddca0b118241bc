// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// "Replay Notes": edits the note of one single-player replay. Save is offered only for a text
// that is not blank; the caller stores it and says whether that worked.
class ReplayNotesDialog final : public QDialog
{
    Q_OBJECT
public:
    // Stores the text as the note; false keeps the window open (the store told the user why).
    using SaveNote = std::function<bool(const QString &text)>;

    ReplayNotesDialog(const QString &note, SaveNote save, QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memoNotes; }
    QPushButton *saveButton() const { return m_btnSave; }
    QPushButton *cancelButton() const { return m_btnCancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void textChanged();
    void save();

    SaveNote m_saveNote;
    QPlainTextEdit *m_memoNotes;
    QPushButton *m_btnSave;
    QPushButton *m_btnCancel;
};
