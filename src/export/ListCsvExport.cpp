// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListCsvExport.h"

#include "base/WholeFileWriter.h"
#include "catalogue/MprColumns.h"
#include "catalogue/ResultColumns.h"
#include "catalogue/SprColumns.h"
#include "export/CsvText.h"
#include "replay/FileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

using Names = const DriverNameOptions &;

// One written column: the list's column, under the file's own header where that differs from
// the window's caption.
struct WrittenColumn
{
    // The index of the column in the list's column array.
    int id;
    // nullptr means the column's caption is used as the header.
    const char *header = nullptr;
};

// A fixed file layout that others read: of a list's columns only those the files carry, in the
// order they carry them.
template <typename Row, std::size_t Columns, std::size_t Written> struct FileLayout
{
    // Holds a reference to the array all() returns, not a copy of it.
    const std::array<ListColumn<Row>, Columns> &columns;
    std::array<WrittenColumn, Written> written;

    // w.id must be a valid index into this list's columns.
    const ListColumn<Row> &column(const WrittenColumn &w) const { return columns[size_t(w.id)]; }
};

// The count 12 must equal the number of entries given; any entry left out would be
// value-initialised, meaning id 0 and the caption as header.
const FileLayout<SprRow, SprColumns::Count, 12> SprFile = {
    SprColumns::all(),
    {{
        {SprColumns::File},
        {SprColumns::Filesize},
        {SprColumns::Date},
        {SprColumns::HLVC},
        {SprColumns::User},
        {SprColumns::Version},
        {SprColumns::Car},
        {SprColumns::Track},
        {SprColumns::BLT},
        {SprColumns::WR},
        {SprColumns::Benchmark},
        {SprColumns::OnlinePB},
    }},
};

// Columns added later go at the end, so that readers of older files find the others in place.
const FileLayout<MprRow, MprColumns::Count, 15> MprFile = {
    MprColumns::all(),
    {{
        {MprColumns::File},
        {MprColumns::Filesize},
        {MprColumns::Date},
        {MprColumns::User},
        {MprColumns::Version},
        {MprColumns::Car},
        {MprColumns::Track},
        {MprColumns::Wind},
        {MprColumns::Starters},
        {MprColumns::Finishers},
        {MprColumns::Duration},
        {MprColumns::Completed},
        {MprColumns::BLT},
        {MprColumns::OT, "Overall Lap Time"},
        {MprColumns::RaceStart},
    }},
};

// The results file layout; four of its columns are written under headers that differ from the
// window's captions.
const FileLayout<MprResultRow, ResultColumns::Count, 14> ResultFile = {
    ResultColumns::all(),
    {{
        {ResultColumns::StartPos},
        {ResultColumns::Position},
        {ResultColumns::Moved},
        {ResultColumns::User},
        {ResultColumns::Car},
        {ResultColumns::Completed},
        {ResultColumns::PitStops, "Pitstops"},
        {ResultColumns::HandicapMass, "Handicap Mass"},
        {ResultColumns::IntakeRestriction, "Intake Restriction"},
        {ResultColumns::BLT},
        {ResultColumns::OT},
        {ResultColumns::Diff},
        {ResultColumns::Penalty},
        {ResultColumns::PenaltySeconds, "Penalty Seconds"},
    }},
};

// What a written cell holds: the shown text, but an amount without its unit.
template <typename Row> QString value(const ListColumn<Row> &column, const Row &row, Names names)
{
    // A quantity is written as the bare number from column.value, without the unit its shown text
    // would carry; every other kind is written as shown.
    if (column.kind == CellKind::Quantity)
        return QString::number(column.value(row));
    return column.text(row, names);
}

template <typename Row, std::size_t C, std::size_t W>
QStringList headers(const FileLayout<Row, C, W> &file)
{
    QStringList out;
    for (const WrittenColumn &written : file.written)
        out.append(QLatin1String(written.header ? written.header : file.column(written).caption));
    return out;
}

template <typename Row, std::size_t C, std::size_t W>
QStringList values(const FileLayout<Row, C, W> &file, const Row &row, Names names)
{
    QStringList out;
    // The values come in the same order as headers(), so each line of the tables below lines up
    // with its captions.
    for (const WrittenColumn &written : file.written)
        out.append(value(file.column(written), row, names));
    return out;
}

// Unlike the data lines built by csvLine, the header names are joined without CsvText::field.
template <typename Row, std::size_t C, std::size_t W>
QString headerLine(const FileLayout<Row, C, W> &file)
{
    // The header line alone is written without quotes.
    return headers(file).join(QLatin1Char(',')) + CsvText::LineEnd;
}

template <typename Row, std::size_t C, std::size_t W>
QString csvLine(const FileLayout<Row, C, W> &file, const Row &row, Names names)
{
    QStringList fields;
    for (const WrittenColumn &written : file.written) {
        const ListColumn<Row> &column = file.column(written);
        // Time columns get the leading blank inside the quotes.
        fields.append(CsvText::field(value(column, row, names), column.kind == CellKind::Time));
    }
    return CsvText::line(fields);
}

bool endsWithSeparator(const QString &folder)
{
    // Both '/' and the platform's own separator count.
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

} // namespace

QString ListCsvExport::Failure::text() const
{
    // The path is shown with the platform's separators.
    return QStringLiteral("Could not write ") + QDir::toNativeSeparators(path) +
           QStringLiteral(": ") + reason;
}

QByteArray ListCsvExport::sprText(const QList<const SprRow *> &rows)
{
    // A default DriverNameOptions is used here, not one passed in by the caller.
    const DriverNameOptions names;
    QString text = headerLine(SprFile);
    for (const SprRow *row : rows)
        text += csvLine(SprFile, *row, names);
    return text.toUtf8();
}

