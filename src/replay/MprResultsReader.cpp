#include "replay/MprResultsReader.h"

#include "replay/HeaderBytes.h"
#include "replay/MprHeaderReader.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecords.h"

namespace MprResultsReader {

namespace {

constexpr int EntrySize = 80;
constexpr int MaxEntries = 255;

ResultLine lineFromEntry(const HeaderBytes &e, bool millisecondTimes)
{
    ResultLine r;
    r.playerName = e.text(0, 24);
    r.text8 = e.text(24, 8);
    r.car = e.text(32, 4);
    r.username = e.text(36, 24);
    r.lapsCompleted = e.word(60);
    r.value62 = e.byte(62);
    r.value64 = e.byte(64);
    r.pitStops = e.byte(65);
    if (millisecondTimes) {
        r.overallTime = ValueTexts::FormatMilliseconds(e.int32(68));
        r.bestLapTime = ValueTexts::FormatMilliseconds(e.int32(72));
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

    // Whatever the file lacks reads as missing bytes.
    const QByteArray entries = content.head.mid(HeaderSize);
    QList<ResultLine> lines;
    lines.reserve(count);
    qint32 baseTime = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype start = qsizetype(i) * EntrySize;
        const HeaderBytes entry(start < entries.size() ? entries.mid(start, EntrySize)
                                                       : QByteArray());
        ResultLine line = lineFromEntry(entry, millisecondTimes);
        if (millisecondTimes) {
            const qint32 overall = entry.int32(68);
            if (i == 0)
                baseTime = overall;
            line.difference = ValueTexts::FormatTimeGap(baseTime, overall);
        }
        lines.append(line);
    }
    result.text = ResultLine::joinLines(lines);
    return result;
}

bool usesMillisecondTimes(const QString &gameVersion)
{
    // "0." + digit + letter: from 0.5X on, and in every later minor version, the result
    // times are 32-bit millisecond counts.
    if (gameVersion.size() < 3 || !gameVersion.startsWith(QLatin1String("0.")))
        return false;
    const QChar minor = gameVersion.at(2);
    if (minor >= QLatin1Char('6') && minor <= QLatin1Char('9'))
        return true;
    return minor == QLatin1Char('5') && gameVersion.size() >= 4 &&
           gameVersion.at(3).unicode() >= u'X';
}

} // namespace MprResultsReader
