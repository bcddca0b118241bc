// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/RafRow.h"
#include "catalogue/SprListBuilder.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayScanner.h"

#include <QFuture>
#include <QString>
#include <QStringList>

class CacheTableFile;
class DebugLog;
class IniStore;
class ReferenceData;
class ReplayCache;
class ReplayFingerprint;
class UserInterface;

// One scan-and-build pass over a game folder's replay folders, the same for the window, the
// command line and the benchmarks: it collects the replays of one kind or both (a file that kept
// its stamp from the cache when the kind is cached), stores what it read, and builds the lists.
//
// Collecting may run on a worker thread while nothing writes to the cache. Storing, reporting and
// building run on the thread that owns the cache and the user interface, after the collect.
class CatalogueBuild final
{
public:
    // Which lists the pass builds, and whether each kind's scan goes through the cache.
    struct Scope
    {
        bool spr = false;
        bool mpr = false;
        bool sprCache = false;
        bool mprCache = false;
        bool raf = false; // the RAF laps, through the table given to useRafCache() if any
    };

    CatalogueBuild(ReferenceData &reference, ReplayFingerprint &md5, ReplayCache &cache,
                   ListBuildOptions options, Scope scope);
    ~CatalogueBuild();
    CatalogueBuild(const CatalogueBuild &) = delete;
    CatalogueBuild &operator=(const CatalogueBuild &) = delete;

    // The cache of the RAF laps; none unless given. Open before the collect.
    void useRafCache(CacheTableFile *table) { m_rafCache = table; }

    const ListBuildOptions &options() const { return m_options; }
    const Scope &scope() const { return m_scope; }

    // Lists the replay folders of the pass on another thread, with the stamps a cached scan
    // compares, while the caller opens the caches; the collect takes these listings instead of
    // making its own.
    void listAhead();
    // The single-player and multiplayer replays those listings hold; waits for them.
    int listedReplayFiles() const;
    // progress (may be null) counts the files and may cancel: a cancelled pass collects no
    // further kind, and what it read is to be dropped, not stored.
    void collect(ScanProgress *progress = nullptr);

    // Caches what the collect read of that kind, and reports the fingerprints that failed;
    // skippedFiles() and cacheFailure() then tell of that kind.
    void storeSpr();
    void storeMpr();
    // Caches what the collect read of the RAF laps; "<cache file>: <reason>" when it could not.
    QString storeRaf();
    QStringList skippedFiles() const { return m_scanner.skippedFiles(); }
    QStringList rafSkippedFiles() const { return m_rafScan.skipped; }
    int rafFilesParsed() const { return int(m_rafScan.fresh.size()); }
    QString cacheFailure() const { return m_scanner.cacheFailure(); }
    // How many files the last stored kind had to open.
    int filesParsed() const { return m_scanner.filesParsed(); }

    // One single-player record per ".SPR" entry (empty for a file that cannot be used), and the
    // multiplayer records in scan order.
    const QStringList &sprRecords() const { return m_sprScan.records; }
    const QStringList &mprRecords() const { return m_mprScan.records; }

    // The lists of the stored records; ui and log may be null. The bar of ui follows the build.
    // marks: the notes and favourites the rows show and the search finds.
    SprList buildSprList(const IniStore &wrIni, const IniStore &pbIni, const ReplayMarks &marks,
                         UserInterface *ui = nullptr, DebugLog *log = nullptr);
    MprList buildMprList(const ReplayMarks &marks = {}, UserInterface *ui = nullptr,
                         DebugLog *log = nullptr);
    std::vector<RafRow> buildRafList(const ReplayMarks &marks = {});

private:
    ReferenceData &m_reference;
    const ListBuildOptions m_options;
    const Scope m_scope;
    ReplayScanner m_scanner;
    RafScanner m_rafScanner;
    CacheTableFile *m_rafCache = nullptr;
    QFuture<ReplayFolder::Listing> m_sprListedAhead;
    QFuture<ReplayFolder::Listing> m_mprListedAhead;
    QFuture<ReplayFolder::Listing> m_rafListedAhead;
    SprScan m_sprScan;
    MprScan m_mprScan;
    RafScan m_rafScan;
};
