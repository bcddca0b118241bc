// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListPanel.h"

#include "base/IniStore.h"
#include "catalogue/RowSearch.h"
#include "gui/mainwindow/FooterBar.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/GroupedListModel.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/RecordNavigator.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The section under which every layout key of the panel is stored.
const QString LayoutView = QStringLiteral("Default");

// Example: the keys (2, ascending) and (0, descending) give "2:0,0:1", since Qt::AscendingOrder is
// 0 and Qt::DescendingOrder is 1.
QString keysText(const QList<SortKey> &keys)
{
    QStringList parts;
    for (const SortKey &key : keys)
        parts.append(QStringLiteral("%1:%2").arg(key.column).arg(int(key.order)));
    return parts.join(QLatin1Char(','));
}

// Reads the keysText format back. Any pair with a column out of range, or an order other than 0 or
// 1, is dropped. Example: "9:0,1:1" with five columns gives only (1, descending). An empty text
// gives no keys.
QList<SortKey> keysFromText(const QString &text, int columnCount)
{
    QList<SortKey> keys;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        bool okColumn = false;
        bool okOrder = false;
        const int column = pair.value(0).toInt(&okColumn);
        const int order = pair.value(1).toInt(&okOrder);
        if (okColumn && okOrder && column >= 0 && column < columnCount &&
            (order == 0 || order == 1))
            keys.append({column, Qt::SortOrder(order)});
    }
    return keys;
}

} // namespace

// Builds the chain from model to ListSortProxy to GroupedListModel. The view shows the proxy until
// grouping is switched on.
ListPanel::ListPanel(ListModel *model, const Pictures &pictures, QWidget *parent)
    : QWidget(parent), m_model(model), m_proxy(new ListSortProxy(model, this)),
      m_grouped(new GroupedListModel(m_proxy, this)), m_view(new GridView(this)),
      m_groupArea(new QWidget(this)), m_groupPick(new QComboBox(m_groupArea))
{
    // From here on the panel owns the model, so the model is deleted together with the panel.
    model->setParent(this);
    m_view->setEmptyText(model->emptyText());
    // The footer asks the panel for each column, so its summaries follow the current filter.
    m_footer = new FooterBar(
        m_view, [this](int column) { return footerTextOf(column); }, this);
    m_navigator = new RecordNavigator(m_view, pictures, this);

    auto *groupLayout = new QHBoxLayout(m_groupArea);
    groupLayout->setContentsMargins(4, 3, 4, 3);
    auto *groupLabel = new QLabel(tr("&Group by:"), m_groupArea);
    groupLabel->setBuddy(m_groupPick);
    groupLayout->addWidget(groupLabel);
    groupLayout->addWidget(m_groupPick);
    groupLayout->addStretch(1);
    m_groupArea->setObjectName(QStringLiteral("GroupByBox"));
    m_groupArea->setAutoFillBackground(true);
    m_groupArea->setBackgroundRole(QPalette::Mid);
    // The item data is a column index. The -1 stored here means no grouping, just as an m_column
    // of -1 does in GroupedListModel.
    m_groupPick->addItem(tr("(No grouping)"), -1);
    // Only sortable, customisable columns with a shown caption are offered, because grouping sorts
    // by the column.
    for (int c = 0; c < model->columns().size(); ++c) {
        const ColumnDesign &design = model->columns().at(c);
        if (design.sortable && design.customisable && design.captionShown)
            m_groupPick->addItem(design.caption, c);
    }
    // activated is sent only on a user's choice, so setting the current index from code does not
    // lead back into setGroupColumn.
    connect(m_groupPick, &QComboBox::activated, this,
            [this](int item) { setGroupColumn(m_groupPick->itemData(item).toInt()); });
    m_groupArea->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The search bar exists only for searchable models. Otherwise m_searchField and m_searchCount
    // stay null, and the methods using them check for that.
    if (model->searchable())
        layout->addWidget(createSearchBar());
    layout->addWidget(m_groupArea);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_navigator);

    QHeaderView *header = m_view->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, &ListPanel::onHeaderClicked);
    connect(header, &QHeaderView::customContextMenuRequested, this, &ListPanel::showHeaderMenu);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, so it is mapped to global coordinates from the
    // viewport.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        Q_EMIT contextMenuRequested(m_view->viewport()->mapToGlobal(pos));
    });
    // Group rows map to -1, so activating one emits nothing.
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const int row = sourceRow(index);
        if (row >= 0)
            Q_EMIT rowActivated(row);
    });
    // New rows from the core: nothing of the old selection applies.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Stamps start again from 0, so the picking order is counted afresh.
        m_selectionStamps.clear();
        m_nextStamp = 0;
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        onRowsReset();
        // A new list opens on its first row, as the user reads it.
        if (const QModelIndex first = viewIndexOf(rowAt(0)); first.isValid())
            m_view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
        // These run after the new current row is set, so they read the new row.
        m_navigator->refresh();
        m_footer->update();
        Q_EMIT selectionChanged();
        Q_EMIT currentRowChanged(focusedRow());
    });
    // Any edit to a cell can change a summary, so the footer repaints.
    connect(model, &QAbstractItemModel::dataChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const int row = sourceRow(index);
        // Only a click in the star column of a real row emits favouriteClicked.
        if (row >= 0 && index.column() == m_model->favouriteColumn())
            Q_EMIT favouriteClicked(row);
    });
    // Whatever the filter keeps anew, the footer and the count follow.
    const auto shownChanged = [this] {
        // Marks the cached shownRows as stale; it is rebuilt at the next call.
        m_shownRowsKnown = false;
        updateSearchCount();
        m_footer->update();
    };
    connect(m_proxy, &QAbstractItemModel::modelReset, this, shownChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, shownChanged);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, shownChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, shownChanged);

    // The view starts on the flat proxy. The sections must exist before the design widths can be
    // applied.
    m_view->setModel(m_proxy);
    for (int c = 0; c < model->columns().size(); ++c)
        header->resizeSection(c, model->columns().at(c).width);
    arrangeColumns();
    // Viewport resizes reach eventFilter, which refits the columns while fit-in-window is on.
    m_view->viewport()->installEventFilter(this);
    // Hooks up the selection model the view made for the proxy. setGroupColumn calls this again
    // after each model swap.
    attachViewModel();
}

