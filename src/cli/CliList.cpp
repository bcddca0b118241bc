#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace {

// One cell: outside text, with no control character that could reach the terminal or split
// the line.
QString cell(const QString &text)
{
    return terminalText(text);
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
    if (!date.isValid())
        return QString();
    // Tens of thousands of rows: digits by hand rather than a locale's date format.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    const char text[10] = {char('0' + year / 1000),
                           char('0' + year / 100 % 10),
                           char('0' + year / 10 % 10),
                           char('0' + year % 10),
                           '-',
                           char('0' + month / 10),
                           char('0' + month % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    return QString::fromLatin1(text, 10);
}

// A moment as UTC in ISO 8601, "-" when not known: the same in every time zone, for scripts.
QString utcCell(qint64 secondsSince1970)
{
    if (secondsSince1970 == 0)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC).toString(Qt::ISODate);
}

// One printed column: its header and its cell, side by side so that they cannot drift apart.
template <typename Row> struct Column
{
    const char *header;
    QString (*cell)(const Row &row, const DriverNameOptions &names);
};

template <typename Row, std::size_t N> QString headerLine(const std::array<Column<Row>, N> &columns)
{
    QString out;
    for (const Column<Row> &column : columns) {
        if (!out.isEmpty())
            out += QLatin1Char('\t');
        out += QLatin1String(column.header);
    }
    return out + QLatin1Char('\n');
}

template <typename Row, std::size_t N>
void appendRowLine(QString &out, const std::array<Column<Row>, N> &columns, const Row &row,
                   const DriverNameOptions &names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            out += QLatin1Char('\t');
        out += columns[i].cell(row, names);
    }
    out += QLatin1Char('\n');
}

using Names = const DriverNameOptions &;

const std::array<Column<SprRow>, 23> SprColumns{{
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
    {"CutShort", [](const SprRow &r, Names) { return r.cutShort() ? r.header.text() : QString(); }},
}};

// New columns go at the end, so that scripts keep finding the others where they were.
const std::array<Column<MprRow>, 18> MprColumns{{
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
    {"RaceStart", [](const MprRow &r, Names) { return utcCell(r.raceStart); }},
    {"CutShort", [](const MprRow &r, Names) { return r.cutShort() ? r.header.text() : QString(); }},
}};

// One line of a race result with the race it belongs to.
struct ResultOfRace
{
    const MprRow &race;
    const MprResultRow &result;
};

const std::array<Column<ResultOfRace>, 18> ResultColumns{{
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
    {"Penalty", [](const ResultOfRace &r, Names) { return cell(r.result.penalty); }},
    {"PenaltySeconds",
     [](const ResultOfRace &r, Names) { return cell(qint64(r.result.penaltySeconds)); }},
}};

// Prints the lines of a list in pieces: a list of tens of thousands of rows is never held as
// one text.
class LinePrinter final
{
public:
    explicit LinePrinter(CliContext &context) : m_context(context) { m_text.reserve(Piece + 1024); }
    ~LinePrinter() { flush(); }
    LinePrinter(const LinePrinter &) = delete;
    LinePrinter &operator=(const LinePrinter &) = delete;

    QString &text() { return m_text; }
    void lineDone()
    {
        if (m_text.size() >= Piece)
            flush();
    }

private:
    static constexpr qsizetype Piece = 64 * 1024;
    void flush()
    {
        if (!m_text.isEmpty())
            m_context.print(m_text);
        m_text.clear();
    }
    CliContext &m_context;
    QString m_text;
};

template <typename Row, std::size_t N, typename Rows>
void printLines(CliContext &context, const std::array<Column<Row>, N> &columns, const Rows &rows,
                const DriverNameOptions &names)
{
    LinePrinter printer(context);
    printer.text() += headerLine(columns);
    for (const auto &row : rows) {
        appendRowLine(printer.text(), columns, row, names);
        printer.lineDone();
    }
}

void printResultLines(CliContext &context, const MprList &list, const DriverNameOptions &names)
{
    LinePrinter printer(context);
    printer.text() += headerLine(ResultColumns);
    for (const MprRow &race : list.rows) {
        for (const MprResultRow &result : race.results) {
            appendRowLine(printer.text(), ResultColumns, ResultOfRace{race, result}, names);
            printer.lineDone();
        }
    }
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
        printLines(context, SprColumns, catalogue.buildSprList().rows, catalogue.names());
    else if (kind == QLatin1String("mpr"))
        printLines(context, MprColumns, catalogue.buildMprList().rows, catalogue.names());
    else
        printResultLines(context, catalogue.buildMprList(), catalogue.names());
    // The list is printed either way; a script still learns that its note marks are missing.
    return catalogue.notesUnread() ? CliExit::Failure : CliExit::Ok;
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
