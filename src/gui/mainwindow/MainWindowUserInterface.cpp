// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindowUserInterface.h"

#include "commands/CommandTable.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ProgressPanel.h"
#include "gui/mainwindow/TaskDialogBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolBar>
#include <QUrl>

namespace {

QMessageBox::StandardButton toStandardButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::Abort:
        return QMessageBox::Abort;
    case MessageButton::Retry:
        return QMessageBox::Retry;
    case MessageButton::Ignore:
        return QMessageBox::Ignore;
    case MessageButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

MessageButton fromStandardButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageButton::Ok;
    case QMessageBox::Cancel:
        return MessageButton::Cancel;
    case QMessageBox::Yes:
        return MessageButton::Yes;
    case QMessageBox::No:
        return MessageButton::No;
    case QMessageBox::Abort:
        return MessageButton::Abort;
    case QMessageBox::Retry:
        return MessageButton::Retry;
    case QMessageBox::Ignore:
        return MessageButton::Ignore;
    default:
        return MessageButton::None;
    }
}

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MainWindowUserInterface::MainWindowUserInterface(MainWindow &window) : m_window(window)
{
}

// The box has the main window as parent only while that window is visible; otherwise it stands
// alone. If no buttons are asked for, Ok is added so the box can still be closed. The result is
// the clicked button mapped back: for buttons {Yes, No}, a click on No returns MessageButton::No.
MessageButton MainWindowUserInterface::showMessage(MessageKind kind, const QString &text,
                                                   const MessageButtons &buttons)
{
    QMessageBox box(iconFor(kind), QApplication::applicationName(), text, QMessageBox::NoButton,
                    m_window.isVisible() ? &m_window : nullptr);
    for (MessageButton button : buttons)
        box.addButton(toStandardButton(button));
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    return fromStandardButton(box.exec());
}

// The box uses the same parent rule as showMessage. The result is the dialog box's own choice(),
// read after exec, not exec's return code.
int MainWindowUserInterface::showTaskDialog(MessageKind kind, const TaskDialog &dialog)
{
    TaskDialogBox box(kind, dialog, m_window.isVisible() ? &m_window : nullptr);
    box.exec();
    return box.choice();
}

// This dialog is built by hand, unlike the open and folder pickers, so a default suffix can be
// set: a typed name with no extension gets request.defaultSuffix appended. Cancel returns an empty
// string; otherwise the first selected file is returned.
QString MainWindowUserInterface::askSaveFileName(const FileDialogRequest &request)
{
    QFileDialog dialog(&m_window, request.caption, request.fileName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString MainWindowUserInterface::askOpenFileName(const FileDialogRequest &request)
{
    // Cancel returns an empty string. request.fileName gives the place the picker starts in.
    return QFileDialog::getOpenFileName(&m_window, request.caption, request.fileName,
                                        request.filter);
}

QString MainWindowUserInterface::askFolder(const FileDialogRequest &request)
{
    // request.fileName is the starting directory; the request's filter is not used here.
    return QFileDialog::getExistingDirectory(&m_window, request.caption, request.fileName);
}

bool MainWindowUserInterface::openWithDesktop(const QString &pathOrUrl)
{
    // fromUserInput turns a local path into a file URL and a web address into its URL, so callers
    // may pass either.
    return QDesktopServices::openUrl(QUrl::fromUserInput(pathOrUrl));
}

// Each show resets the bar to zero with the new maximum. The panel is centred only when it was
// hidden, so a repeat call while shown changes the text and restarts the count without moving the
// panel. Hiding acts only on a visible panel, and then also hides and zeroes the bar. repaint
// draws the panel at once instead of waiting for the event loop.
void MainWindowUserInterface::showProgressPanel(bool show, const QString &text, int maximum)
{
    ProgressPanel *panel = m_window.progressPanel();
    if (show) {
        panel->setText(text);
        startProgress(maximum);
        if (panel->isHidden()) {
            panel->placeCentred();
            panel->show();
        }
        panel->raise();
        panel->repaint();
    } else if (!panel->isHidden()) {
        panel->hide();
        hideProgress();
    }
}

void MainWindowUserInterface::startProgress(int maximum)
{
    QProgressBar *bar = m_window.progressBar();
    // A negative maximum is clamped to 0. With the bar's default minimum of 0, a maximum of 0
    // makes QProgressBar show a busy indicator instead of a fill.
    bar->setMaximum(qMax(maximum, 0));
    bar->setValue(0);
    bar->show();
}

int MainWindowUserInterface::stepProgress(int step)
{
    QProgressBar *bar = m_window.progressBar();
    // setValue repaints by itself whenever the bar visibly moves; a repaint per file would
    // cost more than the scan of a cached file.
    bar->setValue(qMin(bar->value() + step, bar->maximum()));
    return bar->value();
}

void MainWindowUserInterface::hideProgress()
{
    QProgressBar *bar = m_window.progressBar();
    bar->hide();
    // The bar is zeroed as well as hidden, so the next show starts empty.
    bar->setValue(0);
}

void MainWindowUserInterface::setStatusText(int panel, const QString &text)
{
    // A panel number with no matching label is ignored.
    if (QLabel *label = m_window.statusPanel(panel))
        label->setText(text);
}

void MainWindowUserInterface::beginBusy()
{
    // Busy calls nest, and m_busyDepth counts them. Only the outermost beginBusy disables the
    // window and pushes the wait cursor, so each begin needs exactly one endBusy.
    if (m_busyDepth++ > 0)
        return;
    setWindowEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindowUserInterface::endBusy()
{
    // An unmatched endBusy at depth 0 is ignored, so the depth never goes negative. Only the call
    // that brings the depth back to 0 re-enables the window and pops the cursor. For begin, begin,
    // end, end, the second end restores them.
    if (m_busyDepth == 0 || --m_busyDepth > 0)
        return;
    setWindowEnabled(true);
    QApplication::restoreOverrideCursor();
}

void MainWindowUserInterface::setWindowEnabled(bool enabled)
{
    // Shortcuts reach the commands past the disabled bars.
    if (m_commands)
        m_commands->setBusy(!enabled);
    // The central widget, the menu bar and every tool bar are disabled one by one; the window
    // itself stays enabled.
    m_window.centralWidget()->setEnabled(enabled);
    m_window.menuBar()->setEnabled(enabled);
    for (QToolBar *bar : m_window.findChildren<QToolBar *>())
        bar->setEnabled(enabled);
}

void MainWindowUserInterface::processEvents()
{
    // User input is left queued rather than handled, so clicks and keys wait until a later pass
    // while paint and timer events still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