QWidget *ListPanel::createSearchBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("SearchBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 3, 4, 3);
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("SearchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(
        tr("Search file, driver, car, track, version and notes (Ctrl+F)"));
    m_searchField->setToolTip(
        tr("Shows the replays whose texts hold every word typed, letter case and accents aside. "
           "Esc clears the search."));
    // Key presses in the field pass through eventFilter first, which handles Esc and the keys that
    // move to the list.
    m_searchField->installEventFilter(this);
    m_searchCount = new QLabel(bar);
    m_searchCount->setObjectName(QStringLiteral("SearchCount"));
    m_searchCount->hide();
    layout->addWidget(m_searchField, 1);
    layout->addWidget(m_searchCount);
    connect(m_searchField, &QLineEdit::textChanged, this, &ListPanel::setSearchText);
    return bar;
}

// Works both from code and from the field. Setting the field's text comes back here, and the word
// comparison then stops a second filtering. Texts that differ only in what queryWords drops cause
// no new filtering.
void ListPanel::setSearchText(const QString &text)
{
    if (m_searchField && m_searchField->text() != text)
        m_searchField->setText(text); // comes back here through textChanged
    const QStringList words = RowSearch::queryWords(text);
    if (words == m_searchWords)
        return;
    m_searchWords = words;
    applyRowFilter();
}

// Does nothing in lists without a search field.
void ListPanel::focusSearch()
{
    if (!m_searchField)
        return;
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
}

// Ignored in lists without a star column, and when the state does not change.
void ListPanel::setFavouritesOnly(bool on)
{
    if (on == m_favouritesOnly || m_model->favouriteColumn() < 0)
        return;
    m_favouritesOnly = on;
    applyRowFilter();
}

// With no words and no favourites filter, the proxy gets an empty filter. Otherwise the lambda
// copies the words and the flag as they are now. A row passes if it is a favourite when that is
// asked for, and if its search text holds every word. A row without search text fails any word
// search.
void ListPanel::applyRowFilter()
{
    if (m_searchWords.isEmpty() && !m_favouritesOnly) {
        m_proxy->setRowFilter({});
    } else {
        m_proxy->setRowFilter(
            [this, words = m_searchWords, favouritesOnly = m_favouritesOnly](int row) {
                if (favouritesOnly && !m_model->isFavourite(row))
                    return false;
                if (words.isEmpty())
                    return true;
                const QString *text = m_model->searchText(row);
                return text && RowSearch::matches(*text, words);
            });
    }
    // Rows the filter hides must leave the stamps, or selectedRows would still report them.
    dropHiddenFromSelection();
}

