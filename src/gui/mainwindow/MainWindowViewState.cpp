#include "gui/mainwindow/MainWindowViewState.h"

#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/TFrmMain.h"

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
