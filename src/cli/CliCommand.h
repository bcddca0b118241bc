// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SprRow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CliContext;
class IniStore;
class NotesTable;
class ReferenceData;
class Settings;

namespace CliExit {
constexpr int Ok = 0;
constexpr int Failure = 1; // a file that cannot be used
constexpr int Usage = 2;   // wrong command line
} // namespace CliExit

// One command of the command-line tool. A new command is one file that returns its CliCommand,
// a declaration below, and an entry in the list in main.cpp.
struct CliCommand
{
    QString name;
    QString arguments; // as shown in the help, e.g. "FILE"
    QString summary;   // help text; lines after the first are indented by the help
    std::function<int(const QStringList &arguments, CliContext &context)> run;
};

CliCommand recordCommand();
CliCommand resultsCommand();
CliCommand listCommand();
CliCommand usageCommand();
CliCommand updateCommand();
CliCommand infoCommand();
CliCommand noteCommand();
CliCommand archiveCommand();
CliCommand hotlapsCommand();
CliCommand downloadCommand();
CliCommand exportCommand();
CliCommand trackMapCommand();
CliCommand compareCommand();
CliCommand bestCommand();
CliCommand starCommand();
CliCommand renameCommand();
CliCommand deleteCommand();
CliCommand tidyCommand();
CliCommand recordsCommand();
CliCommand progressCommand();
CliCommand rafCommand();
CliCommand traceCommand();
CliCommand deltaCommand();

// The option --detect-game-folder: prints the game folders found under the home folder (and in
// the platform's usual places), one per line; exit status 1 when there are none.
int detectGameFolders(const QStringList &arguments, CliContext &context);

// Shared by the commands that take one replay file.

// The single argument, or empty text after a usage error was reported.
QString singleFileArgument(const CliCommand &command, const QStringList &arguments,
                           CliContext &context);
// The absolute path with native separators, as the scans build replay paths; every byte of the
// argument is kept. A relative one stays relative when the working folder cannot be read.
QString replayPath(const QString &argument);
// Why a path is no replay of either kind, for the error line.
QString whyNotAReplay(const QString &path);
// The path of a single-player replay argument, or empty text after the reason was reported.
QString singlePlayerReplay(const QString &argument, CliContext &context);
// The game folder: the one given (--game-folder), which must be a folder, else the settings';
// ends with a separator. Empty text after the reason was reported.
QString gameFolderOf(const QString &given, const Settings &settings, CliContext &context);
// Opens the notes table of the data folder; says on stderr what went wrong or was moved aside.
bool openNotesTable(NotesTable &notes, CliContext &context);
// A car or track as the user names it: a code (any letter case) names its section's full name in
// the reference file at path; other text is taken as a full name.
QString fullNameOf(ReferenceData &reference, const QString &path, const QString &text);
// The single-player list's row of a replay argument, as the list builds it with the settings'
// names and the world records and personal bests of the tables; nothing after the reason was
// reported.
std::optional<SprRow> sprRowOf(const QString &argument, const Settings &settings,
                               const IniStore &wrIni, const IniStore &pbIni, CliContext &context);
