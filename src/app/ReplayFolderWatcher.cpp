#include "app/ReplayFolderWatcher.h"

#include "replay/FileAccess.h"
#include "replay/ReplayFolder.h"

namespace {
constexpr int QuietPeriod = 1500;
} // namespace

ReplayFolderWatcher::ReplayFolderWatcher(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietPeriod);
    // Every change starts the quiet period again.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_quiet,
            qOverload<>(&QTimer::start));
    connect(&m_quiet, &QTimer::timeout, this, &ReplayFolderWatcher::foldersSettled);
}

void ReplayFolderWatcher::watch(const QString &gameFolder)
{
    if (gameFolder == m_gameFolder)
        return;
    m_gameFolder = gameFolder;
    m_quiet.stop();
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (gameFolder.isEmpty())
        return;
    for (const QString &folder :
         {ReplayFolder::sprFolder(gameFolder), ReplayFolder::mprFolder(gameFolder)}) {
        // A folder the game has not made yet is simply not watched.
        if (FileAccess::stampOf(folder).directory)
            m_watcher.addPath(folder);
    }
}
