#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include <array>

namespace {

// One cell: TAB, CR and LF would break the line, so each becomes a blank.
QString cell(QString text)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString cell(qint64 number)
{
    return QString::number(number);
}

QString cell(bool picture)
{
    return picture ? QStringLiteral("1") : QString();
}

QString cell(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString line(const QStringList &cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// One printed column: its header and its cell, side by side so that they cannot drift apart.
template <typename Row> struct Column
{
    const char *header;
    QString (*cell)(const Row &row, const DriverNameOptions &names);
};

template <typename Row, std::size_t N> QString headerLine(const std::array<Column<Row>, N> &columns)
{
    QStringList headers;
    headers.reserve(qsizetype(N));
    for (const Column<Row> &column : columns)
        headers.append(QLatin1String(column.header));
    return line(headers);
}

template <typename Row, std::size_t N>
QString rowLine(const std::array<Column<Row>, N> &columns, const Row &row,
                const DriverNameOptions &names)
{
    QStringList cells;
    cells.reserve(qsizetype(N));
    for (const Column<Row> &column : columns)
        cells.append(column.cell(row, names));
    return line(cells);
}

using Names = const DriverNameOptions &;

const std::array<Column<SprRow>, 22> SprColumns{{
    {"MD5", [](const SprRow &r, Names) { return cell(r.md5); }},
    {"PlayerName", [](const SprRow &r, Names) { return cell(r.playerName); }},
    {"Username", [](const SprRow &r, Names) { return cell(r.username); }},
    {"WRIcon", [](const SprRow &r, Names) { return cell(r.wrIcon); }},
    {"File", [](const SprRow &r, Names) { return cell(r.file); }},
    {"Filesize", [](const SprRow &r, Names) { return cell(r.filesize); }},
    {"Date", [](const SprRow &r, Names) { return cell(r.date); }},
    {"Notes", [](const SprRow &r, Names) { return cell(r.notes); }},
    {"HLVC", [](const SprRow &r, Names) { return cell(r.hlvc); }},
    {"User", [](const SprRow &r, Names) { return cell(r.user); }},
    {"Version", [](const SprRow &r, Names) { return cell(r.version); }},
    {"Car", [](const SprRow &r, Names) { return cell(r.car); }},
    {"Track", [](const SprRow &r, Names) { return cell(r.track); }},
    {"BLT", [](const SprRow &r, Names) { return cell(r.blt); }},
    {"WR", [](const SprRow &r, Names) { return cell(r.wr); }},
    {"WRDiff", [](const SprRow &r, Names) { return cell(r.wrDiff); }},
    {"WRDiffPC", [](const SprRow &r, Names) { return cell(r.wrDiffPC); }},
    {"Benchmark", [](const SprRow &r, Names) { return cell(r.benchmark); }},
    {"BenchmarkDiff", [](const SprRow &r, Names) { return cell(r.benchmarkDiff); }},
    {"BenchmarkDiffPC", [](const SprRow &r, Names) { return cell(r.benchmarkDiffPC); }},
    {"OnlinePB", [](const SprRow &r, Names) { return cell(r.onlinePB); }},
    {"OnlinePBDiff", [](const SprRow &r, Names) { return cell(r.onlinePBDiff); }},
}};

const std::array<Column<MprRow>, 16> MprColumns{{
    {"File", [](const MprRow &r, Names) { return cell(r.file); }},
    {"Filesize", [](const MprRow &r, Names) { return cell(r.filesize); }},
    {"Date", [](const MprRow &r, Names) { return cell(r.date); }},
    {"User", [](const MprRow &r, Names names) { return cell(r.shownUser(names)); }},
    {"Version", [](const MprRow &r, Names) { return cell(r.version); }},
    {"Car", [](const MprRow &r, Names) { return cell(r.car); }},
    {"Track", [](const MprRow &r, Names) { return cell(r.track); }},
    {"Wind", [](const MprRow &r, Names) { return cell(r.wind); }},
    {"Starters", [](const MprRow &r, Names) { return cell(qint64(r.starters)); }},
    {"Finishers", [](const MprRow &r, Names) { return cell(qint64(r.finishers)); }},
    {"Duration", [](const MprRow &r, Names) { return cell(r.duration); }},
    {"Completed", [](const MprRow &r, Names) { return cell(r.completed); }},
    {"BLT", [](const MprRow &r, Names) { return cell(r.blt); }},
    {"OT", [](const MprRow &r, Names) { return cell(r.ot); }},
    {"PlayerName", [](const MprRow &r, Names) { return cell(r.playerName); }},
    {"Username", [](const MprRow &r, Names) { return cell(r.username); }},
}};

// One line of a race result with the race it belongs to.
struct ResultOfRace
{
    const MprRow &race;
    const MprResultRow &result;
};

const std::array<Column<ResultOfRace>, 16> ResultColumns{{
    {"File", [](const ResultOfRace &r, Names) { return cell(r.race.file); }},
    {"Award", [](const ResultOfRace &r,
                 Names) { return r.result.award > 0 ? cell(qint64(r.result.award)) : QString(); }},
    {"StartPos", [](const ResultOfRace &r, Names) { return cell(qint64(r.result.startPos)); }},
    {"Position", [](const ResultOfRace &r, Names) { return cell(qint64(r.result.position)); }},
    {"Moved", [](const ResultOfRace &r, Names) { return cell(qint64(r.result.moved)); }},
    {"User", [](const ResultOfRace &r, Names names) { return cell(r.result.shownUser(names)); }},
    {"Car", [](const ResultOfRace &r, Names) { return cell(r.result.car); }},
    {"Completed", [](const ResultOfRace &r, Names) { return cell(r.result.completed); }},
    {"PitStops", [](const ResultOfRace &r, Names) { return cell(qint64(r.result.pitStops)); }},
    {"HandicapMass",
     [](const ResultOfRace &r, Names) { return cell(qint64(r.result.handicapMass)); }},
    {"IntakeRestriction",
     [](const ResultOfRace &r, Names) { return cell(qint64(r.result.intakeRestriction)); }},
    {"BLT", [](const ResultOfRace &r, Names) { return cell(r.result.blt); }},
    {"OT", [](const ResultOfRace &r, Names) { return cell(r.result.ot); }},
    {"Diff", [](const ResultOfRace &r, Names) { return cell(r.result.diff); }},
    {"PlayerName", [](const ResultOfRace &r, Names) { return cell(r.result.playerName); }},
    {"Username", [](const ResultOfRace &r, Names) { return cell(r.result.username); }},
}};

QString sprLines(const SprList &list, const DriverNameOptions &names)
{
    QString out = headerLine(SprColumns);
    for (const SprRow &row : list.rows)
        out += rowLine(SprColumns, row, names);
    return out;
}

QString mprLines(const MprList &list, const DriverNameOptions &names)
{
    QString out = headerLine(MprColumns);
    for (const MprRow &row : list.rows)
        out += rowLine(MprColumns, row, names);
    return out;
}

QString resultLines(const MprList &list, const DriverNameOptions &names)
{
    QString out = headerLine(ResultColumns);
    for (const MprRow &race : list.rows) {
        for (const MprResultRow &result : race.results)
            out += rowLine(ResultColumns, ResultOfRace{race, result}, names);
    }
    return out;
}

int runList(const QStringList &arguments, CliContext &context)
{
    const QString kind = arguments.value(0);
    if (kind != QLatin1String("spr") && kind != QLatin1String("mpr") &&
        kind != QLatin1String("results")) {
        context.error(QStringLiteral("list takes spr, mpr or results; see tarvane-cli --help"));
        return CliExit::Usage;
    }
    CliCatalogue catalogue(context);
    const int status = catalogue.prepare(arguments.mid(1));
    if (status != CliExit::Ok)
        return status;

    if (kind == QLatin1String("spr"))
        context.print(sprLines(catalogue.buildSprList(), catalogue.names()));
    else if (kind == QLatin1String("mpr"))
        context.print(mprLines(catalogue.buildMprList(), catalogue.names()));
    else
        context.print(resultLines(catalogue.buildMprList(), catalogue.names()));
    return CliExit::Ok;
}

} // namespace

CliCommand listCommand()
{
    CliCommand command;
    command.name = QStringLiteral("list");
    command.arguments = QStringLiteral("spr|mpr|results [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Scans and builds the single-player list, the multiplayer list or the race\n"
        "results of every multiplayer replay as the program does, and prints them as\n"
        "TAB-separated lines under a header of column names. The game folder is DIR\n"
        "(its data/spr and data/mpr) or the one stored in the settings; settings,\n"
        "wr.ini, pb.ini and the single-player cache come from the data folder. The cache\n"
        "is used and filled unless --no-cache is given or caching is off.");
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runList(arguments, context);
    };
    return command;
}