// Keeps only the stamped rows that are still shown. If none remain, the first shown row becomes
// current and selected. If some remain but the current index was lost, the current index moves to
// the row picked last, without changing the selection.
void ListPanel::dropHiddenFromSelection()
{
    for (auto it = m_selectionStamps.begin(); it != m_selectionStamps.end();) {
        if (viewIndexOf(it.key()).isValid())
            ++it;
        else
            it = m_selectionStamps.erase(it);
    }
    // A list narrowed to other rows shows its first one, as a new list does.
    if (m_selectionStamps.isEmpty()) {
        if (const QModelIndex first = viewIndexOf(rowAt(0)); first.isValid())
            m_view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    } else if (!m_view->currentIndex().isValid()) {
        // selectedRows returns rows in picking order, so constLast is the row picked most
        // recently.
        m_view->selectionModel()->setCurrentIndex(viewIndexOf(selectedRows().constLast()),
                                                  QItemSelectionModel::NoUpdate);
    }
    m_navigator->refresh();
    Q_EMIT selectionChanged();
    Q_EMIT currentRowChanged(focusedRow());
}

// Core rows in display order. They are cached, because the footer asks once per column. The
// shownChanged handler clears the flag whenever the proxy's rows change.
QList<int> ListPanel::shownRows() const
{
    if (!m_shownRowsKnown) {
        m_shownRows.clear();
        const int count = m_proxy->rowCount();
        m_shownRows.reserve(count);
        for (int position = 0; position < count; ++position)
            m_shownRows.append(rowAt(position));
        m_shownRowsKnown = true;
    }
    return m_shownRows;
}

QString ListPanel::footerTextOf(int column) const
{
    // The summaries sum up what the user sees.
    return isFiltered() ? m_model->footerText(column, shownRows()) : m_model->footerText(column);
}

// Example: 12 of 340 rows passing gives "12 of 340 shown", with both numbers in the locale's
// format.
void ListPanel::updateSearchCount()
{
    if (!m_searchCount)
        return;
    m_searchCount->setVisible(isFiltered());
    if (isFiltered()) {
        const QLocale locale;
        m_searchCount->setText(
            tr("%1 of %2 shown")
                .arg(locale.toString(m_proxy->rowCount()), locale.toString(m_model->rowCount())));
    }
}

// Esc in an empty field is not consumed and goes on as usual.
bool ListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape && !m_searchField->text().isEmpty()) {
            m_searchField->clear();
            return true;
        }
        // On to the rows found.
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_view->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Fitted columns follow every resize of the viewport.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_autoWidth)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

// Acts only while content sizing is still pending and fitting is off. Each visible section
// narrower than its size hint is widened to that hint.
void ListPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_widthsPending || m_autoWidth)
        return;
    // An empty list without a stored layout still shows every caption whole.
    QHeaderView *header = m_view->header();
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
            header->resizeSection(c, header->sectionSizeHint(c));
    }
}

// On the first reset with rows while sizing is pending, columns are sized to their content once.
// Fitted columns recompute their shares from the new content on every reset.
void ListPanel::onRowsReset()
{
    if (m_widthsPending && m_model->rowCount() > 0) {
        m_widthsPending = false;
        sizeColumnsToContent();
    }
    if (m_autoWidth) {
        updateFitShares();
        fitColumns();
    }
}

// Widths by logical index, hidden sections included.
QList<int> ListPanel::columnWidths() const
{
    QList<int> widths;
    for (int c = 0; c < m_view->header()->count(); ++c)
        widths.append(m_view->header()->sectionSize(c));
    return widths;
}

// An entry of 0 or less leaves its column as it is, as does unreadable text, which toInt turns
// into 0. Entries beyond the header count are ignored.
void ListPanel::setColumnWidths(const QList<int> &widths)
{
    QHeaderView *header = m_view->header();
    for (int c = 0; c < header->count() && c < widths.size(); ++c) {
        if (widths.at(c) > 0)
            header->resizeSection(c, widths.at(c));
    }
}

