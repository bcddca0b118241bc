// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LapComparison.h"

#include "catalogue/LapTimeComparison.h"
#include "catalogue/SprTheoreticalBests.h"
#include "replay/ValueTexts.h"

#include <algorithm>

std::optional<qint64> LapComparison::Line::loss(const LapComparison &within, qsizetype k) const
{
    // The result is none also when the line's sector count differs from the replays' best. That
    // covers lines with empty sectors, such as the online PB or a world record whose splits were
    // dropped.
    if (k < 0 || k >= sectors.size() || sectors.size() != within.bestSectors().size())
        return std::nullopt;
    return sectors.at(k) - within.bestSectors().at(k);
}

std::optional<LapComparison> LapComparison::of(const std::vector<SprRow> &rows,
                                               const QList<int> &picked,
                                               const SectorTimes::RecordLap &worldRecord,
                                               const QString &onlinePB, QStringList *leftOut)
{
    LapComparison comparison;
    QList<int> laps;
    QList<SectorTimes::Sectors> sectors;
    QList<SectorTimes::Key> keys;
    // The first pass keeps each readable lap's list row, sectors and key at the same position in
    // three lists. A bad index is skipped silently, and a lap without valid sectors is left out
    // with its problem.
    for (int index : picked) {
        if (index < 0 || size_t(index) >= rows.size())
            continue;
        const SprRow &row = rows[size_t(index)];
        SectorTimes::Sectors lap = SprLaps::sectorsOf(row);
        if (!lap.valid()) {
            comparison.m_leftOut << row.file + QStringLiteral(": ") + lap.problem;
            continue;
        }
        laps << index;
        sectors << lap;
        keys << SprLaps::keyOf(row);
    }
    // group holds positions in laps, sectors and keys, not list rows; when it is empty, m_key
    // keeps its default.
    const QList<int> group = SectorTimes::largestGroup(keys);
    if (!group.isEmpty())
        comparison.m_key = keys.at(group.first());
    QList<SectorTimes::Sectors> compared;
    for (int i = 0; i < laps.size(); ++i) {
        const SprRow &row = rows[size_t(laps.at(i))];
        if (!group.contains(i)) {
            const SectorTimes::Key &key = keys.at(i);
            // When the lap has the same car and track as the group, the reason names both split
            // counts.
            const bool sameLayout =
                key.car == comparison.m_key.car && key.track == comparison.m_key.track;
            comparison.m_leftOut << row.file + QStringLiteral(": ") +
                                        (sameLayout
                                             ? QStringLiteral("it has %1 splits, the others %2")
                                                   .arg(key.splitCount)
                                                   .arg(comparison.m_key.splitCount)
                                             : QStringLiteral("another car or track"));
            continue;
        }
        compared << sectors.at(i);
        comparison.m_lines.append({Line::Kind::Replay, row.file, row.user, sectors.at(i).times,
                                   sectors.at(i).lap(), laps.at(i)});
    }
    // The reasons are written before the check below, so the caller gets them even when nothing is
    // returned.
    if (leftOut)
        *leftOut = comparison.m_leftOut;
    if (compared.size() < 2)
        return std::nullopt;

    comparison.m_best = *SectorTimes::best(compared);
    // m_best.fastestLap is a position in compared, so the fastest lap's time is read from there.
    comparison.m_fastestLap = compared.at(comparison.m_best.fastestLap).lap();
    if (worldRecord.known) {
        // Sectors recorded with another split count cannot line up with the replays'. The world
        // record then shows only its lap, and its loss is none in every sector.
        const bool sectorsKept =
            worldRecord.sectors.valid() && worldRecord.splitCount == comparison.m_key.splitCount;
        comparison.m_lines.append(
            {Line::Kind::WorldRecord, QStringLiteral("World Record"), worldRecord.holder,
             sectorsKept ? worldRecord.sectors.times : QList<qint64>(), worldRecord.lap});
    }
    // signedTimeMs gives nothing for "-" or an empty text, and a zero or negative time is not
    // shown as a personal best.
    if (const std::optional<qint64> pb = LapTimeComparison::signedTimeMs(onlinePB); pb && *pb > 0)
        comparison.m_lines.append(
            {Line::Kind::OnlinePB, QStringLiteral("Online PB"), ValueTexts::NoTime, {}, *pb});
    comparison.m_lines.append({Line::Kind::TheoreticalBest, QStringLiteral("Theoretical Best"),
                               ValueTexts::NoTime, comparison.m_best.sectors,
                               comparison.m_best.theoretical});

    // This is the scale for sectorColour: the largest loss over every line and sector. The
    // starting 0 and value_or(0) keep it at least 0, so the negative losses of faster world-record
    // sectors never lower it.
    for (const Line &line : std::as_const(comparison.m_lines))
        for (qsizetype k = 0; k < line.sectors.size(); ++k)
            comparison.m_largestLoss =
                std::max(comparison.m_largestLoss, line.loss(comparison, k).value_or(0));
    return comparison;
}

QString LapComparison::gapText(const Line &line) const
{
    // A line without a lap shows the no-time text instead of a gap.
    return line.lap ? SectorTimes::gapText(*line.lap, m_fastestLap) : ValueTexts::NoTime;
}

QString LapComparison::sectorColour(const Line &line, qsizetype k) const
{
    const std::optional<qint64> loss = line.loss(*this, k);
    if (!loss)
        return {};
    if (*loss < 0)
        return FasterColour;
    if (*loss == 0)
        return FastestColour;
    // From pale yellow (a hair lost) to red (the most this table loses in a sector).
    const double share = m_largestLoss > 0 ? double(*loss) / double(m_largestLoss) : 1.0;
    const auto channel = [share](int pale, int red) {
        // Adding 0.5 before the int cast rounds to the nearest value, written as two hex digits
        // padded with a zero.
        return QStringLiteral("%1").arg(int(pale + (red - pale) * share + 0.5), 2, 16,
                                        QLatin1Char('0'));
    };
    return QLatin1Char('#') + channel(0xff, 0xf0) + channel(0xf5, 0x80) + channel(0xc0, 0x80);
}
