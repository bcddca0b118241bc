// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Rename Replay": offers one replay of a selection for a new file name. Rename and Skip go on
// with the next replay; Abort ends the walk.
class RenameReplayDialog final : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Renamed,
        NotRenamed, // Skip, closed, or a rename that failed (the user was told)
        Aborted
    };

    // Renames the file; false when it could not (the rename told the user why).
    using Rename = std::function<bool(const QString &oldName, const QString &newName)>;

    RenameReplayDialog(const QString &fileName, int index, Rename rename,
                       QWidget *parent = nullptr);

    int index() const { return m_index; }
    Outcome outcome() const { return m_outcome; }
    // The trimmed new name after a rename.
    QString newName() const { return m_newName; }

    QLineEdit *oldNameEdit() const { return m_editOldName; }
    QLineEdit *newNameEdit() const { return m_editNewName; }
    QPushButton *renameButton() const { return m_btnRename; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectNamePart();
    void rename();
    void newNameChanged(const QString &text);

    int m_index;
    QString m_oldName; // exactly as listed: the edit box would show control characters oddly
    Rename m_rename;
    Outcome m_outcome = Outcome::NotRenamed;
    QString m_newName;
    QLineEdit *m_editOldName;
    QLineEdit *m_editNewName;
    QLabel *m_problem; // why the new name cannot be used; hidden while it can
    QPushButton *m_btnRename;
    QPushButton *m_btnSkip;
    QPushButton *m_btnAbort;
};
