#include "export/ListCsvExport.h"

#include "base/DisplayTexts.h"
#include "base/WholeFileWriter.h"
#include "export/CsvText.h"
#include "replay/FileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

using Names = const DriverNameOptions &;

// One written column: the header, whether it holds a time (written after a blank), the value.
template <typename Row> struct Column
{
    const char *header;
    bool time;
    QString (*value)(const Row &row, Names names);
};

QString number(qint64 value)
{
    return QString::number(value);
}

QString numberOrDash(int value)
{
    return value == 0 ? QStringLiteral("-") : QString::number(value);
}

const std::array<Column<SprRow>, 12> SprColumns{{
    {"File", false, [](const SprRow &r, Names) { return FileAccess::shownText(r.file); }},
    {"Filesize", false, [](const SprRow &r, Names) { return number(r.filesize); }},
    {"Date", false, [](const SprRow &r, Names) { return DisplayTexts::formatListDate(r.date); }},
    {"HLVC", false, [](const SprRow &r, Names) { return r.hlvc; }},
    {"Username", false, [](const SprRow &r, Names) { return r.user; }},
    {"Version", false, [](const SprRow &r, Names) { return r.version; }},
    {"Car", false, [](const SprRow &r, Names) { return r.car; }},
    {"Track", false, [](const SprRow &r, Names) { return r.track; }},
    {"Best Lap Time", true, [](const SprRow &r, Names) { return r.blt; }},
    {"World Record", true, [](const SprRow &r, Names) { return r.wr; }},
    {"Benchmark", true, [](const SprRow &r, Names) { return r.benchmark; }},
    {"Online PB", true, [](const SprRow &r, Names) { return r.onlinePB; }},
}};

// Columns added later go at the end, so that readers of older files find the others in place.
const std::array<Column<MprRow>, 15> MprColumns{{
    {"File", false, [](const MprRow &r, Names) { return FileAccess::shownText(r.file); }},
    {"Filesize", false, [](const MprRow &r, Names) { return number(r.filesize); }},
    {"Date", false, [](const MprRow &r, Names) { return DisplayTexts::formatListDate(r.date); }},
    {"Winner", false, [](const MprRow &r, Names names) { return r.shownUser(names); }},
    {"Version", false, [](const MprRow &r, Names) { return r.version; }},
    {"Car", false, [](const MprRow &r, Names) { return r.car; }},
    {"Track", false, [](const MprRow &r, Names) { return r.track; }},
    {"Wind", false, [](const MprRow &r, Names) { return r.wind; }},
    {"Starters", false, [](const MprRow &r, Names) { return number(r.starters); }},
    {"Finishers", false, [](const MprRow &r, Names) { return number(r.finishers); }},
    {"Duration", false, [](const MprRow &r, Names) { return r.duration; }},
    {"Completed", false, [](const MprRow &r, Names) { return r.completed; }},
    {"Best Lap Time", true, [](const MprRow &r, Names) { return r.blt; }},
    {"Overall Lap Time", true, [](const MprRow &r, Names) { return r.ot; }},
    {"Race Start", false, [](const MprRow &r, Names) { return r.raceStartText(); }},
}};

const std::array<Column<MprResultRow>, 14> ResultColumns{{
    {"Started", false, [](const MprResultRow &r, Names) { return numberOrDash(r.startPos); }},
    {"Position", false, [](const MprResultRow &r, Names) { return number(r.position); }},
    {"Moved", false, [](const MprResultRow &r, Names) { return numberOrDash(r.moved); }},
    {"Player", false, [](const MprResultRow &r, Names names) { return r.shownUser(names); }},
    {"Car", false, [](const MprResultRow &r, Names) { return r.car; }},
    {"Completed", false, [](const MprResultRow &r, Names) { return r.completed; }},
    {"Pitstops", false, [](const MprResultRow &r, Names) { return number(r.pitStops); }},
    {"Handicap Mass", false, [](const MprResultRow &r, Names) { return number(r.handicapMass); }},
    {"Intake Restriction", false,
     [](const MprResultRow &r, Names) { return number(r.intakeRestriction); }},
    {"Best Lap Time", true, [](const MprResultRow &r, Names) { return r.blt; }},
    {"Overall Time", true, [](const MprResultRow &r, Names) { return r.ot; }},
    {"Difference", true, [](const MprResultRow &r, Names) { return r.diff; }},
    {"Penalty", false, [](const MprResultRow &r, Names) { return r.penalty; }},
    {"Penalty Seconds", false,
     [](const MprResultRow &r, Names) { return number(r.penaltySeconds); }},
}};

