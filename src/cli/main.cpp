// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppFolders.h"
#include "base/HeapTuning.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/FileAccess.h"

#include <QCoreApplication>

#ifdef TARVANE_CLI_LOCAL_COMMANDS
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

// Each command prints as "  name arguments", then every summary line indented by six spaces.
// Splitting on '\n' keeps multi-line summaries aligned. Passed a one-element list, it gives the
// help of that command alone.
QString helpText(const QList<CliCommand> &commands)
{
    QString text = QStringLiteral("Usage: tarvane-cli COMMAND [ARGUMENTS]\n"
                                  "       tarvane-cli COMMAND --help\n"
                                  "\n"
                                  "Reads Live for Speed replays without the desktop program.\n"
                                  "\n"
                                  "Commands:\n");
    for (const CliCommand &command : commands) {
        const QString head =
            QStringLiteral("  ") + command.name + QLatin1Char(' ') + command.arguments;
        text += head + QLatin1Char('\n');
        for (const QString &line : command.summary.split(QLatin1Char('\n')))
            text += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help            Shows this help.\n"
        "  --version             Shows the version.\n"
        "  --detect-game-folder  Prints the Live for Speed folders found under the home\n"
        "                        folder (Wine prefixes included), one per line.\n"
        "\n"
        "Output is UTF-8. Reference data (trackinfo.ini, carinfo.ini) is read from the\n"
        "program data folder: <exe dir>/data/, else <exe dir>/../share/tarvane/data/.\n"
        "\n"
        "Exit status: 0 success, 1 a file that cannot be used or a failed transfer, 2 a wrong\n"
        "command line or missing ident key, 3 the statistics service asked to wait, 4 an\n"
        "answer that is not data.\n");
    return text;
}

bool isHelp(const QString &argument)
{
    // "help" counts as well as "-h" and "--help", both as the first argument and after a command.
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("help");
}

#ifdef TARVANE_CLI_LOCAL_COMMANDS
// The program that runs everything else: beside this one in a build, in libexec installed.
QString wholeProgram(const QString &executableDir)
{
    // The copy beside this executable wins if it can be executed. The libexec path is returned
    // unchecked, so a missing program shows up as a failed execv.
    const QString beside = executableDir + QStringLiteral("/" TARVANE_CLI_WHOLE_PROGRAM);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(executableDir +
                           QStringLiteral("/../libexec/" TARVANE_CLI_WHOLE_PROGRAM));
}

// The first argument is decoded with the local 8-bit codec and compared exactly with each command
// name. "--help" and "--version" are not names, so they go to the whole program.
bool isLocalCommand(const char *argument, const QList<CliCommand> &commands)
{
    const QString name = QString::fromLocal8Bit(argument);
    return std::any_of(commands.cbegin(), commands.cend(),
                       [&name](const CliCommand &command) { return command.name == name; });
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    // Called first, before the application object or any command is built.
    HeapTuning::preferHugePages();
#ifdef TARVANE_CLI_LOCAL_COMMANDS
    // The commands that only read and write local files run in this program, which loads
    // neither the network, the zip nor the drawing libraries: a list of thousands of replays
    // would spend a good part of its time loading them. The help, which names every command,
    // and the other commands are the whole program's, started in place of this one with the
    // same arguments.
    const QList<CliCommand> commands{
        recordCommand(), resultsCommand(), listCommand(),    usageCommand(),   infoCommand(),
        noteCommand(),   exportCommand(),  compareCommand(), bestCommand(),    starCommand(),
        renameCommand(), deleteCommand(),  tidyCommand(),    recordsCommand(), progressCommand(),
        rafCommand(),    traceCommand(),   deltaCommand()};
    QCoreApplication app(argc, argv);
    // No arguments at all also goes to the whole program, which then reports the missing command
    // itself.
    if (argc < 2 || !isLocalCommand(argv[1], commands)) {
        const QString whole = wholeProgram(QCoreApplication::applicationDirPath());
        // execv replaces this process with the same argv, argv[0] included, and returns only if it
        // failed. The error then uses a context built with an empty data folder, since only its
        // error output is needed.
        execv(QFile::encodeName(whole).constData(), argv);
        CliContext(QString()).error(QStringLiteral("cannot start ") + whole + QStringLiteral(": ") +
                                    QString::fromLocal8Bit(std::strerror(errno)));
        return CliExit::Failure;
    }
#else
    QCoreApplication app(argc, argv);
    const QList<CliCommand> commands{
        recordCommand(), resultsCommand(),  listCommand(),    usageCommand(),   updateCommand(),
        infoCommand(),   noteCommand(),     archiveCommand(), hotlapsCommand(), downloadCommand(),
        exportCommand(), trackMapCommand(), compareCommand(), bestCommand(),    starCommand(),
        renameCommand(), deleteCommand(),   tidyCommand(),    recordsCommand(), progressCommand(),
        rafCommand(),    traceCommand(),    deltaCommand()};
#endif
    // The context is given the program data folder, where the help says the reference data is
    // read.
    CliContext context(AppFolders::programDataFolder(QCoreApplication::applicationDirPath()));

#ifdef Q_OS_WIN
    // On Windows the arguments come from Qt's own decoding.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
#else
    // File names keep every byte, whatever the locale makes of them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileAccess::decodeName(QByteArray(argv[i])));
#endif
    if (arguments.isEmpty()) {
        context.error(QStringLiteral("no command given; see tarvane-cli --help"));
        return CliExit::Usage;
    }
    // Help, --version and --detect-game-folder are recognised only as the first argument. After a
    // command name they go to that command.
    if (isHelp(arguments.first())) {
        context.print(helpText(commands));
        return CliExit::Ok;
    }
    if (arguments.first() == QLatin1String("--version")) {
        context.print(QStringLiteral("tarvane-cli " TARVANE_VERSION "\n"));
        return CliExit::Ok;
    }
    // The arguments after the option are passed on to the folder detection.
    if (arguments.first() == QLatin1String("--detect-game-folder"))
        return detectGameFolders(arguments.mid(1), context);
    // Names must match exactly. "list --help" prints list's help alone, but "list --help x" goes
    // to list's own run with both arguments.
    for (const CliCommand &command : commands) {
        if (command.name != arguments.first())
            continue;
        if (arguments.size() == 2 && isHelp(arguments.at(1))) {
            context.print(helpText({command}));
            return CliExit::Ok;
        }
        return command.run(arguments.mid(1), context);
    }
    // An unknown command is a usage error, with its name quoted as given.
    context.error(QStringLiteral("unknown command \"") + arguments.first() +
                  QStringLiteral("\"; see tarvane-cli --help"));
    return CliExit::Usage;
}
