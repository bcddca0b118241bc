// SPDX-License-Identifier: GPL-3.0-or-later
// The option that looks for installed copies of the game.
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/GameFolderSearch.h"

#include <QDir>

// Prints each game folder found under the home folder on a line of its own, escaped for the
// terminal. Any argument is a usage error. When nothing is found, stderr says where the search
// looked and the status is Failure.
int detectGameFolders(const QStringList &arguments, CliContext &context)
{
    if (!arguments.isEmpty()) {
        context.error(QStringLiteral("--detect-game-folder takes no arguments"));
        return CliExit::Usage;
    }
    const QStringList found = GameFolderSearch::find(QDir::homePath());
    for (const QString &folder : found)
        context.print(terminalText(folder) + QLatin1Char('\n'));
    if (!found.isEmpty())
        return CliExit::Ok;
    context.error(QStringLiteral("no Live for Speed folder (one holding LFS.exe and data/spr or "
                                 "data/mpr) was found under ") +
                  QDir::toNativeSeparators(QDir::homePath()));
    return CliExit::Failure;
}
