// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Settings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class ReferenceData;
struct MprRow;
struct SprRow;

// What a pattern can name of one replay. A value the replay lacks is "-", as the lists show it.
struct RenameFields
{
    QString user;      // the LFSWorld user name, else the player name without colour codes
    QString player;    // as stored, colour codes kept (the pattern strips them)
    QString track;     // the short code, e.g. "BL1"
    QString trackName; // the full name
    QString car;       // the code, e.g. "XFG"
    QString lap;       // the lap as the lists show it, "1:32.665"
    QDate date;        // the file's day
    QString version;
};

// Renaming replays by a pattern of fields: {user}, {player}, {track}, {trackname}, {car}, {lap}
// (the game's digits), {date} (yyyy-MM-dd), {version} and {n} (a counter from 1 in the given
// order). The file keeps its extension; characters a file name cannot hold become "_". A preview
// gives every old and new name before anything moves; a name that exists on disk or comes
// earlier in the same batch gets " (2)", " (3)"... and no rename ever replaces a file.
namespace RenamePattern {

// The game's own naming.
inline const QString DefaultPattern = Settings::DefaultRenamePattern;
QStringList fieldNames();

// Why the pattern cannot name files ("unknown field {x}", an unclosed "{", nothing but blanks);
// empty when it can.
QString problem(const QString &pattern);

// The fields of a list's row; car and track codes come from the reference files.
RenameFields fieldsOf(const SprRow &row, ReferenceData &reference, const QString &carInfoPath,
                      const QString &trackInfoPath);
RenameFields fieldsOf(const MprRow &row, ReferenceData &reference, const QString &carInfoPath,
                      const QString &trackInfoPath);

// The name the pattern gives the replay whose file is oldName, before any clash counter.
QString newName(const QString &pattern, const RenameFields &fields, int n, const QString &oldName);

struct Source
{
    QString file; // as listed, without folder
    RenameFields fields;
    int number = 0; // {n}; 0 for its place in the list given
};

struct Step
{
    QString oldName;
    QString newName; // the same as oldName when the pattern names the file as it is
};

// The new names of the files of folder (ending with a separator), in order, counters added
// where a name is taken. Nothing moves. Empty for a pattern with a problem.
QList<Step> preview(const QString &pattern, const QString &folder, const QList<Source> &sources);

struct Outcome
{
    Step step; // newName as the file got it: a name taken since the preview moves on
               // to the next counter
    bool renamed = false;
    QString reason; // why it was not renamed, when it was to be
};

// Renames each file of the preview, one atomic step each that never replaces another file.
QList<Outcome> apply(const QString &folder, const QList<Step> &steps);

} // namespace RenamePattern
