// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ListPanel;

// Keeps a list's selection, focused row and scroll position across a rebuild of its rows, which
// may move every row: rows are known by a key (their file name) instead of their index. Sort
// order and grouping belong to the view and stay by themselves.
class ListPlaceKeeper final
{
public:
    // The key of a core row of the rows as they are now; the list's row count.
    using KeyOf = std::function<QString(int row)>;
    using RowCount = std::function<int()>;

    ListPlaceKeeper(ListPanel &panel, KeyOf keyOf, RowCount rowCount);

    // Before the rows are replaced.
    void remember();
    // After; nothing of the place when nothing was remembered.
    void restore();
    // Selects the row of a key alone and brings it into view, instead of the place remembered:
    // a replay just stored. Now, or at the next restore when its rows are still being built.
    void select(const QString &key, bool atNextRestore);

private:
    void selectWanted();

    ListPanel &m_panel;
    KeyOf m_keyOf;
    RowCount m_rowCount;
    bool m_remembered = false;
    QStringList m_selected; // picking order, the focused one last
    int m_scroll = 0;
    QString m_wanted;
};
