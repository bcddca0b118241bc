// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/UserInterface.h"

// Holds the busy pattern for the lifetime of a long operation and undoes it on every way out,
// exceptions included.
class BusyScope final
{
public:
    explicit BusyScope(UserInterface &ui) : m_ui(ui) { m_ui.beginBusy(); }
    ~BusyScope() { m_ui.endBusy(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    UserInterface &m_ui;
};
