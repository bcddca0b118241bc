// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommand.h"

#include "cli/CliContext.h"

#include "base/AppFolders.h"
#include "catalogue/SprListBuilder.h"
#include "replay/FileAccess.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFile.h"
#include "replay/SprHeaderReader.h"
#include "settings/Settings.h"

#include <QDir>

#include <cerrno>
#include <cstring>

// Exactly one non-empty argument is accepted. None, two, or an empty string gives the usage error,
// for example "x takes one FILE; see tarvane-cli --help" for a command named x with arguments
// "FILE".
QString singleFileArgument(const CliCommand &command, const QStringList &arguments,
                           CliContext &context)
{
    if (arguments.size() == 1 && !arguments.first().isEmpty())
        return arguments.first();
    context.error(command.name + QStringLiteral(" takes one ") + command.arguments +
                  QStringLiteral("; see tarvane-cli --help"));
    return {};
}

QString replayPath(const QString &argument)
{
    // Text work only: Qt's file-name handling would lose bytes that are no UTF-8.
    QString path = argument;
    // cleanPath folds "." and ".." as text only. For example, "a/../b.spr" with working folder
    // /home/u becomes /home/u/b.spr, with native separators on Windows.
    if (QDir::isRelativePath(path)) {
        // A removed working folder has no path: one from the root would name another file.
        const QString workingFolder = FileAccess::currentFolder();
        if (!workingFolder.isEmpty())
            path = workingFolder + QLatin1Char('/') + path;
    }
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString gameFolderOf(const QString &given, const Settings &settings, CliContext &context)
{
    QString gameFolder = given;
    // A given folder takes priority. The settings' folder is used only when none was given, and
    // only the given one is checked for being a folder.
    if (gameFolder.isEmpty()) {
        gameFolder = settings.application.lfsRootPath;
        if (gameFolder.isEmpty()) {
            context.error(QStringLiteral("no game folder: give --game-folder DIR, or set the "
                                         "game folder in the program"));
            return {};
        }
    } else {
        const FileAccess::FileStamp folder = FileAccess::stampOf(gameFolder);
        if (!folder.directory) {
            // The file stamp tells an existing non-folder apart from a missing path, so the
            // message says which.
            context.error(gameFolder + (folder.exists ? QStringLiteral(": not a folder")
                                                      : QStringLiteral(": no such folder")));
            return {};
        }
    }
    return AppFolders::withTrailingSeparator(replayPath(gameFolder));
}

QString whyNotAReplay(const QString &path)
{
    int error = 0;
    // The checks go from the stat to the file's content. The first one that fails gives the
    // reason.
    const FileAccess::FileStamp stamp = FileAccess::stampOf(path, &error);
    if (!stamp.exists)
        return path + (error == ENOENT || error == ENOTDIR
                           ? QStringLiteral(": no such file")
                           : QStringLiteral(": cannot open: ") +
                                 QString::fromLocal8Bit(std::strerror(error)));
    if (!stamp.regular)
        return path + QStringLiteral(": not a regular file");
    // A line break in the name is refused because a record is written one per line.
    if (path.contains(QLatin1Char('\n')))
        return path + QStringLiteral(": a file name with a line break cannot be carried in a "
                                     "record");
    // A read attempt tells a file that cannot be opened apart from one that opens; only then is
    // the content itself given as the reason.
    const FileAccess::FileContent content = FileAccess::read(path, 0, false);
    if (content.error != 0)
        return path + QStringLiteral(": cannot open: ") +
               QString::fromLocal8Bit(std::strerror(content.error));
    return path + QStringLiteral(": not a Live for Speed replay");
}

QString singlePlayerReplay(const QString &argument, CliContext &context)
{
    const QString path = replayPath(argument);
    // A multiplayer replay gets its own message. Only a file of neither kind goes on to
    // whyNotAReplay for a reason.
    switch (ReplayFile::kind(path)) {
    case ReplayKind::SinglePlayer:
        return path;
    case ReplayKind::Multiplayer:
        context.error(path + QStringLiteral(": a multiplayer replay; only single-player replays "
                                            "have this"));
        return {};
    case ReplayKind::None:
        break;
    }
    context.error(whyNotAReplay(path));
    return {};
}

QString fullNameOf(ReferenceData &reference, const QString &path, const QString &text)
{
    // The first section whose name matches case-insensitively gives its FullName value. For
    // example, "xfg" finds a section "XFG".
    for (const QString &section : reference.sections(path))
        if (section.compare(text, Qt::CaseInsensitive) == 0)
            return reference.value(path, section, QStringLiteral("FullName"));
    return text;
}

std::optional<SprRow> sprRowOf(const QString &argument, const Settings &settings,
                               const IniStore &wrIni, const IniStore &pbIni, CliContext &context)
{
    const QString path = singlePlayerReplay(argument, context);
    if (path.isEmpty())
        return std::nullopt;
    // The replay is read into one record and put through the same list builder as the catalogue,
    // so the row matches what "list spr" shows.
    const SprFileRead read =
        SprHeaderReader(context.reference(), context.trackInfoPath()).read(path);
    // The game folder is left empty here; only the settings' naming and the reference files matter
    // for one row.
    const ListBuildOptions options = ListBuildOptions::fromSettings(
        settings, QString(), context.carInfoPath(), context.trackInfoPath());
    const SprList list =
        SprListBuilder(context.reference(), options).buildSPRList({read.record}, wrIni, pbIni, {});
    // The builder gives no row for a record it could not use, so whyNotAReplay is asked for the
    // reason.
    if (list.rows.empty()) {
        context.error(whyNotAReplay(path));
        return std::nullopt;
    }
    return list.rows.front();
}
