// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the core asks of whoever shows the program: the main window in the desktop program, a
// recording fake in tests, the terminal in the command-line tool.
enum class MessageKind
{
    Error,
    Warning,
    Information,
    Confirmation
};

enum class MessageButton
{
    None,
    Ok,
    Cancel,
    Yes,
    No,
    Abort,
    Retry,
    Ignore
};

using MessageButtons = QList<MessageButton>;

// A task dialog: caption, heading, text, optional expandable details and command buttons.
struct TaskDialog
{
    QString caption;
    QString heading;
    QString text;
    QString detailsCaption;
    QString details;
    QStringList commandButtons; // first is the default; empty means a single OK button
};

struct FileDialogRequest
{
    QString caption;
    QString filter; // "Description (*.ext)" entries separated by ";;"
    QString defaultSuffix;
    QString fileName; // initial file or folder
};

class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // Modal message box; returns the button the user chose (None when closed otherwise).
    virtual MessageButton showMessage(MessageKind kind, const QString &text,
                                      const MessageButtons &buttons = {MessageButton::Ok}) = 0;
    // Returns the index of the chosen command button, or -1 when the dialog was closed otherwise.
    virtual int showTaskDialog(MessageKind kind, const TaskDialog &dialog) = 0;

    // Empty text when the user cancelled.
    virtual QString askSaveFileName(const FileDialogRequest &request) = 0;
    virtual QString askOpenFileName(const FileDialogRequest &request) = 0;
    virtual QString askFolder(const FileDialogRequest &request) = 0;

    // Hands a file, folder or web address to the desktop; false when no program took it (no
    // browser, say).
    virtual bool openWithDesktop(const QString &pathOrUrl) = 0;

    // Progress panel and status-bar progress bar.
    virtual void showProgressPanel(bool show, const QString &text, int maximum) = 0;
    virtual void startProgress(int maximum) = 0;
    virtual int stepProgress(int step) = 0;
    virtual void hideProgress() = 0;

    virtual void setStatusText(int panel, const QString &text) = 0;

    // The busy pattern: window disabled, busy cursor. Calls nest; use BusyScope.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;

    // Lets the window repaint during long work on the UI thread.
    virtual void processEvents() = 0;
};

// Status bar panels, in order.
namespace StatusPanel {
constexpr int Hint = 0;
constexpr int Progress = 1;
constexpr int WorldRecords = 2;
constexpr int PersonalBests = 3;
constexpr int ReplayCounts = 4;
} // namespace StatusPanel
