#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program run to its end, as the command-line tests run tarvane-cli.
struct ProcessRun
{
    int exitCode = -1; // -1: it crashed, or was killed after 30 s; the outputs are then empty
    QByteArray out;
    QByteArray err;
};

ProcessRun
runProcess(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
