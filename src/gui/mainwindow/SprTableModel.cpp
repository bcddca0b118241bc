#include "gui/mainwindow/SprTableModel.h"

#include "base/DisplayTexts.h"
#include "catalogue/LapTimeComparison.h"
#include "catalogue/ReplayVersions.h"
#include "gui/mainwindow/ListFormats.h"
#include "gui/mainwindow/Pictures.h"
#include "replay/FileAccess.h"

#include <QFont>

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
// Shown in place of the lap of a file that ends inside its header.
const QString CutShortText = QStringLiteral("cut short");

QList<ColumnDesign> sprColumns()
{
    // name, caption, width, alignment, sortable, hidden, caption shown, customisable
    return {
        {QStringLiteral("GridTableSPRMD5"), QStringLiteral("MD5"), 220, Left, true, true, true,
         false},
        {QStringLiteral("GridTableSPRPlayerName"), QStringLiteral("Player Name"), 120, Left, true,
         true, true, false},
        {QStringLiteral("GridTableSPRUsername"), QStringLiteral("Username"), 100, Left, true, true,
         true, false},
        {QStringLiteral("GridTableSPRWRIcon"), QStringLiteral("WR Icon"), 32, Centre, true, false,
         false, true},
        {QStringLiteral("GridTableSPRFile"), QStringLiteral("File"), 200},
        {QStringLiteral("GridTableSPRFilesize"), QStringLiteral("Filesize"), 80, Right},
        {QStringLiteral("GridTableSPRDate"), QStringLiteral("Date"), 110, Centre},
        {QStringLiteral("GridTableSPRNotes"), QStringLiteral("Notes"), 24, Centre, false, false,
         false, true},
        {QStringLiteral("GridTableSPRHLVC"), QStringLiteral("HLVC"), 50, Centre},
        {QStringLiteral("GridTableSPRUser"), QStringLiteral("Username"), 110},
        {QStringLiteral("GridTableSPRVersion"), QStringLiteral("Version"), 60, Centre, false},
        {QStringLiteral("GridTableSPRCar"), QStringLiteral("Car"), 120},
        {QStringLiteral("GridTableSPRTrack"), QStringLiteral("Track"), 190},
        // The times and percentages sort by what they stand for (see compareRows).
        {QStringLiteral("GridTableSPRBLT"), QStringLiteral("Best Lap Time"), 85, Centre},
        {QStringLiteral("GridTableSPRWR"), QStringLiteral("World Record"), 85, Centre},
        {QStringLiteral("GridTableSPRWRDiff"), QStringLiteral("WR Diff."), 80, Centre},
        {QStringLiteral("GridTableSPRWRDiffPC"), QStringLiteral("WR %"), 80, Centre},
        {QStringLiteral("GridTableSPRBenchmark"), QStringLiteral("Benchmark"), 85, Centre},
        {QStringLiteral("GridTableSPRBenchmarkDiff"), QStringLiteral("Benchmark Diff."), 95,
         Centre},
        {QStringLiteral("GridTableSPRBenchmarkDiffPC"), QStringLiteral("Benchmark %"), 85, Centre},
        {QStringLiteral("GridTableSPROnlinePB"), QStringLiteral("Online PB"), 85, Centre},
        {QStringLiteral("GridTableSPROnlinePBDiff"), QStringLiteral("Online PB Diff."), 95, Centre},
    };
}

} // namespace

SprTableModel::SprTableModel(const Pictures &pictures, QObject *parent)
    : ListModel(sprColumns(), parent), m_pictures(pictures)
{
    // The lap against the records first, then which replay it is, then the rest; the ids and
    // the design order stay, so stored layouts keep their meaning.
    setOpeningColumns({WRIcon, Car, Track, BLT, WRDiff, WRDiffPC, OnlinePBDiff, Date, Notes, File,
                       User, WR, OnlinePB, Benchmark, BenchmarkDiff, BenchmarkDiffPC, HLVC, Version,
                       Filesize});
}

void SprTableModel::setRows(const std::vector<SprRow> *rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void SprTableModel::rowsReset()
{
    beginResetModel();
    endResetModel();
}

const SprRow *SprTableModel::row(int index) const
{
    if (!m_rows || index < 0 || size_t(index) >= m_rows->size())
        return nullptr;
    return &(*m_rows)[size_t(index)];
}

void SprTableModel::setHighlights(const Highlights &highlights)
{
    m_highlights = highlights;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Version), index(rowCount() - 1, OnlinePBDiff),
                           {Qt::BackgroundRole, Qt::FontRole});
}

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

