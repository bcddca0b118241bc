// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/RenamePattern.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CommandTable;
class DebugLog;
class GameFolderController;
class ListRebuildController;
class ReferenceData;
class Settings;
class UserInterface;
class ViewState;

// "Rename by Pattern...": gives the replays selected in the active tab's list names made of
// their fields. The window shows the new names for any pattern typed before anything moves; the
// rows follow the files without a rescan, and notes and favourites follow by fingerprint.
class RenameByPatternController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        DebugLog &log;
        Settings &settings;
        ListRebuildController &lists;
        const GameFolderController &gameFolder;
        ReferenceData &reference;
        QString carInfoPath;
        QString trackInfoPath;
    };

    // The old and new names a pattern gives the selected replays; none for a pattern with a
    // problem.
    using Preview = std::function<QList<RenamePattern::Step>(const QString &pattern)>;
    // Shows the preview from the pattern given; the pattern to rename by, or none to cancel.
    using AskPattern =
        std::function<std::optional<QString>(const QString &pattern, const Preview &preview)>;

    explicit RenameByPatternController(Services services, QObject *parent = nullptr);

    // Without it the command cannot show the names first and stays disabled.
    void setAskPattern(AskPattern askPattern);

    void actReplayRenameByPattern();

private:
    Services m_services;
    AskPattern m_askPattern;
};
