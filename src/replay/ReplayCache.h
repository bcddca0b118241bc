// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QString>
#include <QStringList>

#include <optional>

// Which cache a record belongs to.
enum class CacheKind
{
    SinglePlayer = 0,
    Multiplayer = 1,
    MultiplayerResults = 2
};

// Parsed replay records kept between runs so that a file is parsed only once.
class ReplayCache
{
public:
    virtual ~ReplayCache() = default;

    // True when a usable row exists for the path (letter case as the file system takes it).
    virtual bool isCached(CacheKind kind, const QString &path) = 0;
    // The cached record text (22 or 15 lines, each ending with LF), or empty text.
    virtual QString readCachedRow(CacheKind kind, const QString &path) = 0;
    // The same answers for a file whose stamp the caller has just taken, so that a scan looks
    // at each file once.
    virtual QString readCachedRowStamped(CacheKind kind, const QString &path,
                                         const FileAccess::FileStamp &)
    {
        return readCachedRow(kind, path);
    }
    virtual std::optional<QString> readCachedResultsStamped(const QString &path,
                                                            const FileAccess::FileStamp &)
    {
        return readCachedResults(path);
    }
    // Stores the record lines of a freshly read file under the stamp of the bytes they came
    // from; a row is answered only while the file keeps that stamp. An unset stamp stores nothing.
    virtual bool writeCacheRow(CacheKind kind, const QStringList &lines,
                               const FileAccess::FileStamp &stamp) = 0;

    // The result lines of a multiplayer replay (MprResultsReader::read) while the file keeps the
    // stamp they were stored under, empty text included; nothing otherwise.
    virtual std::optional<QString> readCachedResults(const QString &) { return std::nullopt; }
    virtual bool writeCachedResults(const QString &, const QString &, const FileAccess::FileStamp &)
    {
        return true;
    }

    // Rows written between these calls may reach the file in one transaction. False when they
    // could not be stored; failureText says where and why.
    virtual void beginBatch(CacheKind) {}
    virtual bool commitBatch(CacheKind) { return true; }
    // "<file>: <reason>" of the last row or batch that could not be stored.
    virtual QString failureText(CacheKind) const { return {}; }
    // Cache files found damaged before a write and moved aside (kept under these new names)
    // since the last call; a new file took the place of each.
    virtual QStringList takeMovedAside() { return {}; }
};

// The cache of a reader that was asked to use none.
class NullReplayCache final : public ReplayCache
{
public:
    bool isCached(CacheKind, const QString &) override { return false; }
    QString readCachedRow(CacheKind, const QString &) override { return {}; }
    bool writeCacheRow(CacheKind, const QStringList &, const FileAccess::FileStamp &) override
    {
        return true;
    }
};