// Each visible column gets the larger of its content width and its footer summary width; hidden
// columns keep theirs. In fit mode the header shows fitted widths, so the result goes to
// m_naturalWidths and is applied when fitting turns off.
void ListPanel::sizeColumnsToContent()
{
    QHeaderView *header = m_view->header();
    QList<int> widths = m_autoWidth ? m_naturalWidths : columnWidths();
    for (int c = 0; c < header->count() && c < widths.size(); ++c) {
        if (!header->isSectionHidden(c))
            widths[c] = qMax(m_view->contentWidth(c), footerWidth(c));
    }
    if (m_autoWidth)
        m_naturalWidths = widths;
    else
        setColumnWidths(widths);
}

// Shares are content widths by logical index; fitColumns divides the viewport in these
// proportions.
void ListPanel::updateFitShares()
{
    m_fitShares.clear();
    for (int c = 0; c < m_view->header()->count(); ++c)
        m_fitShares.append(m_view->contentWidth(c));
}

int ListPanel::footerWidth(int column) const
{
    // The footer's frame and margins, as it draws a summary.
    const QString summary = m_model->footerText(column);
    // A column without a summary adds no width, so its content alone sizes it.
    return summary.isEmpty() ? 0 : m_footer->fontMetrics().horizontalAdvance(summary) + 14;
}

// m_fitting stops a resize made while fitting from starting a second fit.
void ListPanel::fitColumns()
{
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView *header = m_view->header();
    const int minimum = header->minimumSectionSize();
    QList<int> shown;
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c))
            shown.append(c);
    }
    const auto share = [this, header](int c) {
        return qMax(1, m_fitShares.value(c, header->sectionSize(c)));
    };
    // Columns whose share falls below the minimum keep the minimum; the others share the rest
    // by their content.
    QList<bool> atMinimum(shown.size(), false);
    int available = m_view->viewport()->width();
    int total = 0;
    // Repeats until a pass pins no column, because each pin lowers the available width. Example:
    // viewport 300, minimum 40, shares 10, 100 and 190. The share 10 gives 10 * 300 / 300 = 10,
    // below 40, so it is pinned and 260 is left. Shares 100 and 190 over a total of 290 give 89
    // and 171, so the next pass pins nothing.
    for (bool pinned = true; pinned;) {
        pinned = false;
        total = 0;
        for (qsizetype i = 0; i < shown.size(); ++i)
            total += atMinimum.at(i) ? 0 : share(shown.at(i));
        for (qsizetype i = 0; i < shown.size() && total > 0; ++i) {
            // Using qint64 keeps the product of share and width from overflowing an int.
            if (!atMinimum.at(i) && qint64(share(shown.at(i))) * available / total < minimum) {
                atMinimum[i] = true;
                available -= minimum;
                pinned = true;
            }
        }
    }
    int left = available;
    qsizetype last = -1;
    // last is the highest index that is not pinned, or -1 if every column is pinned.
    for (qsizetype i = 0; i < shown.size(); ++i)
        last = atMinimum.at(i) ? last : i;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        int width = minimum;
        if (!atMinimum.at(i) && total > 0) {
            // The last shared column takes what rounding leaves.
            width = i == last ? left : int(qint64(share(shown.at(i))) * available / total);
            width = qMax(width, minimum);
            left -= width;
        }
        // Pinned columns get the minimum, and so does every column when total is 0.
        header->resizeSection(shown.at(i), width);
    }
    m_fitting = false;
}

// Moves each column of the opening order into its visual slot in turn, so later moves keep the
// earlier slots. It then applies each design's hidden flag.
void ListPanel::arrangeColumns()
{
    QHeaderView *header = m_view->header();
    const QList<int> order = m_model->openingOrder();
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order.at(visual)), visual);
    for (int c = 0; c < m_model->columns().size(); ++c)
        header->setSectionHidden(c, m_model->columns().at(c).hidden);
}

// Goes back to the design: opening order and design widths, content sizing when rows exist, and a
// refit in fit mode. In fit mode the design widths become the natural widths, not the shown ones.
void ListPanel::resetColumns()
{
    arrangeColumns();
    QList<int> widths;
    for (const ColumnDesign &design : m_model->columns())
        widths.append(design.width);
    if (m_autoWidth)
        m_naturalWidths = widths;
    else
        setColumnWidths(widths);
    if (m_model->rowCount() > 0)
        sizeColumnsToContent();
    if (m_autoWidth) {
        updateFitShares();
        fitColumns();
    }
}

