// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/MprHeaderReader.h"
#include "replay/SprHeaderReader.h"

namespace {

// Reads the file's header record directly with the matching reader and prints it one escaped field
// per line.
int runRecord(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    const QString argument = singleFileArgument(command, arguments, context);
    if (argument.isEmpty())
        return CliExit::Usage;
    const QString path = replayPath(argument);

    QString record;
    ReplayFile::HeaderExtent extent;
    // The reader is chosen from the kind of file at the path; ReplayKind::None leaves record
    // empty.
    switch (ReplayFile::kind(path)) {
    case ReplayKind::SinglePlayer: {
        const SprFileRead read =
            SprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
        // A fingerprint error is reported but does not stop the command or change its exit status;
        // the record is still printed.
        if (!read.fingerprintError.isEmpty())
            context.error(read.fingerprintError);
        record = read.record;
        extent = read.extent;
        break;
    }
    case ReplayKind::Multiplayer: {
        const MprFileRead read =
            MprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
        record = read.record;
        extent = read.extent;
        break;
    }
    case ReplayKind::None:
        break;
    }
    // An empty record covers both a file that is not a replay and one whose header could not be
    // read.
    if (record.isEmpty()) {
        context.error(whyNotAReplay(path));
        return CliExit::Failure;
    }
    // One field per line: a name read from the file is escaped within its line.
    QStringList lines = record.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = terminalText(line);
    context.print(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The record is what the file holds; a script still learns that it is not the whole file.
    if (extent.cutShort()) {
        context.error(path + QStringLiteral(": ") + extent.text());
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

} // namespace

CliCommand recordCommand()
{
    CliCommand command;
    command.name = QStringLiteral("record");
    command.arguments = QStringLiteral("FILE");
    command.summary = QStringLiteral(
        "Prints the record of a single-player or multiplayer replay (chosen by the\n"
        "file's magic), one field per line, as a fresh read without the cache builds it.\n"
        "Line 0 is the file's absolute path; track names come from trackinfo.ini.\n"
        "A multiplayer file shorter than its header and the result entries it announces\n"
        "still prints its record, then \"FILE: cut short (N of M header bytes)\" on\n"
        "stderr, and exits 1.");
    // Captured by value so runRecord can use the command's name and arguments for the usage
    // message.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runRecord(command, arguments, context);
    };
    return command;
}
