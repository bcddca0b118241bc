// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CommandTable;
class DebugLog;
class Settings;
class UserInterface;

// The game folder: which folder counts as one (it holds "LFS.exe"), the setting and the
// "Launch LFS" command that follow it, and the user's choice of another folder, which rebuilds
// the lists. With no game folder it looks for installed copies of the game to offer; nothing is
// set without the user's choice.
class GameFolderController final : public QObject
{
    Q_OBJECT
public:
    GameFolderController(CommandTable &commands, Settings &settings, UserInterface &ui,
                         DebugLog &log, std::function<void()> rebuildAllLists,
                         QObject *parent = nullptr);
    ~GameFolderController() override;

    // Ends with a separator; empty when no game folder is known.
    const QString &folder() const { return m_folder; }
    // Takes the folder, or none when it holds no "LFS.exe".
    void setFolder(const QString &folder);
    // Asks the user for the game folder. A folder holding "LFS.exe" becomes the game folder and
    // the setting, and the lists are rebuilt; any other gets a message naming it. Returns whether
    // the game folder changed.
    bool chooseFolder();
    // The Preferences' game folder: taken by the same rule as setFolder; the lists follow through
    // the Preferences' own rebuild.
    void useFolder(const QString &folder);
    // A folder the user picked, by the rule of a stored "LFSRootPath" (ending with a separator);
    // empty after a warning naming it when it holds no "LFS.exe".
    QString checkedFolder(const QString &picked);
    // Whether both name one folder: letter case counts where the file system tells it apart.
    static bool sameFolder(const QString &a, const QString &b);

    // Looks for copies of the game in the background (once a run); detectionFinished follows.
    // The search runs the detector, by default a bounded search of the home folder.
    using Detector = std::function<QStringList()>;
    void setDetector(Detector detector) { m_detector = std::move(detector); }
    void startDetection();
    bool detectionDone() const { return m_detectionDone; }
    // The game folders found, each ending with a separator; empty until the search is done.
    const QStringList &detectedFolders() const { return m_detected; }

Q_SIGNALS:
    // The user chose a new game folder; the rebuild of its lists follows.
    void folderChanged();
    void detectionFinished();

private:
    // A folder the user picked: taken when it holds "LFS.exe", the lists rebuilt.
    bool takePickedFolder(const QString &picked);
    QString pickFolderInDialog();

    CommandTable &m_commands;
    Settings &m_settings;
    UserInterface &m_ui;
    DebugLog &m_log;
    std::function<void()> m_rebuildAllLists;
    QString m_folder;
    Detector m_detector;
    QFutureWatcher<QStringList> m_detection;
    QStringList m_detected;
    bool m_detectionStarted = false;
    bool m_detectionDone = false;
};
