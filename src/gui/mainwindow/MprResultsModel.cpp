// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MprResultsModel.h"

#include "gui/mainwindow/Pictures.h"

namespace {

// These are shorthand alignments for the look table below.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Each column's layout is passed to designsOf. Fields left out of an initializer keep their
// defaults, so {68, Right} keeps the default flags after alignment. Award is 28 wide, centred,
// unsortable and has no caption. PlayerName and Username are sortable but hidden. A column number
// not listed gets an all-default look.
ColumnLook look(int column)
{
    // width, alignment, sortable, hidden, caption shown
    switch (ResultColumns::Column(column)) {
    case ResultColumns::Award:
        return {28, Centre, false, false, false};
    case ResultColumns::StartPos:
        return {68, Right};
    case ResultColumns::Position:
        return {68, Right};
    case ResultColumns::Moved:
        return {68, Right};
    case ResultColumns::User:
        return {130, Left, false};
    case ResultColumns::Car:
        return {120, Left, false};
    case ResultColumns::Completed:
        return {75, Left, false};
    case ResultColumns::PitStops:
        return {60, Right};
    case ResultColumns::HandicapMass:
        return {70, Left, false};
    case ResultColumns::IntakeRestriction:
        return {85, Left, false};
    case ResultColumns::BLT:
        return {85, Centre, false};
    case ResultColumns::OT:
        return {85, Centre, false};
    case ResultColumns::Diff:
        return {85, Centre, false};
    case ResultColumns::PlayerName:
        return {120, Left, true, true};
    case ResultColumns::Username:
        return {100, Left, true, true};
    case ResultColumns::Penalty:
        return {100, Left};
    case ResultColumns::PenaltySeconds:
        return {80, Right};
    }
    return {};
}

} // namespace

MprResultsModel::MprResultsModel(const Pictures &pictures, QObject *parent)
    : ListModel(designsOf(View, all(), look), parent), m_pictures(pictures)
{
}

// The whole row set changes, so the model is reset rather than updated row by row. Only the
// pointer is kept, so the race must outlive its use here or be replaced first.
void MprResultsModel::setRace(const MprRow *race)
{
    beginResetModel();
    m_race = race;
    endResetModel();
}

void MprResultsModel::setDriverNames(const DriverNameOptions &options)
{
    m_names = options;
    // Only the User column is signalled. The check skips the signal on an empty table, where
    // index(rowCount() - 1) would be invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, User), index(rowCount() - 1, User), {Qt::DisplayRole});
}

int MprResultsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no rows. With no race, the table also has no rows.
    return parent.isValid() || !m_race ? 0 : int(m_race->results.size());
}

QVariant MprResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_race || index.row() >= rowCount())
        return {};
    const MprResultRow &r = m_race->results[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return columnAt(column).text(r, m_names);
    case RawRole:
        return rawValue(columnAt(column), r, m_names);
    case Qt::DecorationRole:
        // Awards 1 to 3 map to consecutive pictures starting at AwardFirst; award 2, for example,
        // gives AwardFirst + 1. Any other award shows no picture.
        if (column == Award && r.award >= 1 && r.award <= 3)
            return m_pictures.gridImage(Pictures::AwardFirst + r.award - 1);
        return {};
    case ArrowRole:
        // A positive move shows the gained arrow, a negative one the lost arrow, and zero shows
        // none.
        if (column == Moved && r.moved != 0)
            return m_pictures.gridImage(r.moved > 0 ? Pictures::PlacesGained
                                                    : Pictures::PlacesLost);
        return {};
    case Qt::TextAlignmentRole:
        return alignment(column);
    default:
        return {};
    }
}

int MprResultsModel::compareRows(int a, int b, int column) const
{
    // There is no null or range check here: a race must be set and both rows must be within its
    // results.
    return compareCells(columnAt(column), m_race->results[size_t(a)], m_race->results[size_t(b)],
                        m_names);
}

bool MprResultsModel::lacksValue(int row, int column) const
{
    // The same precondition as compareRows applies: a race is set and the row is in range.
    return lacksAmount(columnAt(column), m_race->results[size_t(row)], m_names);
}
