// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/ViewOptions.h"
#include "gui/mainwindow/ListSortProxy.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class FooterBar;
class GridView;
class GroupedListModel;
class IniStore;
class ListModel;
class Pictures;
class QComboBox;
class QLabel;
class QLineEdit;
class QItemSelection;
class RecordNavigator;

// One list of the main window: the table over its model with sorting by several columns,
// grouping, the footer summaries and the record navigator. It reports selections as rows of the
// core's table, in the order the user picked them.
class ListPanel final : public QWidget
{
    Q_OBJECT
public:
    ListPanel(ListModel *model, const Pictures &pictures, QWidget *parent = nullptr);

    ListModel *model() const { return m_model; }
    ListSortProxy *proxy() const { return m_proxy; }
    GridView *view() const { return m_view; }
    FooterBar *footer() const { return m_footer; }
    RecordNavigator *navigator() const { return m_navigator; }
    QWidget *groupArea() const { return m_groupArea; }
    // The search field over a list whose rows can be found by words; null for other lists.
    QLineEdit *searchField() const { return m_searchField; }

    // Keeps the rows whose texts hold every word of the text, letter case and accents aside;
    // the filter stays through rebuilds until the text is cleared.
    void setSearchText(const QString &text);
    // Puts the keyboard in the search field, its text selected to type over.
    void focusSearch();
    // Keeps the favourite rows only, together with the search.
    void setFavouritesOnly(bool on);
    bool isFiltered() const { return m_proxy->hasRowFilter(); }
    // The core rows the list shows now, all of them while no filter is set.
    QList<int> shownRows() const;

    // The order the list opens in, and the column it groups by while grouping is on (-1: the
    // list does not group).
    void setDefaultSort(const QList<SortKey> &keys);
    void setDefaultGroupColumn(int column);
    QList<SortKey> sortKeys() const { return m_userKeys; }
    void sortBy(int column, Qt::SortOrder order);
    int groupColumn() const { return m_groupColumn; }
    void setGroupColumn(int column);
    bool isGrouped() const;

    // The view options.
    void setGridLines(bool on);
    void setNavigatorVisible(bool on);
    void setGroupingArea(bool on);
    // Fitting shares the width among the shown columns by their content; turning it off gives
    // back the widths they had before, and those are the widths a stored layout keeps.
    void setColumnAutoWidth(bool on);
    bool columnAutoWidth() const { return m_autoWidth; }
    void setFooterVisible(bool on);
    // The lap-time highlight is the model's, not the view's: that option does nothing here.
    void applyViewOption(ViewOptions::Option option, bool on);
    // The columns' opening order and choice, each as wide as its caption and content.
    void resetColumns();

    // Core rows, selection order kept; the focused row or -1.
    QList<int> selectedRows() const;
    int focusedRow() const;
    // Selects the rows one after the other, as clicks with Ctrl held would; the last is focused.
    void selectRows(const QList<int> &rows);
    // Core row of the view row at a position in display order (group rows skipped).
    int rowAt(int displayPosition) const;
    QModelIndex viewIndexOf(int row, int column = 0) const;
    // Core row of an index of the view's model; -1 for a group row.
    int sourceRow(const QModelIndex &viewIndex) const;

    // The list's layout under the view name "Default": columns, sort order, grouping.
    void saveLayout(IniStore &ini) const;
    void restoreLayout(const IniStore &ini);

Q_SIGNALS:
    void selectionChanged();
    void currentRowChanged(int row);
    void rowActivated(int row);
    void contextMenuRequested(const QPoint &globalPos);
    // The star of a row was clicked.
    void favouriteClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void attachViewModel();
    // The model's opening order and its design's choice of columns.
    void arrangeColumns();
    void onRowsReset();
    void sizeColumnsToContent();
    int footerWidth(int column) const;
    void updateFitShares();
    void fitColumns();
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int> &widths);
    void applySort();
    void onHeaderClicked(int column);
    void showHeaderMenu(const QPoint &pos);
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onRegrouped();
    void restoreSelection();
    void updateSortIndicator();
    void enforceDesignColumns();
    QWidget *createSearchBar();
    void applyRowFilter();
    // Rows the filter hid leave the selection.
    void dropHiddenFromSelection();
    void updateSearchCount();
    QString footerTextOf(int column) const;

    ListModel *m_model;
    ListSortProxy *m_proxy;
    GroupedListModel *m_grouped;
    GridView *m_view;
    FooterBar *m_footer;
    RecordNavigator *m_navigator;
    QWidget *m_groupArea;
    QComboBox *m_groupPick;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_searchCount = nullptr;
    QStringList m_searchWords;
    bool m_favouritesOnly = false;
    // The rows the filter keeps, worked out when the footer or a caller first asks.
    mutable QList<int> m_shownRows;
    mutable bool m_shownRowsKnown = false;

    QList<SortKey> m_defaultKeys;
    QList<SortKey> m_userKeys;
    int m_defaultGroupColumn = -1;
    int m_groupColumn = -1;
    bool m_groupingOn = false;
    bool m_autoWidth = false;
    // The widths to return to when fitting ends.
    QList<int> m_naturalWidths;
    // Each column's content width, by which fitting shares out the list's width.
    QList<int> m_fitShares;
    // Until a stored layout or the first rows give the columns their widths.
    bool m_widthsPending = true;
    bool m_fitting = false;

    QHash<int, quint64> m_selectionStamps;
    quint64 m_nextStamp = 0;
    bool m_restoringSelection = false;
};
