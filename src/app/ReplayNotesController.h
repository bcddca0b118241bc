// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class CommandTable;
class ListRebuildController;
class NotesTable;
class ReplayFingerprint;
class UserInterface;
class ViewState;
class GameFolderController;

// "Notes..." and "Remove Notes": the note of the focused single-player replay, found by the
// fingerprint of the file's contents, edited in the notes window or removed after a question.
class ReplayNotesController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        ReplayFingerprint &md5;
        NotesTable &notes;
        ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    // Shows the notes window with the current note and a way to store it; true when a note
    // was stored.
    using SaveNote = std::function<bool(const QString &text)>;
    using EditNote = std::function<bool(const QString &note, const SaveNote &save)>;

    explicit ReplayNotesController(Services services, QObject *parent = nullptr);

    // Without it "Notes..." cannot open its window and stays disabled.
    void setEditNote(EditNote editNote);

    void actReplayNotes();
    void actRemoveReplayNotes();

    // Reads the notes again after another program (the command line) changed the file: the
    // list's notes pictures follow, and notesReloaded() tells the info panel. Called by the
    // watcher of the notes file; a failure is told once until the notes can be read again.
    void refreshNotes();

Q_SIGNALS:
    // Some note differs from what was shown: read again, written or removed here.
    void notesReloaded();

private:
    // The row a note is for: a replay of the list, or a RAF lap while they are in view.
    struct Focused
    {
        bool lap = false;
        int row = -1;
        QString path;
        QString md5; // as the list cached it
    };
    std::optional<Focused> focused() const;
    void setNotesMark(const Focused &row, bool notes);
    // Reads the stored notes before a note is shown or changed; false after telling the user
    // why they cannot be read.
    bool readNotes();
    // True when the notes could be read; moved-aside and changed notes are dealt with.
    bool reload();
    void watchNotesFile();

    Services m_services;
    EditNote m_editNote;
    QFileSystemWatcher m_watcher;
    // A write comes as several changes of the file and its journal.
    QTimer m_settle;
    bool m_failureTold = false;
};
