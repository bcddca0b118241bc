// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindowViewState.h"

#include "commands/CommandEnabling.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/PersonalRecordsModel.h"

#include <QComboBox>
#include <QTabWidget>

MainTab MainWindowViewState::activeTab() const
{
    return static_cast<MainTab>(qBound(0, m_window.pages()->currentIndex(), 2));
}

int MainWindowViewState::activeLevel(MainTab tab) const
{
    return qMax(0, m_window.levels(tab)->currentIndex());
}

bool MainWindowViewState::recordsShown() const
{
    return activeLevel(MainTab::SinglePlayer) == CommandEnabling::SprPersonalRecords;
}

int MainWindowViewState::replayOfRecord(int record) const
{
    const PersonalRecord *found = m_window.personalRecordsModel()->row(record);
    return found ? found->row : -1;
}

QList<int> MainWindowViewState::selectedRows(ListId list) const
{
    // The RAF laps are no replays: while they are in view none is selected.
    if (list == ListId::SinglePlayer && CommandEnabling::telemetryShown(*this))
        return {};
    if (list != ListId::SinglePlayer || !recordsShown())
        return m_window.listPanel(list)->selectedRows();
    // A record stands for the replay of its best lap: the replay commands act on it.
    QList<int> rows;
    for (int record : m_window.listPanel(ListId::PersonalRecords)->selectedRows()) {
        const int row = replayOfRecord(record);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

int MainWindowViewState::focusedRow(ListId list) const
{
    if (list == ListId::SinglePlayer && CommandEnabling::telemetryShown(*this))
        return -1;
    if (list != ListId::SinglePlayer || !recordsShown())
        return m_window.listPanel(list)->focusedRow();
    return replayOfRecord(m_window.listPanel(ListId::PersonalRecords)->focusedRow());
}

ListId MainWindowViewState::focusedList(MainTab tab) const
{
    switch (tab) {
    case MainTab::SinglePlayer:
        return ListId::SinglePlayer;
    case MainTab::Multiplayer: {
        // The window keeps its focus widget while a menu is open, so a command from the menu
        // still sees the list the user was in.
        const ListPanel *results = m_window.listPanel(ListId::MultiplayerResults);
        const QWidget *focus = m_window.focusWidget();
        return focus && results->isAncestorOf(focus) ? ListId::MultiplayerResults
                                                     : ListId::Multiplayer;
    }
    case MainTab::Ranks:
        break;
    }
    return activeLevel(MainTab::Ranks) == CommandEnabling::RanksMyHotlaps ? ListId::MyHotlaps
                                                                          : ListId::HotlapChart;
}

QString MainWindowViewState::ranksCarFilter() const
{
    return pickedFilter(true);
}

QString MainWindowViewState::ranksTrackFilter() const
{
    return pickedFilter(false);
}

QString MainWindowViewState::pickedFilter(bool car) const
{
    // The pick lists exist once the bars are built.
    const QComboBox *combo = m_window.ranksFilter(car);
    return combo && combo->currentIndex() >= 0 ? combo->currentText() : QString();
}
