// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"
#include "commands/LookAndFeel.h"
#include "commands/ViewOptions.h"
#include "settings/Settings.h"

#include <QObject>
#include <QString>

class CommandTable;
class LFSWorldService;
class UserInterface;

// The window's own settings and the rules its navigation runs: the view options, the look and
// feel, the chart colours, the ranks filters, the remembered levels and the window's place. It
// handles their commands and writes the settings; the window reports what the user did and
// applies what this signals.
class ViewSettingsController final : public QObject
{
    Q_OBJECT
public:
    ViewSettingsController(CommandTable &commands, Settings &settings, UserInterface &ui,
                           LFSWorldService &lfsWorld, QObject *parent = nullptr);

    // What start-up read, once the window listens: the tick marks, then every signal below with
    // the stored value, so the window shows the settings as they are.
    void applyStartSettings();

    // The commands that follow the page, its level and the LFSWorld rule, as start-up leaves
    // them and again once the window has restored its remembered page and levels.
    void applyStartupEnabling(MainTab tab, int activeLevel);

    // The window switched its page, or a grid its level (with that level's caption).
    void tabChanged(MainTab tab, int activeLevel);
    void levelChanged(MainTab tab, int level, const QString &caption, bool activeTab);
    // The single-player selection (the RAF laps' while they are in view): how many rows, and
    // whether the one selected row has a note.
    void sprSelectionChanged(int selectedCount, bool singleRowHasNote);
    // A ranks filter list picked an entry; an empty text leaves that filter as stored.
    void ranksFilterPicked(const QString &car, const QString &track);
    // The window's place, written with the settings by their one save.
    void storeFormState(const Settings::FormStateSection &state);

    bool obsoleteHighlightActive() const { return m_settings.grid.highlightObsoleteReplays; }

Q_SIGNALS:
    void viewOptionChanged(ViewOptions::Option option, bool on);
    void lookAndFeelChanged(LookAndFeel::Appearance appearance);
    void chartColoursChanged(bool varyValueColours);
    // The Grid menu's "Reset Columns" for the lists of the active tab.
    void columnsResetRequested();
    // The tray icon's "Restore".
    void restoreRequested();
    // The info panel's "Copy" for the focused value.
    void copyInfoCellRequested();
    // The lists keep their favourites only, or every row again.
    void favouritesOnlyChanged(bool on);
    // "Find...": the keyboard goes to the active list's search field.
    void searchRequested();

private:
    void applyLookAndFeel(int value);
    void applySelectionRules();

    CommandTable &m_commands;
    Settings &m_settings;
    UserInterface &m_ui;
    LFSWorldService &m_lfsWorld;
    // What "Lap Compare" and "Progress Chart" follow, as the window last reported it.
    bool m_sprTableShown = false;
    bool m_telemetryShown = false;
    int m_sprSelected = 0;
};
