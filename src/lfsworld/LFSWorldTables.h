// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lfsworld/LFSWConversion.h"
#include "replay/ValueTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniStore;
class ReferenceData;
class UserInterface;

// The LFSWorld statistics as the program keeps them in wr.ini and pb.ini: the benchmark derived
// from a world record, the time texts, and the look-ups of one car and track in those files.
class LFSWorldTables final
{
public:
    // What wr.ini holds for one car and track; "-" (times) or empty text when absent.
    struct WorldRecord
    {
        QString time = ValueTexts::NoTime; // milliseconds as stored
        QString benchmark = ValueTexts::NoTime;
        QString id;
        QString username;
    };

    // Limits of every statistics answer (world records, personal bests, hotlap chart, my
    // hotlaps). The whole world-record table is a few thousand lines of some fifty bytes and a
    // hotlap chart is shorter; anything near these is no answer of the service.
    static constexpr qint64 MaximumAnswerBytes = 4 * 1024 * 1024;
    static constexpr int MaximumRecords = 50000;

    // About 3 % slower than the record: t + 3 × (t div 100).
    static qint64 benchmarkTime(qint64 ms);
    // "%d:%02d.%03d" of minutes, seconds and thousandths.
    static QString formatTimeMs(qint64 ms);

    // The LFSWorld track identifier of trackCode, "." and carCode; empty when the track has no
    // statistics.
    static QString getLFSWSection(ReferenceData &reference, const QString &trackInfoPath,
                                  const QString &trackCode, const QString &carCode);

    // No look-up for an empty section.
    static WorldRecord worldRecord(const IniStore &wrIni, const QString &section);
    // The file beside wr.ini that keeps each record's split times, so wr.ini stays as it was.
    static inline const QString SplitsFileName = QStringLiteral("wrsplits.ini");
    // The record's split times before the lap, in milliseconds from the start of the lap; empty
    // when it has none, or when the splits file holds another record for the section than
    // wr.ini does (the two files of different updates).
    static QList<qint64> worldRecordSplits(const IniStore &splitsIni, const QString &section,
                                           const WorldRecord &record);
    // The stored milliseconds, or "-" when absent or "0".
    static QString personalBest(const IniStore &pbIni, const QString &section);

    // A time field of an answer: decimal digits only, at most 18 of them, so a sum or
    // difference of two such times always fits.
    static bool isTime(const QString &text);

    // One answer line's fields: each blank ends a field; a field opening with a double quotation
    // mark runs to its closing mark, a doubled mark inside standing for one.
    static QStringList splitFields(const QString &line);
    // The racer's name that ends an answer line, from field first on, decoded from the game's
    // code pages as the game shows it.
    static QString racerName(const QStringList &fields, int first);
    // Convert a statistics answer into wr.ini / pb.ini. The table is written, atomically, only
    // when every line converted, at least one record was found and the limits above hold; or,
    // for personal bests, when the answer is "pb: racer has no pbs": that is the racer's
    // answer too, so pb.ini becomes empty rather than keep someone's earlier times. The world
    // records' split times go to splitsPath under the same rule, written first.
    // progressBar (may be null) counts the lines.
    static LFSWConversion convertWorldRecords(const QString &rawPath, const QString &iniPath,
                                              const QString &splitsPath, UserInterface *progressBar,
                                              const QString &trackInfoPath,
                                              ReferenceData &reference, const LFSWLog &log);
    static LFSWConversion convertPersonalBests(const QString &rawPath, const QString &iniPath,
                                               UserInterface *progressBar, const LFSWLog &log);
};
