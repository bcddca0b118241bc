// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayTexts.h"
#include "catalogue/MprColumns.h"
#include "catalogue/RafColumns.h"
#include "catalogue/ResultColumns.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprColumns.h"
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include <QDateTime>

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

QString cell(const QDate &date)
{
    return DisplayTexts::digitDate(date, DisplayTexts::DateOrder::YearFirst);
}

// A moment as UTC in ISO 8601, "-" when not known: the same in every time zone, for scripts.
QString utcCell(qint64 secondsSince1970)
{
    if (secondsSince1970 == 0)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC).toString(Qt::ISODate);
}

using Names = const DriverNameOptions &;

// A cell as scripts read it: the value where the column has one, the text otherwise.
template <typename Row> QString cell(const ListColumn<Row> &column, const Row &row, Names names)
{
    switch (column.kind) {
    case CellKind::Number:
    case CellKind::Quantity:
        return cell(column.value(row));
    case CellKind::Picture:
        return column.value(row) != 0 ? cell(column.value(row)) : QString();
    case CellKind::Date:
        return cell(QDate::fromJulianDay(column.value(row)));
    case CellKind::Moment:
        return utcCell(column.value(row));
    case CellKind::Text:
    case CellKind::Time:
    case CellKind::Percent:
        break;
    }
    return cell(column.text(row, names));
}

// One line of TAB-separated fields: the columns', and the command line's own field before
// the column at ownAt (after the last when ownAt is the count, none when it is NoOwnField).
constexpr std::size_t NoOwnField = std::size_t(-1);

template <typename Row, std::size_t N, typename Field>
void appendLine(QString &out, const std::array<ListColumn<Row>, N> &columns, std::size_t ownAt,
                const QString &own, Field field)
{
    for (std::size_t i = 0; i <= N; ++i) {
        if (i == ownAt) {
            if (i > 0)
                out += QLatin1Char('\t');
            out += own;
        }
        if (i == N)
            break;
        if (i > 0 || ownAt == 0)
            out += QLatin1Char('\t');
        out += field(columns[i]);
    }
    out += QLatin1Char('\n');
}

template <typename Row, std::size_t N>
void appendHeader(QString &out, const std::array<ListColumn<Row>, N> &columns, std::size_t ownAt,
                  const QString &own)
{
    appendLine(out, columns, ownAt, own,
               [](const ListColumn<Row> &column) { return QLatin1String(column.name); });
}

template <typename Row, std::size_t N>
void appendRow(QString &out, const std::array<ListColumn<Row>, N> &columns, std::size_t ownAt,
               const QString &own, const Row &row, Names names)
{
    appendLine(out, columns, ownAt, own,
               [&row, names](const ListColumn<Row> &column) { return cell(column, row, names); });
}

// Besides the window's columns: what a replay cut short lacks.
template <typename Row> QString cutShortCell(const Row &row)
{
    return row.cutShort() ? row.header.text() : QString();
}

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

// A replay list's lines: the window's columns, and CutShort where it came, after the columns
// of its day. Columns the window gained since follow it, so that scripts find every field
// where it was.
// Only the rows the search words find, as the window's search field keeps them.
template <typename Row, std::size_t N>
void printReplayLines(CliContext &context, const std::array<ListColumn<Row>, N> &columns,
                      std::size_t cutShortAt, const std::vector<Row> &rows, Names names,
                      const QString &search)
{
    LinePrinter printer(context);
    appendHeader(printer.text(), columns, cutShortAt, QStringLiteral("CutShort"));
    for (const int index : RowSearch::matchingRows(rows, search)) {
        const Row &row = rows[std::size_t(index)];
        appendRow(printer.text(), columns, cutShortAt, cutShortCell(row), row, names);
        printer.lineDone();
    }
}

