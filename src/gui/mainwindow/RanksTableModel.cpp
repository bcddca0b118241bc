#include "gui/mainwindow/RanksTableModel.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

QList<ColumnDesign> columnsOf(RanksTableModel::Kind kind)
{
    if (kind == RanksTableModel::Kind::HotlapChart) {
        return {{QStringLiteral("GridTableHLChartPosition"), QStringLiteral("Position"), 60, Right},
                {QStringLiteral("GridTableHLChartRacer"), QStringLiteral("Racer"), 220, Left},
                {QStringLiteral("GridTableHLChartLapTime"), QStringLiteral("Lap Time"), 90, Centre},
                {QStringLiteral("GridTableHLChartDifference"), QStringLiteral("Difference"), 90,
                 Centre}};
    }
    return {{QStringLiteral("GridTableMyHotlapsID"), QStringLiteral("ID"), 80, Right},
            {QStringLiteral("GridTableMyHotlapsCar"), QStringLiteral("Car"), 140, Left},
            {QStringLiteral("GridTableMyHotlapsTrack"), QStringLiteral("Track"), 220, Left},
            {QStringLiteral("GridTableMyHotlapsLapTime"), QStringLiteral("Lap Time"), 90, Centre}};
}

} // namespace

RanksTableModel::RanksTableModel(Kind kind, QObject *parent)
    : ListModel(columnsOf(kind), parent), m_kind(kind)
{
}

void RanksTableModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RanksTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool RanksTableModel::isNumeric(int column) const
{
    return column == 0; // "Position" and "ID"
}

QVariant RanksTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QString text = m_rows.at(index.row()).value(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text;
    case RawRole:
        return isNumeric(index.column()) ? QVariant(text.toLongLong()) : QVariant(text);
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    default:
        return {};
    }
}

int RanksTableModel::compareRows(int a, int b, int column) const
{
    const QString x = m_rows.at(a).value(column);
    const QString y = m_rows.at(b).value(column);
    if (isNumeric(column))
        return compareValues(x.toLongLong(), y.toLongLong());
    return compareText(x, y);
}
