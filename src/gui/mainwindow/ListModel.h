#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

// What a list shows of one column: its name in the layout files, its caption and how it is
// presented.
struct ColumnDesign
{
    QString name;
    QString caption;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool sortable = true;
    bool hidden = false;
    bool captionShown = true;
    bool customisable = true; // offered in the column chooser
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

    explicit ListModel(QList<ColumnDesign> columns, QObject *parent = nullptr);

    const QList<ColumnDesign> &columns() const { return m_columns; }
    int columnNamed(const QString &name) const;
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
    // The footer summary of a column over every row, or over the core rows given only.
    QString footerText(int column) const { return summary(column, nullptr); }
    QString footerText(int column, const QList<int> &rows) const { return summary(column, &rows); }
    virtual QString emptyText() const = 0;
    // Group rows count replays; other lists name what they count differently.
    virtual QString groupCountText() const { return QStringLiteral("Number of replays: "); }

protected:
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
