// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CommandTable.h"

#include <QHash>

namespace {

// These bits are combined in Entry::flags. toInfo turns either Checkable or Checked into a
// checkable command, Checked also into the initial check, and Disabled and Hidden into the inverse
// initial enabled and visible states.
enum Flag : unsigned
{
    Checkable = 1,
    Checked = 2, // implies Checkable
    Disabled = 4,
    Hidden = 8,
};

// This serves as both category and group, so the eight look-and-feel entries form one group, in
// which setChecked keeps at most one entry checked.
const char *const LookAndFeel = "LookAndFeel";

// A static description of one command. Every pointer is to a string literal, so CommandInfo can
// keep name as a raw pointer for the life of the program.
struct Entry
{
    CommandId id;
    const char *name;
    const char *caption;
    const char *category;
    const char *hint; // "short|long", one text for both, or nullptr for the caption
    const char *shortcut;
    unsigned flags;
    const char *group;
    // The tag is a number for the handler to read, such as the stored look-and-feel value or the
    // link selector.
    int tag;
};

// The defaults describe a plain command: hint taken from the caption, no shortcut, no flags, no
// group and tag 0. Arguments are positional, so giving flags means giving hint and shortcut first,
// as the many nullptr and "" arguments below do.
Entry cmd(CommandId id, const char *name, const char *caption, const char *category,
          const char *hint = nullptr, const char *shortcut = "", unsigned flags = 0,
          const char *group = "", int tag = 0)
{
    return Entry{id, name, caption, category, hint, shortcut, flags, group, tag};
}

// The name is spelled once, so it cannot drift from the enumerator.
#define CMD(id) CommandId::id, #id

// Entry order need not follow the enumeration, since buildTable places each entry at the index of
// its id.
std::vector<Entry> entries()
{
    return {
        cmd(CMD(ActFileLaunchLFS), "Launch LFS", "File", "Launch LFS", "", Disabled),
        cmd(CMD(ActFileExit), "Exit", "File", nullptr, "Ctrl+Q"),

        cmd(CMD(ActPrefs), "Preferences...", "Edit",
            "Preferences|Application settings & preferences", "F2"),

        // Checked states are the defaults of the settings behind them.
        cmd(CMD(ActGridAllowGrouping), "Allow Grouping", "Grid", nullptr, "", Checkable),
        cmd(CMD(ActGridShowLines), "Show Grid Lines", "Grid", nullptr, "", Checked),
        cmd(CMD(ActGridShowNavigator), "Show Navigator", "Grid", nullptr, "", Checked),
        cmd(CMD(ActGridFitInWindow), "Fit In Window", "Grid", nullptr, "", Checkable),
        cmd(CMD(ActGridShowFooterSummaries), "Show Footer Summaries", "Grid", nullptr, "", Checked),
        cmd(CMD(ActGridResetColumns), "Reset Columns", "Grid",
            "Reset columns|Give the list's columns their first order, choice and widths back"),

        cmd(CMD(ActChartExportHTML), "As HTML", "Chart", "Export chart to HTML"),
        cmd(CMD(ActChartVaryValueColours), "Vary Value Colours", "Chart", nullptr, "", Checked),
        cmd(CMD(ActChartCalculateOnlyMe), "Calculate Only My Replays", "Chart", nullptr, "",
            Checkable),

        // The tag is the stored "LookAndFeel" value.
        cmd(CMD(ActLookAndFeelNative), "Native", LookAndFeel, nullptr, "", Checkable, LookAndFeel,
            0),
        cmd(CMD(ActLookAndFeelStandard), "Standard", LookAndFeel, nullptr, "", Checkable | Hidden,
            LookAndFeel, 1),
        cmd(CMD(ActLookAndFeelFlat), "Flat", LookAndFeel, nullptr, "", Checkable | Hidden,
            LookAndFeel, 2),
        cmd(CMD(ActLookAndFeelUltraFlat), "UltraFlat", LookAndFeel, nullptr, "", Checkable,
            LookAndFeel, 3),
        cmd(CMD(ActLookAndFeelOffice2003), "Office 2003", LookAndFeel, nullptr, "", Checkable,
            LookAndFeel, 4),
        cmd(CMD(ActLookAndFeelOffice2007Blue), "Office 2007 (Blue)", LookAndFeel, nullptr, "",
            Checked, LookAndFeel, 5),
        cmd(CMD(ActLookAndFeelOffice2007Black), "Office 2007 (Black)", LookAndFeel, nullptr, "",
            Checkable, LookAndFeel, 6),
        cmd(CMD(ActLookAndFeelOffice2007Silver), "Office 2007 (Silver)", LookAndFeel, nullptr, "",
            Checkable, LookAndFeel, 7),

        cmd(CMD(ActReplayRebuildList), "Rebuild All Lists", "Replay", nullptr, "F5"),
        cmd(CMD(ActReplayRebuildSPRList), "Rebuild SPR List", "Replay"),
        cmd(CMD(ActReplayRebuildMPRList), "Rebuild MPR List", "Replay"),
        cmd(CMD(ActReplayCacheSPRFiles), "Cache SPR Files", "Replay", nullptr, "", Checked),
        cmd(CMD(ActReplayCacheMPRFiles), "Cache MPR Files", "Replay", nullptr, "", Checked),
        cmd(CMD(ActReplayNotes), "Notes...", "Replay", "Add and edit replay notes"),
        cmd(CMD(ActRemoveReplayNotes), "Remove Notes", "Replay", "Remove replay notes", "",
            Disabled),
        cmd(CMD(ActReplayWatch), "Watch Replay", "Replay", "Load LFS and watch selected replay"),
        cmd(CMD(ActReplayDownloadWRReplay), "Download WR Replay", "Replay",
            "Download WR replay|Download WR replay for the selected car / track combo"),
        cmd(CMD(ActReplayCarInfo), "Car Information", "Replay", "View car information"),
        cmd(CMD(ActReplayTrackInfo), "Track Information", "Replay", "View track information"),
        cmd(CMD(ActReplayRename), "Rename", "Replay", "Rename replay"),
        cmd(CMD(ActReplayDelete), "Delete", "Replay", "Delete replay", "Del"),
        cmd(CMD(ActReplayCreateArchive), "Create Archive", "Replay",
            "Create archive of selected replays"),
        cmd(CMD(ActReplayHighlightLaptimeDifferences), "Highlight Laptime Differences", "Replay",
            nullptr, "", Checked),
        cmd(CMD(ActReplayHighlightObsolete), "Highlight Obsolete Replays", "Replay", nullptr, "",
            Checkable),
        // Enabled exactly while the obsolete highlight is active, which it is not by default.
        cmd(CMD(ActReplayDeleteObsolete), "Delete Obsolete Replays", "Replay", nullptr, "",
            Disabled),
        cmd(CMD(ActReplayDeletePermanently), "Delete Permanently", "Replay",
            "Delete replay permanently|Delete the selected replays without the trash", "Shift+Del"),
        cmd(CMD(ActReplayFavourite), "Favourite", "Replay",
            "Favourite|Mark or unmark the selected replays as favourites", "Ctrl+D"),
        cmd(CMD(ActFavouritesOnly), "Favourites Only", "Replay",
            "Favourites only|Show only the favourite replays", "", Checkable),
        // Enabled once the window can show what would go.
        cmd(CMD(ActReplayTidyUp), "Tidy Up...", "Replay",
            "Tidy up|Move all but the best and the kept single-player replays to the trash", "",
            Disabled),
        // Enabled with one selected replay or record.
        cmd(CMD(ActReplayProgress), "Progress Chart...", "Replay",
            "Progress chart|Chart the laps of the selected replay's car and track over time", "",
            Disabled),
        // Enabled once the window can show the new names before anything moves.
        cmd(CMD(ActReplayRenameByPattern), "Rename by Pattern...", "Replay",
            "Rename by pattern|Give the selected replays names made of their fields", "", Disabled),
        cmd(CMD(ActReplaySearch), "Find...", "Replay",
            "Find|Find replays by words in their texts and notes", "Ctrl+F"),
        // Enabled with one selected replay or record.
        cmd(CMD(ActReplayTelemetry), "Telemetry for this car and track", "Replay",
            "Telemetry for this car and track|List the analyser laps of the selected replay's car "
            "and track",
            "", Disabled),
        // Enabled with one or two selected analyser laps in view.
        cmd(CMD(ActTelemetryTraces), "Traces...", "Replay",
            "Traces|Chart the selected analyser laps along the track, and the time between two",
            "Ctrl+T", Disabled),

        // Disabled until start-up finds an ident key.
        cmd(CMD(ActLFSWUpdateWR), "Update World Records", "LFSW",
            "Update World Records|Update World Records data", "", Disabled),
        cmd(CMD(ActLFSWUpdatePB), "Update Personal Bests", "LFSW",
            "Update Personal Bests|Update Personal Best data", "", Disabled),
        cmd(CMD(ActRanksFilterGo), "Go", "Ranks", "Update results|Update results with new filter",
            "", Disabled),
        cmd(CMD(ActLFSWUpdateHL), "Update My Hotlaps", "LFSW",
            "Update my Hotlaps|Update my Hotlaps data", "", Disabled),
        cmd(CMD(ActDownloadMyHL), "Download Hotlap", "Ranks",
            "Download hotlap|Download selected hotlap replay", "", Disabled),

        cmd(CMD(ActGridExport), "Export", "Grid", "Export the grid in various formats"),
        cmd(CMD(ActGridExportCSV), "As CSV File", "Grid", "Export grid as a CSV file"),
        cmd(CMD(ActGridExportHTML), "As HTML File", "Grid", "Export grid as an HTML file"),
        cmd(CMD(ActGridExportXML), "As XML File", "Grid", "Export grid as an XML file"),

        cmd(CMD(ActReplayInfoCopyCell), "Copy Cell Contents to Clipboard", "ReplayInfo"),
        cmd(CMD(ActReplayInfoExportHTML), "As HTML", "ReplayInfo", "Export replay info as HTML"),

        cmd(CMD(ActToolsLapCompare), "Lap Compare", "Tools",
            "Compare times|Compare lap & split times", "Ctrl+L", Disabled),

        cmd(CMD(ActHelp), "Tarvane Help", "Help", "View the Tarvane help file", "F1"),
        // The tag selects the address; the maker's entry is captioned with its domain.
        cmd(CMD(ActLinksVNK), "vnk.example.org", "Help", nullptr, "", 0, "", 1),
        cmd(CMD(ActLinksKXRC), "[kxRC] Ostrel Racing Club", "Help", nullptr, "", 0, "", 2),
        cmd(CMD(ActLinksLFS), "Live For Speed", "Help", "Live for Speed", "", 0, "", 3),
        cmd(CMD(ActLinksLFSWorld), "LFS World", "Help", nullptr, "", 0, "", 4),
        cmd(CMD(ActLinksLFSForums), "LFS Forums", "Help", nullptr, "", 0, "", 5),
        cmd(CMD(ActLinksLFSManual), "LFS Manual", "Help", nullptr, "", 0, "", 6),
        cmd(CMD(ActLinksLFSShop), "LFS Shop", "Help", nullptr, "", 0, "", 7),
        cmd(CMD(ActHelpChkUpdate), "Check for Updates...", "Help",
            "Check for updates|Check for updates", "", Hidden),
        cmd(CMD(ActHelpAbout), "About Tarvane", "Help", "About|About Tarvane", "F11"),

        cmd(CMD(ActTrayRestore), "Restore", "Tray"),
    };
}

#undef CMD

// The hint is split at its first bar: "Reset columns|Give the list's columns..." gives the short
// hint "Reset columns" and the long hint from the text after the bar. With no bar, both hints are
// the whole text, and with a null hint both are the caption. Caption, category and hint are read
// as UTF-8, while shortcut and group are read as Latin-1.
CommandInfo toInfo(const Entry &e)
{
    const QString caption = QString::fromUtf8(e.caption);
    const QString hint = e.hint ? QString::fromUtf8(e.hint) : caption;
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return CommandInfo{e.id,
                       e.name,
                       caption,
                       QString::fromUtf8(e.category),
                       bar < 0 ? hint : hint.left(bar),
                       bar < 0 ? hint : hint.mid(bar + 1),
                       QString::fromLatin1(e.shortcut),
                       (e.flags & (Checkable | Checked)) != 0,
                       QString::fromLatin1(e.group),
                       e.tag,
                       (e.flags & Disabled) == 0,
                       (e.flags & Checked) != 0,
                       (e.flags & Hidden) == 0};
}

// Every slot starts as a hole with a null name and id CommandCount, enabled, unchecked and
// visible. findByName skips such holes.
std::vector<CommandInfo> buildTable()
{
    // Placed by id, so a missing entry leaves a hole with no name rather than shifting the rest.
    std::vector<CommandInfo> table(
        commandCount,
        CommandInfo{
            CommandId::CommandCount, nullptr, {}, {}, {}, {}, {}, false, {}, 0, true, false, true});
    for (const Entry &e : entries()) {
        const int index = static_cast<int>(e.id);
        // Both checks run only in builds where Q_ASSERT is active. There, a duplicate id stops
        // with the entry's name. In other builds the later entry replaces the earlier one.
        Q_ASSERT(index >= 0 && index < commandCount);
        Q_ASSERT_X(table[index].name == nullptr, "CommandTable", e.name);
        table[index] = toInfo(e);
    }
    return table;
}

// Converts an id to a table index. The range check is only a Q_ASSERT, so callers must pass a real
// command and never CommandCount.
int indexOf(CommandId id)
{
    const int index = static_cast<int>(id);
    Q_ASSERT(index >= 0 && index < commandCount);
    return index;
}

} // namespace

