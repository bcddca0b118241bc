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
    // configuration location so separate profiles (and tests) do not collide.
    explicit SingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the only one; it then listens for activation requests.
    bool tryToBecomePrimary();
    // Asks the running copy to come forward; true when it answered.
    bool activateRunningCopy(int timeoutMs = 3000);

    QString key() const { return m_key; }
    static QString defaultKey();

Q_SIGNALS:
    void activationRequested();

private:
    void acceptConnection();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
