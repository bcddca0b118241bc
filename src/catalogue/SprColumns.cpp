// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprColumns.h"

#include "base/DisplayTexts.h"
#include "replay/FileAccess.h"

namespace {

using Names = const DriverNameOptions &;
using C = SprColumns;
using K = CellKind;

// The entries follow the order of SprColumns::Column. The three Picture columns (WRIcon, Notes,
// Favourite) give an empty text and their flag as a number. Filesize shows a formatted size but
// gives the raw byte count as its value. Date gives the Julian day as its value, so two replays
// from the same day get equal values. File shows the text from FileAccess::shownText, not the
// stored name. The remaining Text, Time and Percent columns give only the row's stored text.
constexpr std::array<ListColumn<SprRow>, C::Count> Columns{{
    {C::MD5, "MD5", "MD5", K::Text, [](const SprRow &r, Names) { return r.md5; }},
    {C::PlayerName, "PlayerName", "Player Name", K::Text,
     [](const SprRow &r, Names) { return r.playerName; }},
    {C::Username, "Username", "Username", K::Text,
     [](const SprRow &r, Names) { return r.username; }},
    {C::WRIcon, "WRIcon", "WR Icon", K::Picture, [](const SprRow &, Names) { return QString(); },
     [](const SprRow &r) { return qint64(r.wrIcon); }},
    {C::File, "File", "File", K::Text,
     [](const SprRow &r, Names) { return FileAccess::shownText(r.file); }},
    {C::Filesize, "Filesize", "Filesize", K::Quantity,
     [](const SprRow &r, Names) { return DisplayTexts::formatFileSize64(r.filesize); },
     [](const SprRow &r) { return r.filesize; }},
    {C::Date, "Date", "Date", K::Date,
     [](const SprRow &r, Names) { return DisplayTexts::formatListDate(r.date); },
     [](const SprRow &r) { return r.date.toJulianDay(); }},
    {C::Notes, "Notes", "Notes", K::Picture, [](const SprRow &, Names) { return QString(); },
     [](const SprRow &r) { return qint64(r.notes); }},
    {C::HLVC, "HLVC", "HLVC", K::Text, [](const SprRow &r, Names) { return r.hlvc; }},
    // The caption as the driver-name setting stands at its default.
    {C::User, "User", "Username", K::Text, [](const SprRow &r, Names) { return r.user; }},
    {C::Version, "Version", "Version", K::Text, [](const SprRow &r, Names) { return r.version; }},
    {C::Car, "Car", "Car", K::Text, [](const SprRow &r, Names) { return r.car; }},
    {C::Track, "Track", "Track", K::Text, [](const SprRow &r, Names) { return r.track; }},
    {C::BLT, "BLT", "Best Lap Time", K::Time, [](const SprRow &r, Names) { return r.blt; }},
    {C::WR, "WR", "World Record", K::Time, [](const SprRow &r, Names) { return r.wr; }},
    {C::WRDiff, "WRDiff", "WR Diff.", K::Time, [](const SprRow &r, Names) { return r.wrDiff; }},
    {C::WRDiffPC, "WRDiffPC", "WR %", K::Percent,
     [](const SprRow &r, Names) { return r.wrDiffPC; }},
    {C::Benchmark, "Benchmark", "Benchmark", K::Time,
     [](const SprRow &r, Names) { return r.benchmark; }},
    {C::BenchmarkDiff, "BenchmarkDiff", "Benchmark Diff.", K::Time,
     [](const SprRow &r, Names) { return r.benchmarkDiff; }},
    {C::BenchmarkDiffPC, "BenchmarkDiffPC", "Benchmark %", K::Percent,
     [](const SprRow &r, Names) { return r.benchmarkDiffPC; }},
    {C::OnlinePB, "OnlinePB", "Online PB", K::Time,
     [](const SprRow &r, Names) { return r.onlinePB; }},
    {C::OnlinePBDiff, "OnlinePBDiff", "Online PB Diff.", K::Time,
     [](const SprRow &r, Names) { return r.onlinePBDiff; }},
    {C::TheoreticalBest, "TheoreticalBest", "Theoretical Best", K::Time,
     [](const SprRow &r, Names) { return r.theoreticalBest; }},
    {C::TheoreticalBestDiff, "TheoreticalBestDiff", "Theoretical Best Diff.", K::Time,
     [](const SprRow &r, Names) { return r.theoreticalBestDiff; }},
    {C::Favourite, "Favourite", "Favourite", K::Picture,
     [](const SprRow &, Names) { return QString(); },
     [](const SprRow &r) { return qint64(r.favourite); }},
}};
// The check runs while compiling, so a table that ListColumns::wellFormed rejects stops the build.
static_assert(ListColumns::wellFormed(Columns));

} // namespace

// Every call returns the same namespace-scope table, so the reference stays valid for the whole
// program.
const std::array<ListColumn<SprRow>, SprColumns::Count> &SprColumns::all()
{
    return Columns;
}
