// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// Both ends share these two lines and act only on a whole line (canReadLine, then readLine with
// its newline), so a change to either must keep the trailing newline.
const QByteArray ActivateRequest = "activate\n";
const QByteArray ActivateAnswer = "ok\n";
} // namespace

// An empty lockFolder leaves m_lockPath empty; tryToBecomePrimary then fails with "there is no
// runtime folder" and unreachableText shows "(none)".
SingleInstance::SingleInstance(const QString &key, const QString &lockFolder, QObject *parent)
    : QObject(parent), m_key(key),
      m_lockPath(lockFolder.isEmpty()
                     ? QString()
                     : lockFolder + QLatin1Char('/') + key + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The first 12 hex digits of the SHA-1 of the configuration path: the same location always
    // gives the same key, and different locations almost surely give different ones. The key names
    // both the lock file and the local server.
    const QByteArray hash =
        QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("VNK_TARVANE-") + QString::fromLatin1(hash);
}

QString SingleInstance::defaultLockFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::tryToBecomePrimary()
{
    m_lockProblem.clear();
    if (m_lockPath.isEmpty()) {
        m_lockProblem = QStringLiteral("there is no runtime folder");
        return false;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock left by a crashed copy is taken over once its process is gone.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means another process holds the lock and leaves
    // m_lockProblem empty, which is how unreachableText tells that case from a lock that could not
    // be made.
    if (!m_lock->tryLock(0)) {
        switch (m_lock->error()) {
        case QLockFile::LockFailedError:
            break;
        case QLockFile::PermissionError:
            m_lockProblem = QStringLiteral("permission denied");
            break;
        default:
            m_lockProblem = QStringLiteral("it could not be created");
            break;
        }
        return false;
    }

    // The server starts only once the lock is held, so the removeServer below can only clear a
    // socket left behind, never the one a live primary copy is listening on.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_key); // a socket file left by a crash
    m_server->listen(m_key);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    // One newConnection signal may stand for several waiting clients, so the loop takes every
    // pending one.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // readyRead can fire before the whole request has arrived: returning waits for the
            // next chunk. Any other line is dropped without an answer.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == ActivateRequest) {
                socket->write(ActivateAnswer);
                socket->flush();
                Q_EMIT activationRequested();
            }
            // Disconnecting after each request fires disconnected, which deletes the socket
            // through the connection made above.
            socket->disconnectFromServer();
        });
    }
}

QString SingleInstance::unreachableText() const
{
    const QString lock =
        m_lockPath.isEmpty() ? QStringLiteral("(none)") : QDir::toNativeSeparators(m_lockPath);
    if (!m_lockProblem.isEmpty())
        return QStringLiteral("Tarvane could not make its lock file %1 (%2), and no running copy "
                              "answered, so it does not start.")
            .arg(lock, m_lockProblem);
    return QStringLiteral("Another copy of Tarvane holds the lock file %1 but did not answer, so "
                          "this copy does not start.")
        .arg(lock);
}

bool SingleInstance::activateRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ActivateRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Each wait gets the full timeout, so an answer that arrives in pieces can take longer than
    // timeoutMs in all.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.readLine() == ActivateAnswer;
}
