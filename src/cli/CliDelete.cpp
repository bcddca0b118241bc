// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/ReplayFiles.h"
#include "replay/ReplayFile.h"

namespace {

// Deletes each named replay on its own, to the trash unless --permanently is given. A file that is
// not a replay or could not be deleted sets the status to Failure, and the rest of the files are
// still handled.
int runDelete(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    QStringList files = arguments;
    // removeAll takes out every copy of the flag wherever it stands, so "a.spr --permanently
    // b.mpr" leaves the files a.spr and b.mpr. Giving the flag twice still means permanently.
    const bool permanently = files.removeAll(QStringLiteral("--permanently")) > 0;
    // No file at all, or an empty argument such as "" from a script, is a usage error. In that
    // case nothing is deleted, not even the other files.
    if (files.isEmpty() || files.contains(QString())) {
        context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                      QStringLiteral("; see tarvane-cli delete --help"));
        return CliExit::Usage;
    }
    int status = CliExit::Ok;
    for (const QString &argument : std::as_const(files)) {
        const QString path = replayPath(argument);
        // Only a replay: a mistyped argument never takes another file with it.
        if (ReplayFile::kind(path) == ReplayKind::None) {
            context.error(whyNotAReplay(path));
            status = CliExit::Failure;
            continue;
        }
        // Splits the path into its folder (with the slash) and its file name: for "/home/u/a.spr"
        // the slash is at 7, which gives "/home/u/" and "a.spr". With no slash, lastIndexOf gives
        // -1, so the folder is empty and the name is the whole path.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // Only one name is passed, so the first result belongs to this file. No callback is given.
        const ReplayFiles::DeleteResult result =
            ReplayFiles::deleteFiles(path.left(slash + 1), {path.mid(slash + 1)},
                                     permanently ? ReplayFiles::DeleteMode::Permanently
                                                 : ReplayFiles::DeleteMode::ToTrash,
                                     {})
                .first();
        // trashed tells which of the two lines is printed: the file went to the trash, or it was
        // deleted for good.
        if (result.state == ReplayFiles::DeleteState::Deleted) {
            context.print((result.trashed ? QStringLiteral("moved to the trash: ")
                                          : QStringLiteral("deleted: ")) +
                          terminalText(path) + QLatin1Char('\n'));
            continue;
        }
        status = CliExit::Failure;
        // When the trash cannot take the file, the message points to --permanently. Any other
        // refusal prints only the reason.
        if (result.noTrash)
            context.error(path + QStringLiteral(": cannot be moved to the trash (") +
                          result.reason + QStringLiteral("); --permanently deletes it for good"));
        else
            context.error(path + QStringLiteral(": ") + result.reason);
    }
    return status;
}

} // namespace

CliCommand deleteCommand()
{
    CliCommand command;
    command.name = QStringLiteral("delete");
    command.arguments = QStringLiteral("FILE... [--permanently]");
    command.summary = QStringLiteral(
        "Moves replays to the desktop trash, whence a file manager restores them, and\n"
        "prints \"moved to the trash: FILE\" for each. A file the trash cannot take (on\n"
        "another file system without one) stays, named on stderr (exit status 1).\n"
        "--permanently deletes the files for good instead. Only replays are deleted.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runDelete(command, arguments, context);
    };
    return command;
}
