// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class ReferenceData;

// The header of one lap of the game's analyser telemetry (a RAF file, version 2).
struct RafHeader
{
    int intervalMs = 0; // one data block per interval
    int headerSize = 0;
    int blockSize = 0;
    qint32 blockCount = 0;
    QString trackCode;      // short code, "BL1"
    double trackLength = 0; // metres
    QString playerName;     // colour codes kept
    QString carName;        // as the game shows it, "XF GTI"
    QString car;            // the short code where the reference data knows the name, else the name
    QString venue;          // "Blackwood"
    QString configName;     // "GP TRACK"
    QString weather;        // in the game's language
    QString gameVersion;    // "0.7G"
    int wheels = 0;
    int hotlap = 0; // 0 unknown, 1 legal, 2 illegal; any other byte as read
    // Milliseconds from the lap start, cumulative, the lap last; empty when the file names none.
    std::vector<qint32> splitsMs;

    // The last split; none without one.
    std::optional<qint32> lapMs() const;
};

// The data blocks of a lap, one array per field and one entry per block.
struct RafFrames
{
    std::vector<float> throttle; // 0-1
    std::vector<float> brake;    // 0-1
    std::vector<float> steer;
    std::vector<float> clutch;
    std::vector<quint8> gear;    // 0 reverse, 1 neutral, 2 first, ...
    std::vector<float> speed;    // m/s
    std::vector<float> distance; // metres since the lap start
    std::vector<double> x;       // metres, the frame of the track path files
    std::vector<double> y;
    std::vector<double> z;
    std::vector<float> engineSpeed;   // rad/s
    std::vector<float> indexDistance; // metres along the track's path

    std::size_t size() const { return speed.size(); }
    void reserve(std::size_t count);
};

// One lap: its header and, from a whole read, its frames.
struct RafLap
{
    RafHeader header;
    RafFrames frames;

    // Seconds from the lap start at the frame: frame × interval.
    double timeOf(std::size_t frame) const { return double(frame) * header.intervalMs / 1000.0; }
};

// What a read of one RAF file gave.
struct RafRead
{
    enum class Result
    {
        Read,
        Missing,    // no regular file at the path
        Unreadable, // it could not be opened or read; reason says why
        Refused     // not a lap this reader can trust; reason says why
    };
    Result result = Result::Missing;
    QString reason;
    RafLap lap;                  // the header as far as it was read; frames from a whole read
    FileAccess::FileStamp stamp; // of the bytes read; unset when the read may not be cached
    QString md5;                 // of the whole file, from a header read of the catalogue

    bool ok() const { return result == Result::Read; }
};

// The layout of the file and the reading of its bytes, without files: one piece of code for the
// reader, the tests and the fuzzing.
namespace RafFile {

inline constexpr char Magic[] = "LFSRAF";
inline constexpr int Version = 2;
// The header's fields end here, and a data block's fields this reader uses end at FrameFields.
inline constexpr int HeaderFields = 188;
inline constexpr int FrameFields = 52;
// What a header read takes from the start of a file: every known header.
inline constexpr int HeaderReadSize = 1024;

// The header from the first bytes of a file of fileSize bytes, or the reason it is refused:
// a wrong magic, another RAF version, no interval, sizes too small for the fields or that do
// not add up to the file's size.
std::optional<QString> parseHeader(const QByteArray &head, qint64 fileSize, RafHeader &header);
// Appends the frames of whole blocks (blockSize each, at least FrameFields).
void appendFrames(const char *blocks, qint64 count, int blockSize, RafFrames &frames);
// A whole file's bytes read as the reader reads a file: header and frames, or the reason.
RafRead parse(const QByteArray &bytes);
// The gear as the game shows it: "R", "N", "1", "2", ...
QString gearText(int gear);
// "Legal", "Illegal", or "-" for unknown.
QString hotlapText(int hotlap);

} // namespace RafFile

// Reads RAF files: only the header with the fingerprint of the whole file for the catalogue,
// or the whole lap. Never reads past what the header accounts for, and touches no cache and no
// user interface, so a scan may run it on a thread pool.
class RafReader final
{
public:
    RafReader(ReferenceData &reference, QString carInfoPath);

    // Loads no frames.
    RafRead readHeader(const QString &path) const;
    RafRead readLap(const QString &path) const;

private:
    void nameCar(RafHeader &header) const;

    ReferenceData &m_reference;
    QString m_carInfoPath;
};
