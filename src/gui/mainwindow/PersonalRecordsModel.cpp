// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/PersonalRecordsModel.h"

#include "catalogue/ReplayVersions.h"
#include "gui/mainwindow/ListFormats.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Gives each column its width, alignment and flags, in the order the comment below lists them;
// fields left out of a brace list take ColumnLook's own defaults. For example, {120} sets only the
// width, and {85, Centre, true, true} also makes the column sortable and hidden.
ColumnLook look(int column)
{
    // width, alignment, sortable, hidden, caption shown, customisable
    switch (PersonalRecordColumns::Column(column)) {
    case PersonalRecordColumns::Car:
        return {120};
    case PersonalRecordColumns::Track:
        return {190};
    case PersonalRecordColumns::BestLap:
        return {85, Centre};
    case PersonalRecordColumns::Date:
        return {110, Centre};
    case PersonalRecordColumns::Replays:
        return {70, Right};
    case PersonalRecordColumns::WR:
    case PersonalRecordColumns::OnlinePB:
        return {85, Centre};
    case PersonalRecordColumns::WRDiff:
    case PersonalRecordColumns::WRDiffPC:
    case PersonalRecordColumns::BenchmarkDiff:
    case PersonalRecordColumns::BenchmarkDiffPC:
    case PersonalRecordColumns::OnlinePBDiff:
        return {90, Centre};
    // The benchmark itself, as in the list, is a choice; its differences are shown.
    case PersonalRecordColumns::Benchmark:
        return {85, Centre, true, true};
    case PersonalRecordColumns::TheoreticalBest:
    case PersonalRecordColumns::TheoreticalBestDiff:
        return {110, Centre};
    case PersonalRecordColumns::Replay:
        return {200};
    // The version column starts hidden and cannot be sorted.
    case PersonalRecordColumns::Version:
        return {60, Centre, false, true};
    case PersonalRecordColumns::HLVC:
        return {50, Centre, true, true};
    }
    // A number outside PersonalRecordColumns falls through to a default ColumnLook.
    return {};
}

} // namespace

// The designs come from all() and look(), so each column's number indexes both all() and its
// design; setOpeningColumns gives only the order the columns first appear in.
PersonalRecordsModel::PersonalRecordsModel(QObject *parent)
    : RowListModel(designsOf(View, all(), look), parent)
{
    // The record against the references first, then where it stands, then the rest; the ids
    // and the design order stay, so stored layouts keep their meaning.
    setOpeningColumns({Car, Track, BestLap, WRDiff, WRDiffPC, OnlinePBDiff, TheoreticalBest, Date,
                       Replays, Replay, WR, OnlinePB, BenchmarkDiff, BenchmarkDiffPC,
                       TheoreticalBestDiff, Benchmark, Version, HLVC});
}

// Only cellStyle reads the highlights, so only the background and font roles of every cell are
// announced as changed. With no rows nothing is emitted, since index(-1, …) would be invalid.
void PersonalRecordsModel::setHighlights(const Highlights &highlights)
{
    m_highlights = highlights;
    // With zero rows, rowCount() - 1 would be -1 and give invalid indexes, so the signal is
    // skipped.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::BackgroundRole, Qt::FontRole});
}

// Only the three difference columns and the version column are ever styled. The difference columns
// pass the lap-time highlight flag to differenceStyle. The version cell takes the
// MoreThanBenchmark look whenever ReplayVersions::isObsolete accepts the record's version under
// the obsolete flag and minimum version.
CellStyle PersonalRecordsModel::cellStyle(const PersonalRecord &record, int column) const
{
    switch (column) {
    case WRDiff:
        return differenceStyle(record.best, SprDifferenceColumn::WRDiff, m_highlights.laptimes);
    case BenchmarkDiff:
        return differenceStyle(record.best, SprDifferenceColumn::BenchmarkDiff,
                               m_highlights.laptimes);
    case OnlinePBDiff:
        return differenceStyle(record.best, SprDifferenceColumn::OnlinePBDiff,
                               m_highlights.laptimes);
    case Version:
        return ReplayVersions::isObsolete(record.best.version, m_highlights.obsolete,
                                          m_highlights.obsoleteMinVersion)
                   ? CellStyle::MoreThanBenchmark
                   : CellStyle::Normal;
    default:
        return CellStyle::Normal;
    }
}

// Display and tooltip share one text. The empty braces pass default name options to the column,
// because personal records carry no driver names to format.
QVariant PersonalRecordsModel::data(const QModelIndex &index, int role) const
{
    // row() may return null for a row it does not hold; such a cell, like an invalid index, has no
    // data in any role.
    const PersonalRecord *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return columnAt(column).text(*r, {});
    case RawRole:
        return rawValue(columnAt(column), *r, {});
    case Qt::BackgroundRole:
        return ListFormats::background(cellStyle(*r, column));
    case Qt::FontRole:
        return ListFormats::font(cellStyle(*r, column));
    case Qt::TextAlignmentRole:
        return alignment(column);
    default:
        return {};
    }
}

// Indexes m_rows directly, so a and b must be valid row numbers and rows must be loaded.
int PersonalRecordsModel::compareRows(int a, int b, int column) const
{
    return compareCells(columnAt(column), (*m_rows)[size_t(a)], (*m_rows)[size_t(b)], {});
}

// Like compareRows, this needs a loaded row list and a valid row number.
bool PersonalRecordsModel::lacksValue(int row, int column) const
{
    return lacksAmount(columnAt(column), (*m_rows)[size_t(row)], {});
}

// Builds the footer text for one column over the rows ListFormats::forFooterRows picks from the
// optional rows list. Car counts the records, Replays adds up each record's replay count in 64
// bits, and Date shows the latest best-lap date. Any other column has no footer.
QString PersonalRecordsModel::summary(int column, const QList<int> *rows) const
{
    // Before any rows are loaded, every footer is empty.
    if (!m_rows)
        return {};
    switch (column) {
    case Car: {
        qsizetype count = 0;
        ListFormats::forFooterRows(*m_rows, rows, [&count](const PersonalRecord &) { ++count; });
        return QStringLiteral("Records: %1").arg(count);
    }
    case Replays: {
        qint64 total = 0;
        ListFormats::forFooterRows(*m_rows, rows,
                                   [&total](const PersonalRecord &r) { total += r.replays; });
        return QStringLiteral("Replays: %1").arg(total);
    }
    case Date:
        return ListFormats::latestDateFooter(*m_rows, rows,
                                             [](const PersonalRecord &r) { return r.best.date; });
    default:
        return {};
    }
}
