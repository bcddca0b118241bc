// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListSortProxy.h"

#include "gui/mainwindow/ListModel.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// Gives items already in order their places: equal neighbours share one, the next is one more.
template <typename Sorted, typename Equal, typename Place>
void placeInOrder(const Sorted &sorted, Equal equal, Place place)
{
    int current = -1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || !equal(sorted[i - 1], sorted[i]))
            ++current;
        place(sorted[i], current);
    }
}

} // namespace

ListSortProxy::ListSortProxy(ListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    // Connected before the proxy's own handlers, which sort again at once: the places must be
    // gone by then.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &ListSortProxy::forgetAll);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListSortProxy::forgetAll);
    connect(source, &QAbstractItemModel::rowsInserted, this, &ListSortProxy::forgetAll);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &ListSortProxy::forgetAll);
    connect(source, &QAbstractItemModel::rowsMoved, this, &ListSortProxy::forgetAll);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forgetColumns(topLeft.column(), bottomRight.column());
            });
    setSourceModel(source);
    setDynamicSortFilter(true);
}

void ListSortProxy::setSortKeys(const QList<SortKey> &keys)
{
    m_keys = keys;
    forgetRanks();
    if (m_keys.isEmpty()) {
        sort(-1);
        return;
    }
    // Every direction lives in the keys; the proxy itself always sorts "ascending" by them.
    if (sortColumn() == 0 && sortOrder() == Qt::AscendingOrder)
        invalidate();
    else
        sort(0, Qt::AscendingOrder);
}

bool ListSortProxy::sortsByRank() const
{
    return m_source->hasSortValues() && !m_keys.isEmpty();
}

void ListSortProxy::forgetAll()
{
    m_columnPlaces.clear();
    m_columnTexts.clear();
    forgetRanks();
}

void ListSortProxy::forgetColumns(int first, int last)
{
    for (int column = first; column <= last && column < int(m_columnPlaces.size()); ++column)
        m_columnPlaces[std::size_t(column)].clear();
    for (int column = first; column <= last && column < int(m_columnTexts.size()); ++column)
        m_columnTexts[std::size_t(column)].clear();
    for (const SortKey &key : std::as_const(m_keys)) {
        if (first <= key.column && key.column <= last) {
            forgetRanks();
            return;
        }
    }
}

const std::vector<int> &ListSortProxy::columnPlaces(int column) const
{
    const int count = m_source->rowCount();
    if (m_columnPlaces.size() <= std::size_t(column))
        m_columnPlaces.resize(std::size_t(column) + 1);
    std::vector<int> &places = m_columnPlaces[std::size_t(column)];
    if (places.size() == std::size_t(count))
        return places;
    std::vector<ListModel::SortValue> values;
    values.reserve(std::size_t(count));
    bool allText = true;
    bool allNumbers = true;
    for (int row = 0; row < count; ++row) {
        values.push_back(m_source->sortValue(row, column));
        const ListModel::SortValue &value = values.back();
        allText = allText && (value.lacks || value.isText);
        allNumbers = allNumbers && (value.lacks || !value.isText);
    }
    places.assign(std::size_t(count), -1);
    if (allText) {
        // Many rows share a text (a track, a car, a driver): each distinct text is folded and
        // sorted once, and its rows take its place. Folded texts compare as compareText does.
        QHash<QString, int> ids;
        std::vector<int> idOf(std::size_t(count), -1);
        std::vector<QString> folded;
        for (int row = 0; row < count; ++row) {
            const ListModel::SortValue &value = values[std::size_t(row)];
            if (value.lacks)
                continue;
            auto it = ids.constFind(value.text);
            if (it == ids.cend()) {
                it = ids.insert(value.text, int(folded.size()));
                folded.push_back(value.text.toCaseFolded());
            }
            idOf[std::size_t(row)] = it.value();
        }
        std::vector<int> order(folded.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return folded[std::size_t(a)].compare(folded[std::size_t(b)], Qt::CaseSensitive) < 0;
        });
        std::vector<int> placeOf(folded.size());
        placeInOrder(
            order, [&](int a, int b) { return folded[std::size_t(a)] == folded[std::size_t(b)]; },
            [&](int id, int place) { placeOf[std::size_t(id)] = place; });
        for (std::size_t row = 0; row < std::size_t(count); ++row) {
            if (idOf[row] >= 0)
                places[row] = placeOf[std::size_t(idOf[row])];
        }
        return places;
    }
    if (allNumbers) {
        // Numbers, dates and times sort as plain pairs, without a call per comparison.
        std::vector<std::pair<qint64, int>> numbers;
        numbers.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row) {
            if (!values[std::size_t(row)].lacks)
                numbers.emplace_back(values[std::size_t(row)].number, row);
        }
        std::sort(numbers.begin(), numbers.end());
        using Numbered = std::pair<qint64, int>;
        placeInOrder(
            numbers, [](const Numbered &a, const Numbered &b) { return a.first == b.first; },
            [&](const Numbered &number, int place) { places[std::size_t(number.second)] = place; });
        return places;
    }
    // Texts and numbers mixed in one column: compared as the sort values compare.
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        if (!values[std::size_t(row)].lacks)
            order.push_back(row);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return ListModel::compareSortValues(values[std::size_t(a)], values[std::size_t(b)]) < 0;
    });
    placeInOrder(
        order,
        [&](int a, int b) {
            return ListModel::compareSortValues(values[std::size_t(a)], values[std::size_t(b)]) ==
                   0;
        },
        [&](int row, int place) { places[std::size_t(row)] = place; });
    return places;
}

