// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/NotesTable.h"
#include "replay/ReplayFingerprint.h"

#include <QDir>

namespace {

enum class NoteAction
{
    Print,
    Set,
    Remove
};

// Works out the action from the shape of the arguments, checks any note text before touching a
// file, then finds the replay, hashes it, opens the notes table and acts on it. All usage errors
// return CliExit::Usage before any file or table is read.
int runNote(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    NoteAction action = NoteAction::Print;
    QString text;
    // Only three shapes are accepted: FILE --set TEXT, FILE --remove, or FILE alone. For example,
    // "a.spr --set" has two arguments but no "--remove", so it falls through to the usage error
    // below.
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--set")) {
        action = NoteAction::Set;
        text = arguments.at(2);
    } else if (arguments.size() == 2 && arguments.at(1) == QLatin1String("--remove")) {
        action = NoteAction::Remove;
    } else if (arguments.size() != 1 || arguments.first().isEmpty()) {
        context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                      QStringLiteral("; see tarvane-cli note --help"));
        return CliExit::Usage;
    }
    // Both checks run before the replay is looked up, so a bad text fails with Usage even when
    // FILE does not exist.
    if (action == NoteAction::Set && !NotesTable::canSave(text)) {
        context.error(QStringLiteral("a note cannot be empty"));
        return CliExit::Usage;
    }
    // The length limit applies to the trimmed text, so whitespace at either end does not count
    // toward NotesTable::MaximumLength.
    if (action == NoteAction::Set &&
        NotesTable::trimmedNote(text).size() > NotesTable::MaximumLength) {
        context.error(
            QStringLiteral("a note holds at most %1 characters").arg(NotesTable::MaximumLength));
        return CliExit::Usage;
    }
    const QString path = singlePlayerReplay(arguments.first(), context);
    // An empty path ends the command with Failure, and no further message is printed here.
    if (path.isEmpty())
        return CliExit::Failure;
    QString failure;
    // Notes are keyed by the hash of the file's contents rather than its path, so the same
    // contents find the same note under any name.
    const QString md5 = ReplayFingerprint::hashOfFile(path, &failure);
    if (md5.isEmpty()) {
        context.error(failure);
        return CliExit::Failure;
    }
    NotesTable notes(context.dataFolder() + QStringLiteral("DB/") + NotesTable::FileName);
    if (!openNotesTable(notes, context))
        return CliExit::Failure;
    // Starts true so that Print, which changes nothing, never reaches the save error; a replay
    // without a note prints nothing and still exits Ok.
    bool stored = true;
    switch (action) {
    case NoteAction::Print:
        if (notes.hasNote(md5))
            context.print(terminalText(notes.note(md5), TerminalShape::Lines) + QLatin1Char('\n'));
        break;
    case NoteAction::Set:
        stored = notes.setNote(md5, text);
        break;
    case NoteAction::Remove:
        stored = notes.removeNote(md5);
        break;
    }
    if (!stored) {
        context.error(QStringLiteral("the note could not be saved: ") + notes.errorString());
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

} // namespace

// Creates the table's folder first so that open can create the file there. A moved-aside file is
// reported even when the open then succeeds, so both messages may appear.
bool openNotesTable(NotesTable &notes, CliContext &context)
{
    QDir().mkpath(QFileInfo(notes.filePath()).path());
    QString movedAside;
    const bool opened = notes.open(&movedAside);
    if (!movedAside.isEmpty())
        context.error(QStringLiteral("unreadable notes table moved aside: ") + movedAside);
    if (!opened)
        context.error(notes.errorString());
    return opened;
}

CliCommand noteCommand()
{
    CliCommand command;
    command.name = QStringLiteral("note");
    command.arguments = QStringLiteral("FILE [--set TEXT | --remove]");
    command.summary = QStringLiteral(
        "Prints the note of a single-player replay, found by the fingerprint of its\n"
        "contents, as the program keeps it in the data folder (nothing when it has none).\n"
        "--set stores TEXT as its note, trimmed at both ends, at most 5000 characters;\n"
        "--remove removes it. Exit status 2 for an empty text.");
    // The lambda captures the command by value, so runNote can use its name and arguments text in
    // usage messages.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runNote(command, arguments, context);
    };
    return command;
}
