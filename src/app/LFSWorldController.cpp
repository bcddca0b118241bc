/*
 * Binds the "Update World Records" and "Update Personal Bests" commands to the service, and
 * forwards the ranks page's filter and level changes to the service's command-enabling rules.
 */
#include "app/LFSWorldController.h"

#include "app/LFSWorldService.h"
#include "commands/CommandTable.h"

LFSWorldController::LFSWorldController(CommandTable &commands, LFSWorldService &service)
    : m_service(service)
{
    commands.setHandler(CommandId::ActLFSWUpdateWR, [this] { m_service.updateWorldRecords(); });
    commands.setHandler(CommandId::ActLFSWUpdatePB, [this] { m_service.updatePersonalBests(); });
}

void LFSWorldController::ranksFilterChanged()
{
    m_service.ranksFilterChanged();
}

void LFSWorldController::ranksLevelChanged()
{
    m_service.setLFSWActionsEnabled(true);
}
