// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PersonalRecordColumns.h"

#include "base/DisplayTexts.h"
#include "replay/FileAccess.h"

namespace {

using Names = const DriverNameOptions &;
using C = PersonalRecordColumns;
using K = CellKind;
using R = const PersonalRecord &;

// The personal records list's columns in PersonalRecordColumns id order. Every cell but Replays
// reads the record's best replay (r.best), and none uses the driver-name options. Only Date and
// Replays carry a value; the Time and Percent cells are sorted from their shown text, in
// milliseconds or in thousandths, with "-" giving no amount. WRDiffPC and BenchmarkDiffPC are
// therefore Percent, while the other diffs are signed Time texts.
constexpr std::array<ListColumn<PersonalRecord>, C::Count> Columns{{
    {C::Car, "Car", "Car", K::Text, [](R r, Names) { return r.best.car; }},
    {C::Track, "Track", "Track", K::Text, [](R r, Names) { return r.best.track; }},
    {C::BestLap, "BestLap", "Best Lap", K::Time, [](R r, Names) { return r.best.blt; }},
    {C::Date, "Date", "Date", K::Date,
     [](R r, Names) { return DisplayTexts::formatListDate(r.best.date); },
     [](R r) { return r.best.date.toJulianDay(); }},
    {C::Replays, "Replays", "Replays", K::Number,
     [](R r, Names) { return QString::number(r.replays); }, [](R r) { return qint64(r.replays); }},
    {C::WR, "WR", "WR", K::Time, [](R r, Names) { return r.best.wr; }},
    {C::WRDiff, "WRDiff", "WR Diff", K::Time, [](R r, Names) { return r.best.wrDiff; }},
    {C::WRDiffPC, "WRDiffPC", "WR %", K::Percent, [](R r, Names) { return r.best.wrDiffPC; }},
    {C::Benchmark, "Benchmark", "Benchmark", K::Time, [](R r, Names) { return r.best.benchmark; }},
    {C::BenchmarkDiff, "BenchmarkDiff", "Benchmark Diff", K::Time,
     [](R r, Names) { return r.best.benchmarkDiff; }},
    {C::BenchmarkDiffPC, "BenchmarkDiffPC", "Benchmark %", K::Percent,
     [](R r, Names) { return r.best.benchmarkDiffPC; }},
    {C::OnlinePB, "OnlinePB", "Online PB", K::Time, [](R r, Names) { return r.best.onlinePB; }},
    {C::OnlinePBDiff, "OnlinePBDiff", "Online PB Diff", K::Time,
     [](R r, Names) { return r.best.onlinePBDiff; }},
    {C::TheoreticalBest, "TheoreticalBest", "Theoretical Best", K::Time,
     [](R r, Names) { return r.best.theoreticalBest; }},
    {C::TheoreticalBestDiff, "TheoreticalBestDiff", "Theoretical Best Diff", K::Time,
     [](R r, Names) { return r.best.theoreticalBestDiff; }},
    {C::Replay, "Replay", "Replay", K::Text,
     [](R r, Names) { return FileAccess::shownText(r.best.file); }},
    {C::Version, "Version", "Version", K::Text, [](R r, Names) { return r.best.version; }},
    {C::HLVC, "HLVC", "HLVC", K::Text, [](R r, Names) { return r.best.hlvc; }},
}};
// The same compile-time check: every id at its index, names unique, and a value function exactly
// on Date and Replays.
static_assert(ListColumns::wellFormed(Columns));

} // namespace

// Returns the shared constant table, so every caller sees the same entries in the same order.
const std::array<ListColumn<PersonalRecord>, PersonalRecordColumns::Count> &
PersonalRecordColumns::all()
{
    return Columns;
}
