// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayFile.h"

#include <algorithm>

namespace ReplayFile {

namespace {

constexpr int ReadAttempts = 3;

} // namespace

bool isUsable(const QString &path)
{
    return FileAccess::stampOf(path).regular;
}

bool fitsRecord(const QString &path)
{
    return !path.contains(QLatin1Char('\n'));
}

FileAccess::FileContent readSettled(const QString &path, qint64 headSize, bool hash)
{
    FileAccess::FileContent content;
    // The loop stops at the first read whose content did not change during reading. If all three
    // reads changed, the third is returned, still marked changed.
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        content = FileAccess::read(path, headSize, hash);
        if (!content.changed)
            break;
    }
    return content;
}

HeaderExtent HeaderExtent::of(qint64 fileSize, qint64 wanted)
{
    // held is the file size clamped to between 0 and wanted. With wanted 240, a size of 100 gives
    // held 100, which is cut short, and a size of 500 gives held 240, which is not. With wanted 0,
    // held is 0 and the file is never cut short.
    return {std::clamp<qint64>(fileSize, 0, std::max<qint64>(wanted, 0)), wanted};
}

QString HeaderExtent::text() const
{
    return QStringLiteral("cut short (%1 of %2 header bytes)").arg(held).arg(wanted);
}

FileAccess::FileStamp cacheableStamp(const FileAccess::FileContent &content)
{
    // Any read error or a changed read yields a default stamp, and writeCacheRow stores nothing
    // under an unset stamp.
    return content.error == 0 && !content.changed ? content.stamp : FileAccess::FileStamp();
}

ReplayKind kind(const QString &path)
{
    // The stamp check comes first, so a missing file or a folder is rejected without opening
    // anything.
    if (!isUsable(path))
        return ReplayKind::None;
    // Only the magic's bytes are read, with hashing off.
    const FileAccess::FileContent content = FileAccess::read(path, MagicSize, false);
    if (!content.regular || content.error != 0)
        return ReplayKind::None;
    if (content.head == SprMagic)
        return ReplayKind::SinglePlayer;
    if (content.head == MprMagic)
        return ReplayKind::Multiplayer;
    return ReplayKind::None;
}

} // namespace ReplayFile