// Runs after every setModel, since the view then has a new selection model. Disconnecting first
// leaves one onRegrouped connection however often this runs. UniqueConnection does the same for
// the selection slot.
void ListPanel::attachViewModel()
{
    // After the view's own handling of a regroup, which clears its selection.
    disconnect(m_grouped, &QAbstractItemModel::modelReset, this, &ListPanel::onRegrouped);
    connect(m_grouped, &QAbstractItemModel::modelReset, this, &ListPanel::onRegrouped);
    QItemSelectionModel *selection = m_view->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &ListPanel::onSelectionChanged,
            Qt::UniqueConnection);
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                m_navigator->refresh();
                Q_EMIT currentRowChanged(sourceRow(current));
            });
}

// The default keys serve both Restore Default Order and the tie-breakers that sortBy appends.
void ListPanel::setDefaultSort(const QList<SortKey> &keys)
{
    m_defaultKeys = keys;
    m_userKeys = keys;
    applySort();
}

// Only records the column and shows it in the picker. The view regroups at the next
// setGroupColumn, as from restoreLayout or setGroupingArea. A column not in the picker shows item
// 0.
void ListPanel::setDefaultGroupColumn(int column)
{
    m_defaultGroupColumn = column;
    m_groupColumn = column;
    m_groupPick->setCurrentIndex(qMax(0, m_groupPick->findData(column)));
}

// The chosen column leads, and the default keys without it follow as tie-breakers. Example:
// defaults (1 ascending, 3 descending) and sortBy(3, ascending) give (3 ascending, 1 ascending).
void ListPanel::sortBy(int column, Qt::SortOrder order)
{
    QList<SortKey> keys = {{column, order}};
    for (const SortKey &key : std::as_const(m_defaultKeys)) {
        if (key.column != column)
            keys.append(key);
    }
    m_userKeys = keys;
    applySort();
}

// Grouping needs both the area switched on and a column picked.
bool ListPanel::isGrouped() const
{
    return m_groupingOn && m_groupColumn >= 0;
}

// Swaps the view between the proxy and the grouped model only when grouping starts or stops. The
// header state, picked rows and focused row are saved before setModel and put back after it.
// applySort then regroups the rows by the new column.
void ListPanel::setGroupColumn(int column)
{
    m_groupColumn = column;
    m_groupPick->setCurrentIndex(qMax(0, m_groupPick->findData(column)));
    const bool grouped = isGrouped();
    const bool showsGrouped = m_view->model() == m_grouped;
    if (grouped != showsGrouped) {
        const QByteArray columns = m_view->header()->saveState();
        const QList<int> selected = selectedRows();
        const int focused = focusedRow();
        m_view->setModel(grouped ? static_cast<QAbstractItemModel *>(m_grouped) : m_proxy);
        m_view->setRootIsDecorated(grouped);
        m_view->header()->restoreState(columns);
        attachViewModel();
        applySort();
        selectRows(selected);
        // Focus alone is restored only when nothing was selected, since selectRows already makes
        // the last picked row current.
        if (focused >= 0 && selected.isEmpty())
            m_view->setCurrentIndex(viewIndexOf(focused));
        return;
    }
    applySort();
}

// When grouped, the group column's key leads, so the rows of one value sit together as
// GroupedListModel needs. The user's key on that column wins, then the default's, then ascending.
// Example: user keys (2 descending, 5 ascending) grouped by 5 give (5 ascending, 2 descending).
void ListPanel::applySort()
{
    QList<SortKey> keys = m_userKeys;
    if (isGrouped()) {
        // Group rows come in the order of their column: its own key first, or the default's.
        SortKey groupKey{m_groupColumn, Qt::AscendingOrder};
        for (const SortKey &key : std::as_const(m_defaultKeys)) {
            if (key.column == m_groupColumn)
                groupKey = key;
        }
        for (const SortKey &key : std::as_const(keys)) {
            if (key.column == m_groupColumn)
                groupKey = key;
        }
        keys.removeIf([this](const SortKey &key) { return key.column == m_groupColumn; });
        keys.prepend(groupKey);
        // The re-sort regroups the rows once.
        m_grouped->setGroupColumn(m_groupColumn, false);
        m_proxy->setSortKeys(keys);
    } else {
        m_proxy->setSortKeys(keys);
        // Clearing the column rebuilds the grouped model with no groups.
        if (m_grouped->groupColumn() >= 0)
            m_grouped->setGroupColumn(-1);
    }
    updateSortIndicator();
}

