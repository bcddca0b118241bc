// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/CloseCommandToggle.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

CloseCommandToggle::CloseCommandToggle(QObject *parent) : QObject(parent)
{
}

// Moves the event filter from the old form to the new one. The same form again changes nothing, so
// the filter is never installed twice, and a null form only removes it.
void CloseCommandToggle::watch(QWidget *form)
{
    if (m_form == form)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = form;
    if (m_form)
        m_form->installEventFilter(this);
}

void CloseCommandToggle::enable(QWidget *form, bool value)
{
    watch(form);
    m_enabled = value;
}

void CloseCommandToggle::toggle(QWidget *form)
{
    enable(form, !m_enabled);
}

bool CloseCommandToggle::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects' events, and every event while the command is enabled, pass through unchanged.
    if (watched != m_form || m_enabled)
        return QObject::eventFilter(watched, event);
    // Changing the window flags would hide a modal dialog and end its exec(): the requests
    // are refused instead.
    if (event->type() == QEvent::Close) {
        // The ignored and consumed close event leaves the window open. Swallowing Escape keeps
        // QDialog from rejecting.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QObject::eventFilter(watched, event);
}
