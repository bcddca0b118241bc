// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "base/UnixSignalQuitter.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "ops/ReplayArchive.h"
#include "settings/Settings.h"

#include <csignal>

namespace {

// The first argument that is no option is the archive and the rest are replays, each passed
// through replayPath; any other "--" option sets level to "?", which fails the check below as a
// usage error.
int runArchive(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    QString target;
    QStringList replays;
    QString level;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "--level" given last has no value, so it falls to the next branch and ends as a usage
        // error.
        if (argument == QLatin1String("--level") && i + 1 < arguments.size()) {
            level = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            level = QStringLiteral("?");
            break;
        } else if (target.isEmpty()) {
            target = argument;
        } else {
            replays.append(replayPath(argument));
        }
    }
    // Only these levels are accepted; an empty level means the settings' level is used.
    static const QStringList levels{"0", "1", "6", "9"};
    if (target.isEmpty() || replays.isEmpty() || (!level.isEmpty() && !levels.contains(level))) {
        context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                      QStringLiteral("; see tarvane-cli archive --help"));
        return CliExit::Usage;
    }

    IniStore settingsStore;
    // The default level and the in-memory choice come from Tarvane.ini in the data folder.
    Settings settings(settingsStore, context.dataFolder() + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    context.loadSettings(settings, settingsStore);
    ReplayArchive::Options options;
    options.level = level.isEmpty() ? settings.application.zipCompressionLevel : level.toInt();
    options.inMemory = settings.application.zipInMemory;

    ReplayArchive archive;
    bool created = false;
    int signalNumber = 0;
    {
        // Ctrl+C or a SIGTERM stops the archive, which then removes its partial files, and ends
        // the process by that signal as before.
        const UnixSignalQuitter quitter;
        created = archive.create(replayPath(target), replays, options, {},
                                 [] { return UnixSignalQuitter::receivedSignal() != 0; });
        // Read while the quitter is still in scope.
        signalNumber = UnixSignalQuitter::receivedSignal();
    }
    // The signal is raised again after the quitter's scope ends; if the process survives it, the
    // exit code is 128 plus the signal number, e.g. 143 for SIGTERM (15).
    if (signalNumber != 0) {
        ::raise(signalNumber);
        return 128 + signalNumber;
    }
    if (!created) {
        context.error(QStringLiteral("the archive could not be created: ") + archive.errorString());
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

} // namespace

CliCommand archiveCommand()
{
    CliCommand command;
    command.name = QStringLiteral("archive");
    command.arguments = QStringLiteral("OUT.zip REPLAY... [--level 0|1|6|9]");
    command.summary = QStringLiteral(
        "Packs the replays into the zip archive OUT.zip as the program's \"Create Archive\"\n"
        "does: one entry per replay in the order given, named by its file name, deflated\n"
        "at the level given or the settings' (0 stores). OUT.zip is replaced only by a\n"
        "complete archive; on any failure it is left as it was. A name holding control\n"
        "characters or bytes that are no UTF-8 is stored with those as %XX. Stopped by\n"
        "Ctrl+C or SIGTERM, it leaves no partial file.");
    // The command is captured by value so runArchive can put its name and arguments in the usage
    // message.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runArchive(command, arguments, context);
    };
    return command;
}
