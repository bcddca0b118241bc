// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct MprRow;
struct SprRow;

// Game versions of replays: their order, which ones count as obsolete, and which ones store
// extended race results. A version is "0." + minor number + letter + optional test-patch
// number ("0.5X", "0.5Z28", "0.6B", "0.7F"); later majors ("1.0A") follow the same form.
namespace ReplayVersions {

// -1, 0 or 1 as a is older than, equal to or newer than b: by major and minor number, letter,
// patch number. Texts of another form fall back to comparing what follows "0.5" letter-wise.
int compareVersions(const QString &a, const QString &b);

// The version equals the minimum or is older; never for an empty version or an inactive
// highlight.
bool isObsolete(const QString &version, bool highlightActive, const QString &minimumVersion);

// The versions of every single-player row and multiplayer main row, empty ones skipped.
QStringList collectVersions(const std::vector<SprRow> &sprRows, const std::vector<MprRow> &mprRows);

// Each distinct version once, newest first: the choices for the obsolete minimum.
QStringList versionChoices(const QStringList &versions);

// Multiplayer results carry grid position, handicap mass and intake restriction from 0.5X9 on.
bool hasExtendedResults(const QString &gameVersion);

} // namespace ReplayVersions
