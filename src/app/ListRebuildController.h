// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/PersonalRecords.h"
#include "catalogue/RafRow.h"
#include "catalogue/SprListBuilder.h"
#include "lfsworld/LFSWRequest.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

template <typename T> class QFutureWatcher;

class CommandTable;
class DebugLog;
class GameFolderController;
class IniStore;
class NotesTable;
class RafCache;
class ReferenceData;
class ReplayCacheStore;
class ReplayFolderWatcher;
class Settings;
class ReplayFingerprint;
class UserInterface;

// The replay lists and everything that builds them: the rebuild commands, the cache switches a
// scan reads, the first scan, and the scan-and-build passes over the game folder. It keeps the
// scan results and the lists the window shows.
class ListRebuildController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        Settings &settings;
        UserInterface &ui;
        DebugLog &log;
        ReferenceData &reference;
        ReplayFingerprint &md5;
        ReplayCacheStore &caches;
        RafCache &rafCache;
        IniStore &iniWR;
        IniStore &iniPB;
        const GameFolderController &gameFolder;
        const NotesTable &notes;
        QString carInfoPath;
        QString trackInfoPath;
    };

    explicit ListRebuildController(Services services, QObject *parent = nullptr);
    ~ListRebuildController() override;

    // The scan results: one single-player record per scanned file (empty for an unusable one),
    // and the multiplayer records in scan order.
    const QStringList &sprFiles() const { return m_sprFiles; }
    const QStringList &mprRecords() const { return m_mprRecords; }
    // The lists built from them, with the usage counts of the trend charts.
    const SprList &sprList() const { return m_sprList; }
    const MprList &mprList() const { return m_mprList; }
    // The best lap of each car and track of the single-player list, made anew whenever its rows
    // or their cells change; each record's row indexes the list.
    const std::vector<PersonalRecord> &personalRecords() const { return m_records; }
    // The game's RAF laps, scanned with the single-player replays (through their cache while it
    // is on); a damaged file is a row with the reason.
    const std::vector<RafRow> &rafRows() const { return m_rafRows; }

    // The rebuild commands; each shows the progress panel while it runs. In the foreground (the
    // default) the lists are built when the call returns, under the busy pattern; in the
    // background the scan runs on a worker thread, the commands that must wait are held, and
    // the lists are built on this thread when it ends. A rebuild asked for during a scan
    // follows it.
    void rebuildAllLists();
    void rebuildSPRList();
    void rebuildMPRList();
    // The first scan of the run: both lists, when the game folder is still valid.
    void runFirstScan();

    // In the background the lists also follow the replay folders while the setting
    // "WatchReplayFolders" is on: changes are scanned after a quiet period, without the panel.
    void setScanInBackground(bool background);
    ReplayFolderWatcher &folderWatcher() { return *m_folderWatcher; }
    bool isScanning() const { return m_pass != nullptr; }
    // Returns once the running scan and any that follow it have built their lists.
    void waitForScan();
    // Ends a running scan without storing or showing anything it read, and drops the rebuilds
    // that were to follow it: the caches keep their last complete state. For quitting.
    void stopScan();
    // Edits of the shown rows by the replay operations, without a rescan; each tells the window.
    // A renamed file that replaced another listed file takes its place in the same step: the
    // other row goes, and its index (else -1) is returned.
    int setSprFile(int row, const QString &file);
    int setMprFile(int row, const QString &file);
    void setSprNotes(int row, bool notes);
    void setSprFavourite(int row, bool favourite);
    void setMprFavourite(int row, bool favourite);
    // Rows by index; an index out of range is passed over.
    void removeSprRows(const QList<int> &rows);
    void removeMprRows(const QList<int> &rows);
    // The same edits of the RAF laps.
    int setRafFile(int row, const QString &file);
    void setRafNotes(int row, bool notes);
    void setRafFavourite(int row, bool favourite);
    void removeRafRows(const QList<int> &rows);

    // Recomputes the single-player rows' world-record (LFSWRequest::WR) or personal-best
    // (LFSWRequest::PB) columns from the table just updated. The rows are computed on a worker
    // thread and take their cells on this one; sprReferenceColumnsRefreshed tells when.
    void refreshReferenceColumns(LFSWRequest kind);
    // Returns once the refreshes asked for have reached the rows.
    void waitForReferenceColumns();
    // The single-player rows' driver cells by the current driver-name settings, without a
    // rescan; driverNamesRefreshed tells the window, which shows the multiplayer names anew.
    void refreshDriverNames();

