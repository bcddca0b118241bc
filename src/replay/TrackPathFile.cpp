#include "replay/TrackPathFile.h"

#include "replay/FileAccess.h"

#include <QtEndian>

#include <cstring>

namespace {

qint32 int32At(const char *p)
{
    return qFromLittleEndian<qint32>(p);
}

float floatAt(const char *p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TrackPathFile failed(TrackPathFile::Status status)
{
    TrackPathFile file;
    file.status = status;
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
    return {};
}

TrackPathFile TrackPathFile::read(const QString &path)
{
    // Opened as the replays are, so a FIFO or device in its place never blocks; no real path
    // file is longer than the largest node count allows, so that is all that is ever read.
    const FileAccess::FileContent content =
        FileAccess::read(path, HeaderSize + qint64(MaximumNodes) * NodeSize, false);
    if (content.error != 0)
        return failed(Status::CannotOpen);
    if (!content.regular)
        return failed(Status::NotRegular);
    return parse(content.head);
}

TrackPathFile TrackPathFile::parse(const QByteArray &bytes)
{
    if (bytes.size() < 6 || std::memcmp(bytes.constData(), "LFSPTH", 6) != 0)
        return failed(Status::WrongMagic);
    if (bytes.size() < HeaderSize)
        return failed(Status::Truncated);
    const char *data = bytes.constData();
    if (data[6] != 0 || data[7] != 0)
        return failed(Status::UnknownVersion);
    const qint32 count = int32At(data + 8);
    if (count < 0 || count > MaximumNodes)
        return failed(Status::BadNodeCount);
    if (bytes.size() < HeaderSize + qint64(count) * NodeSize)
        return failed(Status::Truncated);

    TrackPathFile file;
    file.status = Status::Ok;
    file.finishNode = int32At(data + 12);
    file.nodes.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        const char *p = data + HeaderSize + qint64(i) * NodeSize;
        TrackPathNode node;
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
        file.nodes.push_back(node);
    }
    return file;
}
