#pragma once

#include <QObject>

class QWidget;

// Switches a window's close command on and off: the title bar's close button, Alt+F4 and the
// Escape key of a dialog. Closing from code (accept, reject, done) is not affected.
class TKxWinCloseToggle final : public QObject
{
    Q_OBJECT
public:
    explicit TKxWinCloseToggle(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Enables or greys the close command of form and keeps value as the flag.
    void Enable(QWidget *form, bool value);
    // Greys the close command when the flag is set, enables it otherwise, then inverts the flag.
    void Toggle(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *form);

    bool m_enabled = true;
    QWidget *m_form = nullptr;
};
