// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CommandTable;
class DebugLog;
class GameFolderController;
class ListRebuildController;
class NotesTable;
class UserInterface;
class ViewState;

// "Delete" (to the trash), "Delete Permanently" and "Rename" of the replays selected in the
// active tab's list, or of the RAF laps while they are in view: the files change in their folder
// and the shown rows follow without a rescan.
class ReplayFilesController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        DebugLog &log;
        NotesTable &notes;
        ListRebuildController &lists;
        const GameFolderController &gameFolder;
    };

    enum class RenameStep
    {
        Renamed,
        NotRenamed,
        Aborted
    };
    // Renames the file; false when it could not (the user was told).
    using Rename = std::function<bool(const QString &oldName, const QString &newName)>;
    // Offers one replay in the rename window; *newName gets the name it was renamed to.
    using AskRename = std::function<RenameStep(const QString &fileName, int index,
                                               const Rename &rename, QString *newName)>;

    explicit ReplayFilesController(Services services, QObject *parent = nullptr);

    // Without it "Rename" cannot open its window and stays disabled.
    void setAskRename(AskRename askRename);

    void actReplayDelete();
    void actReplayDeletePermanently();
    void actReplayRename();

private:
    void deleteSelected(bool permanently);

    Services m_services;
    AskRename m_askRename;
};
