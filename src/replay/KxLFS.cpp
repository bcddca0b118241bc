#include "replay/KxLFS.h"

#include "replay/ReferenceData.h"
#include "replay/ReplayCache.h"
#include "replay/ReplayScanner.h"
#include "replay/TKxMD5.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr char SprMagic[] = "LFSSPR";
constexpr char MprMagic[] = "LFSMPR";
constexpr int MagicSize = 6;
constexpr int SprHeaderSize = 192;
constexpr int MprHeaderSize = 80;
constexpr int MprEntrySize = 80;

// Header bytes as far as the file holds them: a number past the end reads as -1 and a text
// past the end as empty text.
class HeaderBytes final
{
public:
    explicit HeaderBytes(QByteArray data) : m_data(std::move(data)) {}

    bool startsWith(const char *magic) const { return m_data.startsWith(magic); }

    int byte(int offset) const
    {
        return offset < m_data.size() ? static_cast<unsigned char>(m_data.at(offset)) : -1;
    }

    int word(int offset) const
    {
        if (offset + 2 > m_data.size())
            return -1;
        return qFromLittleEndian<quint16>(m_data.constData() + offset);
    }

    qint32 int32(int offset) const
    {
        if (offset + 4 > m_data.size())
            return -1;
        return qFromLittleEndian<qint32>(m_data.constData() + offset);
    }

    // 8-bit text up to the first NUL. TAB, CR and LF end it too: the record texts use them as
    // separators, and the game never writes them into a name.
    QString text(int offset, int width) const
    {
        const int end = std::min<int>(offset + width, m_data.size());
        int stop = offset;
        while (stop < end) {
            const char c = m_data.at(stop);
            if (c == '\0' || c == '\t' || c == '\n' || c == '\r')
                break;
            ++stop;
        }
        return stop > offset ? QString::fromLatin1(m_data.constData() + offset, stop - offset)
                             : QString();
    }

    // The four bytes minutes, seconds, hundredths, thousandths.
    QString splitTime(int offset) const
    {
        return ValueTexts::splitText(byte(offset), byte(offset + 1), byte(offset + 2),
                                     byte(offset + 3));
    }

private:
    QByteArray m_data;
};

constexpr int ReadAttempts = 3;

bool isUsableFile(const QString &path)
{
    return FileAccess::stampOf(path).regular;
}

// A read whose file held still from the first byte to the last; after a few attempts on a file
// that keeps changing, the last read (marked changed).
FileAccess::FileContent readSettled(const QString &path, qint64 headSize, bool hash)
{
    FileAccess::FileContent content;
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        content = FileAccess::read(path, headSize, hash);
        if (!content.changed)
            break;
    }
    return content;
}

// The stamp a cache row may carry: none for a file that failed to read or kept changing.
FileAccess::FileStamp cacheableStamp(const FileAccess::FileContent &content)
{
    return content.error == 0 && !content.changed ? content.stamp : FileAccess::FileStamp();
}

// A path with a line feed would break the record's line contract.
bool fitsRecord(const QString &path)
{
    return !path.contains(QLatin1Char('\n'));
}

SprRecord sprRecordFromHeader(const QString &path, const HeaderBytes &h, ReferenceData &reference,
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
    r.bestLapTime = QStringLiteral("-");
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

MprRecord mprRecordFromHeader(const QString &path, const HeaderBytes &h, ReferenceData &reference,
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
    r.gameVersion = h.text(24, 8);
    r.track = h.text(40, 32);
    r.trackConfig = h.byte(72);
    r.trackReversed = h.byte(73);
    r.weather = h.byte(74);
    r.numRaceFinishers = h.byte(75);
    r.trackFullName =
        reference.GetTrackFullName(trackInfoPath, r.track, r.trackReversed, r.trackConfig);
    return r;
}

ResultLine resultLineFromEntry(const HeaderBytes &e, bool millisecondTimes)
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
        r.difference = QStringLiteral("-");
    }
    r.startPosition = e.byte(77);
    r.handicapMass = e.byte(78);
    r.intakeRestriction = e.byte(79);
    return r;
}

} // namespace

KxLFS::KxLFS(ReferenceData &reference, TKxMD5 &md5, ReplayCache &cache,
             const QString &trackInfoPath)
    : m_reference(reference), m_md5(md5), m_cache(cache), m_trackInfoPath(trackInfoPath)
{
}

SprFileRead KxLFS::readSprFile(const QString &path, ReferenceData &reference,
                               const QString &trackInfoPath)
{
    SprFileRead result;
    if (!isUsableFile(path))
        return result;
    result.status = ReplayReadStatus::Unreadable;
    if (!fitsRecord(path))
        return result;

    // Header and fingerprint come from the same bytes, so they always describe one content.
    const FileAccess::FileContent content = readSettled(path, SprHeaderSize, true);
    if (!content.regular && content.error == 0) {
        result.status = ReplayReadStatus::Missing; // replaced by a folder or a FIFO meanwhile
        return result;
    }
    result.fingerprintError = TKxMD5::failureMessage(path, content);
    if (!content.regular)
        return result;
    const HeaderBytes header(content.head);
    if (!header.startsWith(SprMagic)) {
        result.status = ReplayReadStatus::WrongMagic;
        return result;
    }

    SprRecord record = sprRecordFromHeader(path, header, reference, trackInfoPath);
    if (content.error == 0)
        record.md5 = QString::fromLatin1(content.md5.toHex());
    result.status = ReplayReadStatus::Ok;
    result.lines = record.toLines();
    result.record = record.toText();
    result.stamp = cacheableStamp(content);
    return result;
}

