#pragma once

#include "app/UserInterface.h"

class CliContext;

// The terminal as the core's user interface: messages go to stderr, dialogs are answered as
// if closed, progress is not shown.
class CliUserInterface final : public UserInterface
{
public:
    explicit CliUserInterface(CliContext &context) : m_context(context) {}

    MessageButton showMessage(MessageKind kind, const QString &text,
                              const MessageButtons &buttons) override;
    int showTaskDialog(MessageKind kind, const TaskDialog &dialog) override;
    QString askSaveFileName(const FileDialogRequest &) override { return {}; }
    QString askOpenFileName(const FileDialogRequest &) override { return {}; }
    QString askFolder(const FileDialogRequest &) override { return {}; }
    void openWithDesktop(const QString &) override {}
    void showProgressPanel(bool, const QString &, int) override {}
    void startProgress(int) override {}
    int stepProgress(int) override { return 0; }
    void hideProgress() override {}
    void setStatusText(int, const QString &) override {}
    void beginBusy() override {}
    void endBusy() override {}
    void processEvents() override {}

private:
    CliContext &m_context;
};
