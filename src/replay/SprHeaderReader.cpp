// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/SprHeaderReader.h"

#include "replay/HeaderBytes.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayRecords.h"

#include <array>

namespace {

constexpr int SplitCountOffset = 135;
constexpr int FirstSplitOffset = 136;
constexpr int MaximumSplits = 4;

SprRecord recordFromHeader(const QString &path, const HeaderBytes &h, bool whole,
                           ReferenceData &reference, const QString &trackInfoPath)
{
    SprRecord r;
    r.fileName = path;
    r.numLapsHours = h.byte(12);
    r.skillLevel = h.byte(13);
    r.wind = h.byte(14);
    r.isHLVC = h.byte(15);
    r.gameVersion = h.text(16, 8);
    r.track = h.text(32, 32);
    r.username = h.text(64, 32);
    r.car = h.text(96, 32);
    r.trackConfig = h.byte(128);
    r.trackReversed = h.byte(129);
    r.weather = h.byte(130);
    r.numCars = h.byte(131);
    r.bestLap = h.byte(134);
    r.numSplits = h.byte(SplitCountOffset);
    r.trackFullName = reference.getTrackFullName(trackInfoPath, r.track, r.trackReversed,
                                                 r.trackConfig, h.text(24, 4));
    r.playerName = h.text(160, 32);

    // The split count names the lap; the slots above it may hold anything. A cut header has
    // no lap at all, whatever its bytes say.
    const int count = whole ? r.numSplits : 0;
    r.bestLapTime = ValueTexts::NoTime;
    // A replay without a best lap never passed the hotlap check; a cut one cannot show it did.
    if (r.bestLap == 0 || !whole)
        r.isHLVC = 0;
    if (count < 1 || count > MaximumSplits)
        return r;
    for (int i = 0; i < count; ++i) {
        const QString split = h.splitTime(FirstSplitOffset + 4 * i);
        if (split == ValueTexts::NoSplit)
            continue;
        if (i > 0)
            r.splitTimes += QLatin1Char(' ');
        r.splitTimes += split;
        if (i == count - 1)
            r.bestLapTime = split;
    }
    return r;
}

} // namespace

SprHeaderReader::SprHeaderReader(ReferenceData &reference, QString trackInfoPath)
    : m_reference(reference), m_trackInfoPath(std::move(trackInfoPath))
{
}

SprFileRead SprHeaderReader::read(const QString &path) const
{
    SprFileRead result;
    if (!ReplayFile::isUsable(path))
        return result;
    result.status = ReplayReadStatus::Unreadable;
    if (!ReplayFile::fitsRecord(path))
        return result;

    // Header and fingerprint come from the same bytes, so they always describe one content.
    const FileAccess::FileContent content = ReplayFile::readSettled(path, HeaderSize, true);
    if (!content.regular && content.error == 0) {
        result.status = ReplayReadStatus::Missing; // replaced by a folder or a FIFO meanwhile
        return result;
    }
    result.fingerprintError = ReplayFingerprint::failureMessage(path, content);
    if (!content.regular)
        return result;
    const HeaderBytes header(content.head);
    if (!header.startsWith(ReplayFile::SprMagic)) {
        result.status = ReplayReadStatus::WrongMagic;
        return result;
    }

    result.extent = ReplayFile::HeaderExtent::of(content.stamp.size, HeaderSize);
    SprRecord record =
        recordFromHeader(path, header, !result.extent.cutShort(), m_reference, m_trackInfoPath);
    if (content.error == 0)
        record.md5 = QString::fromLatin1(content.md5.toHex());
    result.status = ReplayReadStatus::Ok;
    result.lines = record.toLines();
    result.record = record.toText();
    result.stamp = ReplayFile::cacheableStamp(content);
    return result;
}