// The table is built on first use as a function-local static, which C++ initialises exactly once
// even under concurrent first calls. Every CommandTable instance shares it.
const std::vector<CommandInfo> &CommandTable::allCommands()
{
    static const std::vector<CommandInfo> table = buildTable();
    return table;
}

const CommandInfo &CommandTable::info(CommandId id)
{
    return allCommands()[indexOf(id)];
}

// The name-to-id map is built once, on the first lookup, from the table's non-null names; for
// example, "ActReplayWatch" maps to CommandId::ActReplayWatch. The match is exact and
// case-sensitive, and any unknown name yields std::nullopt.
std::optional<CommandId> CommandTable::findByName(const QString &name)
{
    static const QHash<QString, CommandId> byName = [] {
        QHash<QString, CommandId> result;
        for (const CommandInfo &c : allCommands()) {
            if (c.name)
                result.insert(QString::fromLatin1(c.name), c.id);
        }
        return result;
    }();
    const auto it = byName.constFind(name);
    if (it == byName.constEnd())
        return std::nullopt;
    return *it;
}

QString CommandTable::menuCaption(MenuId id)
{
    switch (id) {
    case MenuId::MenuGrid:
        return QStringLiteral("Grid");
    case MenuId::MenuChart:
        return QStringLiteral("Chart");
    case MenuId::MenuReplay:
        // The ampersand marks R as the menu's keyboard mnemonic in Qt.
        return QStringLiteral("&Replay");
    case MenuId::MenuCount:
        break;
    }
    // MenuCount is not a real menu, so it gets an empty caption.
    return {};
}

