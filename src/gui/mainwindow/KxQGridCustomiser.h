#pragma once

#include "commands/ViewOptions.h"

class ListPanel;

// Applies the view options to one table view.
class KxQGridCustomiser final
{
public:
    explicit KxQGridCustomiser(ListPanel *panel) : m_panel(panel) {}

    void SetGridLines(bool on);
    void SetNavigator(bool on);
    void SetGroupingArea(bool on);
    void SetColumnAutoWidth(bool on);
    void SetFooter(bool on);

    // The operation behind an option; the lap-time highlight is the model's, not the view's.
    void apply(ViewOptions::Option option, bool on);

private:
    ListPanel *m_panel;
};
