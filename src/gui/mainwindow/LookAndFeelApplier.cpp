// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/LookAndFeelApplier.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Eight colours, in the order schemeOf's brace lists give them; paletteOf derives every other role
// from these.
struct Scheme
{
    QColor window;
    QColor windowText;
    QColor button;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor highlight;
    QColor highlightedText;
};

// Moves each channel of the text 45% of the way toward the background: black text on a white
// window gives 0.45 in each channel, about 115 of 255, and white text on the dark grey 83 gives
// about 178.
QColor disabledText(const QColor &text, const QColor &background)
{
    constexpr qreal towardBackground = 0.45;
    const auto mix = [](qreal a, qreal b) { return a + (b - a) * towardBackground; };
    return QColor::fromRgbF(float(mix(text.redF(), background.redF())),
                            float(mix(text.greenF(), background.greenF())),
                            float(mix(text.blueF(), background.blueF())));
}

// Button text takes the window text, and the bevel shades from Light to Shadow all come from the
// button colour, so a scheme needs no more than its eight colours.
QPalette paletteOf(const Scheme &s)
{
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::AlternateBase, s.alternateBase);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.highlightedText);
    // Tool tips stay pale yellow with black text under every scheme.
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, s.text.lighter(250));
    p.setColor(QPalette::Light, s.button.lighter(130));
    p.setColor(QPalette::Midlight, s.button.lighter(110));
    p.setColor(QPalette::Mid, s.button.darker(130));
    p.setColor(QPalette::Dark, s.button.darker(170));
    p.setColor(QPalette::Shadow, s.button.darker(300));
    // Disabled text lies between the text and what it is drawn on: lighter than black text,
    // darker than white text, and still readable on every background.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText(s.windowText, s.window));
    // Disabled button text is mixed toward the button colour, which it is drawn on, not toward the
    // window.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText(s.windowText, s.button));
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText(s.text, s.base));
    return p;
}

Scheme schemeOf(LookAndFeel::Appearance appearance)
{
    using A = LookAndFeel::Appearance;
    // The three Office 2007 schemes all select in amber with black highlighted text.
    const QColor amber(255, 213, 140);
    switch (appearance) {
    case A::UltraFlat:
        return {QColor(246, 246, 246), Qt::black, QColor(252, 252, 252), Qt::white,
                QColor(240, 240, 240), Qt::black, QColor(0, 120, 215),   Qt::white};
    case A::Office2003:
        return {QColor(227, 239, 255), Qt::black, QColor(214, 229, 250), Qt::white,
                QColor(238, 245, 255), Qt::black, QColor(49, 106, 197),  Qt::white};
    case A::Office2007Black:
        return {QColor(83, 83, 83),
                Qt::white,
                QColor(98, 98, 98),
                QColor(60, 60, 60),
                QColor(72, 72, 72),
                Qt::white,
                amber,
                Qt::black};
    case A::Office2007Silver:
        return {QColor(221, 225, 232),
                Qt::black,
                QColor(236, 239, 243),
                Qt::white,
                QColor(244, 245, 247),
                Qt::black,
                amber,
                Qt::black};
    case A::Office2007Blue:
    // Native shares the blue scheme, but apply never asks for a scheme for Native, so in practice
    // only Office2007Blue reaches it.
    case A::Native:
        break;
    }
    return {QColor(191, 219, 255),
            QColor(21, 66, 139),
            QColor(218, 232, 252),
            Qt::white,
            QColor(233, 241, 250),
            Qt::black,
            amber,
            Qt::black};
}

} // namespace

// Records the style's name at construction, before any apply switches to Fusion; with no style yet
// the name stays empty.
LookAndFeelApplier::LookAndFeelApplier()
    : m_nativeStyle(QApplication::style() ? QApplication::style()->name() : QString())
{
}

void LookAndFeelApplier::apply(LookAndFeel::Appearance appearance)
{
    m_current = appearance;
    if (appearance == LookAndFeel::Appearance::Native) {
        // Native builds a fresh style by the recorded name, falling back to Fusion when that
        // fails, and takes that style's standard palette so no colours of an earlier look remain.
        QStyle *style = QStyleFactory::create(m_nativeStyle);
        if (!style)
            style = QStyleFactory::create(QStringLiteral("Fusion"));
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
        return;
    }
    // Every other look runs on Fusion with the palette built from its scheme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(paletteOf(schemeOf(appearance)));
}
