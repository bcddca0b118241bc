#pragma once

#include <QObject>

#include <functional>

class CommandTable;
class ListRebuildController;
class NotesTable;
class TKxMD5;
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
        TKxMD5 &md5;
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

    void ActReplayNotes();
    void ActRemoveReplayNotes();

private:
    Services m_services;
    EditNote m_editNote;
};
