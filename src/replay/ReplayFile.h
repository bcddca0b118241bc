// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QString>

enum class ReplayReadStatus
{
    Ok,
    Missing,    // no regular file at the path (a folder named like a replay included)
    Unreadable, // the file cannot be opened
    WrongMagic, // not a replay of the kind asked for
};

enum class ReplayKind
{
    None,
    SinglePlayer,
    Multiplayer
};

// What the replay readers share about opening a replay file: its magic, when a read can be
// trusted and when its record may be cached.
namespace ReplayFile {

inline constexpr char SprMagic[] = "LFSSPR";
inline constexpr char MprMagic[] = "LFSMPR";
inline constexpr int MagicSize = 6;

// How much of the part a reader needs whole (a header, and for a race its result table) the
// file holds. A file holding less is cut short: it is listed with a mark and only what it holds
// is read; the mark follows from the file's size, so a cached row shows it as well.
struct HeaderExtent
{
    qint64 held = 0;   // the file's bytes up to wanted
    qint64 wanted = 0; // 0: nothing known, not cut short

    static HeaderExtent of(qint64 fileSize, qint64 wanted);
    bool cutShort() const { return held < wanted; }
    // "cut short (N of M header bytes)"
    QString text() const;
};

// A regular file is at the path; no file is opened.
bool isUsable(const QString &path);
// A path with a line feed would break the record's line contract.
bool fitsRecord(const QString &path);
// A read whose file held still from the first byte to the last; after a few attempts on a file
// that keeps changing, the last read (marked changed).
FileAccess::FileContent readSettled(const QString &path, qint64 headSize, bool hash);
// The stamp a cache row may carry: none for a file that failed to read or kept changing.
FileAccess::FileStamp cacheableStamp(const FileAccess::FileContent &content);
// The kind named by the file's magic; None when it names neither or cannot be read.
ReplayKind kind(const QString &path);

} // namespace ReplayFile
