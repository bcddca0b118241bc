// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RafColumns.h"

#include "base/DisplayTexts.h"
#include "catalogue/DriverNames.h"
#include "replay/FileAccess.h"

namespace {

using Names = const DriverNameOptions &;
using C = RafColumns;
using K = CellKind;

// Table of the RAF list's columns in the order of RafColumns::Column: each entry holds the column
// number, two names, the cell kind and a function giving the cell's text from a row and the
// driver-name options. Sizes, dates and the two picture columns add a second function giving the
// number views sort by. The table is a constant, and all() returns a reference to it.
constexpr std::array<ListColumn<RafRow>, C::Count> Columns{{
    {C::MD5, "MD5", "MD5", K::Text, [](const RafRow &r, Names) { return r.md5; }},
    {C::File, "File", "File", K::Text,
     [](const RafRow &r, Names) { return FileAccess::shownText(r.file); }},
    {C::Filesize, "Filesize", "Filesize", K::Quantity,
     [](const RafRow &r, Names) { return DisplayTexts::formatFileSize64(r.filesize); },
     [](const RafRow &r) { return r.filesize; }},
    {C::Date, "Date", "Date", K::Date,
     [](const RafRow &r, Names) { return DisplayTexts::formatListDate(r.date); },
     [](const RafRow &r) { return r.date.toJulianDay(); }},
    {C::Notes, "Notes", "Notes", K::Picture, [](const RafRow &, Names) { return QString(); },
     [](const RafRow &r) { return qint64(r.notes); }},
    {C::Favourite, "Favourite", "Favourite", K::Picture,
     [](const RafRow &, Names) { return QString(); },
     [](const RafRow &r) { return qint64(r.favourite); }},
    // Colour codes as the driver-name setting shows them in the other lists.
    {C::PlayerName, "PlayerName", "Player", K::Text,
     [](const RafRow &r, Names names) {
         // The options come with each cell call, so the same row reads differently when the
         // driver-name setting changes.
         return DriverNames::shownPlayerName(r.playerName, names);
     }},
    {C::Car, "Car", "Car", K::Text, [](const RafRow &r, Names) { return r.car; }},
    {C::Track, "Track", "Track", K::Text, [](const RafRow &r, Names) { return r.track; }},
    {C::LapTime, "LapTime", "Lap Time", K::Time, [](const RafRow &r, Names) { return r.lapTime; }},
    {C::Splits, "Splits", "Splits", K::Text, [](const RafRow &r, Names) { return r.splits; }},
    {C::Hotlap, "Hotlap", "Hotlap", K::Text, [](const RafRow &r, Names) { return r.hotlap; }},
    {C::Version, "Version", "Version", K::Text, [](const RafRow &r, Names) { return r.version; }},
    {C::Damage, "Damage", "Damaged", K::Text, [](const RafRow &r, Names) { return r.damage; }},
}};
// Evaluated at compile time: a table that ListColumns::wellFormed rejects stops the build.
static_assert(ListColumns::wellFormed(Columns));

} // namespace

const std::array<ListColumn<RafRow>, RafColumns::Count> &RafColumns::all()
{
    return Columns;
}
