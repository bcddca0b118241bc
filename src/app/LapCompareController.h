#pragma once

class CommandTable;
class ListRebuildController;
class UserInterface;
class ViewState;

// The hidden "Lap Compare" command: checks the single-player selection of the view.
class LapCompareController final
{
public:
    LapCompareController(CommandTable &commands, UserInterface &ui, const ViewState &view,
                         const ListRebuildController &lists);

private:
    UserInterface &m_ui;
    const ViewState &m_view;
    const ListRebuildController &m_lists;
};
