// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

#include <QList>
#include <QQueue>

// Records every message and dialog; answers from a script (default: the first button offered).
class FakeUserInterface final : public UserInterface
{
public:
    // One logged showMessage call, with the buttons that were offered.
    struct Message
    {
        MessageKind kind;
        QString text;
        MessageButtons buttons;
    };

    QList<Message> messages;
    QList<TaskDialog> taskDialogs;
    // Each queue is read from the front, one entry per matching call; scriptedFileNames serves
    // save, open and folder requests alike.
    QQueue<MessageButton> scriptedAnswers;
    QQueue<int> scriptedTaskAnswers;
    QQueue<QString> scriptedFileNames;
    QStringList opened;
    bool desktopOpens = true; // what openWithDesktop answers
    // Every setStatusText call as a (panel, text) pair, oldest first; statusText reads the newest
    // for a panel.
    QList<QPair<int, QString>> statusTexts;
    QStringList progressTexts;
    int progressMaximum = 0;
    int progressPosition = 0;
    bool progressVisible = false;
    // Set only through showProgressPanel, whereas progressVisible also follows startProgress and
    // hideProgress directly.
    bool panelVisible = false;
    int busyDepth = 0;
    // Counts each beginBusy and is never decreased, so it shows whether busy mode was entered at
    // all.
    int busyEntries = 0;

    MessageButton showMessage(MessageKind kind, const QString &text,
                              const MessageButtons &buttons) override;
    int showTaskDialog(MessageKind kind, const TaskDialog &dialog) override;
    QString askSaveFileName(const FileDialogRequest &request) override;
    QString askOpenFileName(const FileDialogRequest &request) override;
    QString askFolder(const FileDialogRequest &request) override;
    bool openWithDesktop(const QString &pathOrUrl) override;
    void showProgressPanel(bool show, const QString &text, int maximum) override;
    void startProgress(int maximum) override;
    int stepProgress(int step) override;
    void hideProgress() override;
    void setStatusText(int panel, const QString &text) override;
    void beginBusy() override;
    void endBusy() override;
    // Does nothing, so code that pumps events runs straight through.
    void processEvents() override {}

    QString statusText(int panel) const;
    QStringList messageTexts() const;
};
