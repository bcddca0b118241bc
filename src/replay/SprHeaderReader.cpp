#include "replay/SprHeaderReader.h"

#include "replay/HeaderBytes.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"
#include "replay/TKxMD5.h"

#include <array>

namespace {

SprRecord recordFromHeader(const QString &path, const HeaderBytes &h, ReferenceData &reference,
                           const QString &trackInfoPath)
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
    // A replay without a best lap never passed the hotlap check.
    if (r.bestLap == 0)
        r.isHLVC = 0;
    r.numSplits = h.byte(135);
    r.trackFullName =
        reference.GetTrackFullName(trackInfoPath, r.track, r.trackReversed, r.trackConfig);

    const std::array<QString, 4> splits{h.splitTime(136), h.splitTime(140), h.splitTime(144),
                                        h.splitTime(148)};
    r.bestLapTime = ValueTexts::NoTime;
    for (auto it = splits.rbegin(); it != splits.rend(); ++it) {
        if (*it != ValueTexts::NoSplit) {
            r.bestLapTime = *it;
            break;
        }
    }
    if (splits[0] != ValueTexts::NoSplit)
        r.splitTimes = splits[0];
    for (std::size_t i = 1; i < splits.size(); ++i) {
        if (splits[i] != ValueTexts::NoSplit)
            r.splitTimes += QLatin1Char(' ') + splits[i];
    }

    r.playerName = h.text(160, 32);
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
    const FileAccess::FileContent content =
        ReplayFile::readSettled(path, SprHeaderReader::HeaderSize, true);
    if (!content.regular && content.error == 0) {
        result.status = ReplayReadStatus::Missing; // replaced by a folder or a FIFO meanwhile
        return result;
    }
    result.fingerprintError = TKxMD5::failureMessage(path, content);
    if (!content.regular)
        return result;
    const HeaderBytes header(content.head);
    if (!header.startsWith(ReplayFile::SprMagic)) {
        result.status = ReplayReadStatus::WrongMagic;
        return result;
    }

    SprRecord record = recordFromHeader(path, header, m_reference, m_trackInfoPath);
    if (content.error == 0)
        record.md5 = QString::fromLatin1(content.md5.toHex());
    result.status = ReplayReadStatus::Ok;
    result.lines = record.toLines();
    result.record = record.toText();
    result.stamp = ReplayFile::cacheableStamp(content);
    return result;
}
