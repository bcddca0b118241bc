// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CommandTable;
class GameFolderController;
class ListRebuildController;
class NotesTable;
class UserInterface;
class ViewState;

// "Favourite": marks the replays selected in the active tab's list as favourites, or unmarks
// them when all of them are. A favourite is kept with the notes by the fingerprint of the file's
// contents, so it follows the replay through renames and moves.
class ReplayFavouritesController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        NotesTable &notes;
        ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    explicit ReplayFavouritesController(Services services, QObject *parent = nullptr);

    void actReplayFavourite();
    // Marks (or unmarks) the rows of the active list by index; a file that cannot be
    // fingerprinted or a table that cannot be written is named to the user with the reason.
    void setFavourite(const QList<int> &rows, bool favourite);

Q_SIGNALS:
    // Some favourite was written here.
    void favouritesChanged();

private:
    Services m_services;
};
