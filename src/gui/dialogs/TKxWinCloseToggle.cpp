/*
 * Refuses a watched window's user close requests while the flag is off, through an event filter
 * that ignores close events and swallows Escape key presses. Enable moves the filter to the given
 * form and stores the flag; Toggle passes the inverted flag to Enable. Only one form is watched at
 * a time.
 */
#include "gui/dialogs/TKxWinCloseToggle.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

TKxWinCloseToggle::TKxWinCloseToggle(QObject *parent) : QObject(parent)
{
}

void TKxWinCloseToggle::watch(QWidget *form)
{
    if (m_form == form)
        return;
    // The previous form loses the filter, so it closes normally again.
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = form;
    if (m_form)
        m_form->installEventFilter(this);
}

void TKxWinCloseToggle::Enable(QWidget *form, bool value)
{
    watch(form);
    m_enabled = value;
}

void TKxWinCloseToggle::Toggle(QWidget *form)
{
    Enable(form, !m_enabled);
}

bool TKxWinCloseToggle::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other objects, and all events while enabled, pass through untouched.
    if (watched != m_form || m_enabled)
        return QObject::eventFilter(watched, event);
    // Changing the window flags would hide a modal dialog and end its exec(): the requests
    // are refused instead.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QObject::eventFilter(watched, event);
}
