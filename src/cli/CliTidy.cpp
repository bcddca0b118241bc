// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TidyPlan.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/ReplayFiles.h"
#include "replay/ReplayFolder.h"

namespace {

int runTidy(const QStringList &arguments, CliContext &context)
{
    // --dry-run and --keep N are taken out before the rest goes to catalogue.prepare. --keep is
    // removed together with its value, so prepare never sees either. Example: ["--keep", "2",
    // "--no-cache"] gives keep 2 and options ["--no-cache"]. indexOf finds only the first --keep.
    // A trailing "--keep" reads an empty value, which fails toInt and so is a usage error.
    QStringList options = arguments;
    const bool dryRun = options.removeAll(QStringLiteral("--dry-run")) > 0;
    int keep = 0;
    const qsizetype keepAt = options.indexOf(QStringLiteral("--keep"));
    if (keepAt >= 0) {
        bool number = false;
        keep = options.value(keepAt + 1).toInt(&number);
        if (!number || keep < 1) {
            context.error(QStringLiteral("--keep takes a number of laps, 1 or more"));
            return CliExit::Usage;
        }
        options.remove(keepAt, 2);
    }
    CliCatalogue catalogue(context);
    const int status = catalogue.prepare(options);
    if (status != CliExit::Ok)
        return status;
    // A keep of 0 can only mean --keep was absent, since any given value below 1 was rejected. The
    // catalogue's setting is used instead.
    if (keep == 0)
        keep = catalogue.tidyKeepBest();
    const SprList list = catalogue.buildSprList();
    // Without the notes the noted replays cannot be told apart: nothing goes.
    if (catalogue.notesUnread()) {
        context.error(QStringLiteral("the notes cannot be read; nothing was tidied up"));
        return CliExit::Failure;
    }
    // plan.files and plan.rows run in parallel: the i-th file's size is read from list.rows at
    // plan.rows[i]. Each file prints as "name<TAB>size", followed by the summary line "N
    // replays<TAB>bytes". The summary line is printed even when no file goes.
    const TidyPlan plan = TidyPlan::of(list.rows, keep);
    QString lines;
    for (std::size_t i = 0; i < plan.rows.size(); ++i)
        lines += terminalText(plan.files.at(qsizetype(i))) + QLatin1Char('\t') +
                 QString::number(list.rows[std::size_t(plan.rows[i])].filesize) + QLatin1Char('\n');
    lines += QStringLiteral("%1 replays\t%2\n").arg(plan.files.size()).arg(plan.bytes);
    context.print(lines);
    // A dry run, or a plan with no files, ends after the printout, before the spr folder is looked
    // up.
    if (dryRun || plan.files.isEmpty())
        return CliExit::Ok;

    // The plan's files are named relative to the single-player replay folder and are moved to the
    // trash. Only Failed results are reported; every other state passes silently. One failure
    // makes the exit status Failure, but the remaining files are still handled.
    const QString folder = ReplayFolder::sprFolder(catalogue.gameFolder());
    int result = CliExit::Ok;
    for (const ReplayFiles::DeleteResult &deleted :
         ReplayFiles::deleteFiles(folder, plan.files, ReplayFiles::DeleteMode::ToTrash, {})) {
        if (deleted.state != ReplayFiles::DeleteState::Failed)
            continue;
        result = CliExit::Failure;
        // noTrash selects the message form. It tells a file that could not go to the trash apart
        // from one that failed for another reason.
        context.error(folder + deleted.name +
                      (deleted.noTrash ? QStringLiteral(": cannot be moved to the trash (") +
                                             deleted.reason + QLatin1Char(')')
                                       : QStringLiteral(": ") + deleted.reason));
    }
    return result;
}

} // namespace

CliCommand tidyCommand()
{
    CliCommand command;
    command.name = QStringLiteral("tidy");
    command.arguments = QStringLiteral("[--keep N] [--dry-run] [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Of the single-player replays, keeps the best N laps of each car and track (the\n"
        "setting TidyKeepBest, 3, unless --keep is given), every favourite and every\n"
        "replay with a note; a replay without a lap is kept only as one of those. Prints\n"
        "each file that goes with its size in bytes, then a line with their number and\n"
        "total size, and moves them to the trash; --dry-run only prints.");
    // runTidy needs nothing from the command, so this lambda captures nothing.
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runTidy(arguments, context);
    };
    return command;
}
