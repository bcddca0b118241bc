// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

// A user interface with no one in front of it: messages and dialogs are answered as if closed,
// progress and status are not shown. Headless callers derive from it for what they do report.
class QuietUserInterface : public UserInterface
{
public:
    MessageButton showMessage(MessageKind, const QString &, const MessageButtons &) override
    {
        return MessageButton::None;
    }
    int showTaskDialog(MessageKind, const TaskDialog &) override { return -1; }
    QString askSaveFileName(const FileDialogRequest &) override { return {}; }
    QString askOpenFileName(const FileDialogRequest &) override { return {}; }
    QString askFolder(const FileDialogRequest &) override { return {}; }
    bool openWithDesktop(const QString &) override { return false; }
    void showProgressPanel(bool, const QString &, int) override {}
    void startProgress(int) override {}
    int stepProgress(int) override { return 0; }
    void hideProgress() override {}
    void setStatusText(int, const QString &) override {}
    void beginBusy() override {}
    void endBusy() override {}
    void processEvents() override {}
};
