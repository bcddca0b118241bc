// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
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

// The game's path file of one track configuration, in either of its layouts: the older
// "LFSPTH" (the nodes of the centre line and the finish node) and the current "SRPATH" (the
// main nodes, the two pit lanes' nodes, the finish and split nodes). Any bytes give the nodes or
// a reason.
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

    enum class Layout
    {
        Lfspth,
        Srpath
    };

    // Far more nodes than any track has: a count above it is damage, not a track. The current
    // layout's three 16-bit counts stay below it together.
    static constexpr int MaximumNodes = 200000;
    static constexpr int HeaderSize = 16;
    static constexpr int NodeSize = 40;
    static constexpr int SrpathHeaderSize = 56;
    static constexpr int SrpathNodeSize = 44; // a flags byte, three zero bytes, then the node
    static constexpr int SrpathLastRevision = 252;

    Status status = Status::CannotOpen;
    Layout layout = Layout::Lfspth;
    int finishNode = -1;                       // an index into nodes; -1 when there is none
    std::array<int, 3> splitNodes{-1, -1, -1}; // splits 1 to 3, the same way
    std::vector<TrackPathNode> nodes;          // the main path: the track's outline
    std::array<std::vector<TrackPathNode>, 2> pitLanes; // empty in the older layout

    bool isValid() const { return status == Status::Ok; }
    // Why the file could not be used, for the log; empty when it could.
    QString errorText() const;

    static TrackPathFile read(const QString &path);
    static TrackPathFile parse(const QByteArray &bytes);
};
