// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// Watches the game's replay folders and its analyser laps' folder, and says when they have been
// quiet for a while after a change: the game writes a replay in several steps, and a copy of many
// files comes as a burst.
class ReplayFolderWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit ReplayFolderWatcher(QObject *parent = nullptr);
    ~ReplayFolderWatcher() override;

    // Watches <game folder>/data/spr/, data/mpr/ and data/raf/; an empty game folder watches
    // nothing.
    void watch(const QString &gameFolder);
    QString watchedGameFolder() const { return m_gameFolder; }
    void setQuietPeriod(int milliseconds) { m_quiet.setInterval(milliseconds); }

Q_SIGNALS:
    void foldersSettled();

private:
    void watchWrites(const QStringList &folders);
    void readWrites();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QString m_gameFolder;
    // Files written in place, where the system tells of them apart from the folder's changes.
    int m_writes = -1;
    QSocketNotifier *m_writesNotifier = nullptr;
    QList<int> m_writeWatches;
};
