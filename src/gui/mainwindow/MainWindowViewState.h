// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"

class MainWindow;

// What the core reads of the main window: its page, the level of each grid, the rows picked in
// each list and the ranks filter.
class MainWindowViewState final : public ViewState
{
public:
    explicit MainWindowViewState(const MainWindow &window) : m_window(window) {}

    MainTab activeTab() const override;
    int activeLevel(MainTab tab) const override;
    QList<int> selectedRows(ListId list) const override;
    int focusedRow(ListId list) const override;
    ListId focusedList(MainTab tab) const override;
    QString ranksCarFilter() const override;
    QString ranksTrackFilter() const override;

private:
    QString pickedFilter(bool car) const;
    // The single-player grid shows its personal records.
    bool recordsShown() const;
    // The list row of a record's replay; -1 for none.
    int replayOfRecord(int record) const;

    const MainWindow &m_window;
};
