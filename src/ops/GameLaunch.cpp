// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/GameLaunch.h"

#include "base/IniStore.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace GameLaunch {

QString executableFor(const IniStore &executables, const QString &gameFolder,
                      const QString &version)
{
    const QString key = version.toUpper();
    if (!executables.hasKey(ExecutablesSection, key))
        return gameFolder + QStringLiteral("LFS.exe");
    const QString path = executables.readString(ExecutablesSection, key);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString winePrefixOf(const QString &path)
{
    const qsizetype at = path.indexOf(QLatin1String("/drive_c/"));
    return at > 0 ? path.left(at) : QString();
}

QString windowsPathOf(const QString &path)
{
    const QString prefix = winePrefixOf(path);
    QString windows = prefix.isEmpty() ? QStringLiteral("Z:") + path
                                       : QStringLiteral("C:") +
                                             path.mid(prefix.size() + int(qstrlen("/drive_c")));
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return windows;
}

bool needsRunner(const QString &executable)
{
#ifdef Q_OS_WIN
    Q_UNUSED(executable);
    return false;
#else
    return executable.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
#endif
}

QString findRunner(const QString &runner)
{
    if (runner.contains(QLatin1Char('/')))
        return QFileInfo(runner).isExecutable() && QFileInfo(runner).isFile() ? runner : QString();
    return QStandardPaths::findExecutable(runner);
}

LaunchRequest request(const QString &executable, const QString &replayPath,
                      const QString &workingFolder, const Runner &runner)
{
    LaunchRequest result;
    result.workingFolder = workingFolder;
    if (runner.program.isEmpty()) {
        result.program = executable;
        if (!replayPath.isEmpty())
            result.arguments << replayPath;
        return result;
    }
    // A game installed in its own prefix opens only in that prefix.
    const QString prefix = winePrefixOf(executable);
    if (!prefix.isEmpty())
        result.environment.append({QStringLiteral("WINEPREFIX"), prefix});
    result.program = runner.program;
    result.arguments << executable;
    if (!replayPath.isEmpty()) {
        QString windows = runner.winepath ? runner.winepath(replayPath, prefix) : QString();
        result.arguments << (windows.isEmpty() ? windowsPathOf(replayPath) : windows);
    }
    return result;
}

} // namespace GameLaunch

WinepathQuery::WinepathQuery(QObject *parent) : QObject(parent)
{
    // A first run in a fresh prefix sets it up, which takes a while; the mapping is then known.
    m_limit.setSingleShot(true);
    m_limit.setInterval(15000);
    connect(&m_limit, &QTimer::timeout, &m_process, &QProcess::kill);
    connect(&m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                m_limit.stop();
                m_waiting = false;
                const bool answered = status == QProcess::NormalExit && exitCode == 0;
                Q_EMIT finished(
                    answered ? QString::fromLocal8Bit(m_process.readAllStandardOutput()).trimmed()
                             : QString());
            });
    // A start that fails may say so within start(): the answer still comes afterwards.
    connect(
        &m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            m_limit.stop();
            m_waiting = false;
            Q_EMIT finished(QString());
        },
        Qt::QueuedConnection);
}

WinepathQuery::~WinepathQuery()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Nobody waits for the answer any more.
    disconnect(&m_process, nullptr, this, nullptr);
    m_process.kill();
    m_process.waitForFinished();
}

bool WinepathQuery::start(const QString &path, const QString &prefix)
{
    const QString winepath = QStandardPaths::findExecutable(QStringLiteral("winepath"));
    if (winepath.isEmpty())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!prefix.isEmpty())
        environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_waiting = true;
    m_process.start(winepath, {QStringLiteral("-w"), path});
    m_limit.start();
    return true;
}

bool WinepathQuery::isRunning() const
{
    return m_waiting;
}
