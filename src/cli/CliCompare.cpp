// SPDX-License-Identifier: GPL-3.0-or-later
// "compare" and "best": single-player laps sector by sector, their theoretical best and the world
// record.
#include "base/IniStore.h"
#include "catalogue/SectorTimes.h"
#include "catalogue/SprReferenceColumns.h"
#include "catalogue/SprTheoreticalBests.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ValueTexts.h"
#include "settings/Settings.h"

#include <algorithm>
#include <map>

namespace {

using SectorTimes::Sectors;
using SprLaps::keyOf;
using SprLaps::sectorsOf;

QString time(qint64 ms)
{
    return ValueTexts::formatMilliseconds(ms);
}

// For example, 1 gives "1 split" and 3 gives "3 splits".
QString splitsText(int count)
{
    return count == 1 ? QStringLiteral("1 split") : QStringLiteral("%1 splits").arg(count);
}

// For example, "XFG on BL1, 3 splits", used in the messages about laps that are left out.
QString describe(const SectorTimes::Key &key)
{
    return key.car + QStringLiteral(" on ") + key.track + QStringLiteral(", ") +
           splitsText(key.splitCount);
}

// The world record of a car and track from the data folder's wr.ini and the splits kept beside
// it.
SectorTimes::RecordLap worldRecordOf(CliContext &context, const QString &car, const QString &track)
{
    // Both tables are loaded fresh on each call. The car and track are turned into the wr.ini
    // section name first, and recordLapOf joins the lap with the splits kept under that section.
    const QString dataFolder = context.dataFolder();
    IniStore wr(dataFolder + QStringLiteral("wr.ini"));
    IniStore splits(dataFolder + LFSWorldTables::SplitsFileName);
    wr.load();
    splits.load();
    const QString section =
        SprReferenceColumns(context.reference(), context.carInfoPath(), context.trackInfoPath())
            .lfswSection(car, track);
    return SectorTimes::recordLapOf(wr, splits, section);
}

QString line(const QStringList &cells)
{
    // Every output line is TAB-separated and ends with its own line feed.
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// The sector cells of a lap, or "-" in each when it has no sectors of that count.
QStringList sectorCells(const Sectors &sectors, qsizetype count)
{
    QStringList cells;
    // Times are shown only when the sectors are valid and their number equals the column count.
    // For example, with 3 columns, a lap holding 2 sector times gets three NoTime cells.
    const bool shown = sectors.valid() && sectors.times.size() == count;
    for (qsizetype k = 0; k < count; ++k)
        cells << (shown ? time(sectors.times.at(k)) : ValueTexts::NoTime);
    return cells;
}

struct Compared
{
    // The argument is kept as typed for the Replay column and the error messages, not as the
    // resolved path.
    QString argument;
    SprRow row;
    Sectors sectors;
};

int runCompare(const QStringList &arguments, CliContext &context)
{
    bool withRecord = false;
    QStringList files;
    // --wr may come anywhere. Any other text starting with "--", or an empty argument, is a usage
    // error, and fewer than two files is one too, all before any file is read.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--wr")) {
            withRecord = true;
        } else if (argument.startsWith(QLatin1String("--")) || argument.isEmpty()) {
            context.error(QStringLiteral("unexpected argument \"") + argument +
                          QStringLiteral("\"; see tarvane-cli compare --help"));
            return CliExit::Usage;
        } else {
            files << argument;
        }
    }
    if (files.size() < 2) {
        context.error(QStringLiteral("compare takes two or more FILEs; see tarvane-cli compare "
                                     "--help"));
        return CliExit::Usage;
    }

