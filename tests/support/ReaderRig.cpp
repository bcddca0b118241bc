// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderRig.h"

#include "TestFiles.h"

QString RecordingCache::key(CacheKind kind, const QString &path)
{
    return QString::number(int(kind)) + path.toLower();
}

bool RecordingCache::isCached(CacheKind kind, const QString &path)
{
    ++lookups;
    return rows.contains(key(kind, path));
}

QString RecordingCache::readCachedRow(CacheKind kind, const QString &path)
{
    return rows.value(key(kind, path));
}

bool RecordingCache::writeCacheRow(CacheKind kind, const QStringList &lines,
                                   const FileAccess::FileStamp &)
{
    written.append({kind, lines});
    return true;
}

QString writeTrackInfo(const QString &folder)
{
    const QString path = folder + QStringLiteral("/trackinfo.ini");
    writeFile(path, "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\n"
                    "[BL2]\nFullName=Blackwood Rallycross\nTrackCode=BL2\n"
                    "[BL2R]\nFullName=Blackwood Rallycross Reversed\nTrackCode=BL2R\n"
                    "[AU1]\nFullName=Autocross Car Park\nTrackCode=AU1\n"
                    "[AU2]\nFullName=Autocross Skid Pad\nTrackCode=AU2\n");
    return path;
}
