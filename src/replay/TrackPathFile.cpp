// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/TrackPathFile.h"

#include "replay/FileAccess.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Reads four bytes as a little-endian signed value, whatever the host's byte order and alignment.
qint32 int32At(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

// memcpy is the defined way to give the four little-endian bits a float's type without breaking
// aliasing rules.
float floatAt(const char *p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Only the status is set: no nodes, finishNode -1, the Lfspth layout.
TrackPathFile failed(TrackPathFile::Status status)
{
    TrackPathFile file;
    file.status = status;
    return file;
}

// The 40 bytes every layout stores per node.
TrackPathNode nodeAt(const char *p)
{
    TrackPathNode node;
    // Positions are 16.16 fixed point: 98304 (0x00018000) becomes 1.5.
    node.x = int32At(p) / 65536.0;
    node.y = int32At(p + 4) / 65536.0;
    node.z = int32At(p + 8) / 65536.0;
    node.dirX = floatAt(p + 12);
    node.dirY = floatAt(p + 16);
    node.dirZ = floatAt(p + 20);
    node.outerLeft = floatAt(p + 24);
    node.outerRight = floatAt(p + 28);
    node.roadLeft = floatAt(p + 32);
    node.roadRight = floatAt(p + 36);
    return node;
}

// The current layout names a node by an unsigned number, all ones for none.
int nodeIndexAt(const char *p)
{
    const quint32 index = qFromLittleEndian<quint32>(p);
    // Any value above INT_MAX, including all ones, becomes -1, the "none" that finishNode and
    // splitNodes use.
    return index > quint32(std::numeric_limits<int>::max()) ? -1 : int(index);
}

TrackPathFile parseLfspth(const QByteArray &bytes)
{
    using Status = TrackPathFile::Status;
    if (bytes.size() < TrackPathFile::HeaderSize)
        return failed(Status::Truncated);
    const char *data = bytes.constData();
    // The older layout accepts only version 0 in bytes 6 and 7.
    if (data[6] != 0 || data[7] != 0)
        return failed(Status::UnknownVersion);
    const qint32 count = int32At(data + 8);
    // The count is bounded before it is multiplied, so a damaged count cannot make the size check
    // or the reserve run away.
    if (count < 0 || count > TrackPathFile::MaximumNodes)
        return failed(Status::BadNodeCount);
    // Every node read below lies inside the bytes: 16 + count × 40 must fit.
    if (bytes.size() < TrackPathFile::HeaderSize + qint64(count) * TrackPathFile::NodeSize)
        return failed(Status::Truncated);

    TrackPathFile file;
    file.status = Status::Ok;
    file.layout = TrackPathFile::Layout::Lfspth;
    // Stored as read; it is not checked against the node count.
    file.finishNode = int32At(data + 12);
    file.nodes.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i)
        file.nodes.push_back(
            nodeAt(data + TrackPathFile::HeaderSize + qint64(i) * TrackPathFile::NodeSize));
    return file;
}

TrackPathFile parseSrpath(const QByteArray &bytes)
{
    using Status = TrackPathFile::Status;
    if (bytes.size() < TrackPathFile::SrpathHeaderSize)
        return failed(Status::Truncated);
    const char *data = bytes.constData();
    // Byte 7 is the revision, accepted up to SrpathLastRevision; byte 6 must be zero.
    if (data[6] != 0 || quint8(data[7]) > TrackPathFile::SrpathLastRevision)
        return failed(Status::UnknownVersion);
    // Main path, pit lane 0, pit lane 1: 16 bits each, so their sum cannot overflow.
    const qint64 counts[3] = {qFromLittleEndian<quint16>(data + 16),
                              qFromLittleEndian<quint16>(data + 18),
                              qFromLittleEndian<quint16>(data + 20)};
    // At most 3 × 65535 = 196605 nodes, below MaximumNodes.
    const qint64 total = counts[0] + counts[1] + counts[2];
    if (bytes.size() < TrackPathFile::SrpathHeaderSize + total * TrackPathFile::SrpathNodeSize)
        return failed(Status::Truncated);

    TrackPathFile file;
    file.status = Status::Ok;
    file.layout = TrackPathFile::Layout::Srpath;
    // Split nodes follow at bytes 28, 32 and 36.
    file.finishNode = nodeIndexAt(data + 24);
    for (int i = 0; i < 3; ++i)
        file.splitNodes[size_t(i)] = nodeIndexAt(data + 28 + 4 * i);
    std::vector<TrackPathNode> *const lists[3] = {&file.nodes, &file.pitLanes[0],
                                                  &file.pitLanes[1]};
    // The node flags (which sides are walled or high) change nothing in a picture from above.
    const char *p = data + TrackPathFile::SrpathHeaderSize;
    // The three lists are stored back to back in the order main path, pit lane 0, pit lane 1; p
    // advances 44 bytes per node, and nodeAt(p + 4) skips the flags byte and its three zero bytes.
    for (int list = 0; list < 3; ++list) {
        lists[list]->reserve(size_t(counts[list]));
        for (qint64 i = 0; i < counts[list]; ++i, p += TrackPathFile::SrpathNodeSize)
            lists[list]->push_back(nodeAt(p + 4));
    }
    return file;
}

} // namespace

QString TrackPathFile::errorText() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::CannotOpen:
        return QStringLiteral("the file cannot be read");
    case Status::NotRegular:
        return QStringLiteral("not a regular file");
    case Status::WrongMagic:
        return QStringLiteral("not a path file");
    case Status::UnknownVersion:
        return QStringLiteral("unknown version");
    case Status::BadNodeCount:
        return QStringLiteral("impossible node count");
    case Status::Truncated:
        return QStringLiteral("the file is cut short");
    }
    // Reached only by a value outside the enum.
    return {};
}

TrackPathFile TrackPathFile::read(const QString &path)
{
    // Opened as the replays are, so a FIFO or device in its place never blocks; no real path
    // file is longer than the largest node counts allow, so that is all that is ever read.
    constexpr qint64 longestLfspth = HeaderSize + qint64(MaximumNodes) * NodeSize;
    // 16 + 200000 × 40 = 8000016 bytes against 56 + 3 × 65535 × 44 = 8650676, so the read is
    // capped at the larger, the current layout's.
    constexpr qint64 longestSrpath = SrpathHeaderSize + 3 * qint64(0xFFFF) * SrpathNodeSize;
    const FileAccess::FileContent content =
        FileAccess::read(path, std::max(longestLfspth, longestSrpath), false);
    // A failed open is reported before the file's kind is checked.
    if (content.error != 0)
        return failed(Status::CannotOpen);
    if (!content.regular)
        return failed(Status::NotRegular);
    return parse(content.head);
}

TrackPathFile TrackPathFile::parse(const QByteArray &bytes)
{
    // The first six bytes alone choose the layout; any other start is WrongMagic.
    if (bytes.startsWith("LFSPTH"))
        return parseLfspth(bytes);
    if (bytes.startsWith("SRPATH"))
        return parseSrpath(bytes);
    return failed(Status::WrongMagic);
}