Q_SIGNALS:
    // A scan and its list builds have ended.
    void scanFinished();
    // The lists are about to be replaced: what points into their rows is still valid.
    void sprListAboutToChange();
    void mprListAboutToChange();
    void sprListRebuilt();
    void sprReferenceColumnsRefreshed();
    void driverNamesRefreshed();
    void mprListRebuilt();
    // One row's cells changed in place.
    void sprRowChanged(int row);
    void mprRowChanged(int row);
    // The personal records are about to be made anew from the single-player rows, and were.
    void personalRecordsAboutToChange();
    void personalRecordsChanged();
    // The same for the RAF laps.
    void rafRowsAboutToChange();
    void rafRowsRebuilt();
    void rafRowChanged(int row);

private:
    struct Pass;
    struct ReferenceRefresh;

    ListBuildOptions listBuildOptions() const;
    // With a panel text, the panel and the bar show the pass; the bar counts the replays of
    // the scope.
    void startPass(bool spr, bool mpr, const QString &panelText);
    void finishPass();
    void stepPassProgress();
    void followFolders();
    // Tells of a new single-player lap that beats the personal best or reaches the benchmark;
    // known holds the listedReplays() of the list before.
    void reportNewLaps(const QSet<QString> &known);
    QSet<QString> listedReplays() const;
    // Replaces a list by a newly built one, telling the window before and after.
    // records: made with the list, else made here.
    void showSprList(SprList list, std::optional<std::vector<PersonalRecord>> records = {});
    // Frees a list that is no longer shown on a pooled thread.
    template <typename List> static void freeOffThisThread(List list);
    void showMprList(MprList list);
    void showRafRows(std::vector<RafRow> rows);
    // The records of the single-player rows as they now are.
    void updatePersonalRecords();
    void updateReplayCounts();
    void startReferenceRefresh();
    void finishReferenceRefresh();
    // Tells the user which replays a scan had to leave out.
    void reportSkippedFiles(const QString &folder, const QStringList &shownNames);
    void reportCacheFailure(const QString &failure);
    // Cache files found damaged before a write and moved aside, as they were kept.
    void reportMovedAside(const QStringList &keptAs);

    Services m_services;
    QStringList m_sprFiles;
    QStringList m_mprRecords;
    SprList m_sprList;
    MprList m_mprList;
    std::vector<PersonalRecord> m_records;
    std::vector<RafRow> m_rafRows;
    bool m_cacheFailureShown = false;

    bool m_background = false;
    // Counts the reference-column refreshes, so a pass knows whether its copies of the tables
    // went out of date.
    int m_referenceUpdates = 0;
    // Counts the changes of the single-player rows' number or order, so a refresh computed on
    // a worker knows whether its results still belong to the rows by index.
    int m_sprRowsVersion = 0;
    std::shared_ptr<ReferenceRefresh> m_refresh;
    std::unique_ptr<QFutureWatcher<void>> m_refreshWatcher;
    // Refreshes asked for while one ran.
    bool m_refreshWR = false;
    bool m_refreshPB = false;
    std::shared_ptr<Pass> m_pass;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
    QThreadPool m_scanThread;
    QTimer m_progressTimer;
    bool m_queuedSpr = false;
    bool m_queuedMpr = false;
    ReplayFolderWatcher *m_folderWatcher;
};
