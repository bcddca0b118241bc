// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainWindowViewState.h"

#include "commands/CommandEnabling.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"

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

QList<int> MainWindowViewState::selectedRows(ListId list) const
{
    return m_window.listPanel(list)->selectedRows();
}

int MainWindowViewState::focusedRow(ListId list) const
{
    return m_window.listPanel(list)->focusedRow();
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
