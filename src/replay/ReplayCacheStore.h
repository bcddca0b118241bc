// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/CacheTableFile.h"
#include "replay/ReplayCache.h"

// The three replay cache tables under the data folder's "DB" folder: single-player records,
// multiplayer records, and the race results of the multiplayer records.
class ReplayCacheStore final : public ReplayCache
{
public:
    explicit ReplayCacheStore(const QString &dbFolder);

    // Opens all three; returns the names of unreadable files that were moved aside.
    QStringList open();
    // Only the tables a scan needs: a list of one kind need not load the other's rows.
    QStringList open(std::initializer_list<CacheKind> kinds);
    void close();

    CacheTableFile &table(CacheKind kind);
    // Empties a cache; the multiplayer cache takes the results table with it. Returns the
    // failures ("<file>: <reason>"), empty when every file was deleted.
    QStringList clear(CacheKind kind);
    CacheTableFile &resultsTable() { return m_results; }

    bool isCached(CacheKind kind, const QString &path) override;
    QString readCachedRow(CacheKind kind, const QString &path) override;
    bool writeCacheRow(CacheKind kind, const QStringList &lines,
                       const FileAccess::FileStamp &stamp) override;
    std::optional<QString> readCachedResults(const QString &path) override;
    QString readCachedRowStamped(CacheKind kind, const QString &path,
                                 const FileAccess::FileStamp &stamp) override;
    std::optional<QString> readCachedResultsStamped(const QString &path,
                                                    const FileAccess::FileStamp &stamp) override;
    bool writeCachedResults(const QString &path, const QString &results,
                            const FileAccess::FileStamp &stamp) override;
    void beginBatch(CacheKind kind) override { table(kind).beginBatch(); }
    bool commitBatch(CacheKind kind) override { return table(kind).commitBatch(); }
    QString failureText(CacheKind kind) const override;
    QStringList takeMovedAside() override;

private:
    CacheTableFile m_spr;
    CacheTableFile m_mpr;
    CacheTableFile m_results;
};

// The cache of the RAF laps under the data folder's "DB" folder, beside the replay caches.
class RafCache final
{
public:
    explicit RafCache(const QString &dbFolder);

    CacheTableFile &table() { return m_table; }

private:
    CacheTableFile m_table;
};
