#include "gui/mainwindow/MprTableModel.h"

#include "base/DisplayTexts.h"
#include "catalogue/ReplayVersions.h"
#include "gui/mainwindow/ListFormats.h"
#include "gui/mainwindow/Pictures.h"
#include "replay/FileAccess.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

QList<ColumnDesign> mprColumns()
{
    return {
        {QStringLiteral("GridTableMPRFile"), QStringLiteral("File"), 200},
        {QStringLiteral("GridTableMPRFilesize"), QStringLiteral("Filesize"), 80, Right},
        {QStringLiteral("GridTableMPRDate"), QStringLiteral("Date"), 110, Centre},
        {QStringLiteral("GridTableMPRUser"), QStringLiteral("Winner"), 120},
        {QStringLiteral("GridTableMPRVersion"), QStringLiteral("Version"), 60, Centre, false},
        {QStringLiteral("GridTableMPRCar"), QStringLiteral("Car"), 120},
        {QStringLiteral("GridTableMPRTrack"), QStringLiteral("Track"), 190},
        {QStringLiteral("GridTableMPRWind"), QStringLiteral("Wind"), 90, Left, false},
        {QStringLiteral("GridTableMPRStarters"), QStringLiteral("Starters"), 60, Right},
        {QStringLiteral("GridTableMPRFinishers"), QStringLiteral("Finishers"), 60, Right},
        {QStringLiteral("GridTableMPRDuration"), QStringLiteral("Duration"), 70, Right, false},
        {QStringLiteral("GridTableMPRCompleted"), QStringLiteral("Completed"), 75, Right, false},
        {QStringLiteral("GridTableMPRBLT"), QStringLiteral("Best Lap Time"), 85, Centre, false},
        {QStringLiteral("GridTableMPROT"), QStringLiteral("Overall Time"), 85, Centre, false},
        {QStringLiteral("GridTableMPRPlayerName"), QStringLiteral("Player Name"), 120, Left, true,
         true},
        {QStringLiteral("GridTableMPRUsername"), QStringLiteral("Username"), 100, Left, true, true},
        {QStringLiteral("GridTableMPRRaceStart"), QStringLiteral("Race Start"), 110, Centre},
    };
}

} // namespace

MprTableModel::MprTableModel(const Pictures &pictures, QObject *parent)
    : ListModel(mprColumns(), parent), m_pictures(pictures)
{
}

void MprTableModel::setRows(const std::vector<MprRow> *rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void MprTableModel::rowsReset()
{
    beginResetModel();
    endResetModel();
}

const MprRow *MprTableModel::row(int index) const
{
    if (!m_rows || index < 0 || size_t(index) >= m_rows->size())
        return nullptr;
    return &(*m_rows)[size_t(index)];
}

void MprTableModel::setDriverNames(const DriverNameOptions &options)
{
    m_names = options;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, User), index(rowCount() - 1, User), {Qt::DisplayRole});
}

void MprTableModel::setObsoleteHighlight(bool active, const QString &minimumVersion)
{
    m_obsoleteActive = active;
    m_obsoleteMinimum = minimumVersion;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Version), index(rowCount() - 1, Version),
                           {Qt::BackgroundRole, Qt::FontRole});
}

int MprTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
}

QString MprTableModel::text(const MprRow &r, int column) const
{
    switch (column) {
    case File:
        return FileAccess::shownText(r.file);
    case Filesize:
        return DisplayTexts::formatFileSize64(r.filesize);
    case Date:
        return ListFormats::dateText(r.date);
    case User:
        return r.shownUser(m_names);
    case Version:
        return r.version;
    case Car:
        return r.car;
    case Track:
        return r.track;
    case Wind:
        return r.wind;
    case Starters:
        return QString::number(r.starters);
    case Finishers:
        return QString::number(r.finishers);
    case Duration:
        return r.duration;
    case Completed:
        return r.completed;
    case BLT:
        return r.blt;
    case OT:
        return r.ot;
    case PlayerName:
        return r.playerName;
    case Username:
        return r.username;
    case RaceStart:
        return r.raceStartText();
    default:
        return {};
    }
}

QVariant MprTableModel::data(const QModelIndex &index, int role) const
{
    const MprRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    const int column = index.column();
    const CellStyle style =
        column == Version &&
                ReplayVersions::isObsolete(r->version, m_obsoleteActive, m_obsoleteMinimum)
            ? CellStyle::MoreThanBenchmark
            : CellStyle::Normal;
    switch (role) {
    case Qt::DisplayRole:
        return text(*r, column);
    case Qt::ToolTipRole:
        if (column == File && r->cutShort())
            return ListFormats::cutShortTip(r->header, text(*r, column));
        return text(*r, column);
    case Qt::DecorationRole:
        if (column == File && r->cutShort())
            return m_pictures.gridImage(Pictures::CutShort);
        return {};
    case RawRole:
        switch (column) {
        case Filesize:
            return r->filesize;
        case RaceStart:
            return r->raceStart;
        case Date:
            return r->date;
        case Starters:
            return r->starters;
        case Finishers:
            return r->finishers;
        default:
            return text(*r, column);
        }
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

int MprTableModel::compareRows(int a, int b, int column) const
{
    const MprRow &x = (*m_rows)[size_t(a)];
    const MprRow &y = (*m_rows)[size_t(b)];
    switch (column) {
    case Filesize:
        return compareValues(x.filesize, y.filesize);
    case Date:
        return compareValues(x.date, y.date);
    case Starters:
        return compareValues(x.starters, y.starters);
    case Finishers:
        return compareValues(x.finishers, y.finishers);
    case RaceStart:
        return compareValues(x.raceStart, y.raceStart);
    default:
        return compareText(text(x, column), text(y, column));
    }
}

QString MprTableModel::summary(int column, const QList<int> *rows) const
{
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
