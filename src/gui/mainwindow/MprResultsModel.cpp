#include "gui/mainwindow/MprResultsModel.h"

#include "gui/mainwindow/Pictures.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

QList<ColumnDesign> resultColumns()
{
    return {
        {QStringLiteral("GridTableMPRResultsAward"), QStringLiteral("Award Icon"), 28, Centre,
         false, false, false},
        {QStringLiteral("GridTableMPRResultsStartPos"), QStringLiteral("Started"), 68, Right},
        {QStringLiteral("GridTableMPRResultsPosition"), QStringLiteral("Position"), 68, Right},
        {QStringLiteral("GridTableMPRResultsMoved"), QStringLiteral("Moved"), 68, Right},
        {QStringLiteral("GridTableMPRResultsUser"), QStringLiteral("Player"), 130, Left, false},
        {QStringLiteral("GridTableMPRResultsCar"), QStringLiteral("Car"), 120, Left, false},
        {QStringLiteral("GridTableMPRResultsCompleted"), QStringLiteral("Completed"), 75, Left,
         false},
        {QStringLiteral("GridTableMPRResultsPitStops"), QStringLiteral("Pit Stops"), 60, Right},
        {QStringLiteral("GridTableMPRResultsHandicapMass"), QStringLiteral("H'cap Mass"), 70, Left,
         false},
        {QStringLiteral("GridTableMPRResultsIntakeRestriction"), QStringLiteral("Intake Res. %"),
         85, Left, false},
        {QStringLiteral("GridTableMPRResultsBLT"), QStringLiteral("Best Lap Time"), 85, Centre,
         false},
        {QStringLiteral("GridTableMPRResultsOT"), QStringLiteral("Overall Time"), 85, Centre,
         false},
        {QStringLiteral("GridTableMPRResultsDiff"), QStringLiteral("Difference"), 85, Centre,
         false},
        {QStringLiteral("GridTableMPRResultsPlayerName"), QStringLiteral("Player Name"), 120, Left,
         true, true},
        {QStringLiteral("GridTableMPRResultsUsername"), QStringLiteral("Username"), 100, Left, true,
         true},
        {QStringLiteral("GridTableMPRResultsPenalty"), QStringLiteral("Penalty"), 100, Left},
        {QStringLiteral("GridTableMPRResultsPenaltySeconds"), QStringLiteral("Penalty Time"), 80,
         Right},
    };
}

QString numberOrDash(int value)
{
    return value == 0 ? QStringLiteral("-") : QString::number(value);
}

} // namespace

MprResultsModel::MprResultsModel(const Pictures &pictures, QObject *parent)
    : ListModel(resultColumns(), parent), m_pictures(pictures)
{
}

void MprResultsModel::setRace(const MprRow *race)
{
    beginResetModel();
    m_race = race;
    endResetModel();
}

void MprResultsModel::setDriverNames(const DriverNameOptions &options)
{
    m_names = options;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, User), index(rowCount() - 1, User), {Qt::DisplayRole});
}

int MprResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_race ? 0 : int(m_race->results.size());
}

QString MprResultsModel::text(const MprResultRow &r, int column) const
{
    switch (column) {
    case StartPos:
        return numberOrDash(r.startPos);
    case Position:
        return QString::number(r.position);
    case Moved:
        return numberOrDash(r.moved);
    case User:
        return r.shownUser(m_names);
    case Car:
        return r.car;
    case Completed:
        return r.completed;
    case PitStops:
        return QString::number(r.pitStops);
    case HandicapMass:
        return QString::number(r.handicapMass);
    case IntakeRestriction:
        return QString::number(r.intakeRestriction);
    case BLT:
        return r.blt;
    case OT:
        return r.ot;
    case Diff:
        return r.diff;
    case PlayerName:
        return r.playerName;
    case Username:
        return r.username;
    case Penalty:
        return r.penalty;
    case PenaltySeconds:
        return r.penaltySeconds == 0 ? QStringLiteral("-")
                                     : QString::number(r.penaltySeconds) + QStringLiteral(" s");
    default:
        return {};
    }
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
        return text(r, column);
    case RawRole:
        switch (column) {
        case Award:
            return r.award;
        case StartPos:
            return r.startPos;
        case Position:
            return r.position;
        case Moved:
            return r.moved;
        case PitStops:
            return r.pitStops;
        case HandicapMass:
            return r.handicapMass;
        case IntakeRestriction:
            return r.intakeRestriction;
        case PenaltySeconds:
            return r.penaltySeconds;
        default:
            return text(r, column);
        }
    case Qt::DecorationRole:
        if (column == Award && r.award >= 1 && r.award <= 3)
            return m_pictures.gridImage(Pictures::AwardFirst + r.award - 1);
        return {};
    case ArrowRole:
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
    const MprResultRow &x = m_race->results[size_t(a)];
    const MprResultRow &y = m_race->results[size_t(b)];
    switch (column) {
    case Award:
        return compareValues(x.award, y.award);
    case StartPos:
        return compareValues(x.startPos, y.startPos);
    case Position:
        return compareValues(x.position, y.position);
    case Moved:
        return compareValues(x.moved, y.moved);
    case PitStops:
        return compareValues(x.pitStops, y.pitStops);
    case HandicapMass:
        return compareValues(x.handicapMass, y.handicapMass);
    case IntakeRestriction:
        return compareValues(x.intakeRestriction, y.intakeRestriction);
    case PenaltySeconds:
        return compareValues(x.penaltySeconds, y.penaltySeconds);
    default:
        return compareText(text(x, column), text(y, column));
    }
}
