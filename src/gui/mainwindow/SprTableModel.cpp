// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/SprTableModel.h"

#include "catalogue/ReplayVersions.h"
#include "gui/mainwindow/ListFormats.h"
#include "gui/mainwindow/Pictures.h"
#include "replay/ValueTexts.h"

#include <QFont>

namespace {

// Short names for the alignments that the look table below uses.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
// Shown in place of the lap of a file that ends inside its header.
const QString CutShortText = QStringLiteral("cut short");

// Gives each SprColumns column its ColumnLook. The braces fill the fields in the order width,
// alignment, sortable, hidden, caption shown, customisable, and any field left out keeps the
// struct's default. For example, {85, Centre} sets only the width and the alignment.
ColumnLook look(int column)
{
    // width, alignment, sortable, hidden, caption shown, customisable
    switch (SprColumns::Column(column)) {
    // MD5, player name and username open hidden and have their last flag false.
    case SprColumns::MD5:
        return {220, Left, true, true, true, false};
    case SprColumns::PlayerName:
        return {120, Left, true, true, true, false};
    case SprColumns::Username:
        return {100, Left, true, true, true, false};
    // The picture columns are narrow and show no caption; their cell content comes from the
    // DecorationRole branch in data().
    case SprColumns::WRIcon:
        return {32, Centre, true, false, false, true};
    case SprColumns::File:
        return {200};
    case SprColumns::Filesize:
        return {80, Right};
    case SprColumns::Date:
        return {110, Centre};
    case SprColumns::Notes:
        return {24, Centre, false, false, false, true};
    case SprColumns::HLVC:
        return {50, Centre};
    case SprColumns::User:
        return {110};
    case SprColumns::Version:
        // Version is the one text column whose sortable flag is set to false.
        return {60, Centre, false};
    case SprColumns::Car:
        return {120};
    case SprColumns::Track:
        return {190};
    case SprColumns::BLT:
        return {85, Centre};
    case SprColumns::WR:
        return {85, Centre};
    case SprColumns::WRDiff:
        return {80, Centre};
    case SprColumns::WRDiffPC:
        return {80, Centre};
    case SprColumns::Benchmark:
        return {85, Centre};
    case SprColumns::BenchmarkDiff:
        return {95, Centre};
    case SprColumns::BenchmarkDiffPC:
        return {85, Centre};
    case SprColumns::OnlinePB:
        return {85, Centre};
    case SprColumns::OnlinePBDiff:
        return {95, Centre};
    // Optional, as the references a user may not keep.
    case SprColumns::TheoreticalBest:
        return {95, Centre, true, true};
    case SprColumns::TheoreticalBestDiff:
        return {95, Centre, true, true};
    case SprColumns::Favourite:
        return {24, Centre, true, false, false, true};
    }
    // A number outside the enum falls through to a default-constructed look.
    return {};
}

} // namespace

// Builds the column designs of View from SprColumns::all(), with look supplying each column's
// appearance.
SprTableModel::SprTableModel(const Pictures &pictures, QObject *parent)
    : MarkedRowListModel(designsOf(View, all(), look), parent), m_pictures(pictures)
{
    // The lap against the records first, then which replay it is, then the rest; the ids and
    // the design order stay, so stored layouts keep their meaning.
    setOpeningColumns({WRIcon,
                       Car,
                       Track,
                       BLT,
                       WRDiff,
                       WRDiffPC,
                       OnlinePBDiff,
                       Date,
                       Favourite,
                       Notes,
                       File,
                       User,
                       WR,
                       OnlinePB,
                       Benchmark,
                       BenchmarkDiff,
                       BenchmarkDiffPC,
                       HLVC,
                       Version,
                       Filesize,
                       TheoreticalBest,
                       TheoreticalBestDiff});
}

// Only the background and font roles of Version through OnlinePBDiff are signalled, since those
// are what cellStyle derives from m_highlights. With no rows, index(rowCount() - 1, ...) would be
// invalid, so nothing is emitted.
void SprTableModel::setHighlights(const Highlights &highlights)
{
    m_highlights = highlights;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Version), index(rowCount() - 1, OnlinePBDiff),
                           {Qt::BackgroundRole, Qt::FontRole});
}

// Two ranges are signalled rather than one from WRIcon to OnlinePBDiff, so the columns lying
// between them are not reported as changed.
void SprTableModel::referenceColumnsChanged()
{
    if (rowCount() == 0)
        return;
    // The picture column and the comparison columns only, so the list's order and groups stay.
    Q_EMIT dataChanged(index(0, WRIcon), index(rowCount() - 1, WRIcon));
    Q_EMIT dataChanged(index(0, WR), index(rowCount() - 1, OnlinePBDiff));
}

void SprTableModel::userColumnChanged()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, User), index(rowCount() - 1, User));
}

// headerData returns m_userCaption for the User section; signalling that section alone makes the
// view fetch it again.
void SprTableModel::setUserCaption(bool useLocalPlayerName)
{
    m_userCaption = useLocalPlayerName ? QStringLiteral("Player") : QStringLiteral("Username");
    Q_EMIT headerDataChanged(Qt::Horizontal, User, User);
}

