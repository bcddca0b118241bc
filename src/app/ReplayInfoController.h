// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/ReplayInfo.h"

#include <QObject>

class DebugLog;
class GameFolderController;
class IniStore;
class ListRebuildController;
class NotesTable;
class ReferenceData;
class ReplayCacheStore;
class Settings;
struct SprRow;
class ReplayFingerprint;
class UserInterface;

// The "Replay Info" panel's content: a single-player replay read afresh (through the cache when
// caching is on), with its world record, benchmark and note.
class ReplayInfoController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        UserInterface &ui;
        DebugLog &log;
        Settings &settings;
        ReferenceData &reference;
        ReplayFingerprint &md5;
        ReplayCacheStore &caches;
        const IniStore &iniWR;
        const NotesTable &notes;
        const ListRebuildController &lists;
        const GameFolderController &gameFolder;
        QString carInfoPath;
        QString trackInfoPath;
    };

    explicit ReplayInfoController(Services services, QObject *parent = nullptr);

    // Fills the panel from the replay of a single-player list row; with show, the panel is
    // shown and active. An unreadable replay leaves the panel as it was and tells the user.
    void showReplayInfo(int row, bool show);
    // The notes were read again: the shown replay's note row follows them.
    void refreshNote();
    // The driver names were worked out again: the player row follows the colour-code setting.
    void refreshPlayerName();

Q_SIGNALS:
    void replayInfoReady(const QList<ReplayInfo::Row> &rows, bool show);
    // The shown rows with a new note; the panel keeps its visibility.
    void replayInfoRefreshed(const QList<ReplayInfo::Row> &rows);

private:
    // The panel's text of the row's theoretical best; empty without one.
    static QString theoreticalBestText(const SprRow &row);
    Services m_services;
    // Replaces the value of the shown row of that name; tells the panel when it changed.
    void refreshRow(const QString &name, const QString &value);

    QList<ReplayInfo::Row> m_shownRows;
    QString m_shownMd5;
    QString m_shownPath;
};
