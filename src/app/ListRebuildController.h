#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/SprListBuilder.h"
#include "lfsworld/LFSWRequest.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CommandTable;
class DebugLog;
class GameFolderController;
class IniStore;
class NotesTable;
class ReferenceData;
class ReplayCacheStore;
class Settings;
class TKxMD5;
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
        TKxMD5 &md5;
        ReplayCacheStore &caches;
        IniStore &iniWR;
        IniStore &iniPB;
        const GameFolderController &gameFolder;
        const NotesTable &notes;
        QString carInfoPath;
        QString trackInfoPath;
    };

    explicit ListRebuildController(Services services, QObject *parent = nullptr);

    // The scan results: one single-player record per scanned file (empty for an unusable one),
    // and the multiplayer records in scan order.
    const QStringList &SPRFiles() const { return m_sprFiles; }
    const QStringList &mprRecords() const { return m_mprRecords; }
    // The lists built from them, with the usage counts of the trend charts.
    const SprList &sprList() const { return m_sprList; }
    const MprList &mprList() const { return m_mprList; }

    // The rebuild commands; each shows the busy pattern and the progress panel while it runs.
    void RebuildAllLists();
    void RebuildSPRList();
    void RebuildMPRList();
    // The first scan of the run: both lists, when the game folder is still valid.
    void runFirstScan();
    // Edits of the shown rows by the replay operations, without a rescan; each tells the window.
    void setSprFile(int row, const QString &file);
    void setMprFile(int row, const QString &file);
    void setSprNotes(int row, bool notes);
    // Rows by index; an index out of range is passed over.
    void removeSprRows(const QList<int> &rows);
    void removeMprRows(const QList<int> &rows);

    // Recomputes the single-player rows' world-record (LFSWRequest::WR) or personal-best
    // (LFSWRequest::PB) columns from the table just updated.
    void refreshReferenceColumns(LFSWRequest kind);
    // The single-player rows' driver cells by the current driver-name settings, without a
    // rescan; driverNamesRefreshed tells the window, which shows the multiplayer names anew.
    void refreshDriverNames();

Q_SIGNALS:
    // The first scan has finished (lists built).
    void initialScanFinished();
    void sprListRebuilt();
    void sprReferenceColumnsRefreshed();
    void driverNamesRefreshed();
    void mprListRebuilt();
    // One row's cells changed in place.
    void sprRowChanged(int row);
    void mprRowChanged(int row);

private:
    ListBuildOptions listBuildOptions() const;
    void scanAndBuildSPR();
    void scanAndBuildMPR();
    void updateReplayCounts();
    // Tells the user which replays a scan had to leave out.
    void reportSkippedFiles(const QString &folder, const QStringList &shownNames);
    void reportCacheFailure(const QString &failure);

    Services m_services;
    QStringList m_sprFiles;
    QStringList m_mprRecords;
    SprList m_sprList;
    MprList m_mprList;
    bool m_cacheFailureShown = false;
};
