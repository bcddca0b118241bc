// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

// Progress a worker thread counts and the window's thread shows on a timer: the bar starts once
// the worker knows its maximum, then steps by what was counted since the last look.
class PolledProgress final
{
public:
    // maximum: negative while the worker does not know it yet.
    void show(UserInterface &ui, int maximum, int done)
    {
        if (!m_started) {
            if (maximum < 0)
                return;
            ui.startProgress(maximum);
            m_started = true;
        }
        if (done > m_shown)
            ui.stepProgress(done - m_shown);
        m_shown = done;
    }
    bool started() const { return m_started; }

private:
    bool m_started = false;
    int m_shown = 0;
};
