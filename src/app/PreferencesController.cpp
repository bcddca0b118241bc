// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PreferencesController.h"

#include "app/GameFolderController.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandTable.h"
#include "commands/ViewOptions.h"
#include "ops/GameLaunch.h"
#include "replay/ReplayCacheStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

using C = CommandId;

} // namespace

PreferencesController::PreferencesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

void PreferencesController::setShowWindow(ShowWindow showWindow)
{
    m_showWindow = std::move(showWindow);
    m_services.commands.setHandler(C::ActPrefs, [this] { actPrefs(); });
}

void PreferencesController::actPrefs()
{
    m_resultCode = NothingToDo;
    if (m_showWindow)
        m_showWindow();
    afterWindowClosed();
}

void PreferencesController::afterWindowClosed()
{
    // Applies with Apply before a Cancel count as well: the code is that of the last one.
    switch (m_resultCode) {
    case RebuildLists:
        m_services.lists.rebuildAllLists();
        break;
    case RefreshDriverNames:
        m_services.lists.refreshDriverNames();
        break;
    default:
        break;
    }
}

PrefsValues PreferencesController::values() const
{
    const Settings &settings = m_services.settings;
    PrefsValues v;
    v.rememberFormState = settings.application.rememberFormState;
    v.closeOnLaunch = settings.application.closeOnLaunch;
    v.compression = PrefsValues::compressionFor(settings.application.zipCompressionLevel);
    v.zipInMemory = settings.application.zipInMemory;
    v.cacheSPRFiles = settings.application.cacheSPRFiles;
    v.cacheMPRFiles = settings.application.cacheMPRFiles;
    v.useLocalPlrName = settings.display.useLocalPlrName;
    v.stripPlrColourCodes = settings.display.stripPlrColourCodes;
    v.lfsRootPath = QDir::toNativeSeparators(m_services.gameFolder.folder());
    v.windowsRunner = settings.application.windowsRunner;
    const IniStore &exes = m_services.executables;
    for (const QString &version : exes.keys(GameLaunch::ExecutablesSection))
        v.executables.append({version, exes.readString(GameLaunch::ExecutablesSection, version)});
    std::stable_sort(v.executables.begin(), v.executables.end(),
                     [](const PrefsValues::Executable &a, const PrefsValues::Executable &b) {
                         return a.version.compare(b.version, Qt::CaseInsensitive) < 0;
                     });
    v.username = settings.lfsWorld.username;
    v.identKey = settings.lfsWorld.identKey;
    v.usePremiumStats = settings.lfsWorld.usePremiumStats;
    const Settings::GridSection &grid = settings.grid;
    v.allowGrouping = grid.allowGrouping;
    v.showLines = grid.showLines;
    v.showNavigator = grid.showNavigator;
    v.fitInWindow = grid.fitInWindow;
    v.showFooterSummaries = grid.showFooterSummaries;
    v.highlightBenchmarkComparison = grid.highlightBenchmarkComparison;
    v.styleSheet = m_styleSheet;
    v.varyValueColours = settings.chartTrends.varyValueColours;
    v.calculateOnlyMe = settings.chartTrends.calculateOnlyMe;
    return v;
}

bool PreferencesController::cacheHasRecords(CacheKind kind) const
{
    return m_services.caches.table(kind).rowCount() > 0 ||
           (kind == CacheKind::SinglePlayer && m_services.rafCache.table().rowCount() > 0);
}

int PreferencesController::applyPrefs(const PrefsValues &v)
{
    Settings &settings = m_services.settings;
    CommandTable &commands = m_services.commands;

    Settings::GridSection &grid = settings.grid;
    grid.allowGrouping = v.allowGrouping;
    grid.showLines = v.showLines;
    grid.showNavigator = v.showNavigator;
    grid.fitInWindow = v.fitInWindow;
    grid.showFooterSummaries = v.showFooterSummaries;
    grid.highlightBenchmarkComparison = v.highlightBenchmarkComparison;
    ViewOptions::checkCommands(commands, grid);

    m_styleSheet = qBound(0, v.styleSheet, int(PrefsValues::styleSheetCaptions().size()) - 1);
    settings.application.rememberFormState = v.rememberFormState;
    applyExecutables(v.executables);

    Settings::DisplaySection &display = settings.display;
    if (v.useLocalPlrName != display.useLocalPlrName)
        m_resultCode = RefreshDriverNames;
    if (v.useLocalPlrName && v.stripPlrColourCodes != display.stripPlrColourCodes)
        m_resultCode = RefreshDriverNames;
    display.useLocalPlrName = v.useLocalPlrName;
    display.stripPlrColourCodes = v.stripPlrColourCodes;

    Settings::LFSWorldSection &lfsWorld = settings.lfsWorld;
    const QString username = v.username.trimmed();
    if (username.toUpper() != lfsWorld.username.trimmed().toUpper())
        m_resultCode = RebuildLists;
    lfsWorld.username = username;
    lfsWorld.identKey = v.identKey.trimmed();
    lfsWorld.usePremiumStats = v.usePremiumStats;
    m_services.lfsWorld.setLFSWActionsEnabled(true);

    // The archive command reads both each time it makes an archive.
    settings.application.zipCompressionLevel = PrefsValues::levelOf(v.compression);
    settings.application.zipInMemory = v.zipInMemory;
    settings.application.closeOnLaunch = v.closeOnLaunch;
    settings.application.cacheSPRFiles = v.cacheSPRFiles;
    settings.application.cacheMPRFiles = v.cacheMPRFiles;
    commands.setChecked(C::ActReplayCacheSPRFiles, v.cacheSPRFiles);
    commands.setChecked(C::ActReplayCacheMPRFiles, v.cacheMPRFiles);

    Settings::ChartTrendsSection &trends = settings.chartTrends;
    if (v.calculateOnlyMe != trends.calculateOnlyMe)
        m_resultCode = RebuildLists;
    trends.varyValueColours = v.varyValueColours;
    commands.setChecked(C::ActChartVaryValueColours, v.varyValueColours);
    trends.calculateOnlyMe = v.calculateOnlyMe && !lfsWorld.username.isEmpty();
    commands.setChecked(C::ActChartCalculateOnlyMe, trends.calculateOnlyMe);

    // An empty runner is the usual one.
    const QString runner = v.windowsRunner.trimmed();
    settings.application.windowsRunner =
        runner.isEmpty() ? Settings::ApplicationSection().windowsRunner : runner;

    // A folder that is no game folder is refused with a warning, and the one in use stays.
    GameFolderController &gameFolder = m_services.gameFolder;
    if (!v.lfsRootPath.trimmed().isEmpty() &&
        !GameFolderController::sameFolder(v.lfsRootPath, gameFolder.folder())) {
        const QString folder = gameFolder.checkedFolder(v.lfsRootPath.trimmed());
        if (!folder.isEmpty()) {
            m_resultCode = RebuildLists;
            gameFolder.useFolder(folder);
        }
    }

    Q_EMIT prefsApplied();
    return m_resultCode;
}

