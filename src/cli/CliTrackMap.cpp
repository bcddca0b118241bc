// SPDX-License-Identifier: GPL-3.0-or-later
// "track-map": the track window's picture of a path file, written to a PNG or SVG file.
#include "base/IniStore.h"
#include "base/WholeFileWriter.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/ReferenceSheet.h"
#include "ops/TrackOutline.h"
#include "ops/TrackPicture.h"
#include "replay/FileAccess.h"
#include "replay/TrackPathFile.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// DefaultSide is used when --size is absent. Any given size must lie between SmallestSide and
// LargestSide, which parse checks.
constexpr int DefaultSide = 512;
constexpr int SmallestSide = 16;
// Four bytes a pixel: a picture this large already takes 64 MB while it is drawn.
constexpr int LargestSide = 4096;

// The parsed command line. side serves as both the width and the height in pixels, and svg is
// derived from the extension of out.
struct Options
{
    QString input;
    QString out;
    QString gameFolder;
    int side = DefaultSide;
    bool svg = false;
};

// Empty text when the command line is usable, else what is wrong with it.
QString parse(const QStringList &arguments, Options &options)
{
    // An option takes its value only when a non-empty argument follows it. Otherwise it falls into
    // the "--" branch and is reported as unexpected; ["--out"] alone gives: unexpected argument
    // "--out". A repeated option overwrites the earlier value. A second positional argument, or an
    // empty one, is rejected.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty();
        if (argument == QLatin1String("--out") && hasValue) {
            options.out = arguments.at(++i);
        } else if (argument == QLatin1String("--size") && hasValue) {
            bool number = false;
            options.side = arguments.at(++i).toInt(&number);
            // The size is checked as soon as it is read, so "--size 8" or "--size ten" stops
            // parsing with the 16 to 4096 message.
            if (!number || options.side < SmallestSide || options.side > LargestSide)
                return QStringLiteral("--size takes a number of pixels from %1 to %2")
                    .arg(SmallestSide)
                    .arg(LargestSide);
        } else if (argument == QLatin1String("--game-folder") && hasValue) {
            options.gameFolder = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--")) || !options.input.isEmpty() ||
                   argument.isEmpty()) {
            return QStringLiteral("unexpected argument \"") + argument + QLatin1Char('"');
        } else {
            options.input = argument;
        }
    }
    if (options.input.isEmpty())
        return QStringLiteral("no path file or track code given");
    if (options.out.isEmpty())
        return QStringLiteral("no --out FILE given");
    // The extension test ignores case: "map.SVG" selects SVG and "MAP.Png" selects PNG, while
    // "map.jpg" is an error. The check runs only after both input and out are known to be present.
    options.svg = options.out.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    if (!options.svg && !options.out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QStringLiteral("--out must name a .png or .svg file");
    return {};
}

// A track code has neither a dot nor a folder in it; anything else names a file.
bool isTrackCode(const QString &argument)
{
    // "BL1" and "AS1R" count as codes. "BL1.pth", "tracks/BL1" and "tracks\\BL1" are taken as
    // files.
    return !argument.contains(QLatin1Char('.')) && !argument.contains(QLatin1Char('/')) &&
           !argument.contains(QLatin1Char('\\'));
}

// The path file of a code, by the track window's search; empty after the reason was reported.
QString pathFileOfCode(const QString &code, const QString &givenFolder, CliContext &context)
{
    // The settings are loaded only to find the game folder when --game-folder is not given. An
    // empty result from gameFolderOf stops the lookup.
    IniStore settingsStore;
    Settings settings(settingsStore, context.dataFolder() + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    context.loadSettings(settings, settingsStore);
    const QString gameFolder = gameFolderOf(givenFolder, settings, context);
    if (gameFolder.isEmpty())
        return {};
    // An empty result from findPathFile is reported here, and the empty path is passed on to the
    // caller.
    const QString found = ReferenceSheet::findPathFile(gameFolder, code);
    if (found.isEmpty())
        context.error(QStringLiteral("no path file for track ") + code + QStringLiteral(" in ") +
                      gameFolder + QStringLiteral("data"));
    return found;
}

// The PNG is encoded into memory, not written to disk. An empty byte array reaches runTrackMap,
// which reports that the picture could not be made instead of writing the file.
QByteArray pngOf(const TrackOutline &outline, int side)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TrackPicture::image(outline, side).save(&buffer, "PNG");
    return bytes;
}

