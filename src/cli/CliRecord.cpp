#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/MprHeaderReader.h"
#include "replay/SprHeaderReader.h"

namespace {

int runRecord(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    const QString argument = singleFileArgument(command, arguments, context);
    if (argument.isEmpty())
        return CliExit::Usage;
    const QString path = replayPath(argument);

    QString record;
    switch (ReplayFile::kind(path)) {
    case ReplayKind::SinglePlayer: {
        const SprFileRead read =
            SprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
        if (!read.fingerprintError.isEmpty())
            context.error(read.fingerprintError);
        record = read.record;
        break;
    }
    case ReplayKind::Multiplayer:
        record = MprHeaderReader(context.reference(), context.trackInfoPath()).read(path).record;
        break;
    case ReplayKind::None:
        break;
    }
    if (record.isEmpty()) {
        context.error(whyNotAReplay(path));
        return CliExit::Failure;
    }
    // One field per line: a name read from the file is escaped within its line.
    QStringList lines = record.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = terminalText(line);
    context.print(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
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
        "Line 0 is the file's absolute path; track names come from trackinfo.ini.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runRecord(command, arguments, context);
    };
    return command;
}
