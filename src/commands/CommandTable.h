// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandId.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The fixed description of one command. The GUI builds its QAction from it.
struct CommandInfo
{
    CommandId id;
    const char *name; // the enumerator's name, e.g. "ActReplayWatch"
    QString caption;
    QString category;
    QString shortHint; // tool tip
    QString longHint;  // status line
    QString shortcut;  // QKeySequence::PortableText ("F1", "Ctrl+Q"); empty when none
    bool checkable;
    QString group; // exclusive choice: checking one member unchecks the others
    int tag;       // link number, or the look-and-feel value
    bool initiallyEnabled;
    bool initiallyChecked; // the default of the setting behind a checkable command
    bool initiallyVisible;
};

// The commands: a static table of what each one is, and per instance the live state (enabled,
// checked, visible), the menus the enabling rules switch as a whole, and a handler per command.
// Rules change the state here, in core; the GUI mirrors it through the signals.
// A command without a handler is never enabled, whatever the rules say: nothing the user can
// click does nothing. The rules' say is kept, so the command comes alive with its handler.
class CommandTable final : public QObject
{
    Q_OBJECT
public:
    explicit CommandTable(QObject *parent = nullptr);

    static const CommandInfo &info(CommandId id);
    // In CommandId order.
    static const std::vector<CommandInfo> &allCommands();
    static std::optional<CommandId> findByName(const QString &name);
    static QString menuCaption(MenuId id);

    // Enabled by the rules, given a handler.
    bool isEnabled(CommandId id) const;
    // What the enabling rules last set, handler or not.
    bool isEnabledByRules(CommandId id) const;
    void setEnabled(CommandId id, bool enabled);
    void setEnabled(std::initializer_list<CommandId> ids, bool enabled);
    // A held command is disabled whatever the rules say, until released; the rules' say is kept.
    // For commands that must wait while a scan runs in the background.
    void setHeld(std::initializer_list<CommandId> ids, bool held);

    bool isChecked(CommandId id) const;
    // Ignored for a command that is not checkable. Checking a group member unchecks the others.
    void setChecked(CommandId id, bool checked);
    bool isVisible(CommandId id) const;
    void setVisible(CommandId id, bool visible);

    bool isMenuEnabled(MenuId id) const;
    void setMenuEnabled(MenuId id, bool enabled);

    void setHandler(CommandId id, std::function<void()> handler);
    bool hasHandler(CommandId id) const;
    // Runs the command as a click would: nothing when disabled or busy (hidden ones still run,
    // the About window reaches the hidden update check this way); a checkable command toggles
    // first, except that the checked member of a group stays checked. Returns whether it ran.
    bool trigger(CommandId id);

    // While a long operation runs no command runs, whichever way it is reached (menu, toolbar,
    // shortcut): a second request or a rebuild in the middle of one would tangle both.
    void setBusy(bool busy) { m_busy = busy; }
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // Emitted once per real change of enabled (as isEnabled reports it), checked or visible.
    void stateChanged(CommandId id);
    void menuStateChanged(MenuId id);

private:
    struct State
    {
        bool enabled = true;
        bool checked = false;
        bool visible = true;
        bool held = false;
        std::function<void()> handler;
    };

    State &state(CommandId id);
    const State &state(CommandId id) const;

    std::array<State, commandCount> m_states;
    std::array<bool, menuCount> m_menusEnabled;
    bool m_busy = false;
};