// The view box matches the size, so the SVG's user units are the same pixels TrackPicture draws in
// for the PNG. The title is the path file's base name.
QByteArray svgOf(const TrackOutline &outline, int side, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(side, side));
    generator.setViewBox(QRect(0, 0, side, side));
    generator.setTitle(title);
    QPainter painter(&generator);
    TrackPicture::paint(painter, outline, side);
    // end() finishes the SVG document in the buffer before bytes is returned.
    painter.end();
    return bytes;
}

int runTrackMap(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    Options options;
    const QString wrong = parse(arguments, options);
    if (!wrong.isEmpty()) {
        context.error(wrong + QStringLiteral("; usage: tarvane-cli ") + command.name +
                      QLatin1Char(' ') + command.arguments);
        return CliExit::Usage;
    }

    // A track code is resolved through the game folder. Anything else is taken as a path through
    // replayPath.
    QString path;
    if (isTrackCode(options.input)) {
        path = pathFileOfCode(options.input, options.gameFolder, context);
        if (path.isEmpty())
            return CliExit::Failure;
    } else {
        path = replayPath(options.input);
    }
    const TrackPathFile file = TrackPathFile::read(path);
    // On a failed read, the file's existence is checked to choose the message: "no such file" for
    // a missing file, or the reader's own error text otherwise.
    if (!file.isValid()) {
        const bool missing = !FileAccess::stampOf(path).exists;
        context.error(path + QStringLiteral(": ") +
                      (missing ? QStringLiteral("no such file") : file.errorText()));
        return CliExit::Failure;
    }
    // The third value grows with the side: 16.0 at 512 pixels and 128.0 at 4096.
    const TrackOutline outline = TrackOutline::build(file, options.side, options.side / 32.0);
    if (outline.isEmpty()) {
        context.error(path + QStringLiteral(": no nodes to draw"));
        return CliExit::Failure;
    }

    // Only a file is ever replaced: a folder, FIFO or device in its place stays as it is.
    const QString out = replayPath(options.out);
    // The target is checked before anything is drawn, so a folder or device in its place fails the
    // command early.
    const FileAccess::FileStamp existing = FileAccess::stampOf(out);
    if (existing.exists && !existing.regular) {
        context.error(out + QStringLiteral(": not a regular file; it is left as it is"));
        return CliExit::Failure;
    }
    // The SVG title comes from the path file, for example "BL1" for ".../BL1.pth".
    const QByteArray picture =
        options.svg ? svgOf(outline, options.side, QFileInfo(path).completeBaseName())
                    : pngOf(outline, options.side);
    QString reason;
    if (picture.isEmpty()) {
        reason = QStringLiteral("the picture could not be made");
    } else if (WholeFileWriter::write(out, picture, &reason)) {
        return CliExit::Ok;
    }
    context.error(out + QStringLiteral(": cannot write: ") + reason);
    return CliExit::Failure;
}

} // namespace

CliCommand trackMapCommand()
{
    CliCommand command;
    command.name = QStringLiteral("track-map");
    command.arguments = QStringLiteral(
        "PTH-FILE|TRACK-CODE --out FILE.png|FILE.svg [--size PIXELS] [--game-folder DIR]");
    command.summary = QStringLiteral(
        "Draws a track from the game's path file (either layout) as the track window does:\n"
        "the road, the outer limits, the pit lanes, the split lines and the finish line,\n"
        "on a transparent square of PIXELS (default 512, 16 to 4096). A TRACK-CODE (e.g.\n"
        "BL1, AS1R: no dot, no folder) is looked up in the game folder's data/smx/, then\n"
        "data/pth/, then anywhere under data/; the game folder is --game-folder or the\n"
        "program's. The picture replaces FILE only once it is complete; a FILE that is\n"
        "not a regular file is left alone.");
    // The copied command supplies the name and arguments used in the usage message.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runTrackMap(command, arguments, context);
    };
    return command;
}
