// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SectorTimes.h"
#include "catalogue/SprRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Single-player laps of one car, track and split count side by side, sector by sector, with the
// world record, the online personal best and their theoretical best: what the Lap Compare window
// shows and exports.
class LapComparison final
{
public:
    struct Line
    {
        enum class Kind
        {
            Replay,
            WorldRecord,
            OnlinePB,
            TheoreticalBest
        };
        Kind kind = Kind::Replay;
        QString name;          // the replay's file, or the reference's caption
        QString driver;        // "-" where there is none
        QList<qint64> sectors; // milliseconds; empty when the line has none to compare
        std::optional<qint64> lap;
        int row = -1; // the list row of a replay

        // The time lost to the best of the replays in sector k; negative where the line is
        // faster (a world record), none without sectors.
        std::optional<qint64> loss(const LapComparison &within, qsizetype k) const;
    };

    // Compares the listed rows (list row indexes) of one car and track. Laps without sectors, and
    // those whose split count differs from that most of them share, are left out with the reason.
    // worldRecord: from wr.ini and the splits kept beside it; onlinePB: the rows' personal-best
    // text ("-" when none). Nothing when fewer than two laps compare.
    static std::optional<LapComparison> of(const std::vector<SprRow> &rows,
                                           const QList<int> &picked,
                                           const SectorTimes::RecordLap &worldRecord,
                                           const QString &onlinePB, QStringList *leftOut);

    const SectorTimes::Key &key() const { return m_key; }
    const QList<Line> &lines() const { return m_lines; }
    // The replays' fastest time of each sector, and the fastest of their laps.
    const QList<qint64> &bestSectors() const { return m_best.sectors; }
    qint64 fastestLap() const { return m_fastestLap; }
    // "file: why" for each lap left out.
    const QStringList &leftOut() const { return m_leftOut; }

    // The line's lap against the fastest of the replays, as the lists write differences.
    QString gapText(const Line &line) const;
    // The colour of a sector cell: the fastest of the replays green, a world record's faster
    // sector purple, a loss from pale yellow to red as it nears the largest loss of the table;
    // empty for none.
    QString sectorColour(const Line &line, qsizetype k) const;

    static inline const QString FastestColour = QStringLiteral("#b8e6b8");
    static inline const QString FasterColour = QStringLiteral("#d9c2f0");

private:
    SectorTimes::Key m_key;
    SectorTimes::Best m_best;
    qint64 m_fastestLap = 0;
    qint64 m_largestLoss = 0;
    QList<Line> m_lines;
    QStringList m_leftOut;
};
