// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/SprListBuilder.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/RenamePattern.h"
#include "replay/FileAccess.h"
#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/ReplayFile.h"
#include "replay/SprHeaderReader.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace {

// What the pattern can name of the replay at path; nothing after the reason was reported.
std::optional<RenameFields> fieldsOf(const QString &path, CliContext &context)
{
    // Both kinds go through the same list builders as the catalogue, so the pattern sees the same
    // car, track and lap values as a list row.
    ListBuildOptions options;
    options.carInfoPath = context.carInfoPath();
    options.trackInfoPath = context.trackInfoPath();
    std::optional<RenameFields> fields;
    switch (ReplayFile::kind(path)) {
    case ReplayKind::SinglePlayer: {
        const SprFileRead read =
            SprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
        // Only the replay's own fields: no statistics are read.
        const IniStore none;
        const SprList list = SprListBuilder(context.reference(), options)
                                 .buildSPRList({read.record}, none, none, {});
        if (!list.rows.empty())
            fields = RenamePattern::fieldsOf(list.rows.front(), context.reference(),
                                             options.carInfoPath, options.trackInfoPath);
        break;
    }
    case ReplayKind::Multiplayer: {
        const MprFileRead read =
            MprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
        // The winner is read from this file, wherever it lies.
        const MprList list =
            MprListBuilder(context.reference(), options, nullptr, nullptr,
                           [&path](const QString &) { return MprResultsReader::read(path); })
                .buildMPRList({read.record});
        if (!list.rows.empty())
            fields = RenamePattern::fieldsOf(list.rows.front(), context.reference(),
                                             options.carInfoPath, options.trackInfoPath);
        break;
    }
    case ReplayKind::None:
        break;
    }
    // No fields means the kind was ReplayKind::None or the builder produced no row for the record.
    if (!fields) {
        context.error(whyNotAReplay(path));
        return std::nullopt;
    }
    // The list's day of the file, wherever the file lies.
    const FileAccess::FileStamp stamp = FileAccess::stampOf(path);
    // The write time is converted in UTC, so {date} is the UTC day of the file.
    fields->date = QDateTime::fromMSecsSinceEpoch(stamp.writeTimeMs(), Qt::UTC).date();
    return fields;
}

int runRename(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    QString pattern = RenamePattern::DefaultPattern;
    bool dryRun = false;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (argument == QLatin1String("--pattern") && i + 1 < arguments.size()) {
            pattern = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--")) || argument.isEmpty()) {
            context.error(QStringLiteral("unexpected argument \"") + argument +
                          QStringLiteral("\"; see tarvane-cli rename --help"));
            return CliExit::Usage;
        } else {
            files.append(argument);
        }
    }
    if (files.isEmpty()) {
        context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                      QStringLiteral("; see tarvane-cli rename --help"));
        return CliExit::Usage;
    }
    // The pattern is checked after the arguments are parsed but before any file is read, so a bad
    // pattern fails with Usage and renames nothing.
    const QString problem = RenamePattern::problem(pattern);
    if (!problem.isEmpty()) {
        context.error(problem);
        return CliExit::Usage;
    }

    int status = CliExit::Ok;
    // Each folder's names are given together; {n} counts over every file given, in order.
    QStringList folders;
    QHash<QString, QList<RenamePattern::Source>> sources;
    QSet<QString> seen;
    int number = 0;
    for (const QString &argument : std::as_const(files)) {
        const QString path = replayPath(argument);
        // The counter goes up before the duplicate and failure checks, so {n} is the position on
        // the command line. For "a b a", a is 1 and b is 2; the repeated a uses up 3 and is
        // skipped.
        ++number;
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const std::optional<RenameFields> fields = fieldsOf(path, context);
        if (!fields) {
            status = CliExit::Failure;
            continue;
        }
        // The folder keeps its trailing slash. With no slash, lastIndexOf gives -1, so the folder
        // is empty and the whole path becomes the name.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = path.left(slash + 1);
        // Folders keep the order in which they first appear, and that order is the order of the
        // output.
        if (!folders.contains(folder))
            folders.append(folder);
        sources[folder].append({path.mid(slash + 1), *fields, number});
    }
    for (const QString &folder : std::as_const(folders)) {
        // Each folder is planned separately from all of its sources together, so clashes between
        // new names are resolved within that folder.
        const QList<RenamePattern::Step> steps =
            RenamePattern::preview(pattern, folder, sources.value(folder));
        // A dry run prints the planned steps and never calls apply.
        if (dryRun) {
            for (const RenamePattern::Step &step : steps)
                context.print(terminalText(step.oldName) + QStringLiteral(" → ") +
                              terminalText(step.newName) + QLatin1Char('\n'));
            continue;
        }
        // A failed step is reported with its full path and marks the status as Failure; the
        // remaining steps are still applied and printed.
        for (const RenamePattern::Outcome &outcome : RenamePattern::apply(folder, steps)) {
            if (!outcome.reason.isEmpty()) {
                context.error(folder + outcome.step.oldName + QStringLiteral(": ") +
                              outcome.reason);
                status = CliExit::Failure;
                continue;
            }
            context.print(terminalText(outcome.step.oldName) + QStringLiteral(" → ") +
                          terminalText(outcome.step.newName) + QLatin1Char('\n'));
        }
    }
    return status;
}

} // namespace

CliCommand renameCommand()
{
    CliCommand command;
    command.name = QStringLiteral("rename");
    command.arguments = QStringLiteral("--pattern PATTERN FILE... [--dry-run]");
    command.summary = QStringLiteral(
        "Renames replays by a pattern of fields: {user}, {player} (colour codes\n"
        "stripped), {track} (short code), {trackname}, {car} (code), {lap} (the game's\n"
        "digits, 1:32.665 is 132665), {date} (yyyy-MM-dd of the file), {version} and {n}\n"
        "(a counter from 1 in the order given); the default is {user}_{track}_{car}_{lap}.\n"
        "A file keeps its extension; characters a file name cannot hold become \"_\"; a\n"
        "name that exists gets \" (2)\", \" (3)\"... and no file is ever replaced. Prints\n"
        "\"old → new\" per file; --dry-run only prints. Notes and favourites follow.");
    // Captured by value so runRename can build its usage message from the command's name and
    // arguments.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runRename(command, arguments, context);
    };
    return command;
}
