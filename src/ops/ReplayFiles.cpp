// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/ReplayFiles.h"

#include "base/ports/UserInterface.h"
#include "ops/NotesTable.h"
#include "ops/Trash.h"
#include "replay/FileAccess.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ReplayFiles {

namespace {

const QString CouldNotRename = QStringLiteral("Could not rename replay.");

// Turns a path into the bytes the system calls take, through FileAccess::encodeName, so names that
// are not valid UTF-8 still reach the same file.
QByteArray nativePath(const QString &path)
{
    return FileAccess::encodeName(path);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Blanks and control characters are cut from both ends of a new name, so "  a.spr\t" becomes
// "a.spr".
bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// A bare file name: nothing that could reach outside the replay folder.
bool isPlainName(const QString &name)
{
    // Refuses empty names, "." and "..", both separators and NUL. Names then join the folder by
    // plain concatenation and cannot point into another folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

bool renameReplacing(const QString &from, const QString &to)
{
    // A plain rename, so an existing file at to is replaced. It is used only after the user
    // agreed, or to bring a temporary name back.
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

// Only the letter case changes, so the file system sees one file: the rename goes through a
// free temporary name, and back when the second step fails.
bool renameCaseOnly(const QString &from, const QString &to)
{
    // Up to 100 temporary names are tried. Only EEXIST moves on to the next one; any other failure
    // of the first step ends at once with the file untouched.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id and the attempt number keep the name apart from other running copies,
        // e.g. "a.spr.rename-4711-0".
        const QString temporary =
            from +
            QStringLiteral(".rename-%1-%2").arg(QCoreApplication::applicationPid()).arg(attempt);
        if (!FileAccess::renameNoReplace(from, temporary)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // The target name is free once the file carries the temporary name, because both names
        // were one file. Without this step a no-replace rename would see the new name as taken.
        if (FileAccess::renameNoReplace(temporary, to))
            return true;
        // Tries to give the file its old name back so it does not stay under the temporary one.
        renameReplacing(temporary, from);
        return false;
    }
    return false;
}

// The question before a delete, with the number of files (and the name of a single one).
QString deleteQuestion(const QStringList &names, DeleteMode mode)
{
    if (mode == DeleteMode::Permanently) {
        const QString question =
            QStringLiteral("Really delete the selected files permanently?\n\n");
        const QString never = QStringLiteral("\n\nThey cannot be restored from the trash.");
        // A single file is named in the question. More files are only counted, so a large
        // selection does not make the dialog grow.
        if (names.size() == 1)
            return question + QStringLiteral("1 replay file will be deleted: ") +
                   FileAccess::displayName(names.first()) + never;
        return question + QStringLiteral("%1 replay files will be deleted.").arg(names.size()) +
               never;
    }
    const QString question = QStringLiteral("Really delete the selected files?\n\n");
    if (names.size() == 1)
        return question + QStringLiteral("1 replay file will be moved to the trash: ") +
               FileAccess::displayName(names.first());
    return question +
           QStringLiteral("%1 replay files will be moved to the trash.").arg(names.size());
}

// Asks whether to delete for good the files the trash could not take, each with the reason.
QString noTrashQuestion(const QStringList &failures)
{
    // One failure is asked about on its own. Several are listed one per line, each as "name:
    // reason", under one question.
    if (failures.size() == 1)
        return failures.first() +
               QStringLiteral("\n\nThe replay cannot be moved to the trash. Delete it for good?");
    return QStringLiteral("These replays cannot be moved to the trash:\n") +
           failures.join(QLatin1Char('\n')) + QStringLiteral("\n\nDelete them for good?");
}

DeleteResult removeForGood(DeleteResult result, const QString &path)
{
    // Removes the file without the trash. It clears noTrash whether or not the removal works, so a
    // later pass treats the result as settled.
    int error = 0;
    if (FileAccess::remove(path, &error)) {
        result.state = DeleteState::Deleted;
    } else {
        result.state = DeleteState::Failed;
        result.reason = errnoText(error);
    }
    result.noTrash = false;
    return result;
}

// Names the file a rename replaces and the one that takes its name.
QString overwriteQuestion(const QString &oldName, const QString &newName)
{
    // The first argument is the name that will be lost and the second the file that takes it, so
    // the message reads "newName will be deleted, and oldName renamed to newName".
    return QStringLiteral("Filename already exists. Overwrite?\n\n\"%1\" will be deleted, and "
                          "\"%2\" renamed to \"%1\".")
        .arg(FileAccess::displayName(newName), FileAccess::displayName(oldName));
}

} // namespace

QList<DeleteResult> deleteFiles(const QString &folder, const QStringList &names, DeleteMode mode,
                                const std::function<void(const QString &)> &log)
{
    QList<DeleteResult> results;
    results.reserve(names.size());
    for (const QString &name : names) {
        DeleteResult result;
        result.name = name;
        const QString path = folder + name;
        // An unsafe name only gets a reason. It is neither looked up nor logged nor touched.
        if (!isPlainName(name)) {
            result.reason = QStringLiteral("not a file name");
        } else if (!FileAccess::nameTaken(path)) {
            result.state = DeleteState::Missing;
        } else {
            // Only files that exist are logged, and always before they are touched.
            if (log)
                log(path);
            if (mode == DeleteMode::Permanently) {
                result = removeForGood(result, path);
            } else if (Trash::moveToTrash(path, &result.reason)) {
                result.state = DeleteState::Deleted;
                result.trashed = true;
                result.reason.clear();
            } else {
                // The reason from moveToTrash stays, so discardFiles can show why the trash
                // refused the file.
                result.noTrash = true;
            }
        }
        results.append(result);
    }
    return results;
}

QList<DeleteResult> discardFiles(UserInterface &ui, const QString &folder, const QStringList &names,
                                 DeleteMode mode, const std::function<void(const QString &)> &log)
{
    // Every file the trash could not take is gathered into one question. Answering once decides
    // for all of them.
    QList<DeleteResult> results = deleteFiles(folder, names, mode, log);
    QStringList noTrash;
    for (const DeleteResult &result : std::as_const(results)) {
        if (result.noTrash)
            noTrash.append(FileAccess::displayName(folder + result.name) + QStringLiteral(": ") +
                           result.reason);
    }
    // The question is asked only when some file was refused by the trash. With an empty list,
    // forGood stays false without any dialog.
    const bool forGood =
        !noTrash.isEmpty() &&
        ui.showMessage(MessageKind::Warning, noTrashQuestion(noTrash),
                       {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes;
    QStringList failures;
    for (DeleteResult &result : results) {
        // A file left where it was by the answer No stays without another message.
        if (result.noTrash && forGood)
            result = removeForGood(result, folder + result.name);
        // The condition !noTrash leaves out files kept by the answer No. A refused file that was
        // then deleted for good has noTrash cleared, so its failure is reported here.
        if (result.state == DeleteState::Failed && !result.noTrash)
            failures.append(FileAccess::displayName(folder + result.name) + QStringLiteral(": ") +
                            result.reason);
    }
    if (!failures.isEmpty())
        ui.showMessage(MessageKind::Error, QStringLiteral("These replays could not be deleted:\n") +
                                               failures.join(QLatin1Char('\n')));
    return results;
}

QList<int> deleteReplays(UserInterface &ui, const DeleteRequest &request)
{
    if (request.names.isEmpty()) {
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("Please select at least 1 replay to delete."));
        return {};
    }
    // Nothing is touched unless the user answers Yes.
    if (ui.showMessage(MessageKind::Warning, deleteQuestion(request.names, request.mode),
                       {MessageButton::Yes, MessageButton::No}) != MessageButton::Yes)
        return {};

    const QList<DeleteResult> results =
        discardFiles(ui, request.folder, request.names, request.mode, request.log);
    QList<int> removedRows;
    QStringList failures;
    // Result i belongs to names[i] because deleteFiles keeps the order it is given. Every row that
    // did not fail is returned as removed, a missing file included.
    for (int i = 0; i < results.size(); ++i) {
        const DeleteResult &result = results.at(i);
        if (result.state == DeleteState::Failed)
            continue;
        removedRows.append(i);
        // A replay in the trash may come back: its note and star wait for it.
        if (result.state != DeleteState::Deleted || result.trashed || !request.notes ||
            i >= request.md5s.size())
            continue;
        if (!request.notes->removeNote(request.md5s.at(i)) ||
            !request.notes->setFavourite(request.md5s.at(i), 0, false))
            failures.append(request.notes->errorString());
    }
    if (!failures.isEmpty())
        ui.showMessage(MessageKind::Error, QStringLiteral("These replays could not be deleted:\n") +
                                               failures.join(QLatin1Char('\n')));
    return removedRows;
}

QString trimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmed(name.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

QString newNameProblem(const QString &newName)
{
    for (const QChar c : trimmedName(newName)) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return QStringLiteral("A file name cannot hold control characters such as line "
                                  "breaks or tabs.");
    }
    return {};
}

bool canRename(const QString &oldName, const QString &newName)
{
    const QString trimmed = trimmedName(newName);
    // Example: "a.spr " for oldName "a.spr" trims to the same name and cannot be renamed. "" and a
    // name with a tab inside also cannot.
    return !trimmed.isEmpty() && trimmed != oldName && newNameProblem(newName).isEmpty();
}

bool renameReplay(UserInterface &ui, const QString &folder, const QString &oldName,
                  const QString &newName)
{
    // The problem is computed first, so the error message can say why the name was refused.
    const QString problem = newNameProblem(newName);
    // The old name is the file's own, blanks and all: trimming it would rename another file.
    const QString from = folder + oldName;
    const QString to = folder + trimmedName(newName);
    bool renamed = false;
    // Bad input skips every branch and ends in the error message with renamed still false.
    if (!problem.isEmpty() || !isPlainName(trimmedName(newName)) || !isPlainName(oldName)) {
        renamed = false;
    } else if (!FileAccess::nameTaken(to)) {
        // A free name is claimed without replacing anything. A file that appears in the meantime
        // makes the rename fail instead of being overwritten.
        renamed = FileAccess::renameNoReplace(from, to);
    } else if (from.compare(to, Qt::CaseInsensitive) == 0 && FileAccess::isSameFile(from, to)) {
        renamed = renameCaseOnly(from, to);
    } else if (ui.showMessage(MessageKind::Confirmation,
                              overwriteQuestion(oldName, trimmedName(newName)),
                              {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes) {
        // Only here is another file replaced, and only after the user confirmed it.
        renamed = renameReplacing(from, to);
    }
    if (!renamed) {
        ui.showMessage(MessageKind::Error, problem.isEmpty()
                                               ? CouldNotRename
                                               : CouldNotRename + QLatin1Char('\n') + problem);
    }
    return renamed;
}

} // namespace ReplayFiles
