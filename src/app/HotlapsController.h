// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LFSWorldService.h"
#include "base/ports/UserInterface.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CommandTable;
class IniStore;
class ReferenceData;
class Settings;
class UserInterface;
class ViewState;
struct SprRow;

// The ranks grid's hotlap views and the replay downloads: the commands "Go", "Update My
// Hotlaps", "Download Hotlap" and "Download WR Replay", the answers of their requests, and the
// views read from hlchart.dat and myhotlaps.dat. An answer lands in its file, and a replay in
// the single-player folder, only when it is complete and of the expected kind.
class HotlapsController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        Settings &settings;
        UserInterface &ui;
        ViewState &view;
        ReferenceData &reference;
        IniStore &iniWR;
        LFSWorldService &service;
        LFSWLog log;
        QString dataFolder;
        QString carInfoPath;
        QString trackInfoPath;
        std::function<QString()> gameFolder;
        // The single-player list's row, null when out of range.
        std::function<const SprRow *(int row)> sprRow;
        // Rescans both folders after a replay landed; may be empty.
        std::function<void()> rebuildLists;
    };

    using Outcome = LFSWorldService::Outcome;
    struct Result
    {
        LFSWRequest kind = LFSWRequest::None;
        Outcome outcome = Outcome::Handled;
        QString detail; // the message shown
        QString path;   // the answer file or the replay stored
    };

    explicit HotlapsController(Services services, QObject *parent = nullptr);

    QStringList carChoices() const;
    QStringList trackChoices() const;
    // One text per column, in the views' column order.
    const QList<QStringList> &chartRows() const { return m_chartRows; }
    const QList<QStringList> &myHotlapRows() const { return m_myHotlapRows; }
    // Both views from their files; a missing file leaves its view as it is.
    void loadViews();

    // The commands, reading the window's state.
    void actRanksFilterGo();
    void actLFSWUpdateHL();
    void actDownloadMyHL();
    void actReplayDownloadWRReplay();

    // The requests with their values given. False when none was started; the reason has been
    // shown. A started one ends with finished().
    bool requestChart(const QString &car, const QString &track);
    bool requestMyHotlaps();
    // row: a row of the my-hotlaps view.
    bool downloadHotlap(const QStringList &row);
    bool downloadWorldRecord(const SprRow &row);

Q_SIGNALS:
    void chartChanged();
    void myHotlapsChanged();
    void finished(const HotlapsController::Result &result);

private:
    struct Answer;

    QString identKey() const;
    QString username() const;
    void fail(const QString &message, MessageKind kind = MessageKind::Error);
    bool startDownload(LFSWRequest kind, const QString &fileId, const QString &fileName);
    void answerDone(const Answer &answer);
    void replayDone(LFSWRequest kind);
    void requestFinished(const LFSWorldService::Result &result);
    void finish(Result result, bool showDetail);

    Services m_services;
    QList<QStringList> m_chartRows;
    QList<QStringList> m_myHotlapRows;
    QString m_pendingReplay; // where the replay being downloaded lands
};
