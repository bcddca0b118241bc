// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/MprResultsReader.h"
#include "replay/ReplayFile.h"

namespace {

// Lines end with CR LF and fields are TAB-separated; names read from the file are escaped within
// their fields.
QString resultLines(const QString &text)
{
    // The text is split on CR LF and each line on TAB, so the line ends and separators are never
    // passed to terminalText. Only the field contents are escaped, and the pieces are joined back
    // with the same separators, so the field count and line count come out unchanged.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString &field : fields)
            field = terminalText(field);
        line = fields.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// An empty argument means the command line was unusable, and Usage is returned without a message
// of its own here. Otherwise the argument goes through replayPath before the file's kind is
// checked.
int runResults(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    const QString argument = singleFileArgument(command, arguments, context);
    if (argument.isEmpty())
        return CliExit::Usage;
    const QString path = replayPath(argument);

    // Only a multiplayer replay prints anything. A single-player replay gets its own message.
    // None, or any kind not listed, leaves the switch and is explained by whyNotAReplay.
    switch (ReplayFile::kind(path)) {
    case ReplayKind::Multiplayer:
        context.print(resultLines(MprResultsReader::read(path)));
        return CliExit::Ok;
    case ReplayKind::SinglePlayer:
        context.error(path + QStringLiteral(": a single-player replay has no race results"));
        return CliExit::Failure;
    case ReplayKind::None:
        break;
    }
    context.error(whyNotAReplay(path));
    return CliExit::Failure;
}

} // namespace

// The lambda captures a copy of command made before run is assigned. That copy carries the name,
// arguments and summary set above, which runResults receives.
CliCommand resultsCommand()
{
    CliCommand command;
    command.name = QStringLiteral("results");
    command.arguments = QStringLiteral("FILE");
    command.summary = QStringLiteral(
        "Prints the race result of a multiplayer replay in finishing order: one line per\n"
        "finisher, 16 TAB-separated fields, each line ending with CR LF. The gap (field\n"
        "14) of a lapped finisher is \"+N laps\"; fields 15 and 16 are the penalty and\n"
        "the penalty seconds. A race without finishers prints nothing; a file cut short\n"
        "prints the finishers it holds whole.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runResults(command, arguments, context);
    };
    return command;
}
