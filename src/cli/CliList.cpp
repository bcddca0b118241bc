#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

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

QString sprLines(const SprList &list)
{
    QString out = line({"MD5",      "PlayerName",  "Username",  "WRIcon",        "File",
                        "Filesize", "Date",        "Notes",     "HLVC",          "User",
                        "Version",  "Car",         "Track",     "BLT",           "WR",
                        "WRDiff",   "WRDiffPC",    "Benchmark", "BenchmarkDiff", "BenchmarkDiffPC",
                        "OnlinePB", "OnlinePBDiff"});
    for (const SprRow &r : list.rows) {
        out += line({cell(r.md5),
                     cell(r.playerName),
                     cell(r.username),
                     cell(r.wrIcon),
                     cell(r.file),
                     cell(r.filesize),
                     cell(r.date),
                     cell(r.notes),
                     cell(r.hlvc),
                     cell(r.user),
                     cell(r.version),
                     cell(r.car),
                     cell(r.track),
                     cell(r.blt),
                     cell(r.wr),
                     cell(r.wrDiff),
                     cell(r.wrDiffPC),
                     cell(r.benchmark),
                     cell(r.benchmarkDiff),
                     cell(r.benchmarkDiffPC),
                     cell(r.onlinePB),
                     cell(r.onlinePBDiff)});
    }
    return out;
}

QString mprLines(const MprList &list, const DriverNameOptions &names)
{
    QString out =
        line({"File", "Filesize", "Date", "User", "Version", "Car", "Track", "Wind", "Starters",
              "Finishers", "Duration", "Completed", "BLT", "OT", "PlayerName", "Username"});
    for (const MprRow &r : list.rows) {
        out += line({cell(r.file), cell(r.filesize), cell(r.date), cell(r.shownUser(names)),
                     cell(r.version), cell(r.car), cell(r.track), cell(r.wind),
                     cell(qint64(r.starters)), cell(qint64(r.finishers)), cell(r.duration),
                     cell(r.completed), cell(r.blt), cell(r.ot), cell(r.playerName),
                     cell(r.username)});
    }
    return out;
}

QString resultLines(const MprList &list, const DriverNameOptions &names)
{
    QString out = line({"File", "Award", "StartPos", "Position", "Moved", "User", "Car",
                        "Completed", "PitStops", "HandicapMass", "IntakeRestriction", "BLT", "OT",
                        "Diff", "PlayerName", "Username"});
    for (const MprRow &row : list.rows) {
        for (const MprResultRow &r : row.results) {
            out += line({cell(row.file), r.award > 0 ? cell(qint64(r.award)) : QString(),
                         cell(qint64(r.startPos)), cell(qint64(r.position)), cell(qint64(r.moved)),
                         cell(r.shownUser(names)), cell(r.car), cell(r.completed),
                         cell(qint64(r.pitStops)), cell(qint64(r.handicapMass)),
                         cell(qint64(r.intakeRestriction)), cell(r.blt), cell(r.ot), cell(r.diff),
                         cell(r.playerName), cell(r.username)});
        }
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
        context.print(sprLines(catalogue.buildSprList()));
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