const std::vector<QString> &ListSortProxy::columnTexts(int column) const
{
    const int count = m_source->rowCount();
    if (m_columnTexts.size() <= std::size_t(column))
        m_columnTexts.resize(std::size_t(column) + 1);
    std::vector<QString> &texts = m_columnTexts[std::size_t(column)];
    if (texts.size() != std::size_t(count)) {
        texts.clear();
        texts.reserve(std::size_t(count));
        for (int row = 0; row < count; ++row)
            texts.push_back(m_source->index(row, column).data().toString());
    }
    return texts;
}

void ListSortProxy::rankRows() const
{
    const int count = m_source->rowCount();
    // All read before any is pointed at: reading one may move the others.
    for (const SortKey &key : std::as_const(m_keys))
        columnPlaces(key.column);
    std::vector<const std::vector<int> *> places;
    places.reserve(std::size_t(m_keys.size()));
    for (const SortKey &key : std::as_const(m_keys))
        places.push_back(&columnPlaces(key.column));
    // Each key's places in the order it sorts by, a lacking value after the others: the highest
    // place plus one. When every key's places fit in one 64-bit number side by side, the rows
    // sort by that number alone.
    std::vector<int> last(places.size(), -1);
    std::vector<int> widths(places.size(), 0);
    int bits = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        for (const int place : *places[k])
            last[k] = std::max(last[k], place);
        widths[k] = 64 - int(qCountLeadingZeroBits(quint64(last[k] + 1)));
        bits += widths[k];
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    if (bits <= 64) {
        std::vector<std::pair<quint64, int>> keyed(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            quint64 key = 0;
            for (std::size_t k = 0; k < places.size(); ++k) {
                const int place = (*places[k])[std::size_t(row)];
                const int shown = place < 0 ? last[k] + 1
                                  : m_keys.at(qsizetype(k)).order == Qt::AscendingOrder
                                      ? place
                                      : last[k] - place;
                key = (key << widths[k]) | quint64(shown);
            }
            keyed[std::size_t(row)] = {key, row};
        }
        std::sort(keyed.begin(), keyed.end());
        for (int place = 0; place < count; ++place)
            order[std::size_t(place)] = keyed[std::size_t(place)].second;
    } else {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            for (qsizetype k = 0; k < m_keys.size(); ++k) {
                const int x = (*places[std::size_t(k)])[std::size_t(a)];
                const int y = (*places[std::size_t(k)])[std::size_t(b)];
                if (x == y)
                    continue;
                // A row lacking a value comes after the others in either direction.
                if (x < 0 || y < 0)
                    return y < 0;
                return m_keys.at(k).order == Qt::AscendingOrder ? x < y : x > y;
            }
            return a < b;
        });
    }
    m_ranks.assign(std::size_t(count), 0);
    for (int place = 0; place < count; ++place)
        m_ranks[std::size_t(order[std::size_t(place)])] = place;
}

bool ListSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (sortsByRank()) {
        if (m_ranks.size() != std::size_t(m_source->rowCount()))
            rankRows();
        return m_ranks[std::size_t(left.row())] < m_ranks[std::size_t(right.row())];
    }
    for (const SortKey &key : m_keys) {
        const bool leftLacks = m_source->lacksValue(left.row(), key.column);
        if (leftLacks != m_source->lacksValue(right.row(), key.column))
            return !leftLacks;
        const int order = m_source->compareRows(left.row(), right.row(), key.column);
        if (order != 0)
            return key.order == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    return left.row() < right.row();
}

void ListSortProxy::setRowFilter(RowFilter filter)
{
    if (!filter && !m_filter)
        return;
    m_filter = std::move(filter);
    // One layout change for the whole list: a removal per range of hidden rows would cost the
    // views and the groups a pass each.
    invalidate();
}

bool ListSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return sourceParent.isValid() || !m_filter || m_filter(sourceRow);
}
