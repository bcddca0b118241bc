#include "app/LapCompareController.h"

#include "app/ListRebuildController.h"
#include "base/ports/ViewState.h"
#include "catalogue/LapCompare.h"
#include "commands/CommandTable.h"

LapCompareController::LapCompareController(CommandTable &commands, UserInterface &ui,
                                           const ViewState &view,
                                           const ListRebuildController &lists)
    : m_ui(ui), m_view(view), m_lists(lists)
{
    // Only the selection is checked; there is no comparison to show.
    commands.setHandler(CommandId::ActToolsLapCompare, [this] {
        lapCompare(m_ui, m_lists.sprList().rows, m_view.selectedRows(ListId::SinglePlayer));
    });
}
