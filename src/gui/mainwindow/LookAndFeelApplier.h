// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/LookAndFeel.h"

#include <QString>

// Puts an appearance on the whole program: the style it started with for the native look, or
// Fusion with a palette of its own for the flat and Office looks.
class LookAndFeelApplier final
{
public:
    // Takes the application's current style as the native one.
    LookAndFeelApplier();

    void apply(LookAndFeel::Appearance appearance);
    LookAndFeel::Appearance current() const { return m_current; }

private:
    QString m_nativeStyle;
    LookAndFeel::Appearance m_current = LookAndFeel::Appearance::Native;
};
