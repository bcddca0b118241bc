// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/MprResultsReader.h"

#include "replay/GameVersion.h"
#include "replay/HeaderBytes.h"
#include "replay/MprHeaderReader.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecords.h"

#include <algorithm>

namespace MprResultsReader {

namespace {

constexpr int EntrySize = MprHeaderReader::EntrySize;
constexpr int MaxEntries = 255;

ResultLine lineFromEntry(const HeaderBytes &e, bool millisecondTimes)
{
    ResultLine r;
    r.playerName = e.text(0, 24);
    r.text8 = e.text(24, 8);
    r.car = e.text(32, 4);
    r.username = e.text(36, 24);
    r.lapsCompleted = e.word(60);
    r.value62 = e.word(62);
    r.value64 = e.byte(64);
    r.pitStops = e.byte(65);
    r.penalty = ValueTexts::penaltyText(r.value64);
    r.penaltySeconds = e.word(66);
    if (millisecondTimes) {
        r.overallTime = ValueTexts::formatMilliseconds(e.int32(68));
        r.bestLapTime = ValueTexts::formatMilliseconds(e.int32(72));
    } else {
        r.overallTime = e.splitTime(68);
        r.bestLapTime = e.splitTime(72);
        r.difference = ValueTexts::NoTime;
    }
    r.startPosition = e.byte(77);
    r.handicapMass = e.byte(78);
    r.intakeRestriction = e.byte(79);
    return r;
}

} // namespace

QString read(const QString &path)
{
    return readStamped(path).text;
}

MprResultsRead readStamped(const QString &path)
{
    MprResultsRead result;
    if (!ReplayFile::isUsable(path))
        return result;
    constexpr int HeaderSize = MprHeaderReader::HeaderSize;
    // The header and at most 255 entries, in one read.
    const FileAccess::FileContent content =
        ReplayFile::readSettled(path, HeaderSize + MaxEntries * EntrySize, false);
    if (!content.regular)
        return result;
    result.stamp = ReplayFile::cacheableStamp(content);
    const HeaderBytes header(content.head.left(HeaderSize));
    const int count = header.byte(MprHeaderReader::FinishersOffset);
    if (count <= 0)
        return result;
    const bool millisecondTimes = usesMillisecondTimes(
        header.text(MprHeaderReader::GameVersionOffset, MprHeaderReader::GameVersionWidth));

    // Only the entries the file holds whole: a cut file lists the finishers it has.
    const QByteArray entries = content.head.mid(HeaderSize);
    const int held = std::min<int>(count, int(entries.size() / EntrySize));
    QList<ResultLine> lines;
    lines.reserve(held);
    qint32 baseTime = 0;
    int winnerLaps = 0;
    for (int i = 0; i < held; ++i) {
        const HeaderBytes entry(entries.mid(qsizetype(i) * EntrySize, EntrySize));
        ResultLine line = lineFromEntry(entry, millisecondTimes);
        if (i == 0)
            winnerLaps = line.lapsCompleted;
        if (line.lapsCompleted < winnerLaps) {
            // A lapped finisher's time gap says nothing; the laps behind do.
            line.difference = ValueTexts::lapsBehindText(winnerLaps - line.lapsCompleted);
        } else if (millisecondTimes) {
            const qint32 overall = entry.int32(68);
            if (i == 0)
                baseTime = overall;
            line.difference = ValueTexts::formatTimeGap(baseTime, overall);
        }
        lines.append(line);
    }
    result.text = ResultLine::joinLines(lines);
    return result;
}

bool usesMillisecondTimes(const QString &gameVersion)
{
    // From 0.5X on, in every later version, the result times are 32-bit millisecond counts.
    static const GameVersion First{0, 5, u'X', 0};
    if (const std::optional<GameVersion> version = GameVersion::parse(gameVersion))
        return !(*version < First);
    // A text of no known form that still names 0.5X or a later 0.5 letter ("0.5Xbeta").
    return gameVersion.startsWith(QLatin1String("0.5")) && gameVersion.size() >= 4 &&
           gameVersion.at(3).unicode() >= u'X';
}

} // namespace MprResultsReader
