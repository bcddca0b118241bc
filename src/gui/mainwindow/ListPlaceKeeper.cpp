// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ListPlaceKeeper.h"

#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/ListPanel.h"

#include <QHash>
#include <QScrollBar>

#include <utility>

// Rows are matched across rebuilds by the text keyOf gives them, not by their number, so a row
// that moved still counts as the same row.
ListPlaceKeeper::ListPlaceKeeper(ListPanel &panel, KeyOf keyOf, RowCount rowCount)
    : m_panel(panel), m_keyOf(std::move(keyOf)), m_rowCount(std::move(rowCount))
{
}

void ListPlaceKeeper::remember()
{
    m_selected.clear();
    QList<int> rows = m_panel.selectedRows();
    // selectRows focuses the last row it is given.
    const int focused = m_panel.focusedRow();
    // The focused row goes last: a selection of 3, 7, 5 with 7 focused is kept as 3, 5, 7, so 7 is
    // focused again after restore.
    if (focused >= 0) {
        rows.removeAll(focused);
        rows.append(focused);
    }
    for (int row : std::as_const(rows))
        m_selected.append(m_keyOf(row));
    m_scroll = m_panel.view()->verticalScrollBar()->value();
    m_remembered = true;
}

void ListPlaceKeeper::restore()
{
    if (!m_remembered) {
        selectWanted();
        return;
    }
    // Cleared first, so each remember is restored at most once.
    m_remembered = false;
    if (!m_selected.isEmpty()) {
        // Where keys repeat, the last row with that key wins; keys missing from the new rows are
        // dropped.
        QHash<QString, int> rowOf;
        const int count = m_rowCount();
        rowOf.reserve(count);
        for (int row = 0; row < count; ++row)
            rowOf.insert(m_keyOf(row), row);
        QList<int> rows;
        for (const QString &key : std::as_const(m_selected)) {
            const auto found = rowOf.constFind(key);
            if (found != rowOf.cend())
                rows.append(*found);
        }
        m_panel.selectRows(rows);
    }
    // The wanted row is applied last, so it replaces the restored selection.
    m_panel.view()->verticalScrollBar()->setValue(m_scroll);
    selectWanted();
}

void ListPlaceKeeper::select(const QString &key, bool atNextRestore)
{
    m_wanted = key;
    // With atNextRestore, the key waits until restore runs.
    if (!atNextRestore)
        selectWanted();
}

void ListPlaceKeeper::selectWanted()
{
    // Asked for once: a rebuild that lacks the row does not keep the wish for later ones.
    const QString wanted = std::exchange(m_wanted, QString());
    if (wanted.isEmpty())
        return;
    const int count = m_rowCount();
    for (int row = 0; row < count; ++row) {
        // The first row with the key wins.
        if (m_keyOf(row) == wanted) {
            m_panel.selectRows({row});
            m_panel.view()->scrollTo(m_panel.viewIndexOf(row));
            return;
        }
    }
}
