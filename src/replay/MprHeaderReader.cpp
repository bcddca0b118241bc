// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/MprHeaderReader.h"

#include "replay/HeaderBytes.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"

#include <algorithm>

namespace {

// Reads fixed offsets of the header. Each byte the file does not hold comes back as -1 and each
// text as empty, so a short header still yields a record.
MprRecord recordFromHeader(const QString &path, const HeaderBytes &h, ReferenceData &reference,
                           const QString &trackInfoPath)
{
    MprRecord r;
    r.fileName = path;
    r.midRaceJoin = h.byte(9);
    // Held as an unsigned 16-bit number, so a missing byte shows as 65535.
    r.numLapsHours = h.byte(20) & 0xFFFF;
    r.skillLevel = h.byte(21);
    r.wind = h.byte(22);
    r.numRaceStarters = h.byte(23);
    r.gameVersion = h.text(MprHeaderReader::GameVersionOffset, MprHeaderReader::GameVersionWidth);
    r.track = h.text(40, 32);
    r.trackConfig = h.byte(72);
    r.trackReversed = h.byte(73);
    r.weather = h.byte(74);
    r.numRaceFinishers = h.byte(MprHeaderReader::FinishersOffset);
    // Unsigned seconds; a time the file does not hold whole is not known.
    r.raceStart = h.byte(39) < 0 ? 0 : qint64(quint32(h.int32(36)));
    r.trackFullName = reference.getTrackFullName(trackInfoPath, r.track, r.trackReversed,
                                                 r.trackConfig, h.text(32, 4));
    return r;
}

} // namespace

MprHeaderReader::MprHeaderReader(ReferenceData &reference, QString trackInfoPath)
    : m_reference(reference), m_trackInfoPath(std::move(trackInfoPath))
{
}

// The status climbs as checks pass: the default when the path is not usable, Unreadable when
// fitsRecord refuses it or the open or read fails, Missing for something opened that is not
// regular, then WrongMagic, then Ok.
MprFileRead MprHeaderReader::read(const QString &path) const
{
    MprFileRead result;
    if (!ReplayFile::isUsable(path))
        return result;
    result.status = ReplayReadStatus::Unreadable;
    if (!ReplayFile::fitsRecord(path))
        return result;

    const FileAccess::FileContent content = ReplayFile::readSettled(path, HeaderSize, false);
    // No errno and nothing regular means a folder, FIFO or device sat at the path; with an errno
    // the status stays Unreadable.
    if (!content.regular && content.error == 0) {
        result.status = ReplayReadStatus::Missing;
        return result;
    }
    if (!content.regular)
        return result;
    const HeaderBytes header(content.head);
    if (!header.startsWith(ReplayFile::MprMagic)) {
        result.status = ReplayReadStatus::WrongMagic;
        return result;
    }

    const MprRecord record = recordFromHeader(path, header, m_reference, m_trackInfoPath);
    result.status = ReplayReadStatus::Ok;
    result.lines = record.toLines();
    result.record = record.toText();
    result.stamp = ReplayFile::cacheableStamp(content);
    // Built from the file's size and the bytes that the header's finisher count calls for.
    result.extent =
        ReplayFile::HeaderExtent::of(content.stamp.size, bytesWanted(record.numRaceFinishers));
    return result;
}

// Finishers times EntrySize after the header. A negative count, as from a missing byte, counts as
// 0: 3 finishers want HeaderSize + 3 * EntrySize, and -1 wants HeaderSize alone.
qint64 MprHeaderReader::bytesWanted(int finishers)
{
    return HeaderSize + qint64(EntrySize) * std::max(finishers, 0);
}
