// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class NotesTable;
class UserInterface;

// Deleting and renaming replay files in a replay folder (data/spr or data/mpr of the game
// folder) with the questions and messages the user sees.
namespace ReplayFiles {

enum class DeleteState
{
    Deleted, // moved to the trash, or deleted for good when so asked
    Missing, // already gone: its row goes, its note stays
    Failed   // still there: its row and its note stay
};

enum class DeleteMode
{
    ToTrash,    // a file manager can restore it
    Permanently // gone for good
};

struct DeleteResult
{
    QString name;
    DeleteState state = DeleteState::Failed;
    QString reason;       // why a delete failed
    bool trashed = false; // Deleted into the trash, so it can come back
    bool noTrash = false; // Failed because the trash could not take it
};

// Deletes folder + name for each name, in order, into the trash or for good; log gets each full
// path before its delete. A file the trash cannot take stays, Failed with noTrash set.
QList<DeleteResult> deleteFiles(const QString &folder, const QStringList &names, DeleteMode mode,
                                const std::function<void(const QString &)> &log);

// Deletes as deleteFiles does; the files the trash could not take are named, with the reason, in
// one question whether to delete them for good, and only Yes does. The files that could not be
// deleted are named to the user with the reason ("These replays could not be deleted:").
QList<DeleteResult> discardFiles(UserInterface &ui, const QString &folder, const QStringList &names,
                                 DeleteMode mode, const std::function<void(const QString &)> &log);

struct DeleteRequest
{
    QString folder;      // ends with a separator
    QStringList names;   // the selected rows' files, in selection order
    QStringList md5s;    // their fingerprints; used only with notes
    NotesTable *notes{}; // single-player replays: the notes and stars of files deleted for good
                         // go too
    std::function<void(const QString &)> log; // "Deleting replay: " + path
    DeleteMode mode = DeleteMode::ToTrash;
};

// "Delete" (to the trash) and "Delete Permanently": asks first, with the number of files (and
// the name of a single one), and for good that they cannot be restored; only Yes deletes.
// Returns the indexes (into names) of the rows to remove: the deleted files and those already
// missing. A replay in the trash keeps its note and star, as it may come back. Files that could not
// be deleted, and notes that could not be removed, are named to the user with the reason.
QList<int> deleteReplays(UserInterface &ui, const DeleteRequest &request);

// A new name as the rename uses it: without spaces and control characters around it.
QString trimmedName(const QString &name);
// Why the trimmed new name cannot be a file name the lists can show (a control character, such
// as a pasted line break, inside it); empty when it can.
QString newNameProblem(const QString &newName);
// "Rename" is possible when the trimmed new name is not empty, has no problem and differs from
// the old name as listed (letter case counts).
bool canRename(const QString &oldName, const QString &newName);

// Renames folder + oldName (exactly as listed) to folder + the trimmed newName, asking "Filename
// already exists. Overwrite?", naming both files, when another file has that name; Yes replaces it
// in one step, so a failed rename never loses it. A name that differs only in letter case from the
// file's own is renamed without the question. A new name with a problem, one holding a path
// separator, or one the file system refuses gets "Could not rename replay." (with the problem).
// Returns whether the file now has the new name.
bool renameReplay(UserInterface &ui, const QString &folder, const QString &oldName,
                  const QString &newName);

} // namespace ReplayFiles