// The indicator follows the user's first key only; the group key that applySort puts first is not
// shown.
void ListPanel::updateSortIndicator()
{
    QHeaderView *header = m_view->header();
    if (m_userKeys.isEmpty())
        header->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header->setSortIndicator(m_userKeys.first().column, m_userKeys.first().order);
}

// Unsortable columns only have the indicator set back. A repeated click on the leading column
// flips its order; any other column starts ascending.
void ListPanel::onHeaderClicked(int column)
{
    if (column < 0 || column >= m_model->columns().size() ||
        !m_model->columns().at(column).sortable) {
        updateSortIndicator();
        return;
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    if (!m_userKeys.isEmpty() && m_userKeys.first().column == column)
        order = m_userKeys.first().order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                               : Qt::AscendingOrder;
    sortBy(column, order);
}

// The sort entries appear only for a sortable column under the cursor. Group By appears only with
// grouping on and a groupable column; findData must be above 0, since item 0 is no grouping.
void ListPanel::showHeaderMenu(const QPoint &pos)
{
    QHeaderView *header = m_view->header();
    const int column = header->logicalIndexAt(pos);
    QMenu menu(this);
    if (column >= 0 && m_model->columns().at(column).sortable) {
        menu.addAction(tr("Sort &Ascending"), this,
                       [this, column] { sortBy(column, Qt::AscendingOrder); });
        menu.addAction(tr("Sort &Descending"), this,
                       [this, column] { sortBy(column, Qt::DescendingOrder); });
        if (m_groupingOn && m_groupPick->findData(column) > 0)
            menu.addAction(tr("&Group By This Column"), this,
                           [this, column] { setGroupColumn(column); });
        menu.addSeparator();
    }
    QMenu *columns = menu.addMenu(tr("&Columns"));
    for (int c = 0; c < m_model->columns().size(); ++c) {
        const ColumnDesign &design = m_model->columns().at(c);
        if (!design.customisable)
            continue;
        QAction *toggle = columns->addAction(design.caption);
        toggle->setCheckable(true);
        toggle->setChecked(!header->isSectionHidden(c));
        // Showing or hiding a column refits the columns while fitting is on.
        connect(toggle, &QAction::toggled, this, [this, header, c](bool shown) {
            header->setSectionHidden(c, !shown);
            if (m_autoWidth)
                fitColumns();
        });
    }
    // Restores only the sort keys to the defaults; column widths and visibility stay as they are.
    menu.addAction(tr("&Restore Default Order"), this, [this] {
        m_userKeys = m_defaultKeys;
        applySort();
    });
    menu.exec(header->mapToGlobal(pos));
}

void ListPanel::setGridLines(bool on)
{
    m_view->setGridLines(on);
}

void ListPanel::setNavigatorVisible(bool on)
{
    m_navigator->setVisible(on);
}

// Turning the area off keeps the picked column, so turning it back on groups by that column again.
void ListPanel::setGroupingArea(bool on)
{
    m_groupingOn = on;
    m_groupArea->setVisible(on);
    setGroupColumn(m_groupColumn);
}

// Turning fitting on stores the user's widths as natural widths, and turning it off puts them
// back. While fitting, sections are fixed.
void ListPanel::setColumnAutoWidth(bool on)
{
    QHeaderView *header = m_view->header();
    if (on && !m_autoWidth)
        m_naturalWidths = columnWidths();
    else if (!on && m_autoWidth)
        setColumnWidths(m_naturalWidths);
    m_autoWidth = on;
    // Fitted columns follow the window, not the mouse.
    header->setSectionResizeMode(on ? QHeaderView::Fixed : QHeaderView::Interactive);
    if (on) {
        updateFitShares();
        fitColumns();
    }
}

void ListPanel::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

// Gives the core row behind an index of either view model. Group rows and invalid indexes give -1.
int ListPanel::sourceRow(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    QModelIndex proxyIndex = viewIndex;
    if (viewIndex.model() == m_grouped) {
        if (m_grouped->isGroupRow(viewIndex))
            return -1;
        proxyIndex = m_grouped->mapToSource(viewIndex);
    }
    const QModelIndex source = m_proxy->mapToSource(proxyIndex);
    return source.isValid() ? source.row() : -1;
}

// Maps a core row through the proxy and, when grouped, into its group. The result is invalid when
// the filter hides the row.
QModelIndex ListPanel::viewIndexOf(int row, int column) const
{
    const QModelIndex proxyIndex = m_proxy->mapFromSource(m_model->index(row, column));
    if (m_view->model() == m_grouped)
        return m_grouped->mapFromSource(proxyIndex);
    return proxyIndex;
}

// Keeps m_selectionStamps in step with the view. Each newly selected core row gets the next stamp,
// so the picking order survives sorting and regrouping. A row already stamped keeps its earlier
// stamp. Changes made by restoreSelection are ignored.
void ListPanel::onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_restoringSelection)
        return;
    for (const QItemSelectionRange &range : deselected) {
        // Selection is by rows, so column 0 stands for the whole row. Group rows give -1, which is
        // never a key.
        for (int r = range.top(); r <= range.bottom(); ++r)
            m_selectionStamps.remove(sourceRow(m_view->model()->index(r, 0, range.parent())));
    }
    for (const QItemSelectionRange &range : selected) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int row = sourceRow(m_view->model()->index(r, 0, range.parent()));
            if (row >= 0 && !m_selectionStamps.contains(row))
                m_selectionStamps.insert(row, m_nextStamp++);
        }
    }
    Q_EMIT selectionChanged();
}

