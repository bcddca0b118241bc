// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO in place of a file, for showing that nothing waits on it. A reader that does wait for
// a writer is let go after a while, so such a fault fails the test instead of hanging it.
class BlockingFifo final
{
public:
    explicit BlockingFifo(const QString &path, int patienceMs = 3000)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (!m_made)
            return;
        m_watch = std::thread([this, patienceMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::milliseconds(patienceMs),
                                [this] { return m_over; }))
                return;
            m_hadToRelease = true;
            const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
    }
    ~BlockingFifo() { stopWatching(); }

    bool made() const { return m_made; }
    // Ends the watch; true when a reader had to be let go.
    bool readerWaited()
    {
        stopWatching();
        return m_hadToRelease;
    }

private:
    void stopWatching()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }

    QByteArray m_path;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::atomic<bool> m_hadToRelease{false};
    std::thread m_watch;
};
