// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

#include <QDialog>

class QAbstractButton;
class QPlainTextEdit;
class QToolButton;

// A task dialog: a heading, a text, expandable details and one command button per choice
// (or a single OK). exec() answers the index of the chosen command button, -1 otherwise.
class TaskDialogBox final : public QDialog
{
    Q_OBJECT
public:
    TaskDialogBox(MessageKind kind, const TaskDialog &dialog, QWidget *parent = nullptr);

    int choice() const { return m_choice; }
    QList<QAbstractButton *> commandButtons() const { return m_buttons; }
    QToolButton *detailsButton() const { return m_detailsButton; }
    QPlainTextEdit *details() const { return m_details; }

private:
    int m_choice = -1;
    QList<QAbstractButton *> m_buttons;
    QToolButton *m_detailsButton = nullptr;
    QPlainTextEdit *m_details = nullptr;
};
