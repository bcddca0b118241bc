// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ResultColumns.h"

namespace {

using Names = const DriverNameOptions &;
using R = ResultColumns;
using K = CellKind;

// Zero is shown as "-" rather than "0", while the value function of the same column still gives
// the plain 0. For example, a start position of 0 shows "-" and a start position of 7 shows "7".
QString numberOrDash(int value)
{
    return value == 0 ? QStringLiteral("-") : QString::number(value);
}

// The entries follow the order of ResultColumns::Column. Each entry holds the column, its name and
// caption, its cell kind and a text function, and some entries also hold a value function. Picture
// columns give an empty text and carry their number only through the value function. Text and Time
// columns give only a text.
constexpr std::array<ListColumn<MprResultRow>, R::Count> Columns{{
    {R::Award, "Award", "Award Icon", K::Picture,
     [](const MprResultRow &, Names) { return QString(); },
     [](const MprResultRow &r) { return qint64(r.award); }},
    {R::StartPos, "StartPos", "Started", K::Number,
     [](const MprResultRow &r, Names) { return numberOrDash(r.startPos); },
     [](const MprResultRow &r) { return qint64(r.startPos); }},
    {R::Position, "Position", "Position", K::Number,
     [](const MprResultRow &r, Names) { return QString::number(r.position); },
     [](const MprResultRow &r) { return qint64(r.position); }},
    {R::Moved, "Moved", "Moved", K::Number,
     [](const MprResultRow &r, Names) { return numberOrDash(r.moved); },
     [](const MprResultRow &r) { return qint64(r.moved); }},
    {R::User, "User", "Player", K::Text,
     [](const MprResultRow &r, Names names) { return r.shownUser(names); }},
    {R::Car, "Car", "Car", K::Text, [](const MprResultRow &r, Names) { return r.car; }},
    {R::Completed, "Completed", "Completed", K::Text,
     [](const MprResultRow &r, Names) { return r.completed; }},
    {R::PitStops, "PitStops", "Pit Stops", K::Number,
     [](const MprResultRow &r, Names) { return QString::number(r.pitStops); },
     [](const MprResultRow &r) { return qint64(r.pitStops); }},
    {R::HandicapMass, "HandicapMass", "H'cap Mass", K::Number,
     [](const MprResultRow &r, Names) { return QString::number(r.handicapMass); },
     [](const MprResultRow &r) { return qint64(r.handicapMass); }},
    {R::IntakeRestriction, "IntakeRestriction", "Intake Res. %", K::Number,
     [](const MprResultRow &r, Names) { return QString::number(r.intakeRestriction); },
     [](const MprResultRow &r) { return qint64(r.intakeRestriction); }},
    {R::BLT, "BLT", "Best Lap Time", K::Time, [](const MprResultRow &r, Names) { return r.blt; }},
    {R::OT, "OT", "Overall Time", K::Time, [](const MprResultRow &r, Names) { return r.ot; }},
    {R::Diff, "Diff", "Difference", K::Time, [](const MprResultRow &r, Names) { return r.diff; }},
    {R::PlayerName, "PlayerName", "Player Name", K::Text,
     [](const MprResultRow &r, Names) { return r.playerName; }},
    {R::Username, "Username", "Username", K::Text,
     [](const MprResultRow &r, Names) { return r.username; }},
    {R::Penalty, "Penalty", "Penalty", K::Text,
     [](const MprResultRow &r, Names) { return r.penalty; }},
    {R::PenaltySeconds, "PenaltySeconds", "Penalty Time", K::Quantity,
     [](const MprResultRow &r, Names) {
         // A penalty of 0 shows "-", and any other penalty gets a unit, so 10 shows "10 s". The
         // value function gives the bare seconds.
         return r.penaltySeconds == 0 ? QStringLiteral("-")
                                      : QString::number(r.penaltySeconds) + QStringLiteral(" s");
     },
     [](const MprResultRow &r) { return qint64(r.penaltySeconds); }},
}};
// The check runs while compiling, so a table that ListColumns::wellFormed rejects stops the build
// instead of failing at run time.
static_assert(ListColumns::wellFormed(Columns));

} // namespace

// Every call returns the same table from namespace storage, so callers may keep the reference.
const std::array<ListColumn<MprResultRow>, ResultColumns::Count> &ResultColumns::all()
{
    return Columns;
}