// Each instance starts from the table's initial enabled, checked and visible states. Handlers and
// holds keep State's own defaults, and every menu starts enabled.
CommandTable::CommandTable(QObject *parent) : QObject(parent)
{
    for (const CommandInfo &c : allCommands()) {
        State &s = m_states[indexOf(c.id)];
        s.enabled = c.initiallyEnabled;
        s.checked = c.initiallyChecked;
        s.visible = c.initiallyVisible;
    }
    m_menusEnabled.fill(true);
}

CommandTable::State &CommandTable::state(CommandId id)
{
    return m_states[indexOf(id)];
}

const CommandTable::State &CommandTable::state(CommandId id) const
{
    return m_states[indexOf(id)];
}

// A command is usable only when the rules enable it, a handler is installed and no hold is on it.
// isEnabledByRules reports the first of these alone.
bool CommandTable::isEnabled(CommandId id) const
{
    const State &s = state(id);
    return s.enabled && s.handler && !s.held;
}

bool CommandTable::isEnabledByRules(CommandId id) const
{
    return state(id).enabled;
}

// The signal reports the effective state, not the rule flag. Enabling a command that has no
// handler changes s.enabled but emits nothing, because isEnabled stays false.
void CommandTable::setEnabled(CommandId id, bool enabled)
{
    State &s = state(id);
    // Returning early on an unchanged flag means repeated rule runs, which set many commands to
    // values they already hold, emit nothing.
    if (s.enabled == enabled)
        return;
    const bool before = isEnabled(id);
    s.enabled = enabled;
    if (isEnabled(id) != before)
        Q_EMIT stateChanged(id);
}

