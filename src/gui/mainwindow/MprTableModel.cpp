// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MprTableModel.h"

#include "catalogue/ReplayVersions.h"
#include "gui/mainwindow/ListFormats.h"
#include "gui/mainwindow/Pictures.h"

namespace {

// These are shorthand alignments for the look table below.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Omitted initializer fields keep their defaults, so {200} is a left-aligned, sortable, shown
// column. Version, Wind, Duration, Completed, BLT and OT are unsortable. PlayerName and Username
// are hidden. Favourite is 24 wide, centred, has no caption and sets a sixth flag.
ColumnLook look(int column)
{
    // width, alignment, sortable, hidden
    switch (MprColumns::Column(column)) {
    case MprColumns::File:
        return {200};
    case MprColumns::Filesize:
        return {80, Right};
    case MprColumns::Date:
        return {110, Centre};
    case MprColumns::User:
        return {120};
    case MprColumns::Version:
        return {60, Centre, false};
    case MprColumns::Car:
        return {120};
    case MprColumns::Track:
        return {190};
    case MprColumns::Wind:
        return {90, Left, false};
    case MprColumns::Starters:
        return {60, Right};
    case MprColumns::Finishers:
        return {60, Right};
    case MprColumns::Duration:
        return {70, Right, false};
    case MprColumns::Completed:
        return {75, Right, false};
    case MprColumns::BLT:
        return {85, Centre, false};
    case MprColumns::OT:
        return {85, Centre, false};
    case MprColumns::PlayerName:
        return {120, Left, true, true};
    case MprColumns::Username:
        return {100, Left, true, true};
    case MprColumns::RaceStart:
        return {110, Centre};
    case MprColumns::Favourite:
        return {24, Centre, true, false, false, true};
    }
    return {};
}

} // namespace

MprTableModel::MprTableModel(const Pictures &pictures, QObject *parent)
    : MarkedRowListModel(designsOf(View, all(), look), parent), m_pictures(pictures)
{
    // The star leads, as in the single-player list; the rest keep their design order.
    setOpeningColumns({Favourite});
}

void MprTableModel::setDriverNames(const DriverNameOptions &options)
{
    m_names = options;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, User), index(rowCount() - 1, User), {Qt::DisplayRole});
}

// Only the Version column's background and font roles are signalled, since those are the roles the
// obsolete style feeds. An empty list sends no signal.
void MprTableModel::setObsoleteHighlight(bool active, const QString &minimumVersion)
{
    m_obsoleteActive = active;
    m_obsoleteMinimum = minimumVersion;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Version), index(rowCount() - 1, Version),
                           {Qt::BackgroundRole, Qt::FontRole});
}

QVariant MprTableModel::data(const QModelIndex &index, int role) const
{
    // row() can return null for an index with no row, so no role is served then.
    const MprRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    const int column = index.column();
    // The style is worked out once per call, and only the Version column can get
    // MoreThanBenchmark, when ReplayVersions judges the row's version obsolete under the current
    // rule.
    const CellStyle style =
        column == Version &&
                ReplayVersions::isObsolete(r->version, m_obsoleteActive, m_obsoleteMinimum)
            ? CellStyle::MoreThanBenchmark
            : CellStyle::Normal;
    switch (role) {
    case Qt::DisplayRole:
        return text(*r, column);
    case Qt::ToolTipRole:
        // A favourite cell's tip comes from ListFormats. A cut-short file wraps its text in a
        // cut-short tip built from the header. Any other cell's tip is its display text.
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        if (column == File && r->cutShort())
            return ListFormats::cutShortTip(r->header, text(*r, column));
        return text(*r, column);
    case Qt::DecorationRole:
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        if (column == File && r->cutShort())
            return m_pictures.gridImage(Pictures::CutShort);
        return {};
    case RawRole:
        return rawValue(columnAt(column), *r, m_names);
    case Qt::BackgroundRole:
        return ListFormats::background(style);
    case Qt::FontRole:
        return ListFormats::font(style);
    case Qt::TextAlignmentRole:
        return alignment(column);
    default:
        return {};
    }
}

ListModel::SortValue MprTableModel::sortValue(int row, int column) const
{
    // m_rows is indexed directly: the list must be set and the row in range.
    return sortValueOf(columnAt(column), (*m_rows)[size_t(row)], m_names);
}

int MprTableModel::compareRows(int a, int b, int column) const
{
    // Comparison goes through the sort values, so ordering and lacksValue agree about empty cells.
    return compareBySortValues(a, b, column);
}

bool MprTableModel::lacksValue(int row, int column) const
{
    return sortValue(row, column).lacks;
}

QString MprTableModel::summary(int column, const QList<int> *rows) const
{
    // Without a row list there is no footer. Only the File, Filesize and Date columns have a
    // summary: a replay count, a total size and a latest date.
    if (!m_rows)
        return {};
    switch (column) {
    case File:
        return ListFormats::replayCountFooter(*m_rows, rows);
    case Filesize:
        return ListFormats::totalSizeFooter(*m_rows, rows);
    case Date:
        return ListFormats::latestDateFooter(*m_rows, rows);
    default:
        return {};
    }
}
