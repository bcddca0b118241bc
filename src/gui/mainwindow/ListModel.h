// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListColumn.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// How the window presents a column.
struct ColumnLook
{
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool sortable = true;
    bool hidden = false;
    bool captionShown = true;
    bool customisable = true; // offered in the column chooser
};

// What a list shows of one column: its name in the layout files, its caption and its look.
struct ColumnDesign : ColumnLook
{
    QString name;
    QString caption;
};

// The base of the list models: a fixed set of columns over rows the core builds, compared by
// their raw values so that sorting stays numeric, with the footer summaries of the list.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role
    {
        RawRole = Qt::UserRole + 1, // size in bytes, dates as dates, numbers as numbers
        ArrowRole,                  // a picture drawn beside the text (the moved column)
    };

    // A cell as sorting compares it. A sort reads each cell it needs once and compares these,
    // instead of building the cells' texts again for every comparison.
    struct SortValue
    {
        bool lacks = false; // "-": after every value, in either direction
        bool isText = false;
        qint64 number = 0;
        QString text; // as shown; compared letter case aside
    };

    explicit ListModel(QList<ColumnDesign> columns, QObject *parent = nullptr);

    const QList<ColumnDesign> &columns() const { return m_columns; }
    // The columns in the order a list without a stored layout shows them: the named ones first,
    // the others after them in design order.
    QList<int> openingOrder() const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every cell of one row changed in place.
    void rowChanged(int row);

    // <0, 0 or >0 as row a sorts before, with or after row b by the column, ascending.
    virtual int compareRows(int a, int b, int column) const = 0;
    // A row without a value in the column ("-") sorts after those with one, either way.
    virtual bool lacksValue(int row, int column) const;
    // Lists whose cells all have sort values; compareRows and lacksValue agree with them.
    virtual bool hasSortValues() const { return false; }
    virtual SortValue sortValue(int row, int column) const
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
    // <0, 0 or >0 as a sorts before, with or after b, ascending; lacking values aside.
    static int compareSortValues(const SortValue &a, const SortValue &b);
    // compareRows by the sort values, a lacking value after the others.
    int compareBySortValues(int a, int b, int column) const;
    // The footer summary of a column over every row, or over the core rows given only.
    QString footerText(int column) const { return summary(column, nullptr); }
    QString footerText(int column, const QList<int> &rows) const { return summary(column, &rows); }
    virtual QString emptyText() const = 0;
    // Whether rows can be found by words: such a list shows a search field.
    virtual bool searchable() const { return false; }
    // The row's folded texts that the search field finds it by; null in lists without.
    virtual const QString *searchText(int row) const
    {
        Q_UNUSED(row);
        return nullptr;
    }
    // The column of the favourite stars, -1 in a list without.
    virtual int favouriteColumn() const { return -1; }
    virtual bool isFavourite(int row) const
    {
        Q_UNUSED(row);
        return false;
    }
    // Group rows count replays; other lists name what they count differently.
    virtual QString groupCountText() const { return QStringLiteral("Number of replays: "); }

protected:
    // The designs of a table's columns: the view's name followed by the column's as the name,
    // the column's caption, and the look the window gives the column.
    template <typename Row, std::size_t N>
    static QList<ColumnDesign> designsOf(const char *view,
                                         const std::array<ListColumn<Row>, N> &columns,
                                         ColumnLook (*look)(int column))
    {
        QList<ColumnDesign> designs;
        designs.reserve(qsizetype(N));
        for (const ListColumn<Row> &column : columns) {
            designs.append({look(column.id), QLatin1String(view) + QLatin1String(column.name),
                            QLatin1String(column.caption)});
        }
        return designs;
    }
    // A cell's value for RawRole: numbers as numbers, dates as dates, other cells as their text.
    template <typename Row>
    static QVariant rawValue(const ListColumn<Row> &column, const Row &row,
                             const DriverNameOptions &names)
    {
        switch (column.kind) {
        case CellKind::Number:
        case CellKind::Quantity:
        case CellKind::Picture:
        case CellKind::Moment:
            return column.value(row);
        case CellKind::Date:
            return QDate::fromJulianDay(column.value(row));
        case CellKind::Text:
        case CellKind::Time:
        case CellKind::Percent:
            break;
        }
        return column.text(row, names);
    }
    // Two rows by a column: texts letter case aside, times and shares by what they stand for
    // (one without after those with one), the others by their values.
    template <typename Row>
    static int compareCells(const ListColumn<Row> &column, const Row &a, const Row &b,
                            const DriverNameOptions &names)
    {
        switch (column.kind) {
        case CellKind::Text:
            return compareText(column.text(a, names), column.text(b, names));
        case CellKind::Time:
        case CellKind::Percent:
            return compareValues(column.shownAmount(a, names), column.shownAmount(b, names));
        case CellKind::Number:
        case CellKind::Quantity:
        case CellKind::Picture:
        case CellKind::Date:
        case CellKind::Moment:
            break;
        }
        return compareValues(column.value(a), column.value(b));
    }
    // How a cell sorts, by the same rules as compareCells and lacksAmount.
    template <typename Row>
    static SortValue sortValueOf(const ListColumn<Row> &column, const Row &row,
                                 const DriverNameOptions &names)
    {
        SortValue value;
        switch (column.kind) {
        case CellKind::Text:
            value.isText = true;
            value.text = column.text(row, names);
            break;
        case CellKind::Time:
        case CellKind::Percent:
            if (const std::optional<qint64> amount = column.shownAmount(row, names))
                value.number = *amount;
            else
                value.lacks = true;
            break;
        case CellKind::Number:
        case CellKind::Quantity:
        case CellKind::Picture:
        case CellKind::Date:
        case CellKind::Moment:
            value.number = column.value(row);
            break;
        }
        return value;
    }
    // A time or share cell without one ("-").
    template <typename Row>
    static bool lacksAmount(const ListColumn<Row> &column, const Row &row,
                            const DriverNameOptions &names)
    {
        return (column.kind == CellKind::Time || column.kind == CellKind::Percent) &&
               !column.shownAmount(row, names);
    }
    // The columns a list opens with first, so that what it is read for is in view.
    void setOpeningColumns(QList<int> columns) { m_openingColumns = std::move(columns); }
    // The summary over the rows given, every row when rows is null; none by default.
    virtual QString summary(int column, const QList<int> *rows) const;
    static int compareText(const QString &a, const QString &b);
    template <typename T> static int compareValues(const T &a, const T &b)
    {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    // A missing value after every known one.
    template <typename T>
    static int compareValues(const std::optional<T> &a, const std::optional<T> &b)
    {
        if (a && b)
            return compareValues(*a, *b);
        return int(!a) - int(!b);
    }
    QVariant alignment(int column) const;

private:
    QList<ColumnDesign> m_columns;
    QList<int> m_openingColumns;
};
