// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"

#include <QEventLoop>
#include <QTimer>

ProcessRunner::ProcessRunner(const QString &program)
    : m_program(program), m_environment(QProcessEnvironment::systemEnvironment())
{
}

ProcessRunner ProcessRunner::cli()
{
    return ProcessRunner(qEnvironmentVariable("TARVANE_CLI"));
}

ProcessRunner ProcessRunner::gui()
{
    ProcessRunner runner(qEnvironmentVariable("TARVANE_GUI"));
    runner.withVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runner;
}

ProcessRunner &ProcessRunner::withConfigHome(const QString &folder)
{
    m_configHome = folder;
    return withVariable(QStringLiteral("XDG_CONFIG_HOME"), folder);
}

QString ProcessRunner::dataFolder() const
{
    return m_configHome + QStringLiteral("/.vnk/Tarvane/");
}

ProcessRunner &ProcessRunner::withoutLocale()
{
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"})
        m_environment.remove(QLatin1String(name));
    return *this;
}

ProcessRunner &ProcessRunner::withCLocale()
{
    return withoutLocale().withVariable(QStringLiteral("LC_ALL"), QStringLiteral("C"));
}

ProcessRunner &ProcessRunner::withVariable(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
    return *this;
}

ProcessRunner &ProcessRunner::withoutVariable(const QString &name)
{
    m_environment.remove(name);
    return *this;
}

ProcessRunner &ProcessRunner::inFolder(const QString &folder)
{
    m_folder = folder;
    return *this;
}

ProcessRunner &ProcessRunner::withTimeLimit(int milliseconds)
{
    m_timeLimit = milliseconds;
    return *this;
}

ProcessRun ProcessRunner::run(const QStringList &arguments) const
{
    const std::unique_ptr<QProcess> process = start(arguments);
    return finish(*process);
}

std::unique_ptr<QProcess> ProcessRunner::start(const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    if (!m_folder.isEmpty())
        process->setWorkingDirectory(m_folder);
    process->start(m_program, arguments);
    process->waitForStarted();
    return process;
}

ProcessRun ProcessRunner::finish(QProcess &process) const
{
    ProcessRun run;
    if (process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(m_timeLimit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        run.err =
            QStringLiteral("%1 was killed after %2 ms").arg(m_program).arg(m_timeLimit).toUtf8();
        return run;
    }
    if (process.error() == QProcess::FailedToStart) {
        run.err = process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
