// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"

// Every call is logged first, so a test sees the message even when it scripts the answer. The
// reply is the next queued answer. With none queued it is the first button offered, or Ok when no
// buttons were given; for example, an empty script and buttons {Yes, No} give Yes.
MessageButton FakeUserInterface::showMessage(MessageKind kind, const QString &text,
                                             const MessageButtons &buttons)
{
    messages.append({kind, text, buttons});
    if (!scriptedAnswers.isEmpty())
        return scriptedAnswers.dequeue();
    return buttons.isEmpty() ? MessageButton::Ok : buttons.first();
}

int FakeUserInterface::showTaskDialog(MessageKind, const TaskDialog &dialog)
{
    taskDialogs.append(dialog);
    // The test's queued choices are used up in order; once the queue is empty the answer is 0.
    return scriptedTaskAnswers.isEmpty() ? 0 : scriptedTaskAnswers.dequeue();
}

QString FakeUserInterface::askSaveFileName(const FileDialogRequest &)
{
    // All three file dialogs draw from the one scriptedFileNames queue, so names must be queued in
    // the order the code asks, whatever the dialog kind. An empty queue gives an empty string.
    return scriptedFileNames.isEmpty() ? QString() : scriptedFileNames.dequeue();
}

QString FakeUserInterface::askOpenFileName(const FileDialogRequest &)
{
    return scriptedFileNames.isEmpty() ? QString() : scriptedFileNames.dequeue();
}

QString FakeUserInterface::askFolder(const FileDialogRequest &)
{
    return scriptedFileNames.isEmpty() ? QString() : scriptedFileNames.dequeue();
}

bool FakeUserInterface::openWithDesktop(const QString &pathOrUrl)
{
    opened.append(pathOrUrl);
    return desktopOpens;
}

void FakeUserInterface::showProgressPanel(bool show, const QString &text, int maximum)
{
    if (show) {
        progressTexts.append(text);
        startProgress(maximum);
        panelVisible = true;
    } else if (panelVisible) {
        panelVisible = false;
        hideProgress();
    }
}

void FakeUserInterface::startProgress(int maximum)
{
    progressMaximum = maximum;
    progressPosition = 0;
    progressVisible = true;
}

int FakeUserInterface::stepProgress(int step)
{
    // Clamped at the maximum: with maximum 10, position 8 and step 5, the result is 10.
    progressPosition = qMin(progressPosition + step, progressMaximum);
    return progressPosition;
}

void FakeUserInterface::hideProgress()
{
    progressVisible = false;
    progressPosition = 0;
}

void FakeUserInterface::setStatusText(int panel, const QString &text)
{
    statusTexts.append({panel, text});
}

void FakeUserInterface::beginBusy()
{
    ++busyDepth;
    // busyDepth follows nesting and returns to 0 when calls balance, while busyEntries only ever
    // grows.
    ++busyEntries;
}

void FakeUserInterface::endBusy()
{
    --busyDepth;
}

QString FakeUserInterface::statusText(int panel) const
{
    // Searching from the back makes the latest text for a panel win. A panel that was never set
    // gives an empty string.
    for (auto it = statusTexts.crbegin(); it != statusTexts.crend(); ++it)
        if (it->first == panel)
            return it->second;
    return {};
}

QStringList FakeUserInterface::messageTexts() const
{
    QStringList texts;
    for (const auto &m : messages)
        texts.append(m.text);
    return texts;
}