    // Settings are loaded only for the list builder's naming. The wr and pb tables passed to it
    // are empty, so no record columns come from them.
    const QString dataFolder = context.dataFolder();
    IniStore settingsStore;
    Settings settings(settingsStore, dataFolder + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    context.loadSettings(settings, settingsStore);
    const IniStore none;

    QList<Compared> laps;
    for (const QString &file : std::as_const(files)) {
        const std::optional<SprRow> row = sprRowOf(file, settings, none, none, context);
        // sprRowOf has already reported why the file is no usable replay; the comparison goes on
        // with the others.
        if (!row)
            continue;
        const Sectors sectors = sectorsOf(*row);
        if (!sectors.valid()) {
            context.error(file + QStringLiteral(": left out: ") + sectors.problem);
            continue;
        }
        laps.append({file, *row, sectors});
    }

    QList<SectorTimes::Key> keys;
    for (const Compared &lap : std::as_const(laps))
        keys << keyOf(lap.row);
    // The group holds indexes into laps that share car, track and split count. Fewer than two such
    // laps ends the command after each lap's key is printed.
    const QList<int> group = SectorTimes::largestGroup(keys);
    if (group.size() < 2) {
        for (const Compared &lap : std::as_const(laps))
            context.error(lap.argument + QStringLiteral(": ") + describe(keyOf(lap.row)));
        context.error(laps.size() < 2
                          ? QStringLiteral("fewer than two replays can be compared")
                          : QStringLiteral("no two replays share car, track and split count"));
        return CliExit::Failure;
    }
    const SectorTimes::Key key = keys.at(group.first());
    // Laps outside the group are reported, and their rows are not printed.
    for (int i = 0; i < laps.size(); ++i)
        if (!group.contains(i))
            context.error(laps.at(i).argument + QStringLiteral(": left out: ") +
                          describe(keys.at(i)) + QStringLiteral("; the others are ") +
                          describe(key));

    QList<Sectors> compared;
    for (int i : group)
        compared << laps.at(i).sectors;
    // fastestLap indexes compared, which follows the group's order, not laps.
    const SectorTimes::Best best = *SectorTimes::best(compared);
    // All gaps are measured from this lap, including those of the theoretical best and the world
    // record.
    const qint64 fastest = compared.at(best.fastestLap).lap();
    const qsizetype count = best.sectors.size();

    QStringList header{QStringLiteral("Replay"), QStringLiteral("Driver")};
    // For example, with 3 sectors the header is Replay, Driver, Sector 1, Sector 2, Sector 3, Lap,
    // Gap.
    for (qsizetype k = 1; k <= count; ++k)
        header << QStringLiteral("Sector %1").arg(k);
    header << QStringLiteral("Lap") << QStringLiteral("Gap");
    QString out = line(header);
    for (int i : group) {
        const Compared &lap = laps.at(i);
        out += line(
            QStringList{terminalText(lap.argument), terminalText(lap.row.user)} +
            sectorCells(lap.sectors, count) +
            QStringList{time(lap.sectors.lap()), SectorTimes::gapText(lap.sectors.lap(), fastest)});
    }
    // The best sectors are wrapped in a Sectors with no times problem, so sectorCells shows them;
    // the Driver cell is NoTime.
    out +=
        line(QStringList{QStringLiteral("Theoretical Best"), ValueTexts::NoTime} +
             sectorCells({best.sectors, {}}, count) +
             QStringList{time(best.theoretical), SectorTimes::gapText(best.theoretical, fastest)});
    // The World Record row is printed even when wr.ini has no record, with NoTime cells. Its
    // sectors show only when they are valid and of the replays' count, and the error line says why
    // they are not.
    if (withRecord) {
        const SectorTimes::RecordLap record = worldRecordOf(context, key.car, key.track);
        if (!record.known)
            context.error(QStringLiteral("wr.ini holds no world record for ") + key.car +
                          QStringLiteral(" on ") + key.track);
        else if (record.splitCount > 0 && !record.sectors.valid())
            context.error(QStringLiteral("the world record's sectors are left out: ") +
                          record.sectors.problem);
        else if (record.splitCount > 0 && record.splitCount != key.splitCount)
            context.error(QStringLiteral("the world record's sectors are left out: it has ") +
                          splitsText(record.splitCount) + QStringLiteral(", the replays ") +
                          splitsText(key.splitCount));
        out += line(QStringList{QStringLiteral("World Record"),
                                record.known ? terminalText(record.holder) : ValueTexts::NoTime} +
                    sectorCells(record.sectors, count) +
                    (record.known
                         ? QStringList{time(record.lap), SectorTimes::gapText(record.lap, fastest)}
                         : QStringList{ValueTexts::NoTime, ValueTexts::NoTime}));
    }
    context.print(out);
    return CliExit::Ok;
}

int runBest(const QStringList &arguments, CliContext &context)
{
    // prepareCarAndTrack turns codes into the full names that list rows carry, so the filter below
    // compares full names.
    CliCatalogue catalogue(context);
    QString car;
    QString track;
    const int status =
        catalogue.prepareCarAndTrack(arguments, QStringLiteral("best"), &car, &track);
    if (status != CliExit::Ok)
        return status;

    // The laps of each split count, in list order.
    std::map<int, std::pair<QList<const SprRow *>, QList<Sectors>>> groups;
    // groups holds pointers into list.rows, so the list must stay alive until the blocks are
    // printed.
    const SprList list = catalogue.buildSprList();
    bool any = false;
    for (const SprRow &row : list.rows) {
        if (row.car.compare(car, Qt::CaseInsensitive) != 0 ||
            row.track.compare(track, Qt::CaseInsensitive) != 0)
            continue;
        // any separates a car and track with no replay at all from one whose replays all lacked
        // valid sectors, and the final message differs between the two.
        any = true;
        const Sectors sectors = sectorsOf(row);
        if (!sectors.valid()) {
            context.error(row.file + QStringLiteral(": left out: ") + sectors.problem);
            continue;
        }
        // The map is ordered by split count, so blocks start in ascending split count. The stable
        // sort keeps that order between blocks with equal lap times.
        auto &group = groups[row.splitCount];
        group.first << &row;
        group.second << sectors;
    }
    if (groups.empty()) {
        context.error((any ? QStringLiteral("no single-player replay with a lap time of ")
                           : QStringLiteral("no single-player replay of ")) +
                      car + QStringLiteral(" on ") + track);
        return CliExit::Failure;
    }

    struct Block
    {
        int splitCount;
        QList<const SprRow *> rows;
        SectorTimes::Best best;
        qint64 lap;
    };
    QList<Block> blocks;
    for (const auto &[splitCount, group] : groups) {
        const SectorTimes::Best best = *SectorTimes::best(group.second);
        // The block's lap is its fastest lap, which is what the blocks are sorted by.
        blocks.append({splitCount, group.first, best, group.second.at(best.fastestLap).lap()});
    }
    // The block of the fastest lap first.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block &a, const Block &b) { return a.lap < b.lap; });

    const auto row = [](const QString &splits, const QString &part, qint64 ms,
                        const QString &replay, const QString &driver) {
        return line({splits, part, time(ms), terminalText(replay), terminalText(driver)});
    };
    QString out = line({QStringLiteral("Splits"), QStringLiteral("Part"), QStringLiteral("Time"),
                        QStringLiteral("Replay"), QStringLiteral("Driver")});
    for (const Block &block : std::as_const(blocks)) {
        const QString splits = QString::number(block.splitCount);
        // fastestLap and the holders index the block's rows, which run in step with the sectors
        // list they were collected with.
        const SprRow &fastest = *block.rows.at(block.best.fastestLap);
        out += row(splits, QStringLiteral("Best Lap"), block.lap, fastest.file, fastest.user);
        for (qsizetype k = 0; k < block.best.sectors.size(); ++k) {
            const SprRow &holder = *block.rows.at(block.best.holders.at(k));
            out += row(splits, QStringLiteral("Sector %1").arg(k + 1), block.best.sectors.at(k),
                       holder.file, holder.user);
        }
        out += row(splits, QStringLiteral("Theoretical Best"), block.best.theoretical,
                   ValueTexts::NoTime, ValueTexts::NoTime);
    }
    // The world record is looked up by the full names, after all the blocks.
    const SectorTimes::RecordLap record = worldRecordOf(context, car, track);
    if (record.known) {
        const bool sectors = record.sectors.valid();
        // The Splits column shows the record's split count only when its sectors are valid; the
        // record's lap is printed either way.
        const QString splits =
            sectors ? QString::number(record.splitCount) : QString(ValueTexts::NoTime);
        out += row(splits, QStringLiteral("World Record"), record.lap, ValueTexts::NoTime,
                   record.holder);
        for (qsizetype k = 0; sectors && k < record.sectors.times.size(); ++k)
            out += row(splits, QStringLiteral("World Record Sector %1").arg(k + 1),
                       record.sectors.times.at(k), ValueTexts::NoTime, record.holder);
        // A record that claims splits but whose sectors are invalid gets its lap printed without
        // sector rows, and the error line says why.
        if (record.splitCount > 0 && !sectors)
            context.error(QStringLiteral("the world record's sectors are left out: ") +
                          record.sectors.problem);
    }
    context.print(out);
    return CliExit::Ok;
}

} // namespace

