// SPDX-License-Identifier: GPL-3.0-or-later
// "hotlaps" and "download": the ranks views and the replay downloads of the program, run
// through the same controller without a window.
#include "app/HotlapsController.h"
#include "app/LFSWorldService.h"
#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "catalogue/HotlapColumns.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliLFSWorld.h"
#include "cli/CliUserInterface.h"
#include "commands/CommandTable.h"
#include "replay/ReferenceData.h"
#include "settings/Settings.h"

#include <QDir>
#include <QEventLoop>

#include <memory>
#include <optional>

namespace {

// The controller over the data folder's settings and tables.
class Session final
{
public:
    // The members are built in declaration order, not the order of this list. m_settings uses
    // m_settingsStore and m_dataFolder, so both must stay declared above it.
    Session(CliContext &context, const QString &gameFolder)
        : m_dataFolder(context.dataFolder()),
          m_settings(m_settingsStore, m_dataFolder + QStringLiteral("Tarvane.ini"),
                     Settings::cipherKeyFromInstallation(context.programDataFolder())),
          m_iniWR(m_dataFolder + QStringLiteral("wr.ini")),
          m_iniPB(m_dataFolder + QStringLiteral("pb.ini")), m_ui(context)
    {
        // Whether the file could be used is ignored here: unreadable settings leave the defaults.
        // The override comes after loading, so TARVANE_IDENT_KEY wins over the stored key.
        context.loadSettings(m_settings, m_settingsStore);
        applyIdentKeyOverride(m_settings);
        // An empty game folder argument falls back to the folder stored in the settings. If that
        // is empty too, m_gameFolder stays empty.
        m_gameFolder = gameFolder.isEmpty() ? m_settings.application.lfsRootPath : gameFolder;
        if (!m_gameFolder.isEmpty())
            m_gameFolder = AppFolders::withTrailingSeparator(replayPath(m_gameFolder));
        // Both stores are loaded before the service and the controller receive them.
        m_iniWR.load();
        m_iniPB.load();
        // The service and the controller hold references to the members above. They are declared
        // last, so they are destroyed first, before anything they refer to.
        m_service = std::make_unique<LFSWorldService>(m_commands, m_settings, m_iniWR, m_iniPB,
                                                      m_ui, m_view, context.reference(),
                                                      m_dataFolder, context.trackInfoPath());
        // The game-folder lambda reads m_gameFolder through this each time it is called, not once
        // here. The empty braces leave those services out.
        m_hotlaps = std::make_unique<HotlapsController>(
            HotlapsController::Services{m_commands,
                                        m_settings,
                                        m_ui,
                                        m_view,
                                        context.reference(),
                                        m_iniWR,
                                        *m_service,
                                        {},
                                        m_dataFolder,
                                        context.carInfoPath(),
                                        context.trackInfoPath(),
                                        [this] { return m_gameFolder; },
                                        {},
                                        {}});
    }

    Settings &settings() { return m_settings; }
    HotlapsController &hotlaps() { return *m_hotlaps; }
    const IniStore &iniWR() const { return m_iniWR; }
    const IniStore &iniPB() const { return m_iniPB; }