void SprTableModel::setUserCaption(bool useLocalPlayerName)
{
    m_userCaption = useLocalPlayerName ? QStringLiteral("Player") : QStringLiteral("Username");
    Q_EMIT headerDataChanged(Qt::Horizontal, User, User);
}

int SprTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
}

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

QString SprTableModel::text(const SprRow &r, int column)
{
    switch (column) {
    case MD5:
        return r.md5;
    case PlayerName:
        return r.playerName;
    case Username:
        return r.username;
    case File:
        return FileAccess::shownText(r.file);
    case Filesize:
        return DisplayTexts::formatFileSize64(r.filesize);
    case Date:
        return ListFormats::dateText(r.date);
    case HLVC:
        return r.hlvc;
    case User:
        return r.user;
    case Version:
        return r.version;
    case Car:
        return r.car;
    case Track:
        return r.track;
    case BLT:
        return r.blt;
    case WR:
        return r.wr;
    case WRDiff:
        return r.wrDiff;
    case WRDiffPC:
        return r.wrDiffPC;
    case Benchmark:
        return r.benchmark;
    case BenchmarkDiff:
        return r.benchmarkDiff;
    case BenchmarkDiffPC:
        return r.benchmarkDiffPC;
    case OnlinePB:
        return r.onlinePB;
    case OnlinePBDiff:
        return r.onlinePBDiff;
    default:
        return {};
    }
}

QVariant SprTableModel::data(const QModelIndex &index, int role) const
{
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
        if (r->cutShort() && (column == File || column == BLT))
            return ListFormats::cutShortTip(r->header, r->file);
        if (column == WRIcon)
            return r->wrIcon ? QStringLiteral("World record") : QVariant();
        if (column == Notes)
            return r->notes ? QStringLiteral("Has notes") : QVariant();
        return text(*r, column);
    case RawRole:
        switch (column) {
        case WRIcon:
            return r->wrIcon;
        case Filesize:
            return r->filesize;
        case Date:
            return r->date;
        case Notes:
            return r->notes;
        default:
            return text(*r, column);
        }
    case Qt::DecorationRole:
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
    if (orientation == Qt::Horizontal && section == User &&
        (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_userCaption;
    return ListModel::headerData(section, orientation, role);
}

int SprTableModel::compareRows(int a, int b, int column) const
{
    const SprRow &x = (*m_rows)[size_t(a)];
    const SprRow &y = (*m_rows)[size_t(b)];
    switch (column) {
    case WRIcon:
        return compareValues(x.wrIcon, y.wrIcon);
    case Filesize:
        return compareValues(x.filesize, y.filesize);
    case Date:
        return compareValues(x.date, y.date);
    case Notes:
        return compareValues(x.notes, y.notes);
    default:
        if (isTimeColumn(column))
            return compareValues(sortValue(x, column), sortValue(y, column));
        return compareText(text(x, column), text(y, column));
    }
}

bool SprTableModel::isTimeColumn(int column)
{
    switch (column) {
    case BLT:
    case WR:
    case WRDiff:
    case WRDiffPC:
    case Benchmark:
    case BenchmarkDiff:
    case BenchmarkDiffPC:
    case OnlinePB:
    case OnlinePBDiff:
        return true;
    default:
        return false;
    }
}

bool SprTableModel::lacksValue(int row, int column) const
{
    return isTimeColumn(column) && !sortValue((*m_rows)[size_t(row)], column);
}

std::optional<qint64> SprTableModel::sortValue(const SprRow &row, int column)
{
    // A cut file shows no lap, whatever its header held.
    if (column == BLT && row.cutShort())
        return std::nullopt;
    const QString shown = text(row, column);
    if (column == WRDiffPC || column == BenchmarkDiffPC)
        return LapTimeComparison::percentThousandths(shown);
    return LapTimeComparison::signedTimeMs(shown);
}

QString SprTableModel::summary(int column, const QList<int> *rows) const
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
    case HLVC: {
        int valid = 0;
        ListFormats::forFooterRows(*m_rows, rows, [&valid](const SprRow &r) {
            if (r.hlvc.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                ++valid;
        });
        return QStringLiteral("HLVC: %1").arg(valid);
    }
    default:
        return {};
    }
}
