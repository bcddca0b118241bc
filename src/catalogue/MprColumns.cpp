// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MprColumns.h"

#include "base/DisplayTexts.h"
#include "replay/FileAccess.h"

namespace {

using Names = const DriverNameOptions &;
using C = MprColumns;
using K = CellKind;

// The multiplayer list's columns, one entry per MprColumns id and in id order: id, stable name,
// caption, cell kind, text function and, for the kinds that have one, a value function. Filesize,
// Date, Starters, Finishers, RaceStart and Favourite give values for sorting and the exports; the
// other cells only return stored texts. User goes through shownUser, so a change of the
// driver-name options shows at once without a rebuild. Favourite has no text and its value is 1 or
// 0 from the row's flag.
constexpr std::array<ListColumn<MprRow>, C::Count> Columns{{
    {C::File, "File", "File", K::Text,
     [](const MprRow &r, Names) { return FileAccess::shownText(r.file); }},
    {C::Filesize, "Filesize", "Filesize", K::Quantity,
     [](const MprRow &r, Names) { return DisplayTexts::formatFileSize64(r.filesize); },
     [](const MprRow &r) { return r.filesize; }},
    {C::Date, "Date", "Date", K::Date,
     [](const MprRow &r, Names) { return DisplayTexts::formatListDate(r.date); },
     [](const MprRow &r) { return r.date.toJulianDay(); }},
    {C::User, "User", "Winner", K::Text,
     [](const MprRow &r, Names names) { return r.shownUser(names); }},
    {C::Version, "Version", "Version", K::Text, [](const MprRow &r, Names) { return r.version; }},
    {C::Car, "Car", "Car", K::Text, [](const MprRow &r, Names) { return r.car; }},
    {C::Track, "Track", "Track", K::Text, [](const MprRow &r, Names) { return r.track; }},
    {C::Wind, "Wind", "Wind", K::Text, [](const MprRow &r, Names) { return r.wind; }},
    {C::Starters, "Starters", "Starters", K::Number,
     [](const MprRow &r, Names) { return QString::number(r.starters); },
     [](const MprRow &r) { return qint64(r.starters); }},
    {C::Finishers, "Finishers", "Finishers", K::Number,
     [](const MprRow &r, Names) { return QString::number(r.finishers); },
     [](const MprRow &r) { return qint64(r.finishers); }},
    {C::Duration, "Duration", "Duration", K::Text,
     [](const MprRow &r, Names) { return r.duration; }},
    {C::Completed, "Completed", "Completed", K::Text,
     [](const MprRow &r, Names) { return r.completed; }},
    {C::BLT, "BLT", "Best Lap Time", K::Time, [](const MprRow &r, Names) { return r.blt; }},
    {C::OT, "OT", "Overall Time", K::Time, [](const MprRow &r, Names) { return r.ot; }},
    {C::PlayerName, "PlayerName", "Player Name", K::Text,
     [](const MprRow &r, Names) { return r.playerName; }},
    {C::Username, "Username", "Username", K::Text,
     [](const MprRow &r, Names) { return r.username; }},
    {C::RaceStart, "RaceStart", "Race Start", K::Moment,
     [](const MprRow &r, Names) { return r.raceStartText(); },
     [](const MprRow &r) { return r.raceStart; }},
    {C::Favourite, "Favourite", "Favourite", K::Picture,
     [](const MprRow &, Names) { return QString(); },
     [](const MprRow &r) { return qint64(r.favourite); }},
}};
// Checked at compile time: an entry out of id order, a name used twice, a missing text function,
// or a value function on the wrong kind stops the build. For example, swapping the Car and Track
// entries would put id 6 at index 5 and fail.
static_assert(ListColumns::wellFormed(Columns));

} // namespace

// Hands out the one table built at compile time; callers get a reference to it rather than a copy
// of their own.
const std::array<ListColumn<MprRow>, MprColumns::Count> &MprColumns::all()
{
    return Columns;
}
