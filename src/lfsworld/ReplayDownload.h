// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where a replay fetched from LFSWorld lands: its name in the single-player folder, built from
// the driver, track, car and lap time, and the one-step move of a complete download there.
namespace ReplayDownload {

// The text with every character a file name cannot take dropped: path separators, drive
// colons, the other characters Windows refuses, and control characters.
QString safeNamePart(const QString &text);
// "1:23.456" gives "123456".
QString lapTimeDigits(const QString &lapTime);
// driver + "_" + track + "_" + car + "_" + digits + ".spr", every part made safe; a leading
// "." becomes "_", so the file is never hidden.
QString replayFileName(const QString &driver, const QString &trackCode, const QString &carCode,
                       const QString &lapTime);

struct Placed
{
    enum class Status
    {
        Stored,
        NotReplay,  // the body is no single-player replay; firstLine says what came instead
        Incomplete, // a replay's start that ends inside its header; size says where
        ReadFailed, // the download cannot be read
        WriteFailed,
    };
    Status status = Status::Stored;
    QString firstLine;
    qint64 size = 0; // bytes downloaded, with Incomplete
    QString error;   // the file system's reason with ReadFailed and WriteFailed
};

// Puts the downloaded file at destination, replacing a file of that name in one step, when it
// is a single-player replay with its whole header: an answer without a length that broke off
// early must not replace a good replay. The download is removed in every case; the
// destination is touched only by a complete write.
Placed placeReplay(const QString &downloaded, const QString &destination);

} // namespace ReplayDownload