// A cut-short row's BLT cell gets the MoreThanBenchmark style before any other rule, matching the
// "cut short" text that data() shows there. The three difference columns defer to differenceStyle,
// which is given the laptimes flag. Version is marked when ReplayVersions::isObsolete accepts the
// row's version under the obsolete flag and the minimum version.
CellStyle SprTableModel::cellStyle(const SprRow &row, int column) const
{
    if (row.cutShort() && column == BLT)
        return CellStyle::MoreThanBenchmark;
    switch (column) {
    case WRDiff:
        return differenceStyle(row, SprDifferenceColumn::WRDiff, m_highlights.laptimes);
    case BenchmarkDiff:
        return differenceStyle(row, SprDifferenceColumn::BenchmarkDiff, m_highlights.laptimes);
    case OnlinePBDiff:
        return differenceStyle(row, SprDifferenceColumn::OnlinePBDiff, m_highlights.laptimes);
    case Version:
        return ReplayVersions::isObsolete(row.version, m_highlights.obsolete,
                                          m_highlights.obsoleteMinVersion)
                   ? CellStyle::MoreThanBenchmark
                   : CellStyle::Normal;
    default:
        return CellStyle::Normal;
    }
}

QVariant SprTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or a row number outside the rows, yields an empty variant for every role.
    const SprRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        if (r->cutShort() && column == BLT)
            return CutShortText;
        return text(*r, column);
    case Qt::ToolTipRole:
        // The favourite cell's tooltip and its picture both come from favouriteCell, which is told
        // which role was asked for.
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        // The tooltip on a cut-short row's file and lap cells explains the cut from the row's
        // header and file.
        if (r->cutShort() && (column == File || column == BLT))
            return ListFormats::cutShortTip(r->header, r->file);
        if (column == WRIcon)
            return r->wrIcon ? QStringLiteral("World record") : QVariant();
        if (column == Notes)
            return r->notes ? QStringLiteral("Has notes") : QVariant();
        // Any other cell repeats its display text as its tooltip.
        return text(*r, column);
    case RawRole:
        // RawRole gives the column's unformatted value rather than its text.
        return rawValue(columnAt(column), *r, {});
    case Qt::DecorationRole:
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        if (column == WRIcon && r->wrIcon)
            return m_pictures.gridImage(Pictures::WorldRecord);
        if (column == Notes && r->notes)
            return m_pictures.gridImage(Pictures::Note);
        if (column == File && r->cutShort())
            return m_pictures.gridImage(Pictures::CutShort);
        return {};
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

QVariant SprTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the User caption is overridden, for display and tooltip alike; every other header comes
    // from ListModel.
    if (orientation == Qt::Horizontal && section == User &&
        (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_userCaption;
    return ListModel::headerData(section, orientation, role);
}

ListModel::SortValue SprTableModel::sortValue(int row, int column) const
{
    // Expects row to lie within m_rows; unlike row(), it makes no range check here.
    const SprRow &r = (*m_rows)[size_t(row)];
    if (column != BLT)
        return sortValueOf(columnAt(column), r, {});
    // The lap as shown: a file cut short has none.
    SortValue value;
    // Example: a lap of 61234 ms sorts as 61234. A file cut short inside its header has no shown
    // lap, so it is flagged as lacking a value.
    if (const std::optional<qint64> lap = shownLapMs(r))
        value.number = *lap;
    else
        value.lacks = true;
    return value;
}

// Both comparison and the lacking test go through sortValue, so BLT sorts by the lap as shown.
int SprTableModel::compareRows(int a, int b, int column) const
{
    return compareBySortValues(a, b, column);
}

bool SprTableModel::lacksValue(int row, int column) const
{
    return sortValue(row, column).lacks;
}

// Builds the theoretical-best footer for the given rows, or an empty string when they mix cars or
// tracks.
QString SprTableModel::theoreticalBestFooter(const QList<int> *rows) const
{
    // Only rows of one car and track have a theoretical best; of their split counts the
    // fastest stands for them.
    const SprRow *first = nullptr;
    bool oneCombination = true;
    // Example: two rows on one car and track with bests of 61234 and 60500 give a footer of 60500
    // formatted as a time. A third row on another track empties the footer.
    std::optional<qint64> fastest;
    ListFormats::forFooterRows(*m_rows, rows, [&](const SprRow &r) {
        if (!first)
            first = &r;
        else if (r.car != first->car || r.track != first->track)
            oneCombination = false;
        // Rows without a theoretical best leave fastest untouched. If no row has one, the footer
        // is empty.
        const std::optional<qint64> best = columnAt(TheoreticalBest).shownAmount(r, {});
        if (best && (!fastest || *best < *fastest))
            fastest = best;
    });
    if (!oneCombination || !fastest)
        return {};
    return QStringLiteral("Theoretical Best: ") + ValueTexts::formatMilliseconds(*fastest);
}

QString SprTableModel::summary(int column, const QList<int> *rows) const
{
    // Before setRows is called there are no rows, so every footer is empty.
    if (!m_rows)
        return {};
    switch (column) {
    case File:
        return ListFormats::replayCountFooter(*m_rows, rows);
    case Filesize:
        return ListFormats::totalSizeFooter(*m_rows, rows);
    case Date:
        return ListFormats::latestDateFooter(*m_rows, rows);
    case HLVC: {
        int valid = 0;
        ListFormats::forFooterRows(*m_rows, rows, [&valid](const SprRow &r) {
            // Counts rows whose HLVC text is "Yes" in any letter case. "yes" counts; "No" and
            // empty do not, so three rows with "Yes", "YES" and "" give "HLVC: 2".
            if (r.hlvc.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                ++valid;
        });
        return QStringLiteral("HLVC: %1").arg(valid);
    }
    case TheoreticalBest:
        return theoreticalBestFooter(rows);
    default:
        return {};
    }
}
