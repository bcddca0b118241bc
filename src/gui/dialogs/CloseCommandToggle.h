// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Switches a window's close command on and off: the title bar's close button, Alt+F4 and the
// Escape key of a dialog. Closing from code (accept, reject, done) is not affected.
class CloseCommandToggle final : public QObject
{
    Q_OBJECT
public:
    explicit CloseCommandToggle(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Enables or greys the close command of form and keeps value as the flag.
    void enable(QWidget *form, bool value);
    // Greys the close command when the flag is set, enables it otherwise, then inverts the flag.
    void toggle(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *form);

    bool m_enabled = true;
    QWidget *m_form = nullptr;
};