CliCommand compareCommand()
{
    CliCommand command;
    command.name = QStringLiteral("compare");
    command.arguments = QStringLiteral("FILE... [--wr]");
    command.summary = QStringLiteral(
        "Compares the laps of single-player replays sector by sector: TAB-separated\n"
        "lines under a header (Replay, Driver, Sector 1 ... Sector N, Lap, Gap), one per\n"
        "replay in the order given, then \"Theoretical Best\" (the best sectors added\n"
        "up), then with --wr \"World Record\" from wr.ini. Gap is to the fastest lap.\n"
        "Only replays of one car, track and split count compare: the others, and those\n"
        "whose splits do not increase, are left out, saying why. Exit status 1 when\n"
        "fewer than two replays share car, track and split count.");
    // The command only forwards to runCompare; the name, arguments and summary above are what the
    // help shows.
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runCompare(arguments, context);
    };
    return command;
}

CliCommand bestCommand()
{
    CliCommand command;
    command.name = QStringLiteral("best");
    command.arguments = QStringLiteral("CAR TRACK [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Prints the best of a car on a track (full names or codes, e.g. XFG BL1) among\n"
        "the single-player replays, scanned as list spr does: the best lap, the best\n"
        "time of each sector, each with its replay and driver, and the theoretical\n"
        "best (the best sectors added up), per split count, the fastest lap's first;\n"
        "then the world record's lap and sectors when wr.ini holds them. TAB-separated\n"
        "lines under a header (Splits, Part, Time, Replay, Driver). Exit status 1 when\n"
        "no replay of the car and track has a lap time.");
    // The command only forwards to runBest, which prepares the catalogue itself from the
    // arguments.
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runBest(arguments, context);
    };
    return command;
}
