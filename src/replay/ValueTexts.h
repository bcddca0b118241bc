// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts that stand for header numbers and times wherever a replay is shown or stored.
namespace ValueTexts {

// "%d:%02d.%03d"; minutes are not folded into hours, a negative count keeps its signs.
QString formatMilliseconds(qint64 ms);
// A lap as the game's file names write it: the digits of "%d:%02d.%03d" (1:32.665 → 132665).
QString lapDigits(qint64 ms);
// "0:00.000" for equal times, otherwise the millisecond form of t - base (no sign added).
QString formatTimeGap(qint64 base, qint64 t);
// The gap of a finisher who completed fewer laps than the winner: "+1 lap", "+N laps".
QString lapsBehindText(int laps);
// The split form "%d:%02d.%02d%01d" of four header bytes (-1 for a byte past the end).
QString splitText(int minutes, int seconds, int hundredths, int thousandths);

QString windText(int wind);
QString skillText(int skill);
QString raceLengthText(int numLapsHours);
// The penalties named by a result entry's confirm flags, joined by ", ": "Drive-through",
// "Stop-go", "+30 s", "+45 s", "Did not pit"; NoTime for none. Whether the result was mentioned
// or confirmed (flags 1 and 2) names no penalty.
QString penaltyText(int confirmFlags);
// Removes each "^" + digit pair; any other caret stays.
QString stripColourCodes(const QString &name);

// The text of a time that is not there, and of any other shown value that is missing.
inline const QString NoTime = QStringLiteral("-");

// The split form of four zero bytes: no split recorded. Also the gap of the first result.
inline constexpr QLatin1String NoSplit("0:00.000");

} // namespace ValueTexts
