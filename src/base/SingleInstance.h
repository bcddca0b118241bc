// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

// Lets one copy of the program run per user and data folder. A second copy finds the lock
// taken, asks the running copy to come to the front and ends.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    // The key names the lock and the local socket; the default is derived from the user's
    // configuration location so separate profiles (and tests) do not collide. The lock file goes
    // into lockFolder, by default the user's runtime location.
    explicit SingleInstance(const QString &key = defaultKey(),
                            const QString &lockFolder = defaultLockFolder(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the only one; it then listens for activation requests. False when
    // another copy holds the lock, or when the lock could not be made at all (lockProblem()).
    bool tryToBecomePrimary();
    // Asks the running copy to come forward; true when it answered.
    bool activateRunningCopy(int timeoutMs = 3000);
    // For a copy that could not become primary and whose activation found no running copy: what
    // went wrong, with the lock file's path.
    QString unreachableText() const;

    QString key() const { return m_key; }
    QString lockPath() const { return m_lockPath; }
    // Why the lock file could not be made; empty when it was, or when another copy holds it.
    QString lockProblem() const { return m_lockProblem; }
    static QString defaultKey();
    static QString defaultLockFolder();

Q_SIGNALS:
    void activationRequested();

private:
    void acceptConnection();

    QString m_key;
    QString m_lockPath;
    QString m_lockProblem;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
