// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "export/ExportDocument.h"
#include "export/ListCsvExport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The export's own options. catalogueOptions holds everything else, in the given order, for
// CliCatalogue::prepare. format starts as Csv, but it counts only once --format was seen.
struct ExportArguments
{
    QString kind;
    ExportFormat format = ExportFormat::Csv;
    QString out;
    QStringList only;
    QStringList catalogueOptions;
};

// Reads the command's own options and leaves the rest to the catalogue; false after a usage
// error was reported.
bool readArguments(const QStringList &arguments, ExportArguments &parsed, CliContext &context)
{
    // value(0) is empty when no argument was given, so a missing kind fails the check.
    parsed.kind = arguments.value(0);
    if (parsed.kind != QLatin1String("spr") && parsed.kind != QLatin1String("mpr") &&
        parsed.kind != QLatin1String("results")) {
        context.error(QStringLiteral("export takes spr, mpr or results; see tarvane-cli --help"));
        return false;
    }
    bool formatGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        // An option counts as having a value only when a non-empty argument follows it. "--format"
        // or "--out" at the end, or before "", falls to the else branch and goes to the catalogue.
        // The check after the loop then still reports the missing option.
        const bool hasValue = i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty();
        if (option == QLatin1String("--format") && hasValue) {
            const QString format = arguments.at(++i);
            formatGiven = true;
            if (format == QLatin1String("csv"))
                parsed.format = ExportFormat::Csv;
            else if (format == QLatin1String("html"))
                parsed.format = ExportFormat::Html;
            else if (format == QLatin1String("xml"))
                parsed.format = ExportFormat::Xml;
            else {
                context.error(QStringLiteral("--format takes csv, html or xml"));
                return false;
            }
        } else if (option == QLatin1String("--out") && hasValue) {
            parsed.out = arguments.at(++i);
        } else if (option == QLatin1String("--only")) {
            // --only takes each following argument up to the next one that begins with "--":
            // "--only a.spr b.spr --out x" gives a.spr and b.spr. A second --only adds to the
            // names from the first.
            while (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                parsed.only.append(arguments.at(++i));
            // Because the names add up, a second --only with nothing after it passes when an
            // earlier one named files.
            if (parsed.only.isEmpty()) {
                context.error(QStringLiteral("--only needs at least one replay file"));
                return false;
            }
        } else {
            // Unknown options and the catalogue's own options, with their values (e.g.
            // --game-folder DIR), are passed on untouched.
            parsed.catalogueOptions.append(option);
        }
    }
    // Checked after the loop, so the options may come in any order.
    if (!formatGiven || parsed.out.isEmpty()) {
        context.error(QStringLiteral("export needs --format and --out; see tarvane-cli --help"));
        return false;
    }
    return true;
}

// The rows of the list in its order, or those --only names (by file name, in the list's order);
// false after a name the list does not hold was reported.
template <typename Row>
bool chooseRows(const std::vector<Row> &rows, const QStringList &only, QList<const Row *> &chosen,
                CliContext &context)
{
    // Only the file name is compared: "/x/y/a.spr" and "a.spr" both pick the row whose file is
    // "a.spr".
    QStringList wanted;
    for (const QString &file : only)
        wanted.append(QFileInfo(file).fileName());
    // Every name is checked before any row is chosen, so one unknown name stops the export before
    // anything is written.
    for (const QString &name : wanted) {
        const bool listed = std::any_of(rows.begin(), rows.end(),
                                        [&name](const Row &row) { return row.file == name; });
        if (!listed) {
            context.error(QStringLiteral("no replay named \"") + name +
                          QStringLiteral("\" in the list"));
            return false;
        }
    }
    // Rows keep the list's order, not the order of --only. A name given twice still picks its row
    // once, and with no --only every row is chosen. The pointers point into rows, so the list must
    // outlive chosen.
    for (const Row &row : rows) {
        if (wanted.isEmpty() || wanted.contains(row.file))
            chosen.append(&row);
    }
    return true;
}

