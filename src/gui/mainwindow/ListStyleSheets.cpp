// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListStyleSheets.h"

#include <QColor>

namespace ListStyleSheets {

namespace {

// One sheet's colours for the list rows; palette() lays them over the system palette passed in.
struct Sheet
{
    QColor base;
    QColor alternate;
    QColor highlight; // invalid: the system's
};

// In the order of PrefsValues::styleSheetCaptions(); an invalid base means the system's colours.
const Sheet Sheets[] = {
    {Qt::white, QColor(233, 241, 250), QColor()},                         // Default
    {QColor(248, 243, 248), QColor(230, 214, 230), QColor(102, 51, 102)}, // Eggplant
    {Qt::white, QColor(234, 229, 246), QColor(138, 118, 196)},            // Lilac
    {QColor(255, 251, 243), QColor(246, 228, 204), QColor(176, 96, 40)},  // Maple
    {QColor(243, 246, 249), QColor(220, 229, 238), QColor(84, 108, 140)}, // Rainy Day
    {QColor(240, 242, 244), QColor(216, 221, 226), QColor(76, 88, 100)},  // Slate
    {Qt::white, QColor(192, 192, 192), QColor(0, 0, 128)},                // Storm (VGA)
    {QColor(), QColor(), QColor()},                                       // Windows Standard
};

// Any index outside the table picks the first entry: with eight sheets, -1 or 8 both give
// "Default".
const Sheet &sheet(int index)
{
    const int count = int(sizeof(Sheets) / sizeof(Sheets[0]));
    return Sheets[index >= 0 && index < count ? index : 0];
}

} // namespace

QPalette palette(int index, const QPalette &system)
{
    const Sheet &s = sheet(index);
    QPalette colours = system;
    if (!s.base.isValid())
        return colours;
    colours.setColor(QPalette::Base, s.base);
    colours.setColor(QPalette::AlternateBase, s.alternate);
    // Text is set to black whenever a sheet has its own base, so the rows stay readable under a
    // system palette with light text.
    colours.setColor(QPalette::Text, Qt::black);
    // Without a highlight of its own, as for "Default", the selection keeps the system's highlight
    // and highlighted text.
    if (s.highlight.isValid()) {
        colours.setColor(QPalette::Highlight, s.highlight);
        colours.setColor(QPalette::HighlightedText, Qt::white);
    }
    return colours;
}

} // namespace ListStyleSheets
