// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/RafFile.h"

#include "replay/HeaderBytes.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFile.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Caps the splits read at four, so the last one sits at 172 + 4 × 3 = 184 and ends at 188, which
// is HeaderFields; a count byte of 9 still reads only four.
constexpr int MaximumSplits = 4;

// Takes the four little-endian bytes at p as the bit pattern of a float; memcpy moves the bits
// without breaking aliasing rules. The caller must have four bytes there.
float floatAt(const char *p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Keeps the header fields already parsed, the stamp and the md5, but drops any frames, so a
// refused read never carries frames.
RafRead refused(RafRead read, const QString &reason)
{
    read.result = RafRead::Result::Refused;
    read.reason = reason;
    read.lap.frames = {};
    return read;
}

// Starts from a fresh read, so an unreadable file has no header, stamp or md5.
RafRead unreadable(int error)
{
    RafRead read;
    read.result = RafRead::Result::Unreadable;
    read.reason = QStringLiteral("cannot be read: ") + errorText(error);
    return read;
}

// Reads until size bytes are in or the file ends; the count read, -1 on an error.
qint64 readFully(FileAccess::FileReader &file, char *data, qint64 size)
{
    // A read may return fewer bytes than asked, so it loops; a read of 0 means the file ended, and
    // the count then falls short of size.
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(data + done, size - done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// The product is taken in 64 bits so a large block count cannot overflow int: 192 + 1000 × 64 =
// 64192 bytes.
qint64 wholeSize(const RafHeader &header)
{
    return header.headerSize + qint64(header.blockCount) * header.blockSize;
}

} // namespace

std::optional<qint32> RafHeader::lapMs() const
{
    if (splitsMs.empty())
        return std::nullopt;
    return splitsMs.back();
}

void RafFrames::reserve(std::size_t count)
{
    for (std::vector<float> *field :
         {&throttle, &brake, &steer, &clutch, &speed, &distance, &engineSpeed, &indexDistance})
        field->reserve(count);
    for (std::vector<double> *field : {&x, &y, &z})
        field->reserve(count);
    gear.reserve(count);
}

namespace RafFile {

std::optional<QString> parseHeader(const QByteArray &head, qint64 fileSize, RafHeader &header)
{
    // The magic is checked first, so a file of another kind is refused with that reason even when
    // it is short.
    const HeaderBytes h(head);
    if (!h.startsWith(Magic))
        return QStringLiteral("not a RAF file (it does not begin with LFSRAF)");
    // The head may be shorter than the file (at most HeaderReadSize), and the file shorter than
    // the head's request; field reads up to offset 187 need 188 bytes from both.
    if (std::min<qint64>(fileSize, head.size()) < HeaderFields)
        return QStringLiteral("cut short inside its header (%1 of %2 bytes)")
            .arg(std::min<qint64>(fileSize, head.size()))
            .arg(HeaderFields);
    if (h.byte(8) != Version)
        return QStringLiteral("RAF version %1; only version %2 is known")
            .arg(h.byte(8))
            .arg(Version);

    // The fields are filled before the checks below, so a refused read still shows what the header
    // says.
    header.intervalMs = h.byte(9);
    header.headerSize = h.word(12);
    header.blockSize = h.word(14);
    header.blockCount = h.int32(20);
    header.trackCode = h.text(24, 4);
    header.trackLength = h.float32(28);
    header.playerName = h.text(32, 32);
    header.carName = h.text(64, 32);
    header.car = header.carName;
    header.venue = h.text(96, 32);
    header.configName = h.text(128, 16);
    header.weather = h.text(144, 16);
    header.gameVersion = h.text(160, 8);
    header.wheels = h.byte(169);
    header.hotlap = h.byte(170);
    const int splits = std::min(h.byte(171), MaximumSplits);
    header.splitsMs.clear();
    for (int i = 0; i < splits; ++i)
        header.splitsMs.push_back(h.int32(172 + 4 * i));

    if (header.intervalMs == 0)
        return QStringLiteral("an update interval of 0 ms");
    if (header.headerSize < HeaderFields)
        return QStringLiteral("a header size of %1 bytes, too small for its fields (%2)")
            .arg(header.headerSize)
            .arg(HeaderFields);
    if (header.blockSize < FrameFields)
        return QStringLiteral("a data block size of %1 bytes, too small for its fields (%2)")
            .arg(header.blockSize)
            .arg(FrameFields);
    if (header.blockCount < 0)
        return QStringLiteral("a negative number of data blocks (%1)").arg(header.blockCount);
    const qint64 wanted = wholeSize(header);
    // Both a shorter and a longer file are refused: the blocks must end exactly at the file's end,
    // and this is what keeps appendFrames inside the bytes later.
    if (fileSize != wanted)
        return QStringLiteral("%1: the header accounts for %2 + %3 × %4 = %5 bytes, the file "
                              "holds %6")
            .arg(fileSize < wanted ? QStringLiteral("cut short") : QStringLiteral("too long"))
            .arg(header.headerSize)
            .arg(header.blockCount)
            .arg(header.blockSize)
            .arg(wanted)
            .arg(fileSize);
    return std::nullopt;
}

void appendFrames(const char *blocks, qint64 count, int blockSize, RafFrames &frames)
{
    // Reserves every field's array for the existing frames plus count.
    frames.reserve(frames.size() + std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        // Blocks are walked by blockSize, so bytes past the 52 used here are skipped.
        const char *b = blocks + i * blockSize;
        frames.throttle.push_back(floatAt(b));
        frames.brake.push_back(floatAt(b + 4));
        frames.steer.push_back(floatAt(b + 8));
        frames.clutch.push_back(floatAt(b + 12));
        frames.gear.push_back(quint8(b[20]));
        frames.speed.push_back(floatAt(b + 24));
        frames.distance.push_back(floatAt(b + 28));
        // Positions are 16.16 fixed point: 65536 becomes 1.0 m, and -98304 becomes -1.5 m.
        frames.x.push_back(qFromLittleEndian<qint32>(b + 32) / 65536.0);
        frames.y.push_back(qFromLittleEndian<qint32>(b + 36) / 65536.0);
        frames.z.push_back(qFromLittleEndian<qint32>(b + 40) / 65536.0);
        frames.engineSpeed.push_back(floatAt(b + 44));
        frames.indexDistance.push_back(floatAt(b + 48));
    }
}

RafRead parse(const QByteArray &bytes)
{
    RafRead read;
    read.result = RafRead::Result::Read;
    RafHeader &header = read.lap.header;
    // The buffer's own size stands for the file size, so once the header passes, the bytes hold
    // exactly wholeSize and every block lies inside them.
    if (const std::optional<QString> reason =
            parseHeader(bytes.left(HeaderReadSize), bytes.size(), header))
        return refused(read, *reason);
    appendFrames(bytes.constData() + header.headerSize, header.blockCount, header.blockSize,
                 read.lap.frames);
    return read;
}

QString gearText(int gear)
{
    if (gear == 0)
        return QStringLiteral("R");
    if (gear == 1)
        return QStringLiteral("N");
    // Bytes from 2 on are forward gears counted from 1: 2 gives "1", 5 gives "4".
    return QString::number(gear - 1);
}

QString hotlapText(int hotlap)
{
    if (hotlap == 1)
        return QStringLiteral("Legal");
    if (hotlap == 2)
        return QStringLiteral("Illegal");
    return QStringLiteral("-");
}

} // namespace RafFile

RafReader::RafReader(ReferenceData &reference, QString carInfoPath)
    : m_reference(reference), m_carInfoPath(std::move(carInfoPath))
{
}

void RafReader::nameCar(RafHeader &header) const
{
    // An empty code, such as a car name the reference data lacks, leaves the game's own name in
    // car.
    const QString code = m_reference.getCarCode(m_carInfoPath, header.carName);
    header.car = code.isEmpty() ? header.carName : code;
}

RafRead RafReader::readHeader(const QString &path) const
{
    RafRead read;
    if (!ReplayFile::isUsable(path))
        return read;
    // The fingerprint and the header come from the same bytes.
    const FileAccess::FileContent content =
        ReplayFile::readSettled(path, RafFile::HeaderReadSize, true);
    // No regular file with an error is unreadable; with none it is Missing, the default result.
    if (!content.regular)
        return content.error != 0 ? unreadable(content.error) : read;
    if (content.error != 0)
        return unreadable(content.error);
    // The header is judged against the whole file's size from the stamp, not the bytes read.
    read.stamp = ReplayFile::cacheableStamp(content);
    read.md5 = QString::fromLatin1(content.md5.toHex());
    read.result = RafRead::Result::Read;
    if (const std::optional<QString> reason =
            RafFile::parseHeader(content.head, content.stamp.size, read.lap.header))
        return refused(read, *reason);
    nameCar(read.lap.header);
    return read;
}

RafRead RafReader::readLap(const QString &path) const
{
    RafRead read;
    FileAccess::FileReader file;
    // A missing path gives Missing; any other open error gives Unreadable.
    if (!file.open(path))
        return file.error() == ENOENT ? read : unreadable(file.error());
    if (!file.stamp().regular)
        return read;
    const qint64 size = file.stamp().size;
    // Reads at most HeaderReadSize bytes, fewer for a smaller file.
    QByteArray bytes(std::min<qint64>(size, RafFile::HeaderReadSize), Qt::Uninitialized);
    const qint64 got = readFully(file, bytes.data(), bytes.size());
    if (got < 0)
        return unreadable(file.error());
    // A short read leaves fewer bytes; parseHeader's length check then refuses a head too short
    // for its fields.
    bytes.truncate(got);
    read.result = RafRead::Result::Read;
    RafHeader &header = read.lap.header;
    if (const std::optional<QString> reason = RafFile::parseHeader(bytes, size, header))
        return refused(read, *reason);
    nameCar(header);

    // The header accounts for the whole file, so this is the file's size and no more.
    const qint64 whole = wholeSize(header);
    const qint64 had = bytes.size();
    // After parseHeader, whole equals the size at open, so had never exceeds whole and only the
    // rest is read.
    bytes.resize(whole);
    const qint64 rest = readFully(file, bytes.data() + had, whole - had);
    if (rest < 0)
        return unreadable(file.error());
    // Fewer bytes than the open size means the file shrank during the read.
    if (rest < whole - had)
        return refused(read, QStringLiteral("cut short while it was read"));
    RafFile::appendFrames(bytes.constData() + header.headerSize, header.blockCount,
                          header.blockSize, read.lap.frames);
    // The stamp from open is set only after a whole read; refused and unreadable reads return
    // before it and stay unset.
    read.stamp = file.stamp();
    return read;
}
