#include "app/ListRebuildController.h"

#include "app/DModLog.h"
#include "app/GameFolderController.h"
#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "base/LogCategories.h"
#include "base/ports/BusyScope.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/SprReferenceColumns.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "replay/KxLFS.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace {
const QString &TagReplay = LogCategory::Replay;
} // namespace

ListRebuildController::ListRebuildController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    CommandTable &commands = m_services.commands;
    Settings::ApplicationSection &application = m_services.settings.application;
    commands.setHandler(CommandId::ActReplayRebuildList, [this] { RebuildAllLists(); });
    commands.setHandler(CommandId::ActReplayRebuildSPRList, [this] { RebuildSPRList(); });
    commands.setHandler(CommandId::ActReplayRebuildMPRList, [this] { RebuildMPRList(); });
    // The table has already toggled the tick mark; the setting follows it.
    commands.setHandler(CommandId::ActReplayCacheSPRFiles, [&commands, &application] {
        application.cacheSPRFiles = commands.isChecked(CommandId::ActReplayCacheSPRFiles);
    });
    commands.setHandler(CommandId::ActReplayCacheMPRFiles, [&commands, &application] {
        application.cacheMPRFiles = commands.isChecked(CommandId::ActReplayCacheMPRFiles);
    });
    // The usage counts follow the switch, so the lists are built again.
    Settings::ChartTrendsSection &trends = m_services.settings.chartTrends;
    commands.setHandler(CommandId::ActChartCalculateOnlyMe, [this, &commands, &trends] {
        trends.calculateOnlyMe = commands.isChecked(CommandId::ActChartCalculateOnlyMe);
        RebuildAllLists();
    });
}

ListBuildOptions ListRebuildController::listBuildOptions() const
{
    const Settings &settings = m_services.settings;
    ListBuildOptions options;
    options.gameFolder = m_services.gameFolder.folder();
    options.carInfoPath = m_services.carInfoPath;
    options.trackInfoPath = m_services.trackInfoPath;
    options.names.useLocalPlrName = settings.display.useLocalPlrName;
    options.names.stripPlrColourCodes = settings.display.stripPlrColourCodes;
    options.calculateOnlyMe = settings.chartTrends.calculateOnlyMe;
    options.lfswUsername = settings.lfsWorld.username;
    return options;
}

void ListRebuildController::updateReplayCounts()
{
    const int spr = static_cast<int>(m_sprList.rows.size());
    const int mpr = static_cast<int>(m_mprList.rows.size());
    m_services.ui.setStatusText(
        StatusPanel::ReplayCounts,
        QStringLiteral("Replays: %1, (SPR: %2, MPR: %3)").arg(spr + mpr).arg(spr).arg(mpr));
}

// Told once a run: the lists are complete, only the next scan reads these replays again.
void ListRebuildController::reportCacheFailure(const QString &failure)
{
    if (failure.isEmpty() || m_cacheFailureShown)
        return;
    m_cacheFailureShown = true;
    writeDModLog(m_services.log, TagReplay, QStringLiteral("Cache not saved: ") + failure);
    m_services.ui.showMessage(MessageKind::Warning,
                              QStringLiteral("The replay cache could not be saved:\n%1\n\nThe "
                                             "lists are complete; the next scan reads these "
                                             "replays again.")
                                  .arg(failure));
}

// One message per scanned folder, however many files it left out.
void ListRebuildController::reportSkippedFiles(const QString &folder, const QStringList &shownNames)
{
    if (shownNames.isEmpty())
        return;
    m_services.ui.showMessage(
        MessageKind::Warning,
        QStringLiteral("These replays in %1 are left out: a replay name with a line "
                       "break cannot be listed (the break shows as \uFFFD).\n\n%2")
            .arg(QDir::toNativeSeparators(folder), shownNames.join(QLatin1Char('\n'))));
}

void ListRebuildController::scanAndBuildSPR()
{
    const QString &gameFolder = m_services.gameFolder.folder();
    writeDModLog(m_services.log, TagReplay, QStringLiteral("Building SPR list"));
    KxLFS reader(m_services.reference, m_services.md5, m_services.caches, m_services.trackInfoPath);
    reader.ScanSPRFolder(gameFolder, &m_services.ui, m_services.settings.application.cacheSPRFiles,
                         m_sprFiles);
    reportSkippedFiles(ReplayFolder::sprFolder(gameFolder), reader.skippedFiles());
    reportCacheFailure(reader.cacheFailure());
    SprListBuilder builder(m_services.reference, listBuildOptions(), &m_services.ui,
                           &m_services.log);
    // No notes table yet, so no row carries the notes picture.
    m_sprList = builder.BuildSPRList(m_sprFiles, m_services.iniWR, m_services.iniPB,
                                     m_services.notes.fingerprintsWithNotes());
    updateReplayCounts();
    Q_EMIT sprListRebuilt();
}

