// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/RafTableModel.h"

#include "gui/mainwindow/ListFormats.h"
#include "gui/mainwindow/Pictures.h"

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// MD5 starts hidden and cannot be customised. Notes and Favourite are 24-pixel icon columns
// without a caption, and only Favourite sorts. Other columns give just width and alignment and
// keep the defaults for the rest.
ColumnLook look(int column)
{
    // width, alignment, sortable, hidden, caption shown, customisable
    switch (RafColumns::Column(column)) {
    case RafColumns::MD5:
        return {220, Left, true, true, true, false};
    case RafColumns::File:
        return {220};
    case RafColumns::Filesize:
        return {80, Right};
    case RafColumns::Date:
        return {110, Centre};
    case RafColumns::Notes:
        return {24, Centre, false, false, false, true};
    case RafColumns::Favourite:
        return {24, Centre, true, false, false, true};
    case RafColumns::PlayerName:
        return {120};
    case RafColumns::Car:
        return {80};
    case RafColumns::Track:
        return {70};
    case RafColumns::LapTime:
        return {85, Centre};
    case RafColumns::Splits:
        return {170};
    case RafColumns::Hotlap:
        return {60, Centre};
    case RafColumns::Version:
        return {60, Centre};
    case RafColumns::Damage:
        return {220};
    }
    return {};
}

} // namespace

// Keeps a reference to the pictures, so they must outlive the model.
RafTableModel::RafTableModel(const Pictures &pictures, QObject *parent)
    : MarkedRowListModel(designsOf(View, all(), look), parent), m_pictures(pictures)
{
    // The lap first, as in the replay list: which car, where and how fast.
    setOpeningColumns({Car, Track, LapTime, Splits, PlayerName, Date, Favourite, Notes, File,
                       Hotlap, Version, Filesize, Damage});
}

// Only the player-name cells depend on the name options, so only their display role is announced
// as changed.
void RafTableModel::setDriverNames(const DriverNameOptions &names)
{
    m_names = names;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, PlayerName), index(rowCount() - 1, PlayerName),
                           {Qt::DisplayRole});
}

QVariant RafTableModel::data(const QModelIndex &index, int role) const
{
    const RafRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r)
        return {};
    const int column = index.column();
    // The cell text is worked out once for every role, using the current name options.
    const QString text = columnAt(column).text(*r, m_names);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        // ListFormats gives the favourite cell's tooltip and picture for the row's favourite flag.
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        if (column == Notes)
            return r->notes ? QStringLiteral("Has notes") : QVariant();
        // The reason the file was refused, wherever the pointer is on its row's name.
        if (r->damaged() && column == File)
            return columnAt(File).text(*r, m_names) + QStringLiteral(": ") + r->damage;
        return text;
    // Three kinds of cell show a picture: the favourite star, the note image when the lap has
    // notes, and the cut-short image on a damaged lap's file name.
    case Qt::DecorationRole:
        if (column == Favourite)
            return ListFormats::favouriteCell(m_pictures, r->favourite, role);
        if (column == Notes && r->notes)
            return m_pictures.gridImage(Pictures::Note);
        if (column == File && r->damaged())
            return m_pictures.gridImage(Pictures::CutShort);
        return {};
    case RawRole:
        return rawValue(columnAt(column), *r, m_names);
    case Qt::TextAlignmentRole:
        return alignment(column);
    default:
        return {};
    }
}

int RafTableModel::compareRows(int a, int b, int column) const
{
    // Passes the name options, so sorting by player name follows what the cells show.
    return compareCells(columnAt(column), (*m_rows)[size_t(a)], (*m_rows)[size_t(b)], m_names);
}

bool RafTableModel::lacksValue(int row, int column) const
{
    return lacksAmount(columnAt(column), (*m_rows)[size_t(row)], m_names);
}

// File counts the laps, Filesize totals their sizes, and Date shows the latest. Any other column
// has no footer, and none has one before rows are loaded.
QString RafTableModel::summary(int column, const QList<int> *rows) const
{
    if (!m_rows)
        return {};
    switch (column) {
    case File: {
        qsizetype count = 0;
        ListFormats::forFooterRows(*m_rows, rows, [&count](const RafRow &) { ++count; });
        return QStringLiteral("Laps: %1").arg(count);
    }
    case Filesize:
        return ListFormats::totalSizeFooter(*m_rows, rows);
    case Date:
        return ListFormats::latestDateFooter(*m_rows, rows);
    default:
        return {};
    }
}