// A regroup resets the grouped model, which collapses its groups and clears the view's selection.
// So every group is expanded again and the stamped rows are selected again.
void ListPanel::onRegrouped()
{
    if (!isGrouped())
        return;
    m_view->expandAll();
    restoreSelection();
}

// When grouped, a run also breaks where neighbouring rows fall in different groups, since a range
// must share one parent. Example: proxy rows 3, 4, 5 and 8 give the ranges 3-5 and 8-8.
// m_restoringSelection keeps onSelectionChanged from rewriting the stamps during the select.
void ListPanel::restoreSelection()
{
    if (m_selectionStamps.isEmpty())
        return;
    // Runs of neighbouring rows become one range each, so large selections stay quick.
    QList<int> proxyRows;
    proxyRows.reserve(m_selectionStamps.size());
    for (auto it = m_selectionStamps.cbegin(); it != m_selectionStamps.cend(); ++it) {
        const QModelIndex index = m_proxy->mapFromSource(m_model->index(it.key(), 0));
        if (index.isValid())
            proxyRows.append(index.row());
    }
    std::sort(proxyRows.begin(), proxyRows.end());
    const bool grouped = m_view->model() == m_grouped;
    const auto toView = [this, grouped](int proxyRow) {
        const QModelIndex index = m_proxy->index(proxyRow, 0);
        return grouped ? m_grouped->mapFromSource(index) : index;
    };
    QItemSelection selection;
    qsizetype first = 0;
    // i runs one past the end, so the last run is always closed.
    for (qsizetype i = 1; i <= proxyRows.size(); ++i) {
        const bool runGoesOn =
            i < proxyRows.size() && proxyRows.at(i) == proxyRows.at(i - 1) + 1 &&
            (!grouped || toView(proxyRows.at(i)).parent() == toView(proxyRows.at(i - 1)).parent());
        if (runGoesOn)
            continue;
        selection.append(
            QItemSelectionRange(toView(proxyRows.at(first)), toView(proxyRows.at(i - 1))));
        first = i;
    }
    m_restoringSelection = true;
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    m_restoringSelection = false;
}

// Core rows sorted by stamp, that is, in the order the user picked them.
QList<int> ListPanel::selectedRows() const
{
    QList<QPair<quint64, int>> stamped;
    stamped.reserve(m_selectionStamps.size());
    for (auto it = m_selectionStamps.cbegin(); it != m_selectionStamps.cend(); ++it)
        stamped.append({it.value(), it.key()});
    std::sort(stamped.begin(), stamped.end());
    QList<int> rows;
    rows.reserve(stamped.size());
    for (const auto &entry : std::as_const(stamped))
        rows.append(entry.second);
    return rows;
}

int ListPanel::focusedRow() const
{
    return sourceRow(m_view->currentIndex());
}

// Rows hidden by the filter are skipped, and so are repeated rows. The last row kept becomes
// current without changing the selection.
void ListPanel::selectRows(const QList<int> &rows)
{
    // One selection for all rows, however many; the picking order is kept in the stamps.
    m_selectionStamps.clear();
    m_nextStamp = 0;
    QModelIndex last;
    for (int row : rows) {
        const QModelIndex index = viewIndexOf(row);
        if (!index.isValid() || m_selectionStamps.contains(row))
            continue;
        m_selectionStamps.insert(row, m_nextStamp++);
        last = index;
    }
    if (m_selectionStamps.isEmpty())
        m_view->selectionModel()->clearSelection();
    else
        restoreSelection();
    if (last.isValid())
        m_view->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    Q_EMIT selectionChanged();
}

