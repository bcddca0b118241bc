#pragma once

#include <QByteArray>

// The made-up world-record time of the demo statistics service for one track and car. The demo
// folder generator uses the same rule, so some demo laps equal or come close to their record.
namespace DemoRecordTimes {

inline quint32 stableHash(const QByteArray &text)
{
    quint32 hash = 2166136261u;
    for (char c : text)
        hash = (hash ^ quint8(c)) * 16777619u;
    return hash;
}

inline int worldRecordMs(const QByteArray &lfswTrackCode, const QByteArray &carCode)
{
    return 44000 + int(stableHash(lfswTrackCode + ' ' + carCode) % 70000);
}

} // namespace DemoRecordTimes
