// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/CommandActions.h"

#include "gui/mainwindow/Pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

// Creates one QAction per command in the table, owned by and added to the owner widget; actions
// sharing a group name share one QActionGroup, owned by this object.
CommandActions::CommandActions(CommandTable &commands, const Pictures &pictures, QWidget *owner)
    : QObject(owner), m_commands(commands)
{
    QHash<QString, QActionGroup *> groups;
    for (const CommandInfo &info : CommandTable::allCommands()) {
        auto *action = new QAction(info.caption, owner);
        action->setObjectName(QString::fromLatin1(info.name));
        action->setToolTip(info.shortHint);
        action->setStatusTip(info.longHint);
        action->setCheckable(info.checkable);
        action->setIcon(pictures.commandIcon(info.id));
        if (!info.group.isEmpty()) {
            // The first command of a group inserts a null entry through this reference, and the
            // group is created for it.
            QActionGroup *&group = groups[info.group];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(action);
        }
        if (!info.shortcut.isEmpty())
            action->setShortcut(QKeySequence(info.shortcut, QKeySequence::PortableText));
        const CommandId id = info.id;
        connect(action, &QAction::triggered, this, [this, id] {
            m_commands.trigger(id);
            // Qt has toggled the box on its own; the table's answer wins (a group's checked
            // member stays checked, a command may refuse).
            sync(id);
        });
        owner->addAction(action);
        // Actions are stored by command id, so sync and the triggered handler reach them directly.
        m_actions[static_cast<size_t>(id)] = action;
        // The first sync gives each action the table's state before any change signal arrives.
        sync(id);
    }
    connect(&m_commands, &CommandTable::stateChanged, this, &CommandActions::sync);
    connect(&m_commands, &CommandTable::menuStateChanged, this, &CommandActions::syncMenu);
}

// Each menu is created once on first request; later calls return it unchanged, and parent only
// counts the first time.
QMenu *CommandActions::switchedMenu(MenuId id, QWidget *parent)
{
    QMenu *&menu = m_menus[static_cast<size_t>(id)];
    if (!menu) {
        menu = new QMenu(CommandTable::menuCaption(id), parent);
        syncMenu(id);
    }
    return menu;
}

// The menu's own entry is enabled only while one of its entries is visible, enabled and not a
// separator; the check runs again on each change of an entry present when this is called.
void CommandActions::followEntries(QMenu *menu)
{
    const auto update = [menu] {
        bool any = false;
        for (const QAction *entry : menu->actions())
            any = any || (!entry->isSeparator() && entry->isVisible() && entry->isEnabled());
        menu->menuAction()->setEnabled(any);
    };
    for (QAction *entry : menu->actions())
        connect(entry, &QAction::changed, menu, update);
    update();
}

void CommandActions::sync(CommandId id)
{
    QAction *action = m_actions[static_cast<size_t>(id)];
    // An id with no action, or one not created yet, is skipped.
    if (!action)
        return;
    action->setEnabled(m_commands.isEnabled(id));
    action->setChecked(m_commands.isChecked(id));
    action->setVisible(m_commands.isVisible(id));
}

void CommandActions::syncMenu(MenuId id)
{
    // A menu not yet asked for is null and is skipped; switchedMenu syncs it when it is made.
    if (QMenu *menu = m_menus[static_cast<size_t>(id)])
        menu->menuAction()->setEnabled(m_commands.isMenuEnabled(id));
}