void CommandTable::setEnabled(std::initializer_list<CommandId> ids, bool enabled)
{
    for (CommandId id : ids)
        setEnabled(id, enabled);
}

// Holds are kept apart from the rule flag, so releasing a hold brings back exactly what the rules
// last decided. A signal goes out only for commands whose effective state changes.
void CommandTable::setHeld(std::initializer_list<CommandId> ids, bool held)
{
    for (CommandId id : ids) {
        State &s = state(id);
        const bool before = isEnabled(id);
        s.held = held;
        if (isEnabled(id) != before)
            Q_EMIT stateChanged(id);
    }
}

bool CommandTable::isChecked(CommandId id) const
{
    return state(id).checked;
}

// Non-checkable commands ignore the call, and the enabled state is never consulted. Checking a
// grouped command unchecks the other members through calls with false. Those calls return before
// the group loop, so the recursion goes only one level deep. For example, checking the Native look
// and feel unchecks whichever look-and-feel entry was checked before.
void CommandTable::setChecked(CommandId id, bool checked)
{
    const CommandInfo &c = info(id);
    State &s = state(id);
    if (!c.checkable || s.checked == checked)
        return;
    s.checked = checked;
    Q_EMIT stateChanged(id);
    if (!checked || c.group.isEmpty())
        return;
    // The loop scans the whole table and compares group strings, so commands form a group simply
    // by having equal group names.
    for (const CommandInfo &other : allCommands()) {
        if (other.id != id && other.group == c.group)
            setChecked(other.id, false);
    }
}

