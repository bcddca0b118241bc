#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Watches the game's two replay folders and says when they have been quiet for a while after a
// change: the game writes a replay in several steps, and a copy of many files comes as a burst.
class ReplayFolderWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit ReplayFolderWatcher(QObject *parent = nullptr);

    // Watches <game folder>/data/spr/ and data/mpr/; an empty game folder watches nothing.
    void watch(const QString &gameFolder);
    QString watchedGameFolder() const { return m_gameFolder; }
    void setQuietPeriod(int milliseconds) { m_quiet.setInterval(milliseconds); }

Q_SIGNALS:
    void foldersSettled();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QString m_gameFolder;
};