void PreferencesController::applyExecutables(const QList<PrefsValues::Executable> &rows)
{
    IniStore &exes = m_services.executables;
    // A table that could not be read at start is the user's file still: it is not replaced.
    if (exes.loadStatus() == IniStore::LoadStatus::Unreadable) {
        m_services.ui.showMessage(
            MessageKind::Error,
            QStringLiteral("The executable table %1 could not be read at start, so the "
                           "executables are not saved and the file is left as it was:\n%2")
                .arg(QDir::toNativeSeparators(exes.fileName()), exes.errorString()));
        return;
    }
    exes.clear();
    for (const PrefsValues::Executable &row : rows) {
        if (!row.version.trimmed().isEmpty())
            exes.writeString(GameLaunch::ExecutablesSection, row.version.trimmed(), row.path);
    }
    if (!exes.save()) {
        m_services.ui.showMessage(
            MessageKind::Error,
            QStringLiteral("The executable table could not be saved:\n%1: %2")
                .arg(QDir::toNativeSeparators(exes.fileName()), exes.errorString()));
    }
}

int PreferencesController::lastPage() const
{
    return m_services.settings.prefsWin.lastPage;
}

void PreferencesController::setLastPage(int page)
{
    m_services.settings.prefsWin.lastPage = page;
}

QString PreferencesController::browseGameFolder(const QString &current)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Browse for your LFS root directory");
    const QString start = current.trimmed();
    if (!start.isEmpty() && QFileInfo(start).isDir())
        request.fileName = start;
    const QString chosen = m_services.ui.askFolder(request);
    if (chosen.isEmpty())
        return {};
    return QDir::toNativeSeparators(m_services.gameFolder.checkedFolder(chosen));
}

QString PreferencesController::browseExecutable(const QString &current)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Locate your LFS executable...");
    request.filter = QStringLiteral("Executable files (*.exe)");
    request.defaultSuffix = QStringLiteral("exe");
    request.fileName = current;
    return QDir::toNativeSeparators(m_services.ui.askOpenFileName(request));
}

QString PreferencesController::browseWindowsRunner(const QString &current)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Locate the program that starts Windows programs (Wine)");
    // Starts beside the runner in use, wherever the search path found it.
    const QString found = GameLaunch::findRunner(current.trimmed());
    request.fileName = found.isEmpty() ? current.trimmed() : found;
    return QDir::toNativeSeparators(m_services.ui.askOpenFileName(request));
}

bool PreferencesController::clearCache(CacheKind kind)
{
    TaskDialog question;
    question.caption = QStringLiteral("Tarvane - Cache");
    question.heading = QStringLiteral("Clear Replay Cache");
    question.text = QStringLiteral("Do you really wish to clear the replay cache?");
    question.commandButtons = {QStringLiteral("Yes"), QStringLiteral("No")};
    if (m_services.ui.showTaskDialog(MessageKind::Warning, question) != 0)
        return false;
    QStringList failures = m_services.caches.clear(kind);
    CacheTableFile &laps = m_services.rafCache.table();
    if (kind == CacheKind::SinglePlayer && !laps.clear())
        failures.append(laps.errorString());
    if (!failures.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The replay cache could not be cleared:\n") +
                                      failures.join(QLatin1Char('\n')));
    }
    return !cacheHasRecords(kind);
}

void PreferencesController::tellPremiumNeedsCredit()
{
    TaskDialog message;
    message.caption = QStringLiteral("Credit required");
    message.heading = QStringLiteral("Credit Required");
    message.text = QStringLiteral("The Premium version of Pubstats requires credit to be "
                                  "available within your LFSWorld account.");
    message.commandButtons = {QStringLiteral("OK"),
                              QStringLiteral("Visit LFSWorld pubstats page for more info")};
    while (m_services.ui.showTaskDialog(MessageKind::Information, message) == 1)
        openStatisticsSettings();
}

QString PreferencesController::statisticsSettingsUrl() const
{
    QString base = m_services.settings.lfsWorld.serviceURL.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/?win=settings&whichTab=pubstat");
}

void PreferencesController::openStatisticsSettings()
{
    m_services.ui.openWithDesktop(statisticsSettingsUrl());
}
