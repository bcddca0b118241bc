#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CommandTable;
class DebugLog;
class Settings;
class UserInterface;

// The game folder: which folder counts as one (it holds "LFS.exe"), the setting and the
// "Launch LFS" command that follow it, and the user's choice of another folder, which rebuilds
// the lists.
class GameFolderController final : public QObject
{
    Q_OBJECT
public:
    GameFolderController(CommandTable &commands, Settings &settings, UserInterface &ui,
                         DebugLog &log, std::function<void()> rebuildAllLists,
                         QObject *parent = nullptr);

    // Ends with a separator; empty when no game folder is known.
    const QString &folder() const { return m_folder; }
    // Takes the folder, or none when it holds no "LFS.exe".
    void setFolder(const QString &folder);
    // Asks the user for the game folder. A folder holding "LFS.exe" becomes the game folder and
    // the setting, and the lists are rebuilt; any other gets a message naming it. Returns whether
    // the game folder changed.
    bool chooseFolder();

Q_SIGNALS:
    // The user chose a new game folder; the rebuild of its lists follows.
    void folderChanged();

private:
    CommandTable &m_commands;
    Settings &m_settings;
    UserInterface &m_ui;
    DebugLog &m_log;
    std::function<void()> m_rebuildAllLists;
    QString m_folder;
};
