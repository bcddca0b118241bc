// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// One program start: what runs, with which arguments, in which folder, with which extra
// environment variables.
struct LaunchRequest
{
    QString program;
    QStringList arguments;
    QString workingFolder; // empty: the current folder
    QList<std::pair<QString, QString>> environment;

    bool operator==(const LaunchRequest &other) const
    {
        return program == other.program && arguments == other.arguments &&
               workingFolder == other.workingFolder && environment == other.environment;
    }
};

// Starts programs the program does not wait for (the game). Tests see the request instead.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    // False with *error saying why when the program could not be started.
    virtual bool start(const LaunchRequest &request, QString *error) = 0;
};
