// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayFolderWatcher.h"

#include "replay/FileAccess.h"
#include "replay/ReplayFolder.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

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
#ifdef Q_OS_LINUX
    // A replay saved over one of the same name is rewritten in place: the folder itself does not
    // change, so a folder watch here never hears of it. (Windows reports such writes as changes
    // of the folder.)
    m_writes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_writes >= 0) {
        m_writesNotifier = new QSocketNotifier(m_writes, QSocketNotifier::Read, this);
        connect(m_writesNotifier, &QSocketNotifier::activated, this,
                &ReplayFolderWatcher::readWrites);
    }
#endif
}

ReplayFolderWatcher::~ReplayFolderWatcher()
{
#ifdef Q_OS_LINUX
    if (m_writesNotifier)
        m_writesNotifier->setEnabled(false);
    if (m_writes >= 0)
        ::close(m_writes);
#endif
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
    QStringList folders;
    if (!gameFolder.isEmpty()) {
        for (const QString &folder :
             {ReplayFolder::sprFolder(gameFolder), ReplayFolder::mprFolder(gameFolder),
              ReplayFolder::rafFolder(gameFolder)}) {
            // A folder the game has not made yet is simply not watched.
            if (FileAccess::stampOf(folder).directory)
                folders.append(folder);
        }
    }
    if (!folders.isEmpty())
        m_watcher.addPaths(folders);
    watchWrites(folders);
}

void ReplayFolderWatcher::watchWrites(const QStringList &folders)
{
#ifdef Q_OS_LINUX
    if (m_writes < 0)
        return;
    for (const int watch : std::as_const(m_writeWatches))
        inotify_rm_watch(m_writes, watch);
    m_writeWatches.clear();
    for (const QString &folder : folders) {
        const int watch =
            inotify_add_watch(m_writes, FileAccess::encodeName(folder).constData(), IN_CLOSE_WRITE);
        if (watch >= 0)
            m_writeWatches.append(watch);
    }
#else
    Q_UNUSED(folders)
#endif
}

void ReplayFolderWatcher::readWrites()
{
#ifdef Q_OS_LINUX
    // Which file was written does not matter: the scan compares every file's stamp.
    bool written = false;
    alignas(inotify_event) char events[4096];
    while (::read(m_writes, events, sizeof events) > 0)
        written = true;
    if (written)
        m_quiet.start();
#endif
}