// Writes a built table as HTML, XML or a single CSV file at --out. A failure is reported in the
// same words the CSV writer uses.
int writeTable(const ExportTable &table, const ExportArguments &parsed, CliContext &context)
{
    QString reason;
    if (!ExportDocument::write(table, parsed.format, parsed.out, &reason)) {
        context.error(ListCsvExport::Failure{parsed.out, reason}.text());
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

// The window's files of the races into the folder: each race's file and its results, or only
// the results files.
int writeRaceFiles(const QList<const MprRow *> &races, const ExportArguments &parsed,
                   const DriverNameOptions &names, CliContext &context)
{
    // Here --out must be an existing folder: it is not created.
    if (!QFileInfo(parsed.out).isDir()) {
        context.error(parsed.out + QStringLiteral(": no such folder (for CSV, --out is a folder)"));
        return CliExit::Failure;
    }
    ListCsvExport writer;
    // Only mpr and results reach this point: mpr writes each race's file and its results, results
    // writes only the results files.
    const bool written = parsed.kind == QLatin1String("mpr")
                             ? writer.exportMPRList(races, parsed.out, names)
                             : writer.exportResultsFiles(races, parsed.out, names);
    // The files named apart are complete and are not a failure, but the user must hear of them.
    for (const QString &line : writer.renamed())
        context.error(line);
    // The renamed files were already reported. This covers a write that did fail.
    if (!written) {
        context.error(writer.failure().text());
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

// Parses the arguments, prepares the catalogue with the remaining options, builds the spr list or
// the multiplayer list (for both mpr and results), picks the rows and writes them. A usage error
// from the parsing returns Usage before any scan.
int runExport(const QStringList &arguments, CliContext &context)
{
    ExportArguments parsed;
    if (!readArguments(arguments, parsed, context))
        return CliExit::Usage;
    CliCatalogue catalogue(context);
    // prepare's own status (e.g. a usage error in its options) is returned as it is.
    const int status = catalogue.prepare(parsed.catalogueOptions);
    if (status != CliExit::Ok)
        return status;

    if (parsed.kind == QLatin1String("spr")) {
        const SprList list = catalogue.buildSprList();
        QList<const SprRow *> rows;
        if (!chooseRows(list.rows, parsed.only, rows, context))
            return CliExit::Failure;
        // A single-player CSV goes straight to the file at --out; HTML and XML go through the
        // table below.
        if (parsed.format == ExportFormat::Csv) {
            ListCsvExport writer;
            if (!writer.exportSPRList(rows, parsed.out)) {
                context.error(writer.failure().text());
                return CliExit::Failure;
            }
            return CliExit::Ok;
        }
        return writeTable(ListCsvExport::sprTable(rows), parsed, context);
    }

    // mpr and results both start from the multiplayer list: results differ only in what is written
    // from it.
    const MprList list = catalogue.buildMprList();
    QList<const MprRow *> races;
    if (!chooseRows(list.rows, parsed.only, races, context))
        return CliExit::Failure;
    // For CSV, --out names a folder with one or two files per race, not a single file.
    if (parsed.format == ExportFormat::Csv)
        return writeRaceFiles(races, parsed, catalogue.names(), context);
    const ExportTable table = parsed.kind == QLatin1String("mpr")
                                  ? ListCsvExport::mprTable(races, catalogue.names())
                                  : ListCsvExport::resultsTable(races, catalogue.names());
    return writeTable(table, parsed, context);
}

} // namespace

CliCommand exportCommand()
{
    CliCommand command;
    command.name = QStringLiteral("export");
    command.arguments = QStringLiteral("spr|mpr|results --format csv|html|xml --out PATH "
                                       "[--only FILE...] [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Scans and builds the lists as the list command does and writes them as the\n"
        "program's exports. spr: PATH is the file. mpr and results with html or xml:\n"
        "PATH is the file. mpr with csv: PATH is a folder that gets race.csv and\n"
        "race_results.csv for every race; results with csv: only the results files.\n"
        "A name this export already used (letter case aside) gets \" (2)\", said on stderr.\n"
        "--only limits the export to the named replay files.");
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runExport(arguments, context);
    };
    return command;
}
