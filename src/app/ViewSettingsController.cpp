// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewSettingsController.h"

#include "app/LFSWorldService.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTable.h"
#include "settings/RememberedViews.h"

using C = CommandId;

ViewSettingsController::ViewSettingsController(CommandTable &commands, Settings &settings,
                                               UserInterface &ui, LFSWorldService &lfsWorld,
                                               QObject *parent)
    : QObject(parent), m_commands(commands), m_settings(settings), m_ui(ui), m_lfsWorld(lfsWorld)
{
    // Each view option's command flips its grid setting through ViewOptions::toggle and signals
    // the new value; the option is captured by value so every handler keeps its own.
    for (const ViewOptions::OptionInfo &option : ViewOptions::all()) {
        commands.setHandler(option.command, [this, o = option.option] {
            Q_EMIT viewOptionChanged(o, ViewOptions::toggle(m_commands, m_settings.grid, o));
        });
    }
    // Every command is scanned, and only those LookAndFeel::valueOf maps to a value get a
    // look-and-feel handler, each bound to its own value.
    for (const CommandInfo &info : CommandTable::allCommands()) {
        if (const std::optional<int> value = LookAndFeel::valueOf(info.id))
            commands.setHandler(info.id, [this, v = *value] { applyLookAndFeel(v); });
    }
    commands.setHandler(C::ActChartVaryValueColours, [this] {
        // The setting takes the command's checked state as it is when the handler runs, and the
        // signal carries that stored value.
        m_settings.chartTrends.varyValueColours = m_commands.isChecked(C::ActChartVaryValueColours);
        Q_EMIT chartColoursChanged(m_settings.chartTrends.varyValueColours);
    });
    commands.setHandler(C::ActTrayRestore, [this] { Q_EMIT restoreRequested(); });
    commands.setHandler(C::ActReplayInfoCopyCell, [this] { Q_EMIT copyInfoCellRequested(); });
    commands.setHandler(C::ActFavouritesOnly, [this] {
        Q_EMIT favouritesOnlyChanged(m_commands.isChecked(C::ActFavouritesOnly));
    });
    commands.setHandler(C::ActReplaySearch, [this] {
        Q_EMIT searchRequested();
        // The hint follows the signal so the status text explains the search field the window has
        // just focused.
        m_ui.setStatusText(StatusPanel::Hint,
                           QStringLiteral("Type words to find replays; Esc shows every replay."));
    });
    commands.setHandler(C::ActGridResetColumns, [this] {
        Q_EMIT columnsResetRequested();
        // Columns already as designed do not move: the user still sees that it was done.
        m_ui.setStatusText(StatusPanel::Hint,
                           QStringLiteral("The columns are back in their designed order."));
    });
}

void ViewSettingsController::applyLookAndFeel(int value)
{
    // The stored setting is what LookAndFeel::apply returns, not necessarily the value passed in.
    m_settings.application.lookAndFeel = LookAndFeel::apply(m_commands, value);
    Q_EMIT lookAndFeelChanged(LookAndFeel::appearanceFor(value));
}

void ViewSettingsController::applyStartSettings()
{
    // The tick marks are set before the signals so the menu already matches what the window
    // applies; the look and feel then goes through the same path as its command.
    ViewOptions::checkCommands(m_commands, m_settings.grid);
    for (const ViewOptions::OptionInfo &option : ViewOptions::all())
        Q_EMIT viewOptionChanged(option.option, ViewOptions::value(m_settings.grid, option.option));
    applyLookAndFeel(m_settings.application.lookAndFeel);
    Q_EMIT chartColoursChanged(m_settings.chartTrends.varyValueColours);
}

