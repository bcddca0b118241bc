// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/NotesTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFingerprint.h"

namespace {

int runStar(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    // Every "--off", wherever it stands and however often, is removed before the rest are taken as
    // files, and it switches all of them to unmarking. An empty remaining list, or an empty
    // argument among the files, is a usage error.
    QStringList files = arguments;
    const bool off = files.removeAll(QStringLiteral("--off")) > 0;
    if (files.isEmpty() || files.contains(QString())) {
        context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                      QStringLiteral("; see tarvane-cli star --help"));
        return CliExit::Usage;
    }
    // The notes table lives under the data folder's DB/ folder. If it cannot be opened, no file is
    // touched and the command fails.
    NotesTable notes(context.dataFolder() + QStringLiteral("DB/") + NotesTable::FileName);
    if (!openNotesTable(notes, context))
        return CliExit::Failure;
    int status = CliExit::Ok;
    // Each file on its own: one that cannot be used leaves the others marked.
    for (const QString &argument : std::as_const(files)) {
        const QString path = replayPath(argument);
        if (ReplayFile::kind(path) == ReplayKind::None) {
            context.error(whyNotAReplay(path));
            status = CliExit::Failure;
            continue;
        }
        QString failure;
        // An empty fingerprint means the file could not be hashed; the reason is in failure.
        const QString md5 = ReplayFingerprint::hashOfFile(path, &failure);
        if (md5.isEmpty()) {
            context.error(failure);
            status = CliExit::Failure;
            continue;
        }
        // The entry is keyed by the content hash together with the file size from stampOf. The
        // third argument is true to mark and false (--off) to unmark. A failed save is reported,
        // and the loop still goes on to the next file.
        if (!notes.setFavourite(md5, FileAccess::stampOf(path).size, !off)) {
            context.error(QStringLiteral("the favourite could not be saved: ") +
                          notes.errorString());
            status = CliExit::Failure;
        }
    }
    // The status is Ok only if every file passed every step; one failure anywhere makes it
    // Failure.
    return status;
}

} // namespace

CliCommand starCommand()
{
    CliCommand command;
    command.name = QStringLiteral("star");
    command.arguments = QStringLiteral("FILE... [--off]");
    command.summary = QStringLiteral(
        "Marks each replay as a favourite, found by the fingerprint of its contents as the\n"
        "program keeps it with the notes in the data folder, so that it stays one through\n"
        "renames and moves; --off unmarks them. A file that cannot be used is named on\n"
        "stderr (exit status 1) and the others are marked all the same.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runStar(command, arguments, context);
    };
    return command;
}
