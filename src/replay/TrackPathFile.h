#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One node of a track path: the centre line point and how far the road and the outer limits
// reach to each side, in metres.
struct TrackPathNode
{
    double x = 0;
    double y = 0;
    double z = 0;
    float dirX = 0;
    float dirY = 0;
    float dirZ = 0;
    float outerLeft = 0;
    float outerRight = 0;
    float roadLeft = 0;
    float roadRight = 0;
};

// The game's path file of one track configuration ("LFSPTH"): the nodes of the centre line with
// the road limits, and the node of the finish line. Any bytes give the nodes or a reason.
class TrackPathFile final
{
public:
    enum class Status
    {
        Ok,
        CannotOpen,
        NotRegular,
        WrongMagic,
        UnknownVersion,
        BadNodeCount,
        Truncated
    };

    // Far more nodes than any track has: a count above it is damage, not a track.
    static constexpr int MaximumNodes = 200000;
    static constexpr int HeaderSize = 16;
    static constexpr int NodeSize = 40;

    Status status = Status::CannotOpen;
    int finishNode = -1;
    std::vector<TrackPathNode> nodes;

    bool isValid() const { return status == Status::Ok; }
    // Why the file could not be used, for the log; empty when it could.
    QString errorText() const;

    static TrackPathFile read(const QString &path);
    static TrackPathFile parse(const QByteArray &bytes);
};