// The core row at a position of the sorted, filtered proxy, ignoring groups; -1 when the position
// is out of range.
int ListPanel::rowAt(int displayPosition) const
{
    if (displayPosition < 0 || displayPosition >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(displayPosition, 0)).row();
}

// Everything goes under one section: the header state in base64, the widths, whether content
// sizing is still pending, the user's sort keys and the group column.
void ListPanel::saveLayout(IniStore &ini) const
{
    ini.writeString(LayoutView, QStringLiteral("Header"),
                    QString::fromLatin1(m_view->header()->saveState().toBase64()));
    // Fitted widths depend on the window; the next run starts from the user's own.
    QStringList widths;
    for (int width : m_autoWidth ? m_naturalWidths : columnWidths())
        widths.append(QString::number(width));
    ini.writeString(LayoutView, QStringLiteral("Widths"), widths.join(QLatin1Char(',')));
    // A list closed before it ever had rows still sizes its columns when they come.
    ini.writeInteger(LayoutView, QStringLiteral("ContentSized"), m_widthsPending ? 0 : 1);
    ini.writeString(LayoutView, QStringLiteral("SortKeys"), keysText(m_userKeys));
    ini.writeInteger(LayoutView, QStringLiteral("GroupColumn"), m_groupColumn);
}

// Fitting is off during the restore, so the stored widths reach the header directly. It is then
// turned back on as it was, which stores natural widths and refits. An absent or rejected header
// state leaves m_widthsPending as it was.
void ListPanel::restoreLayout(const IniStore &ini)
{
    const bool fitted = m_autoWidth;
    setColumnAutoWidth(false);
    const QByteArray header =
        QByteArray::fromBase64(ini.readString(LayoutView, QStringLiteral("Header")).toLatin1());
    if (!header.isEmpty() && m_view->header()->restoreState(header))
        m_widthsPending = ini.readInteger(LayoutView, QStringLiteral("ContentSized"), 1) == 0;
    QList<int> widths;
    for (const QString &width :
         ini.readString(LayoutView, QStringLiteral("Widths")).split(QLatin1Char(',')))
        widths.append(width.toInt());
    setColumnWidths(widths);
    enforceDesignColumns();
    // Without stored keys, the current user keys stay.
    if (ini.hasKey(LayoutView, QStringLiteral("SortKeys")))
        m_userKeys = keysFromText(ini.readString(LayoutView, QStringLiteral("SortKeys")),
                                  int(m_model->columns().size()));
    // A stored group column is read only in lists with a default grouping. It is kept only if the
    // picker offers it, and -1 passes through the no-grouping item.
    if (m_defaultGroupColumn >= 0) {
        const int column =
            ini.readInteger(LayoutView, QStringLiteral("GroupColumn"), m_defaultGroupColumn);
        m_groupColumn = m_groupPick->findData(column) >= 0 ? column : m_defaultGroupColumn;
    }
    // Applies the group column and the sort, swapping the view's model when needed.
    setGroupColumn(m_groupColumn);
    setColumnAutoWidth(fitted);
}

void ListPanel::enforceDesignColumns()
{
    // Columns the user may not choose stay as designed, whatever a stored layout says.
    QHeaderView *header = m_view->header();
    for (int c = 0; c < m_model->columns().size(); ++c) {
        const ColumnDesign &design = m_model->columns().at(c);
        if (!design.customisable)
            header->setSectionHidden(c, design.hidden);
    }
}

// The same mapping as KxQGridCustomiser::apply; the lap-time highlight changes nothing here.
void ListPanel::applyViewOption(ViewOptions::Option option, bool on)
{
    using O = ViewOptions::Option;
    switch (option) {
    case O::AllowGrouping:
        setGroupingArea(on);
        break;
    case O::ShowLines:
        setGridLines(on);
        break;
    case O::ShowNavigator:
        setNavigatorVisible(on);
        break;
    case O::FitInWindow:
        setColumnAutoWidth(on);
        break;
    case O::ShowFooterSummaries:
        setFooterVisible(on);
        break;
    case O::HighlightLaptimeDifferences:
        break;
    }
}
