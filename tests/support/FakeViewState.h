// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"

#include <QHash>

// A view state the test sets directly.
class FakeViewState final : public ViewState
{
public:
    MainTab tab = MainTab::SinglePlayer;
    // Keyed by the integer value of the MainTab or ListId. Keys that are absent fall back to level
    // 0, no selection and focused row -1.
    QHash<int, int> levels;
    QHash<int, QList<int>> selections;
    QHash<int, int> focused;
    QHash<int, ListId> focusedLists;
    QString carFilter;
    QString trackFilter;

    MainTab activeTab() const override { return tab; }
    int activeLevel(MainTab t) const override { return levels.value(int(t), 0); }
    QList<int> selectedRows(ListId list) const override { return selections.value(int(list)); }
    int focusedRow(ListId list) const override { return focused.value(int(list), -1); }
    ListId focusedList(MainTab t) const override
    {
        // A tab with no entry in focusedLists gets its default from this table by integer value: 0
        // gives SinglePlayer, 1 Multiplayer, 2 HotlapChart.
        static const ListId first[] = {ListId::SinglePlayer, ListId::Multiplayer,
                                       ListId::HotlapChart};
        return focusedLists.value(int(t), first[int(t)]);
    }
    QString ranksCarFilter() const override { return carFilter; }
    QString ranksTrackFilter() const override { return trackFilter; }
};
