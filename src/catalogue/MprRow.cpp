#include "catalogue/MprRow.h"

#include "catalogue/DriverNames.h"

QString MprResultRow::shownUser(const DriverNameOptions &options) const
{
    return hasDriver ? DriverNames::mprDriverName(username, playerName, options) : user;
}

QString MprRow::shownUser(const DriverNameOptions &options) const
{
    return hasWinner ? DriverNames::mprDriverName(username, playerName, options) : user;
}
