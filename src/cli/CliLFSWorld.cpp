// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliLFSWorld.h"

#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "settings/Settings.h"

// The variable counts once it is set, even when empty: an empty or blank value replaces the stored
// key with an empty one, and hasAccount then refuses it.
void applyIdentKeyOverride(Settings &settings)
{
    if (qEnvironmentVariableIsSet("TARVANE_IDENT_KEY"))
        settings.lfsWorld.identKey = qEnvironmentVariable("TARVANE_IDENT_KEY").trimmed();
}

bool hasAccount(const Settings &settings, bool needsUsername, CliContext &context)
{
    // A key of only whitespace counts as no key.
    if (settings.lfsWorld.identKey.trimmed().isEmpty()) {
        context.error(QStringLiteral("no LFSWorld ident key: set it in the program's "
                                     "preferences or in TARVANE_IDENT_KEY"));
        return false;
    }
    if (needsUsername && settings.lfsWorld.username.trimmed().isEmpty()) {
        context.error(QStringLiteral("no LFSWorld user name: set it in the program's preferences"));
        return false;
    }
    return true;
}

// Updated, Tarpit and NotData have statuses of their own; every other outcome is Failure.
int exitStatusOf(LFSWorldService::Outcome outcome)
{
    switch (outcome) {
    case LFSWorldService::Outcome::Updated:
        return CliExit::Ok;
    case LFSWorldService::Outcome::Tarpit:
        return CliExit::Tarpit;
    case LFSWorldService::Outcome::NotData:
        return CliExit::NotData;
    default:
        return CliExit::Failure;
    }
}
