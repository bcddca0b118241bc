// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

class CommandTable;
class MainWindow;

// The main window's answer to what the core asks of a user interface: message and file
// dialogs, the progress panel and bar, the status panels and the busy pattern.
class MainWindowUserInterface final : public UserInterface
{
public:
    explicit MainWindowUserInterface(MainWindow &window);

    // While busy, the commands refuse their shortcuts too; set once the commands exist.
    void setCommands(CommandTable *commands) { m_commands = commands; }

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
    void processEvents() override;

private:
    void setWindowEnabled(bool enabled);

    MainWindow &m_window;
    CommandTable *m_commands = nullptr;
    int m_busyDepth = 0;
};