MprFileRead KxLFS::readMprFile(const QString &path, ReferenceData &reference,
                               const QString &trackInfoPath)
{
    MprFileRead result;
    if (!isUsableFile(path))
        return result;
    result.status = ReplayReadStatus::Unreadable;
    if (!fitsRecord(path))
        return result;

    const FileAccess::FileContent content = readSettled(path, MprHeaderSize, false);
    if (!content.regular && content.error == 0) {
        result.status = ReplayReadStatus::Missing;
        return result;
    }
    if (!content.regular)
        return result;
    const HeaderBytes header(content.head);
    if (!header.startsWith(MprMagic)) {
        result.status = ReplayReadStatus::WrongMagic;
        return result;
    }

    const MprRecord record = mprRecordFromHeader(path, header, reference, trackInfoPath);
    result.status = ReplayReadStatus::Ok;
    result.lines = record.toLines();
    result.record = record.toText();
    result.stamp = cacheableStamp(content);
    return result;
}

QString KxLFS::readMprResults(const QString &path)
{
    if (!isUsableFile(path))
        return {};
    // The header and at most 255 entries, in one read.
    const FileAccess::FileContent content =
        FileAccess::read(path, MprHeaderSize + 255 * MprEntrySize, false);
    if (!content.regular)
        return {};
    const HeaderBytes header(content.head.left(MprHeaderSize));
    const int count = header.byte(75);
    if (count <= 0)
        return {};
    const bool millisecondTimes = usesMillisecondTimes(header.text(24, 8));

    // Whatever the file lacks reads as missing bytes.
    const QByteArray entries = content.head.mid(MprHeaderSize);
    QList<ResultLine> lines;
    lines.reserve(count);
    qint32 baseTime = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype start = qsizetype(i) * MprEntrySize;
        const HeaderBytes entry(start < entries.size() ? entries.mid(start, MprEntrySize)
                                                       : QByteArray());
        ResultLine line = resultLineFromEntry(entry, millisecondTimes);
        if (millisecondTimes) {
            const qint32 overall = entry.int32(68);
            if (i == 0)
                baseTime = overall;
            line.difference = ValueTexts::FormatTimeGap(baseTime, overall);
        }
        lines.append(line);
    }
    return ResultLine::joinLines(lines);
}

ReplayKind KxLFS::replayKind(const QString &path)
{
    if (!isUsableFile(path))
        return ReplayKind::None;
    const FileAccess::FileContent content = FileAccess::read(path, MagicSize, false);
    if (!content.regular || content.error != 0)
        return ReplayKind::None;
    if (content.head == SprMagic)
        return ReplayKind::SinglePlayer;
    if (content.head == MprMagic)
        return ReplayKind::Multiplayer;
    return ReplayKind::None;
}

bool KxLFS::usesMillisecondTimes(const QString &gameVersion)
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

QString KxLFS::ReadSPRHeader(const QString &path, bool useCache)
{
    if (!isUsableFile(path))
        return {};
    if (useCache && m_cache.isCached(CacheKind::SinglePlayer, path))
        return m_cache.readCachedRow(CacheKind::SinglePlayer, path);

    const SprFileRead read = readSprFile(path, m_reference, m_trackInfoPath);
    if (!read.fingerprintError.isEmpty())
        m_md5.reportFailure(read.fingerprintError);
    if (read.status == ReplayReadStatus::Ok && useCache)
        m_cache.writeCacheRow(CacheKind::SinglePlayer, read.lines, read.stamp);
    return read.record;
}

QString KxLFS::ReadMPRHeader(const QString &path, bool useCache)
{
    if (!isUsableFile(path))
        return {};
    QString record;
    if (useCache && m_cache.isCached(CacheKind::Multiplayer, path)) {
        record = m_cache.readCachedRow(CacheKind::Multiplayer, path);
    } else {
        const MprFileRead read = readMprFile(path, m_reference, m_trackInfoPath);
        if (read.status == ReplayReadStatus::Missing || read.status == ReplayReadStatus::WrongMagic)
            return {};
        if (read.status == ReplayReadStatus::Ok && useCache)
            m_cache.writeCacheRow(CacheKind::Multiplayer, read.lines, read.stamp);
        record = read.record;
    }
    m_mprRecords.append(record);
    return record;
}

QString KxLFS::ReadMPRResults(const QString &path)
{
    return readMprResults(path);
}

int KxLFS::ScanSPRFolder(const QString &gameFolder, UserInterface *progress, bool useCache,
                         QStringList &sprFiles)
{
    ReplayScanner scanner(m_reference, m_md5, m_cache, m_trackInfoPath);
    sprFiles = scanner.scanSprFolder(gameFolder, useCache, progress);
    m_filesParsed = scanner.filesParsed();
    m_skipped = scanner.skippedFiles();
    m_cacheFailure = scanner.cacheFailure();
    return static_cast<int>(sprFiles.size());
}

int KxLFS::ScanMPRFolder(const QString &gameFolder, UserInterface *progress)
{
    m_mprRecords.clear();
    ReplayScanner scanner(m_reference, m_md5, m_cache, m_trackInfoPath);
    m_mprRecords = scanner.scanMprFolder(gameFolder, progress);
    m_skipped = scanner.skippedFiles();
    return static_cast<int>(m_mprRecords.size());
}