    // Starts a request and waits for its end; nothing when none was started.
    std::optional<HotlapsController::Result> run(const std::function<bool()> &start)
    {
        // The handler is connected before start(), because finished may be emitted while start()
        // is still running. The connection is tied to loop, so it ends when run returns.
        std::optional<HotlapsController::Result> result;
        QEventLoop loop;
        QObject::connect(m_hotlaps.get(), &HotlapsController::finished, &loop,
                         [&](const HotlapsController::Result &answer) {
                             result = answer;
                             loop.quit();
                         });
        // When no request started, run returns nothing. The callers turn that into Usage.
        if (!start())
            return std::nullopt;
        // exec is skipped when the answer came during start(). A quit() before exec() would not
        // end the loop, and it would wait forever.
        if (!result)
            loop.exec();
        return result;
    }

private:
    // The per-user data folder with its trailing separator; the three file paths are formed from
    // it.
    QString m_dataFolder;
    IniStore m_settingsStore;
    Settings m_settings;
    CommandTable m_commands;
    IniStore m_iniWR;
    IniStore m_iniPB;
    CliUserInterface m_ui;
    // Stands in for the window that the enabling rule asks about.
    NoViewState m_view;
    QString m_gameFolder;
    std::unique_ptr<LFSWorldService> m_service;
    std::unique_ptr<HotlapsController> m_hotlaps;
};

// The view's captions, then its rows.
void printRows(CliContext &context,
               const std::array<ListColumn<QStringList>, HotlapColumns::Count> &columns,
               const QList<QStringList> &rows)
{
    // The captions are the program's own text and are not escaped.
    QStringList header;
    for (const ListColumn<QStringList> &column : columns)
        header << QLatin1String(column.caption);
    context.print(header.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    // Racer names come from the network: escaped within their cell like every outside text.
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells << terminalText(cell);
        context.print(cells.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
}

int runHotlaps(const QStringList &arguments, CliContext &context)
{
    // The argument counts are exact: "chart XFG BL1" is three arguments, "mine" is one, and
    // anything else is a usage error.
    const QString what = arguments.value(0);
    const bool chart = what == QLatin1String("chart") && arguments.size() == 3;
    if (!chart && !(what == QLatin1String("mine") && arguments.size() == 1)) {
        context.error(QStringLiteral("expected \"chart CAR TRACK\" or \"mine\"; see tarvane-cli "
                                     "hotlaps --help"));
        return CliExit::Usage;
    }
    // An empty game folder means the one stored in the settings.
    Session session(context, {});
    // Both need the ident key; only "mine" also needs the user name.
    if (!hasAccount(session.settings(), !chart, context))
        return CliExit::Usage;
    HotlapsController &hotlaps = session.hotlaps();
    // The lambda returns whether a request was started. Car and track go through fullNameOf with
    // their info files.
    const std::optional<HotlapsController::Result> result = session.run([&] {
        if (!chart)
            return hotlaps.requestMyHotlaps();
        ReferenceData &reference = context.reference();
        return hotlaps.requestChart(
            fullNameOf(reference, context.carInfoPath(), arguments.at(1)),
            fullNameOf(reference, context.trackInfoPath(), arguments.at(2)));
    });
    if (!result)
        return CliExit::Usage;
    // Tarpit, NotData and other failures return their status without printing rows.
    const int status = exitStatusOf(result->outcome);
    if (status != CliExit::Ok)
        return status;
    // A detail still goes to stderr when the request succeeded, so the rows on stdout stay clean.
    if (!result->detail.isEmpty())
        context.error(result->detail);
    if (chart)
        printRows(context, HotlapColumns::chart(), hotlaps.chartRows());
    else
        printRows(context, HotlapColumns::mine(), hotlaps.myHotlapRows());
    return CliExit::Ok;
}

int runDownload(const QStringList &arguments, CliContext &context)
{
    // The first --game-folder and its value are taken out wherever they stand: "wr a.spr
    // --game-folder D" leaves wr and a.spr. When the option is last, it stays, and the count check
    // fails.
    QStringList rest = arguments;
    QString gameFolder;
    const qsizetype option = rest.indexOf(QStringLiteral("--game-folder"));
    if (option >= 0 && option + 1 < rest.size()) {
        gameFolder = rest.at(option + 1);
        rest.remove(option, 2);
    }
    const QString what = rest.value(0);
    if (rest.size() != 2 || (what != QLatin1String("wr") && what != QLatin1String("hotlap"))) {
        context.error(QStringLiteral("expected \"wr REPLAY\" or \"hotlap ID\"; see tarvane-cli "
                                     "download --help"));
        return CliExit::Usage;
    }
    const bool worldRecord = what == QLatin1String("wr");
    Session session(context, gameFolder);
    // Only a hotlap download needs the user name.
    if (!hasAccount(session.settings(), !worldRecord, context))
        return CliExit::Usage;
    HotlapsController &hotlaps = session.hotlaps();

    std::function<bool()> start;
    if (worldRecord) {
        const std::optional<SprRow> row =
            sprRowOf(rest.at(1), session.settings(), session.iniWR(), session.iniPB(), context);
        // sprRowOf reports its own reason, so a missing row returns Failure without another
        // message here.
        if (!row)
            return CliExit::Failure;
        // row is copied into the lambda. hotlaps is a reference, which is fine because session.run
        // calls the lambda in this scope.
        start = [&hotlaps, row] { return hotlaps.downloadWorldRecord(*row); };
    } else {
        // The views are loaded so that myHotlapRows holds rows to search. The ID is compared with
        // each row's first cell, and the last match wins.
        hotlaps.loadViews();
        QStringList hotlap;
        for (const QStringList &row : hotlaps.myHotlapRows())
            if (row.value(0) == rest.at(1))
                hotlap = row;
        if (hotlap.isEmpty()) {
            context.error(QStringLiteral("hotlap %1 is not in your hotlaps; run tarvane-cli "
                                         "hotlaps mine first")
                              .arg(rest.at(1)));
            return CliExit::Usage;
        }
        start = [&hotlaps, hotlap] { return hotlaps.downloadHotlap(hotlap); };
    }
    const std::optional<HotlapsController::Result> result = session.run(start);
    if (!result)
        return CliExit::Usage;
    const int status = exitStatusOf(result->outcome);
    // The downloaded file's path goes to stdout only on success, with native separators.
    if (status == CliExit::Ok)
        context.print(QDir::toNativeSeparators(result->path) + QLatin1Char('\n'));
    return status;
}

// Shared by both commands' help text.
const QString ExitStatusHelp = QStringLiteral(
    "Exit status: 0 done, 1 transfer or file failed, 2 ident key, user name or a\n"
    "needed name or identifier missing, 3 LFSWorld asked to wait (tarpit), 4 LFSWorld\n"
    "sent something else than asked for (an error text, nothing, or far more than a real\n"
    "answer).");

} // namespace

// The command that fetches hotlap charts and the user's own hotlaps.
CliCommand hotlapsCommand()
{
    CliCommand command;
    command.name = QStringLiteral("hotlaps");
    command.arguments = QStringLiteral("chart CAR TRACK|mine");
    command.summary =
        QStringLiteral(
            "Fetches the hotlap chart of a car on a track (full names or codes, e.g. XFG BL1)\n"
            "or your own hotlaps from LFSWorld, as the Ranks page does; stores the answer in\n"
            "hlchart.dat / myhotlaps.dat in the data folder and prints the view's rows\n"
            "TAB-separated after a header line.\n") +
        ExitStatusHelp;
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runHotlaps(arguments, context);
    };
    return command;
}

// The command that downloads a world-record or hotlap replay.
CliCommand downloadCommand()
{
    CliCommand command;
    command.name = QStringLiteral("download");
    command.arguments = QStringLiteral("wr REPLAY|hotlap ID [--game-folder DIR]");
    command.summary =
        QStringLiteral(
            "Downloads the world-record replay for the car and track of a single-player\n"
            "replay (its identifier from wr.ini), or one of your hotlaps (an ID that\n"
            "\"hotlaps mine\" listed), into the game's data/spr folder and prints its path.\n") +
        ExitStatusHelp;
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runDownload(arguments, context);
    };
    return command;
}