// The RAF laps' lines: the window's columns, the reason a damaged file was refused among them.
void printRafLines(CliContext &context, const std::vector<RafRow> &rows, Names names,
                   const QString &search)
{
    const auto &columns = RafColumns::all();
    LinePrinter printer(context);
    appendHeader(printer.text(), columns, NoOwnField, QString());
    for (const int index : RowSearch::matchingRows(rows, search)) {
        appendRow(printer.text(), columns, NoOwnField, QString(), rows[std::size_t(index)], names);
        printer.lineDone();
    }
}

// One line per result line of every race: the race's file, then the window's result columns.
void printResultLines(CliContext &context, const MprList &list, Names names)
{
    const auto &columns = ResultColumns::all();
    LinePrinter printer(context);
    appendHeader(printer.text(), columns, 0, QStringLiteral("File"));
    for (const MprRow &race : list.rows) {
        const QString file = cell(race.file);
        for (const MprResultRow &result : race.results) {
            appendRow(printer.text(), columns, 0, file, result, names);
            printer.lineDone();
        }
    }
}

// A list printed just before the process ends is left to the end of the process: freeing tens
// of thousands of rows one by one took about a tenth of a list's time. It stays reachable, so
// that a leak checker finds no leak.
template <typename List> const List &keptToTheEnd(List list)
{
    static List *const kept = new List(std::move(list));
    return *kept;
}

int runList(const QStringList &arguments, CliContext &context)
{
    const QString kind = arguments.value(0);
    if (kind != QLatin1String("spr") && kind != QLatin1String("mpr") &&
        kind != QLatin1String("results") && kind != QLatin1String("raf")) {
        context.error(
            QStringLiteral("list takes spr, mpr, results or raf; see tarvane-cli --help"));
        return CliExit::Usage;
    }
    QStringList options = arguments.mid(1);
    QString search;
    const qsizetype searchAt = options.indexOf(QStringLiteral("--search"));
    if (searchAt >= 0 && kind != QLatin1String("results") && searchAt + 1 < options.size()) {
        search = options.takeAt(searchAt + 1);
        options.removeAt(searchAt);
    }
    CliCatalogue catalogue(context);
    const int status = catalogue.prepare(options);
    if (status != CliExit::Ok)
        return status;
    if (search.isEmpty())
        catalogue.leaveOutSearchTexts();

    if (kind == QLatin1String("spr"))
        printReplayLines(context, SprColumns::all(), SprColumns::OnlinePBDiff + 1,
                         keptToTheEnd(catalogue.buildSprList()).rows, catalogue.names(), search);
    else if (kind == QLatin1String("raf"))
        printRafLines(context, catalogue.buildRafList(), catalogue.names(), search);
    else if (kind == QLatin1String("mpr"))
        printReplayLines(context, MprColumns::all(), MprColumns::RaceStart + 1,
                         keptToTheEnd(catalogue.buildMprList()).rows, catalogue.names(), search);
    else
        printResultLines(context, keptToTheEnd(catalogue.buildMprList()), catalogue.names());
    // The list is printed either way; a script still learns that its note marks are missing.
    return catalogue.notesUnread() ? CliExit::Failure : CliExit::Ok;
}

} // namespace

CliCommand listCommand()
{
    CliCommand command;
    command.name = QStringLiteral("list");
    command.arguments =
        QStringLiteral("spr|mpr|results|raf [--game-folder DIR] [--no-cache] [--search TEXT]");
    command.summary = QStringLiteral(
        "Scans and builds the single-player list, the multiplayer list or the race\n"
        "results of every multiplayer replay as the program does, and prints them as\n"
        "TAB-separated lines under a header of column names. The game folder is DIR\n"
        "(its data/spr and data/mpr) or the one stored in the settings; settings,\n"
        "wr.ini, pb.ini and the single-player cache come from the data folder. The cache\n"
        "is used and filled unless --no-cache is given or caching is off. --search keeps\n"
        "the replays (not results) whose shown texts, note or race drivers hold every word\n"
        "of TEXT, letter case and accents aside. raf lists the laps the game saved for its\n"
        "analyser (data/raf), a damaged one with the reason; their cache follows the\n"
        "single-player one.");
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runList(arguments, context);
    };
    return command;
}