QByteArray ListCsvExport::mprText(const MprRow &race, const DriverNameOptions &names)
{
    // One race gives a header line and a single data line.
    return (headerLine(MprFile) + csvLine(MprFile, race, names)).toUtf8();
}

QByteArray ListCsvExport::resultsText(const MprRow &race, const DriverNameOptions &names)
{
    QString text = headerLine(ResultFile);
    // One line per result; a race without results gives the header line alone.
    for (const MprResultRow &result : race.results)
        text += csvLine(ResultFile, result, names);
    return text.toUtf8();
}

QString ListCsvExport::mprFileName(const QString &folder, const QString &replayFile)
{
    QString base = replayFile;
    // Only the last extension is cut, and only when the dot is not the first character: "a.b.rpl"
    // gives "a.b", ".rpl" stays ".rpl". Folder "out" and "race.rpl" give "out", a separator and
    // "race.csv".
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        base.truncate(dot);
    const QString separator = endsWithSeparator(folder) ? QString() : QString(QDir::separator());
    return folder + separator + base + QStringLiteral(".csv");
}

QString ListCsvExport::resultsFileName(const QString &mprCsvPath)
{
    QString base = mprCsvPath;
    // The match ignores case, so "race.CSV" gives "race_results.csv"; a path without ".csv" keeps
    // it all and gets "_results.csv" appended.
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("_results.csv");
}

QString ListCsvExport::claim(const QString &planned, const QString &replayFile)
{
    QString path = planned;
    const QString base = planned.left(planned.size() - 4); // every planned name ends in ".csv"
    // Names are compared case-folded across every claim of this object. A second "Race.csv" after
    // "race.csv" becomes "Race (2).csv", a third "Race (3).csv".
    for (int n = 2; m_claimed.contains(path.toCaseFolded()); ++n)
        path = base + QStringLiteral(" (%1).csv").arg(n);
    m_claimed.insert(path.toCaseFolded());
    // Each renamed file is noted with the replay it belongs to, the planned name and the name
    // written.
    if (path != planned) {
        m_renamed.append(FileAccess::displayName(replayFile) + QStringLiteral(": ") +
                         FileAccess::displayName(QFileInfo(planned).fileName()) +
                         QStringLiteral(" is another file of this export; written as ") +
                         FileAccess::displayName(QFileInfo(path).fileName()));
    }
    return path;
}

bool ListCsvExport::save(const QString &path, const QByteArray &text)
{
    QString reason;
    if (!WholeFileWriter::write(path, text, &reason)) {
        // Only the latest failure is kept; the export loops stop at the first one.
        m_failure = Failure{path, reason};
        return false;
    }
    // m_written keeps the written paths in the order they were written.
    m_written.append(path);
    return true;
}

bool ListCsvExport::exportSPRList(const QList<const SprRow *> &rows, const QString &target)
{
    return save(target, sprText(rows));
}

bool ListCsvExport::exportMPRList(const QList<const MprRow *> &races, const QString &folder,
                                  const DriverNameOptions &names)
{
    for (const MprRow *race : races) {
        // The results file name is built from the claimed name, so "race (2).csv" gives "race
        // (2)_results.csv". A failure stops the loop, and files written before it stay on disk.
        const QString file = claim(mprFileName(folder, race->file), race->file);
        if (!save(file, mprText(*race, names)))
            return false;
        // A race without results gets no results file.
        if (!race->results.empty() &&
            !save(claim(resultsFileName(file), race->file), resultsText(*race, names)))
            return false;
    }
    return true;
}

bool ListCsvExport::exportResultsFiles(const QList<const MprRow *> &races, const QString &folder,
                                       const DriverNameOptions &names)
{
    for (const MprRow *race : races) {
        if (race->results.empty())
            continue;
        // The main file's name is only used to build the results name and is not claimed, so it
        // stays free for a later claim.
        const QString file = claim(resultsFileName(mprFileName(folder, race->file)), race->file);
        if (!save(file, resultsText(*race, names)))
            return false;
    }
    return true;
}

ExportTable ListCsvExport::sprTable(const QList<const SprRow *> &rows)
{
    ExportTable table;
    table.title = QStringLiteral("Single Player Replays");
    // The table has the same columns and headers as the CSV file, without quoting.
    table.captions = headers(SprFile);
    const DriverNameOptions names;
    for (const SprRow *row : rows)
        table.rows.append(ExportRow::dataRow(values(SprFile, *row, names)));
    return table;
}

ExportTable ListCsvExport::mprTable(const QList<const MprRow *> &races,
                                    const DriverNameOptions &names)
{
    ExportTable table;
    table.title = QStringLiteral("Multiplayer Replays");
    table.captions = headers(MprFile);
    for (const MprRow *race : races)
        table.rows.append(ExportRow::dataRow(values(MprFile, *race, names)));
    return table;
}

ExportTable ListCsvExport::resultsTable(const QList<const MprRow *> &races,
                                        const DriverNameOptions &names)
{
    ExportTable table;
    table.title = QStringLiteral("Race Results");
    table.captions = headers(ResultFile);
    for (const MprRow *race : races) {
        // Each race opens with a group row holding its file name, then one row per result; a race
        // without results leaves the group row alone.
        table.rows.append(ExportRow::groupRow(FileAccess::shownText(race->file)));
        for (const MprResultRow &result : race->results)
            table.rows.append(ExportRow::dataRow(values(ResultFile, result, names)));
    }
    return table;
}
