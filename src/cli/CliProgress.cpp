// SPDX-License-Identifier: GPL-3.0-or-later
// "records" and "progress": the best lap of each car and track among the single-player replays,
// and how the laps of one of them came down over time.
#include "catalogue/PersonalRecordColumns.h"
#include "catalogue/PersonalRecords.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/ReplayFolder.h"
#include "replay/ValueTexts.h"

namespace {

// Every output row of records and progress goes through this, so the header and data lines share
// the TAB-separated, newline-ended format.
QString line(const QStringList &cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// An invalid date prints ValueTexts::NoTime instead of the empty string toString would give, so
// the cell is never blank.
QString dateCell(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : ValueTexts::NoTime;
}

// The records' columns the command prints, in its order.
constexpr PersonalRecordColumns::Column RecordFields[] = {PersonalRecordColumns::Car,
                                                          PersonalRecordColumns::Track,
                                                          PersonalRecordColumns::BestLap,
                                                          PersonalRecordColumns::Date,
                                                          PersonalRecordColumns::Replays,
                                                          PersonalRecordColumns::WR,
                                                          PersonalRecordColumns::WRDiff,
                                                          PersonalRecordColumns::WRDiffPC,
                                                          PersonalRecordColumns::TheoreticalBest,
                                                          PersonalRecordColumns::Replay};

// prepare parses the options and may end the command with its own status. The spr list is then
// grouped into one record per car and track, using the spr folder's file times to order ties. The
// header and every row loop over RecordFields, which keeps their columns lined up.
int runRecords(const QStringList &arguments, CliContext &context)
{
    CliCatalogue catalogue(context);
    const int status = catalogue.prepare(arguments);
    if (status != CliExit::Ok)
        return status;
    const SprList list = catalogue.buildSprList();
    const std::vector<PersonalRecord> records = PersonalRecords::of(
        list.rows, PersonalRecords::fileTimesIn(ReplayFolder::sprFolder(catalogue.gameFolder())));

    // Columns are indexed by their Column value, so each entry of RecordFields selects one
    // column's caption and text function.
    const auto &columns = PersonalRecordColumns::all();
    QStringList header;
    for (PersonalRecordColumns::Column field : RecordFields)
        header << QLatin1String(columns[field].caption);
    QString out = line(header);
    for (const PersonalRecord &record : records) {
        QStringList cells;
        for (PersonalRecordColumns::Column field : RecordFields) {
            const ListColumn<PersonalRecord> &column = columns[field];
            // Date columns skip the column's own text and print record.best.date as yyyy-MM-dd.
            // Every other cell goes through terminalText, which escapes names read from files
            // within the cell.
            cells << (column.kind == CellKind::Date
                          ? dateCell(record.best.date)
                          : terminalText(column.text(record, catalogue.names())));
        }
        out += line(cells);
    }
    context.print(out);
    return CliExit::Ok;
}

// prepareCarAndTrack parses CAR and TRACK plus the shared options into car and track. It may
// return a usage or failure status, which is passed straight on.
int runProgress(const QStringList &arguments, CliContext &context)
{
    CliCatalogue catalogue(context);
    QString car;
    QString track;
    const int status =
        catalogue.prepareCarAndTrack(arguments, QStringLiteral("progress"), &car, &track);
    if (status != CliExit::Ok)
        return status;

    const SprList list = catalogue.buildSprList();
    const LapProgress progress = PersonalRecords::progressOf(
        list.rows, car, track,
        PersonalRecords::fileTimesIn(ReplayFolder::sprFolder(catalogue.gameFolder())));
    // Each skipped replay is reported on stderr with its reason before any output, so stdout holds
    // only the table.
    for (const LapProgress::LeftOut &replay : progress.leftOut)
        context.error(replay.file + QStringLiteral(": left out: ") + replay.reason);
    if (progress.points.empty()) {
        // The wording depends on the cause. With nothing left out, no replay of the car and track
        // was found at all. Otherwise replays exist but none had a lap time.
        context.error((progress.leftOut.isEmpty()
                           ? QStringLiteral("no single-player replay of ")
                           : QStringLiteral("no single-player replay with a lap time of ")) +
                      car + QStringLiteral(" on ") + track);
        return CliExit::Failure;
    }

    QString out = line({QStringLiteral("Date"), QStringLiteral("Lap"),
                        QStringLiteral("Best So Far"), QStringLiteral("Replay")});
    // Each point has its own lap and the running best up to it; both are printed in the game's lap
    // format.
    for (const ProgressPoint &point : progress.points)
        out += line({dateCell(point.date), ValueTexts::formatMilliseconds(point.lap),
                     ValueTexts::formatMilliseconds(point.bestSoFar), terminalText(point.file)});
    context.print(out);
    return CliExit::Ok;
}

} // namespace

CliCommand recordsCommand()
{
    CliCommand command;
    command.name = QStringLiteral("records");
    command.arguments = QStringLiteral("[--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Prints the personal record of each car and track among the single-player\n"
        "replays, scanned as list spr does: TAB-separated lines under a header (Car,\n"
        "Track, Best Lap, Date, Replays, WR, WR Diff, WR %, Theoretical Best, Replay),\n"
        "ordered by car, then track, as text, letter case aside. Replays counts the\n"
        "replays of the car and track that have a lap; of equal laps the oldest replay\n"
        "holds the record (by file date, then file time, then name). The theoretical\n"
        "best is that of the record's split count; WR and its differences come from\n"
        "wr.ini, \"-\" when it holds none.");
    // No capture is needed, because runRecords never builds a usage message from the command.
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runRecords(arguments, context);
    };
    return command;
}

CliCommand progressCommand()
{
    CliCommand command;
    command.name = QStringLiteral("progress");
    command.arguments = QStringLiteral("CAR TRACK [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Prints how the laps of a car on a track (full names or codes, e.g. XFG BL1)\n"
        "came down: TAB-separated lines under a header (Date, Lap, Best So Far,\n"
        "Replay), one per single-player replay, oldest first by file date (yyyy-MM-dd,\n"
        "UTC), then file time, then name. Replays without a lap are left out, saying\n"
        "why. Exit status 1 when no replay of the car and track has a lap time.");
    // As with records, runProgress takes only the arguments, so the lambda captures nothing.
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runProgress(arguments, context);
    };
    return command;
}