template <typename Row, std::size_t N>
QStringList headers(const std::array<Column<Row>, N> &columns)
{
    QStringList out;
    for (const Column<Row> &column : columns)
        out.append(QLatin1String(column.header));
    return out;
}

template <typename Row, std::size_t N>
QStringList values(const std::array<Column<Row>, N> &columns, const Row &row, Names names)
{
    QStringList out;
    for (const Column<Row> &column : columns)
        out.append(column.value(row, names));
    return out;
}

template <typename Row, std::size_t N> QString headerLine(const std::array<Column<Row>, N> &columns)
{
    // The header line alone is written without quotes.
    return headers(columns).join(QLatin1Char(',')) + CsvText::LineEnd;
}

template <typename Row, std::size_t N>
QString csvLine(const std::array<Column<Row>, N> &columns, const Row &row, Names names)
{
    QStringList fields;
    for (const Column<Row> &column : columns)
        fields.append(CsvText::field(column.value(row, names), column.time));
    return CsvText::line(fields);
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

} // namespace

QString ListCsvExport::Failure::text() const
{
    return QStringLiteral("Could not write ") + QDir::toNativeSeparators(path) +
           QStringLiteral(": ") + reason;
}

QByteArray ListCsvExport::sprText(const QList<const SprRow *> &rows)
{
    const DriverNameOptions names;
    QString text = headerLine(SprColumns);
    for (const SprRow *row : rows)
        text += csvLine(SprColumns, *row, names);
    return text.toUtf8();
}

QByteArray ListCsvExport::mprText(const MprRow &race, const DriverNameOptions &names)
{
    return (headerLine(MprColumns) + csvLine(MprColumns, race, names)).toUtf8();
}

QByteArray ListCsvExport::resultsText(const MprRow &race, const DriverNameOptions &names)
{
    QString text = headerLine(ResultColumns);
    for (const MprResultRow &result : race.results)
        text += csvLine(ResultColumns, result, names);
    return text.toUtf8();
}

QString ListCsvExport::mprFileName(const QString &folder, const QString &replayFile)
{
    QString base = replayFile;
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        base.truncate(dot);
    const QString separator = endsWithSeparator(folder) ? QString() : QString(QDir::separator());
    return folder + separator + base + QStringLiteral(".csv");
}

QString ListCsvExport::resultsFileName(const QString &mprCsvPath)
{
    QString base = mprCsvPath;
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("_results.csv");
}

QString ListCsvExport::claim(const QString &planned, const QString &replayFile)
{
    QString path = planned;
    const QString base = planned.left(planned.size() - 4); // every planned name ends in ".csv"
    for (int n = 2; m_claimed.contains(path.toCaseFolded()); ++n)
        path = base + QStringLiteral(" (%1).csv").arg(n);
    m_claimed.insert(path.toCaseFolded());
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
        m_failure = Failure{path, reason};
        return false;
    }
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
        const QString file = claim(mprFileName(folder, race->file), race->file);
        if (!save(file, mprText(*race, names)))
            return false;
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
    table.captions = headers(SprColumns);
    const DriverNameOptions names;
    for (const SprRow *row : rows)
        table.rows.append(ExportRow::dataRow(values(SprColumns, *row, names)));
    return table;
}

ExportTable ListCsvExport::mprTable(const QList<const MprRow *> &races,
                                    const DriverNameOptions &names)
{
    ExportTable table;
    table.title = QStringLiteral("Multiplayer Replays");
    table.captions = headers(MprColumns);
    for (const MprRow *race : races)
        table.rows.append(ExportRow::dataRow(values(MprColumns, *race, names)));
    return table;
}

ExportTable ListCsvExport::resultsTable(const QList<const MprRow *> &races,
                                        const DriverNameOptions &names)
{
    ExportTable table;
    table.title = QStringLiteral("Race Results");
    table.captions = headers(ResultColumns);
    for (const MprRow *race : races) {
        table.rows.append(ExportRow::groupRow(FileAccess::shownText(race->file)));
        for (const MprResultRow &result : race->results)
            table.rows.append(ExportRow::dataRow(values(ResultColumns, result, names)));
    }
    return table;
}
