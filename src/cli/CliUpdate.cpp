// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LFSWorldService.h"
#include "base/IniStore.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliLFSWorld.h"
#include "cli/CliUserInterface.h"
#include "commands/CommandTable.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QEventLoop>

namespace {

// Runs the request as the LFSWorld menu does and waits for its answer.
LFSWorldService::Result fetch(LFSWorldService &service, bool worldRecords)
{
    // The handler is connected before the request starts, so an answer emitted during the update
    // call is still caught. The finished flag then skips the event loop, which would otherwise
    // wait for a signal already sent. Each answer sets result, so the call returns the latest one.
    LFSWorldService::Result result;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&service, &LFSWorldService::requestFinished, &loop,
                     [&](const LFSWorldService::Result &answer) {
                         result = answer;
                         finished = true;
                         loop.quit();
                     });
    if (worldRecords)
        service.updateWorldRecords();
    else
        service.updatePersonalBests();
    if (!finished)
        loop.exec();
    return result;
}

// The exit status of an answer that stored nothing; Ok for one that was stored.
int failureStatus(const LFSWorldService::Result &result, CliContext &context)
{
    // The service has already shown its message for every outcome but a missing answer file.
    const int status = exitStatusOf(result.outcome);
    // A Failure with no detail is the one case left without a message, so the generic text is
    // written for it. Every other status is returned as it is.
    if (status == CliExit::Failure && result.detail.isEmpty())
        context.error(QStringLiteral("LFSWorld sent no answer"));
    return status;
}

// Says where the records went and keeps the update time, which the program shows in its status
// bar; settings of a data version the program would reset are left as they are.
int reportStored(const LFSWorldService::Result &result, bool worldRecords,
                 const QString &dataFolder, Settings &settings, IniStore &settingsStore,
                 bool settingsCurrent, CliContext &context)
{
    // When the settings are not current, nothing is written, timeSaved stays true and the command
    // succeeds. Otherwise only the one key under Application is written, from the value held in
    // settings, and then the whole store is saved.
    bool timeSaved = true;
    if (settingsCurrent) {
        settingsStore.writeInteger(
            QStringLiteral("Application"),
            worldRecords ? QStringLiteral("WRLastUpdated") : QStringLiteral("PBLastUpdated"),
            worldRecords ? settings.application.wrLastUpdated : settings.application.pbLastUpdated);
        timeSaved = settingsStore.save();
    }
    // The noun follows the count: 1 gives "Stored 1 world record in <data folder>wr.ini", and 5
    // gives "world records".
    const QString what = worldRecords ? (result.records == 1 ? QStringLiteral("world record")
                                                             : QStringLiteral("world records"))
                                      : (result.records == 1 ? QStringLiteral("personal best")
                                                             : QStringLiteral("personal bests"));
    context.print(QStringLiteral("Stored %1 %2 in %3\n")
                      .arg(result.records)
                      .arg(what, dataFolder + (worldRecords ? QStringLiteral("wr.ini")
                                                            : QStringLiteral("pb.ini"))));
    // A failed save is reported after the "Stored" line, because the records themselves were
    // already stored. Only the exit status shows the failure.
    if (!timeSaved) {
        context.error(QStringLiteral("the update time could not be saved to %1: %2")
                          .arg(settingsStore.fileName(), settingsStore.errorString()));
        return CliExit::Failure;
    }
    return CliExit::Ok;
}

int runUpdate(const QStringList &arguments, CliContext &context)
{
    // Exactly one argument, "wr" or "pb", is accepted; anything else is a usage error.
    if (arguments.size() != 1 ||
        (arguments.first() != QLatin1String("wr") && arguments.first() != QLatin1String("pb"))) {
        context.error(QStringLiteral("expected \"wr\" or \"pb\"; see tarvane-cli update --help"));
        return CliExit::Usage;
    }
    const bool worldRecords = arguments.first() == QLatin1String("wr");

    const QString dataFolder = context.dataFolder();
    IniStore settingsStore;
    Settings settings(settingsStore, dataFolder + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    // Whether the settings are current is kept for reportStored, which decides from it whether to
    // write back.
    const bool settingsCurrent = context.loadSettings(settings, settingsStore);
    // The override is applied before the account check, so a key from the environment satisfies
    // it.
    applyIdentKeyOverride(settings);
    // The check is told whether this is a personal-best update. A missing account ends the command
    // as a usage error, before any request is made.
    if (!hasAccount(settings, !worldRecords, context))
        return CliExit::Usage;

    CommandTable commands;
    // Both record stores are opened whichever update runs; the service is handed both.
    IniStore iniWR(dataFolder + QStringLiteral("wr.ini"));
    IniStore iniPB(dataFolder + QStringLiteral("pb.ini"));
    CliUserInterface ui(context);
    NoViewState view;
    LFSWorldService service(commands, settings, iniWR, iniPB, ui, view, context.reference(),
                            dataFolder, context.trackInfoPath());
    // fetch blocks until the service answers. A non-Ok status returns before anything is printed
    // or saved.
    const LFSWorldService::Result result = fetch(service, worldRecords);
    const int status = failureStatus(result, context);
    if (status != CliExit::Ok)
        return status;
    return reportStored(result, worldRecords, dataFolder, settings, settingsStore, settingsCurrent,
                        context);
}

} // namespace

CliCommand updateCommand()
{
    CliCommand command;
    command.name = QStringLiteral("update");
    command.arguments = QStringLiteral("wr|pb");
    command.summary = QStringLiteral(
        "Fetches the world records (wr) or your personal bests (pb) from LFSWorld, as the\n"
        "program's LFSWorld menu does, and stores them in wr.ini / pb.ini in the data folder;\n"
        "the world records' split times go to wrsplits.ini beside wr.ini.\n"
        "Uses the settings' ServiceURL, ident key and user name; TARVANE_IDENT_KEY, when set,\n"
        "replaces the stored ident key. Exit status: 0 stored, 1 transfer failed, 2 ident key\n"
        "or user name missing, 3 LFSWorld asked to wait (tarpit), 4 LFSWorld sent no data (an\n"
        "error text, no record, or far more than a real table).");
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runUpdate(arguments, context);
    };
    return command;
}
