// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReplayNotesDialog.h"

#include "ops/NotesTable.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

// Loads the stored note into the editor. Saving goes through the caller's SaveNote callback.
ReplayNotesDialog::ReplayNotesDialog(const QString &note, SaveNote save, QWidget *parent)
    : QDialog(parent), m_saveNote(std::move(save)), m_memoNotes(new QPlainTextEdit(this)),
      m_btnSave(new QPushButton(tr("Save"), this)), m_btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FrmReplayNotes"));
    setWindowTitle(tr("Replay Notes"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(426, 293);

    m_memoNotes->setObjectName(QStringLiteral("MemoNotes"));
    m_memoNotes->setFrameShape(QFrame::NoFrame);
    m_memoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoNotes->setPlainText(note);
    m_btnSave->setObjectName(QStringLiteral("BtnSave"));
    m_btnSave->setDefault(true);
    // Save stays the default button, but the buttons never become default by focus, so Enter
    // inside the editor still types a new line.
    m_btnSave->setAutoDefault(false);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_btnCancel->setAutoDefault(false);
    // Run before the connection: it sets Save's state for the given note and cuts a note that is
    // over the limit.
    textChanged();

    connect(m_memoNotes, &QPlainTextEdit::textChanged, this, &ReplayNotesDialog::textChanged);
    connect(m_btnSave, &QPushButton::clicked, this, &ReplayNotesDialog::save);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memoNotes, 1);
    layout->addLayout(buttons);

    if (parent) {
        const QRect host = parent->window()->frameGeometry();
        // rect() still has the size from resize above, since the dialog is not laid out yet.
        move(host.center() - rect().center());
    }
}

void ReplayNotesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_memoNotes->setFocus();
    // The cursor goes to the end, so typing continues the note.
    m_memoNotes->moveCursor(QTextCursor::End);
}

void ReplayNotesDialog::textChanged()
{
    // The editor takes no more than a note can hold; what is typed or pasted beyond is cut.
    const QString text = m_memoNotes->toPlainText();
    if (text.size() > NotesTable::MaximumLength) {
        // The blocker stops setPlainText from re-entering this slot. left() keeps the first
        // MaximumLength characters, so text typed in the middle pushes out the end, not the new
        // text.
        const QSignalBlocker blocker(m_memoNotes);
        m_memoNotes->setPlainText(text.left(NotesTable::MaximumLength));
        m_memoNotes->moveCursor(QTextCursor::End);
    }
    m_btnSave->setEnabled(NotesTable::canSave(m_memoNotes->toPlainText()));
}

void ReplayNotesDialog::save()
{
    if (!NotesTable::canSave(m_memoNotes->toPlainText()))
        return;
    // The trimmed note is what is stored. A false result leaves the dialog open with the text
    // intact.
    if (m_saveNote(NotesTable::trimmedNote(m_memoNotes->toPlainText())))
        accept();
}
