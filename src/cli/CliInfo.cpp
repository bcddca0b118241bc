// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/NotesTable.h"
#include "ops/ReplayInfo.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"
#include "settings/Settings.h"

namespace {

// Checks for one file argument, requires a single-player replay, reads its header into a record,
// then loads the settings, wr.ini and the notes. It prints the panel rows as "caption TAB value"
// lines.
int runInfo(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    const QString argument = singleFileArgument(command, arguments, context);
    // An empty result means the usage error was already reported.
    if (argument.isEmpty())
        return CliExit::Usage;
    const QString path = singlePlayerReplay(argument, context);
    // An empty path means the file was refused as a single-player replay.
    if (path.isEmpty())
        return CliExit::Failure;
    const SprFileRead read =
        SprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
    const std::optional<SprRecord> record = SprRecord::fromText(read.record);
    if (!record) {
        // When the record cannot be parsed, the fingerprint error is preferred when the reader
        // gave one. Otherwise the message says why the file is not a replay.
        context.error(read.fingerprintError.isEmpty() ? whyNotAReplay(path)
                                                      : read.fingerprintError);
        return CliExit::Failure;
    }

    const QString dataFolder = context.dataFolder();
    IniStore settingsStore;
    Settings settings(settingsStore, dataFolder + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    // The result is ignored: unreadable settings leave the defaults, and only stripPlrColourCodes
    // is read from them.
    context.loadSettings(settings, settingsStore);
    IniStore worldRecords(dataFolder + QStringLiteral("wr.ini"));
    worldRecords.load();
    NotesTable notes(dataFolder + QStringLiteral("DB/") + NotesTable::FileName);
    // Unlike the settings, a notes table that cannot be opened ends the command with Failure.
    if (!openNotesTable(notes, context))
        return CliExit::Failure;

    ReplayInfo::Sources sources{context.reference(), context.carInfoPath(), context.trackInfoPath(),
                                worldRecords, settings.display.stripPlrColourCodes};
    // Only the value 1 counts as Yes.
    const QString hlvc = record->isHLVC == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    QString text;
    for (const ReplayInfo::Row &row :
         ReplayInfo::rows(*record, hlvc, notes.note(record->md5), sources)) {
        if (!row.visible)
            continue;
        // A note's further lines follow on lines that begin with a TAB; any other value is one
        // field.
        QString value =
            terminalText(row.value, row.name == QLatin1String("VGridReplayInfoReplayNotes")
                                        ? TerminalShape::Lines
                                        : TerminalShape::Field);
        // In Lines shape the only line feeds left after escaping are the note's own. Each becomes
        // a line that begins with a TAB: caption "Notes" with "a\nb" prints "Notes\ta\n\tb\n".
        value.replace(QLatin1Char('\n'), QStringLiteral("\n\t"));
        text += row.caption + QLatin1Char('\t') + value + QLatin1Char('\n');
    }
    // All rows are printed at once.
    context.print(text);
    return CliExit::Ok;
}

} // namespace

CliCommand infoCommand()
{
    CliCommand command;
    command.name = QStringLiteral("info");
    command.arguments = QStringLiteral("FILE");
    command.summary = QStringLiteral(
        "Prints the program's replay info panel for a single-player replay: one\n"
        "\"Caption<TAB>Value\" line per row in panel order, category rows with an empty\n"
        "value, split rows the replay lacks left out. The world record comes from wr.ini\n"
        "and the note from the notes of the data folder; a note's further lines follow\n"
        "on lines that begin with a TAB.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runInfo(command, arguments, context);
    };
    return command;
}