void ViewSettingsController::applyStartupEnabling(MainTab tab, int activeLevel)
{
    // Only the single-player page may download a world-record replay or rebuild the single-player
    // list; every other page gets the multiplayer rebuild instead.
    const bool singlePlayerPage = tab == MainTab::SinglePlayer;
    m_commands.setEnabled(C::ActReplayDownloadWRReplay, singlePlayerPage);
    m_commands.setEnabled(C::ActReplayRebuildSPRList, singlePlayerPage);
    m_commands.setEnabled(C::ActReplayRebuildMPRList, !singlePlayerPage);
    // tabChanged then applies the page's remaining rules, and the LFSWorld state comes last.
    tabChanged(tab, activeLevel);
    m_lfsWorld.applyStartupState();
}

void ViewSettingsController::tabChanged(MainTab tab, int activeLevel)
{
    CommandEnabling::applyTabChange(m_commands, tab, activeLevel, obsoleteHighlightActive());
    // The single-player table counts as shown only on its page and at a level that is neither a
    // chart nor telemetry; a chart level there gives false, so the table's selection rules disable
    // their commands.
    m_sprTableShown = tab == MainTab::SinglePlayer &&
                      !CommandEnabling::isChartLevel(tab, activeLevel) &&
                      !CommandEnabling::isTelemetryLevel(tab, activeLevel);
    m_telemetryShown = CommandEnabling::isTelemetryLevel(tab, activeLevel);
    applySelectionRules();
}

void ViewSettingsController::applySelectionRules()
{
    // The first three rules follow the table, the traces rule follows the telemetry level; all
    // four share the last reported selection count.
    CommandEnabling::applyLapCompareRule(m_commands, m_sprTableShown, m_sprSelected);
    CommandEnabling::applyProgressRule(m_commands, m_sprTableShown, m_sprSelected);
    CommandEnabling::applyReplayTelemetryRule(m_commands, m_sprTableShown, m_sprSelected);
    CommandEnabling::applyTracesRule(m_commands, m_telemetryShown, m_sprSelected);
}

void ViewSettingsController::levelChanged(MainTab tab, int level, const QString &caption,
                                          bool activeTab)
{
    // The level is remembered for every tab, but the commands change only when the tab is the
    // active one.
    RememberedViews::levelChanged(m_settings, tab, level, caption);
    if (!activeTab)
        return;
    switch (tab) {
    case MainTab::SinglePlayer:
        CommandEnabling::applySprLevelChange(m_commands, level, obsoleteHighlightActive());
        // Run only when leaving a telemetry level for another level, since m_telemetryShown still
        // holds the state before this change.
        if (m_telemetryShown && !CommandEnabling::isTelemetryLevel(tab, level))
            CommandEnabling::applyTelemetryLeft(m_commands);
        m_sprTableShown = !CommandEnabling::isChartLevel(tab, level) &&
                          !CommandEnabling::isTelemetryLevel(tab, level);
        m_telemetryShown = CommandEnabling::isTelemetryLevel(tab, level);
        applySelectionRules();
        break;
    case MainTab::Multiplayer:
        CommandEnabling::applyMprLevelChange(m_commands, level, obsoleteHighlightActive());
        break;
    case MainTab::Ranks:
        m_lfsWorld.ranksLevelChanged();
        break;
    }
}

void ViewSettingsController::sprSelectionChanged(int selectedCount, bool singleRowHasNote)
{
    CommandEnabling::applyNotesSelection(m_commands, selectedCount, singleRowHasNote);
    // The count is stored before the rules run, so they see the new selection.
    m_sprSelected = selectedCount;
    applySelectionRules();
}

void ViewSettingsController::ranksFilterPicked(const QString &car, const QString &track)
{
    if (!car.isEmpty())
        m_settings.ranks.carFilter = car;
    if (!track.isEmpty())
        m_settings.ranks.trackFilter = track;
    // Called even when both texts were empty and nothing was stored.
    m_lfsWorld.ranksFilterChanged();
}

void ViewSettingsController::storeFormState(const Settings::FormStateSection &state)
{
    m_settings.formState = state;
}
