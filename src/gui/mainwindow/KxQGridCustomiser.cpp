/*
 * Turns each view option into a call on one ListPanel. The Set methods pass their switch on
 * unchanged, and apply picks the method that matches an option. The lap-time highlight option
 * reaches no method here.
 */
#include "gui/mainwindow/KxQGridCustomiser.h"

#include "gui/mainwindow/ListPanel.h"

void KxQGridCustomiser::SetGridLines(bool on)
{
    m_panel->setGridLines(on);
}

void KxQGridCustomiser::SetNavigator(bool on)
{
    m_panel->setNavigatorVisible(on);
}

void KxQGridCustomiser::SetGroupingArea(bool on)
{
    m_panel->setGroupingArea(on);
}

void KxQGridCustomiser::SetColumnAutoWidth(bool on)
{
    m_panel->setColumnAutoWidth(on);
}

void KxQGridCustomiser::SetFooter(bool on)
{
    m_panel->setFooterVisible(on);
}

void KxQGridCustomiser::apply(ViewOptions::Option option, bool on)
{
    using O = ViewOptions::Option;
    switch (option) {
    case O::AllowGrouping:
        SetGroupingArea(on);
        break;
    case O::ShowLines:
        SetGridLines(on);
        break;
    case O::ShowNavigator:
        SetNavigator(on);
        break;
    case O::FitInWindow:
        SetColumnAutoWidth(on);
        break;
    case O::ShowFooterSummaries:
        SetFooter(on);
        break;
    // This option changes nothing in the view, so it has no method to call.
    case O::HighlightLaptimeDifferences:
        break;
    }
}
