// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandTable.h"

#include <QObject>
#include <array>

class Pictures;
class QAction;
class QMenu;
class QWidget;

// One QAction per command of the table, mirroring its enabled, checked and visible state; a
// click runs the command through the table. The members of an exclusive group share a
// QActionGroup, so menus draw them as radio items. The menus the enabling rules switch as a whole
// follow the table's menu state wherever they are shown.
class CommandActions final : public QObject
{
    Q_OBJECT
public:
    // The actions belong to owner, so their shortcuts work wherever the window has focus.
    CommandActions(CommandTable &commands, const Pictures &pictures, QWidget *owner);

    QAction *action(CommandId id) const { return m_actions[static_cast<size_t>(id)]; }
    CommandTable &commands() const { return m_commands; }

    // The menu that follows the table's state of id; created on first use.
    QMenu *switchedMenu(MenuId id, QWidget *parent);
    // A submenu of commands that is offered only while one of its entries can run.
    static void followEntries(QMenu *menu);

private:
    void sync(CommandId id);
    void syncMenu(MenuId id);

    CommandTable &m_commands;
    std::array<QAction *, commandCount> m_actions{};
    std::array<QMenu *, menuCount> m_menus{};
};
