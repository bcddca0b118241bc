// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// A program run to its end, as the command-line tests run tarvane-cli.
struct ProcessRun
{
    // -1: it crashed, did not start or was killed at the time limit (the last two said in err)
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// How the tests start tarvane-cli, the desktop program or any other: the environment the
// program gets (a data folder of the test's own, the locale, a variable of its own), the folder
// it runs in, and its outputs and exit caught. While it runs, this thread's event loop runs too,
// so a loopback server of the test answers it. Set it up once and run it as often as needed; a
// copy set up further leaves the first as it was.
class ProcessRunner
{
public:
    explicit ProcessRunner(const QString &program);
    // tarvane-cli as TARVANE_CLI names it (ctest sets it); the program is empty without it.
    static ProcessRunner cli();
    // The desktop program as TARVANE_GUI names it, offscreen.
    static ProcessRunner gui();

    const QString &program() const { return m_program; }

    // The data folder becomes <folder>/.vnk/Tarvane/ (XDG_CONFIG_HOME).
    ProcessRunner &withConfigHome(const QString &folder);
    // "<config home>/.vnk/Tarvane/".
    QString dataFolder() const;
    // No locale at all, as on the CI machines; withCLocale sets LC_ALL=C on top.
    ProcessRunner &withoutLocale();
    ProcessRunner &withCLocale();
    ProcessRunner &withVariable(const QString &name, const QString &value);
    ProcessRunner &withoutVariable(const QString &name);
    ProcessRunner &inFolder(const QString &folder);
    // How long a run may take before it is killed; 60 s unless set.
    ProcessRunner &withTimeLimit(int milliseconds);

    ProcessRun run(const QStringList &arguments) const;
    // Started (or failed to start) and left to the test, to be signalled, watched or finished.
    std::unique_ptr<QProcess> start(const QStringList &arguments) const;
    // Waits for the end of a started program, killing it at the time limit.
    ProcessRun finish(QProcess &process) const;

private:
    QString m_program;
    QProcessEnvironment m_environment;
    QString m_configHome;
    QString m_folder;
    int m_timeLimit = 60000;
};