bool CommandTable::isVisible(CommandId id) const
{
    return state(id).visible;
}

void CommandTable::setVisible(CommandId id, bool visible)
{
    State &s = state(id);
    if (s.visible == visible)
        return;
    s.visible = visible;
    Q_EMIT stateChanged(id);
}

bool CommandTable::isMenuEnabled(MenuId id) const
{
    return m_menusEnabled[static_cast<int>(id)];
}

// A menu has one flag, with no handler or hold, so the signal follows the flag directly.
void CommandTable::setMenuEnabled(MenuId id, bool enabled)
{
    bool &current = m_menusEnabled[static_cast<int>(id)];
    if (current == enabled)
        return;
    current = enabled;
    Q_EMIT menuStateChanged(id);
}

// Installing or clearing a handler can change the effective state, so isEnabled is compared before
// and after. Passing an empty function makes the command unusable.
void CommandTable::setHandler(CommandId id, std::function<void()> handler)
{
    const bool before = isEnabled(id);
    state(id).handler = std::move(handler);
    if (isEnabled(id) != before)
        Q_EMIT stateChanged(id);
}

bool CommandTable::hasHandler(CommandId id) const
{
    return bool(state(id).handler);
}

// Returns false, changing nothing, while the table is busy or the command is unusable.
bool CommandTable::trigger(CommandId id)
{
    if (m_busy || !isEnabled(id))
        return false;
    const CommandInfo &c = info(id);
    // The check state changes before the handler runs, so the handler reads the new value. An
    // ungrouped command toggles, while a grouped one is always set to checked, so clicking the
    // checked look-and-feel entry leaves it checked.
    if (c.checkable)
        setChecked(id, c.group.isEmpty() ? !isChecked(id) : true);
    // A copy, so a handler may replace its own handler safely.
    const std::function<void()> handler = state(id).handler;
    handler();
    return true;
}