void ListRebuildController::scanAndBuildMPR()
{
    const QString &gameFolder = m_services.gameFolder.folder();
    writeDModLog(m_services.log, TagReplay, QStringLiteral("Building MPR list"));
    KxLFS reader(m_services.reference, m_services.md5, m_services.caches, m_services.trackInfoPath);
    reader.ScanMPRFolder(gameFolder, &m_services.ui, m_services.settings.application.cacheMPRFiles);
    m_mprRecords = reader.mprRecordList();
    reportSkippedFiles(ReplayFolder::mprFolder(gameFolder), reader.skippedFiles());
    reportCacheFailure(reader.cacheFailure());
    // The bar follows the races as they are built.
    m_services.ui.startProgress(static_cast<int>(m_mprRecords.size()));
    MprListBuilder builder(m_services.reference, listBuildOptions(), &m_services.ui,
                           &m_services.log,
                           [&reader](const QString &path) { return reader.ReadMPRResults(path); });
    m_mprList = builder.BuildMPRList(m_mprRecords);
    updateReplayCounts();
    Q_EMIT mprListRebuilt();
}

void ListRebuildController::RebuildAllLists()
{
    UserInterface &ui = m_services.ui;
    BusyScope busy(ui);
    ui.showProgressPanel(true, QStringLiteral("Building replay lists. Please wait..."), 100);
    ui.startProgress(ReplayFolder::CountReplayFiles(m_services.gameFolder.folder()));
    scanAndBuildSPR();
    scanAndBuildMPR();
    ui.showProgressPanel(false, QString(), 0);
}

void ListRebuildController::RebuildSPRList()
{
    UserInterface &ui = m_services.ui;
    BusyScope busy(ui);
    ui.showProgressPanel(true, QStringLiteral("Building SPR list. Please wait..."), 100);
    ui.startProgress(static_cast<int>(
        ReplayFolder::listEntries(ReplayFolder::sprFolder(m_services.gameFolder.folder()),
                                  QStringLiteral(".SPR"))
            .size()));
    scanAndBuildSPR();
    ui.showProgressPanel(false, QString(), 0);
}

void ListRebuildController::RebuildMPRList()
{
    UserInterface &ui = m_services.ui;
    BusyScope busy(ui);
    ui.showProgressPanel(true, QStringLiteral("Building MPR list. Please wait..."), 100);
    ui.startProgress(static_cast<int>(
        ReplayFolder::listEntries(ReplayFolder::mprFolder(m_services.gameFolder.folder()),
                                  QStringLiteral(".MPR"))
            .size()));
    scanAndBuildMPR();
    ui.showProgressPanel(false, QString(), 0);
}

void ListRebuildController::runFirstScan()
{
    if (!AppFolders::isValidGameFolder(m_services.gameFolder.folder()))
        return;
    RebuildAllLists();
    Q_EMIT initialScanFinished();
}

void ListRebuildController::refreshReferenceColumns(LFSWRequest kind)
{
    SprReferenceColumns columns(m_services.reference, m_services.carInfoPath,
                                m_services.trackInfoPath);
    if (kind == LFSWRequest::WR)
        columns.RefreshWRColumns(m_sprList.rows, m_services.iniWR);
    else
        columns.RefreshPBColumns(m_sprList.rows, m_services.iniPB);
    Q_EMIT sprReferenceColumnsRefreshed();
}

void ListRebuildController::refreshDriverNames()
{
    const DriverNameOptions names = listBuildOptions().names;
    for (SprRow &row : m_sprList.rows)
        row.user = DriverNames::sprDriverName(row.username, row.playerName, names);
    Q_EMIT driverNamesRefreshed();
}

namespace {

template <typename Row> bool inRange(const std::vector<Row> &rows, int row)
{
    return row >= 0 && size_t(row) < rows.size();
}

template <typename Row> void removeRows(std::vector<Row> &rows, QList<int> indexes)
{
    // From the back, so that the indexes still to come keep pointing at their rows.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : std::as_const(indexes)) {
        if (inRange(rows, index))
            rows.erase(rows.begin() + index);
    }
}

} // namespace

void ListRebuildController::setSprFile(int row, const QString &file)
{
    if (!inRange(m_sprList.rows, row))
        return;
    m_sprList.rows[size_t(row)].file = file;
    Q_EMIT sprRowChanged(row);
}

void ListRebuildController::setMprFile(int row, const QString &file)
{
    if (!inRange(m_mprList.rows, row))
        return;
    m_mprList.rows[size_t(row)].file = file;
    Q_EMIT mprRowChanged(row);
}

void ListRebuildController::setSprNotes(int row, bool notes)
{
    if (!inRange(m_sprList.rows, row))
        return;
    m_sprList.rows[size_t(row)].notes = notes;
    Q_EMIT sprRowChanged(row);
}

void ListRebuildController::removeSprRows(const QList<int> &rows)
{
    removeRows(m_sprList.rows, rows);
    Q_EMIT sprListRebuilt();
}

void ListRebuildController::removeMprRows(const QList<int> &rows)
{
    removeRows(m_mprList.rows, rows);
    Q_EMIT mprListRebuilt();
}
