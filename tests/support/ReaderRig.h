// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeUserInterface.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCache.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayScanner.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A cache in memory: rows by kind and path in any letter case; remembers every look-up and write.
class RecordingCache final : public ReplayCache
{
public:
    QHash<QString, QString> rows;
    QList<QPair<CacheKind, QStringList>> written;
    int lookups = 0;

    static QString key(CacheKind kind, const QString &path);
    bool isCached(CacheKind kind, const QString &path) override;
    QString readCachedRow(CacheKind kind, const QString &path) override;
    bool writeCacheRow(CacheKind kind, const QStringList &lines,
                       const FileAccess::FileStamp &) override;
};

// A trackinfo.ini in folder with the Blackwood and Autocross configurations; its path.
QString writeTrackInfo(const QString &folder);

// What reading replays needs, wired as the program wires it: reference data, a fingerprint whose
// failures reach a fake user interface, and the scanner over the given cache.
struct ReaderRig
{
    FakeUserInterface ui;
    ReferenceData reference;
    ReplayFingerprint md5{ui};
    ReplayScanner scanner;

    ReaderRig(ReplayCache &cache, const QString &trackInfoPath)
        : scanner(reference, md5, cache, trackInfoPath)
    {
    }
};
