// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListRebuildController.h"

#include "app/CatalogueBuild.h"
#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/PolledProgress.h"
#include "app/ReplayFolderWatcher.h"
#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "base/LogCategories.h"
#include "base/ports/BusyScope.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/LapTimeComparison.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprReferenceColumns.h"
#include "catalogue/SprTheoreticalBests.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {
const QString &TagReplay = LogCategory::Replay;

// What must not run while a scan works on the lists: the rebuilds and switches that would start
// another, the file operations that edit rows by index, and the Preferences, whose "Clear Cache"
// deletes the tables the scan reads.
constexpr std::initializer_list<CommandId> HeldDuringScan = {CommandId::ActReplayRebuildList,
                                                             CommandId::ActReplayRebuildSPRList,
                                                             CommandId::ActReplayRebuildMPRList,
                                                             CommandId::ActReplayCacheSPRFiles,
                                                             CommandId::ActReplayCacheMPRFiles,
                                                             CommandId::ActChartCalculateOnlyMe,
                                                             CommandId::ActReplayRename,
                                                             CommandId::ActReplayDelete,
                                                             CommandId::ActReplayDeleteObsolete,
                                                             CommandId::ActReplayDeletePermanently,
                                                             CommandId::ActReplayFavourite,
                                                             CommandId::ActReplayTidyUp,
                                                             CommandId::ActReplayRenameByPattern,
                                                             CommandId::ActReplayDownloadWRReplay,
                                                             CommandId::ActPrefs};

constexpr int ProgressInterval = 50;

} // namespace

ListRebuildController::ListRebuildController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    m_folderWatcher = new ReplayFolderWatcher(this);
    connect(m_folderWatcher, &ReplayFolderWatcher::foldersSettled, this,
            [this] { startPass(true, true, QString()); });
    m_scanThread.setMaxThreadCount(1);
    m_progressTimer.setInterval(ProgressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &ListRebuildController::stepPassProgress);
    CommandTable &commands = m_services.commands;
    Settings::ApplicationSection &application = m_services.settings.application;
    commands.setHandler(CommandId::ActReplayRebuildList, [this] { rebuildAllLists(); });
    commands.setHandler(CommandId::ActReplayRebuildSPRList, [this] { rebuildSPRList(); });
    commands.setHandler(CommandId::ActReplayRebuildMPRList, [this] { rebuildMPRList(); });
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
        rebuildAllLists();
    });
    // The counts are the lists' from the start, before any scan.
    updateReplayCounts();
}

ListRebuildController::~ListRebuildController()
{
    stopScan();
    // The worker reads the reference data, which is not this object's.
    if (m_refreshWatcher)
        m_refreshWatcher->waitForFinished();
}

ListBuildOptions ListRebuildController::listBuildOptions() const
{
    return ListBuildOptions::fromSettings(m_services.settings, m_services.gameFolder.folder(),
                                          m_services.carInfoPath, m_services.trackInfoPath);
}

void ListRebuildController::updateReplayCounts()
{
    const int spr = static_cast<int>(m_sprList.rows.size());
    const int mpr = static_cast<int>(m_mprList.rows.size());
    m_services.ui.setStatusText(
        StatusPanel::ReplayCounts,
        QStringLiteral("Replays: %1, (SPR: %2, MPR: %3)").arg(spr + mpr).arg(spr).arg(mpr));
}

void ListRebuildController::reportMovedAside(const QStringList &keptAs)
{
    if (keptAs.isEmpty())
        return;
    for (const QString &aside : keptAs)
        writeControllerLog(m_services.log, TagReplay,
                           QStringLiteral("Damaged cache moved aside: ") + aside);
    m_services.ui.showMessage(MessageKind::Warning,
                              QStringLiteral("A replay cache was found damaged and was moved "
                                             "aside; a new one is built from the replay files. "
                                             "Kept as:\n") +
                                  keptAs.join(QLatin1Char('\n')));
}

// Told once a run: the lists are complete, only the next scan reads these replays again.
void ListRebuildController::reportCacheFailure(const QString &failure)
{
    if (failure.isEmpty() || m_cacheFailureShown)
        return;
    m_cacheFailureShown = true;
    writeControllerLog(m_services.log, TagReplay, QStringLiteral("Cache not saved: ") + failure);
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

// One scan of one or both folders, shared with the worker thread that collects it and, in the
// background, also builds the lists: the window's thread then stores the caches and shows them.
struct ListRebuildController::Pass
{
    Pass(const Services &services, const ListBuildOptions &options, CatalogueBuild::Scope scope)
        : build(services.reference, services.md5, services.caches, options, scope),
          log(services.log), marks(services.notes.marks())
    {
        // Copies: the window's thread may write the tables while the worker reads them.
        wr.setFileName(services.iniWR.fileName());
        wr.loadFromData(services.iniWR.toData());
        pb.setFileName(services.iniPB.fileName());
        pb.loadFromData(services.iniPB.toData());
    }

    // Builds the lists of the scope; ui, when given, follows the rows. The caches are stored on
    // the window's thread, whose database connections they are.
    void buildLists(UserInterface *ui, const QString &sprFolder)
    {
        if (build.scope().spr) {
            writeControllerLog(log, TagReplay, QStringLiteral("Building SPR list"));
            spr = build.buildSprList(wr, pb, marks, ui, &log);
            records = PersonalRecords::of(spr->rows, PersonalRecords::fileTimesIn(sprFolder));
        }
        if (build.scope().mpr) {
            writeControllerLog(log, TagReplay, QStringLiteral("Building MPR list"));
            mpr = build.buildMprList(marks, ui, &log);
        }
    }

    CatalogueBuild build;
    bool showsPanel = false;
    ScanProgress progress;
    // The replays the bar counts, once the worker has listed them.
    std::atomic<int> replayFiles{-1};
    PolledProgress bar;
    // What the lists are built from, as it was when the pass began; the log is a copy of the
    // run's, writing to the same file.
    DebugLog log;
    IniStore wr;
    IniStore pb;
    ReplayMarks marks;
    int referenceUpdates = 0;
    // Made after the collect.
    std::optional<SprList> spr;
    std::vector<PersonalRecord> records;
    std::optional<MprList> mpr;
};

void ListRebuildController::showSprList(SprList list,
                                        std::optional<std::vector<PersonalRecord>> records)
{
    Q_EMIT sprListAboutToChange();
    freeOffThisThread(std::exchange(m_sprList, std::move(list)));
    ++m_sprRowsVersion;
    updateReplayCounts();
    if (records) {
        Q_EMIT personalRecordsAboutToChange();
        m_records = std::move(*records);
        Q_EMIT personalRecordsChanged();
    } else {
        updatePersonalRecords();
    }
    Q_EMIT sprListRebuilt();
}

template <typename List> void ListRebuildController::freeOffThisThread(List list)
{
    // Tens of thousands of rows take the window several milliseconds to free.
    auto old = std::make_shared<List>(std::move(list));
    QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
}

void ListRebuildController::updatePersonalRecords()
{
    Q_EMIT personalRecordsAboutToChange();
    m_records = PersonalRecords::of(
        m_sprList.rows,
        PersonalRecords::fileTimesIn(ReplayFolder::sprFolder(m_services.gameFolder.folder())));
    Q_EMIT personalRecordsChanged();
}

void ListRebuildController::showMprList(MprList list)
{
    Q_EMIT mprListAboutToChange();
    freeOffThisThread(std::exchange(m_mprList, std::move(list)));
    updateReplayCounts();
    Q_EMIT mprListRebuilt();
}

void ListRebuildController::showRafRows(std::vector<RafRow> rows)
{
    Q_EMIT rafRowsAboutToChange();
    m_rafRows = std::move(rows);
    Q_EMIT rafRowsRebuilt();
}

void ListRebuildController::setScanInBackground(bool background)
{
    m_background = background;
    followFolders();
}

void ListRebuildController::followFolders()
{
    const bool follow = m_background && m_services.settings.application.watchReplayFolders;
    m_folderWatcher->watch(follow ? m_services.gameFolder.folder() : QString());
}

namespace {

// A replay is known by its fingerprint, whatever its file is called: a renamed replay is no news,
// a new lap saved over a listed file is. One read without a fingerprint goes by its name.
QString replayKey(const SprRow &row)
{
    return row.md5.isEmpty() ? row.file : row.md5;
}

// The cell counts a tie as under the reference; a lap that ties the stored best does not beat it.
bool beatsPersonalBest(const SprRow &row)
{
    return differenceStyle(row, SprDifferenceColumn::OnlinePBDiff, true) ==
               CellStyle::LessThanBenchmark &&
           LapTimeComparison::lapTimeMs(row.blt) < LapTimeComparison::lapTimeMs(row.onlinePB);
}

} // namespace

QSet<QString> ListRebuildController::listedReplays() const
{
    QSet<QString> keys;
    keys.reserve(qsizetype(m_sprList.rows.size()));
    for (const SprRow &row : m_sprList.rows)
        keys.insert(replayKey(row));
    return keys;
}

void ListRebuildController::reportNewLaps(const QSet<QString> &known)
{
    // The status bar holds one line: a new personal best must not be covered by a lap that only
    // reaches the benchmark.
    const SprRow *personalBest = nullptr;
    const SprRow *benchmark = nullptr;
    for (const SprRow &row : m_sprList.rows) {
        if (known.contains(replayKey(row)))
            continue;
        const bool best = beatsPersonalBest(row);
        if (best && !personalBest)
            personalBest = &row;
        if (!best && !benchmark &&
            differenceStyle(row, SprDifferenceColumn::BenchmarkDiff, true) ==
                CellStyle::LessThanBenchmark)
            benchmark = &row;
    }
    const SprRow *row = personalBest ? personalBest : benchmark;
    if (!row)
        return;
    const QString news = personalBest ? QStringLiteral("New personal best: %1 on %2 in %3 (%4)")
                                      : QStringLiteral("Within the benchmark: %1 on %2 in %3 (%4)");
    m_services.ui.setStatusText(StatusPanel::Hint,
                                news.arg(row->blt, row->track, row->car, row->file));
}

void ListRebuildController::startPass(bool spr, bool mpr, const QString &panelText)
{
    // The game folder and the setting may have changed since the last pass.
    followFolders();
    if (m_pass) {
        m_queuedSpr = m_queuedSpr || spr;
        m_queuedMpr = m_queuedMpr || mpr;
        return;
    }
    UserInterface &ui = m_services.ui;
    CatalogueBuild::Scope scope;
    scope.spr = spr;
    scope.mpr = mpr;
    scope.sprCache = m_services.settings.application.cacheSPRFiles;
    scope.mprCache = m_services.settings.application.cacheMPRFiles;
    // The laps are saved from single-player replays and go with them, cached as they are.
    scope.raf = spr;
    m_pass = std::make_shared<Pass>(m_services, listBuildOptions(), scope);
    if (scope.raf && scope.sprCache)
        m_pass->build.useRafCache(&m_services.rafCache.table());
    m_pass->showsPanel = !panelText.isEmpty();
    m_pass->referenceUpdates = m_referenceUpdates;
    if (m_pass->showsPanel)
        ui.showProgressPanel(true, panelText, 100);
    // The folders are listed once: for the bar's maximum, then for the collect.
    if (!m_background) {
        BusyScope busy(ui);
        m_pass->build.listAhead();
        m_pass->replayFiles.store(m_pass->build.listedReplayFiles());
        stepPassProgress();
        m_pass->build.collect(&m_pass->progress);
        if (!m_pass->progress.cancel.load())
            m_pass->buildLists(&ui, ReplayFolder::sprFolder(m_pass->build.options().gameFolder));
        finishPass();
        return;
    }
    m_services.commands.setHeld(HeldDuringScan, true);
    m_progressTimer.start();
    m_watcher = std::make_unique<QFutureWatcher<void>>();
    QFutureWatcher<void> *watcher = m_watcher.get();
    // A watcher replaced by waitForScan may still report; only the current one counts.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        if (watcher == m_watcher.get())
            finishPass();
    });
    watcher->setFuture(QtConcurrent::run(&m_scanThread, [pass = m_pass] {
        pass->build.listAhead();
        pass->replayFiles.store(pass->build.listedReplayFiles());
        pass->build.collect(&pass->progress);
        if (!pass->progress.cancel.load())
            pass->buildLists(nullptr, ReplayFolder::sprFolder(pass->build.options().gameFolder));
    }));
}

void ListRebuildController::stepPassProgress()
{
    if (!m_pass || !m_pass->showsPanel)
        return;
    m_pass->bar.show(m_services.ui, m_pass->replayFiles.load(), m_pass->progress.filesDone.load());
}

void ListRebuildController::finishPass()
{
    if (!m_pass)
        return;
    if (m_watcher)
        m_watcher.release()->deleteLater();
    m_progressTimer.stop();
    stepPassProgress();
    const std::shared_ptr<Pass> pass = std::move(m_pass);
    m_pass.reset();

    const bool build = !pass->progress.cancel.load();
    if (build) {
        CatalogueBuild &catalogue = pass->build;
        const QString &gameFolder = catalogue.options().gameFolder;
        UserInterface &ui = m_services.ui;
        // What changed on this thread while the lists were built from the pass's copies.
        const ReplayMarks marks = m_services.notes.marks();
        const bool marksChanged = !(marks == pass->marks);
        const bool referencesChanged = pass->referenceUpdates != m_referenceUpdates;
        if (pass->spr) {
            catalogue.storeSpr();
            reportMovedAside(m_services.caches.takeMovedAside());
            m_sprFiles = catalogue.sprRecords();
            reportSkippedFiles(ReplayFolder::sprFolder(gameFolder), catalogue.skippedFiles());
            reportCacheFailure(catalogue.cacheFailure());
            SprList &list = *pass->spr;
            if (marksChanged) {
                for (SprRow &row : list.rows)
                    SprListBuilder::markRow(row, marks, true);
            }
            if (referencesChanged) {
                SprReferenceColumns columns(m_services.reference, m_services.carInfoPath,
                                            m_services.trackInfoPath);
                columns.refreshWRColumns(list.rows, m_services.iniWR);
                columns.refreshPBColumns(list.rows, m_services.iniPB);
            }
            // Only a scan that follows the folders has a list to compare with.
            const QSet<QString> known = pass->showsPanel ? QSet<QString>() : listedReplays();
            showSprList(std::move(list), marksChanged || referencesChanged
                                             ? std::nullopt
                                             : std::make_optional(std::move(pass->records)));
            if (!pass->showsPanel)
                reportNewLaps(known);
        }
        // The laps are few and read little: they are built here, from the marks as they are.
        if (catalogue.scope().raf) {
            reportCacheFailure(catalogue.storeRaf());
            reportMovedAside(m_services.rafCache.table().takeMovedAside());
            reportSkippedFiles(ReplayFolder::rafFolder(gameFolder), catalogue.rafSkippedFiles());
            showRafRows(catalogue.buildRafList(marks));
        }
        if (pass->mpr) {
            catalogue.storeMpr();
            reportMovedAside(m_services.caches.takeMovedAside());
            m_mprRecords = catalogue.mprRecords();
            reportSkippedFiles(ReplayFolder::mprFolder(gameFolder), catalogue.skippedFiles());
            reportCacheFailure(catalogue.cacheFailure());
            // A race's star needs its fingerprint, which only a build reads: a star changed
            // during the scan is rare enough to build the races again here.
            showMprList(marks.favourites == pass->marks.favourites &&
                                marks.favouriteSizes == pass->marks.favouriteSizes
                            ? std::move(*pass->mpr)
                            : catalogue.buildMprList(marks, &ui, &m_services.log));
        }
    }
    // The list builds start the bar of the status bar as well, with or without the panel:
    // whatever started it ends it.
    if (pass->showsPanel)
        m_services.ui.showProgressPanel(false, QString(), 0);
    if (pass->showsPanel || build)
        m_services.ui.hideProgress();
    m_services.commands.setHeld(HeldDuringScan, false);
    Q_EMIT scanFinished();
    if (m_queuedSpr || m_queuedMpr) {
        const bool spr = std::exchange(m_queuedSpr, false);
        const bool mpr = std::exchange(m_queuedMpr, false);
        startPass(spr, mpr, QString());
    }
}

void ListRebuildController::waitForScan()
{
    while (m_pass) {
        if (m_watcher)
            m_watcher->waitForFinished();
        finishPass();
    }
}

void ListRebuildController::stopScan()
{
    m_queuedSpr = false;
    m_queuedMpr = false;
    if (!m_pass)
        return;
    m_pass->progress.cancel.store(true);
    waitForScan();
}

void ListRebuildController::rebuildAllLists()
{
    startPass(true, true, QStringLiteral("Building replay lists. Please wait..."));
}

void ListRebuildController::rebuildSPRList()
{
    startPass(true, false, QStringLiteral("Building SPR list. Please wait..."));
}

void ListRebuildController::rebuildMPRList()
{
    startPass(false, true, QStringLiteral("Building MPR list. Please wait..."));
}

void ListRebuildController::runFirstScan()
{
    if (!AppFolders::isValidGameFolder(m_services.gameFolder.folder()))
        return;
    rebuildAllLists();
}

// One refresh of the reference columns on a worker thread: the cells each row's columns are
// computed from, as they were when it began, and the tables as they were then, which this thread
// may load anew meanwhile.
struct ListRebuildController::ReferenceRefresh
{
    struct Cells
    {
        QString car;
        QString track;
        QString blt;
    };

    ReferenceRefresh(const Services &services, const std::vector<SprRow> &from, bool wr, bool pb,
                     int rowsVersion)
        : reference(services.reference), carInfoPath(services.carInfoPath),
          trackInfoPath(services.trackInfoPath), wr(wr), pb(pb), rowsVersion(rowsVersion)
    {
        cells.reserve(from.size());
        for (const SprRow &row : from)
            cells.push_back({row.car, row.track, row.blt});
        // A table whose file is missing changes nothing, as when it was refreshed in place.
        if (wr && SprReferenceColumns::storeFileExists(services.iniWR)) {
            wrFile = services.iniWR.fileName();
            wrData = services.iniWR.toData();
        }
        if (pb && SprReferenceColumns::storeFileExists(services.iniPB)) {
            pbFile = services.iniPB.fileName();
            pbData = services.iniPB.toData();
        }
    }

    bool changesWR() const { return !wrFile.isEmpty(); }
    bool changesPB() const { return !pbFile.isEmpty(); }

    void run()
    {
        rows.resize(cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            rows[i].car = cells[i].car;
            rows[i].track = cells[i].track;
            rows[i].blt = cells[i].blt;
        }
        SprReferenceColumns columns(reference, carInfoPath, trackInfoPath);
        IniStore store;
        if (changesWR()) {
            store.setFileName(wrFile);
            store.loadFromData(wrData);
            columns.refreshWRColumns(rows, store);
        }
        if (changesPB()) {
            store.setFileName(pbFile);
            store.loadFromData(pbData);
            columns.refreshPBColumns(rows, store);
        }
    }

    ReferenceData &reference;
    QString carInfoPath;
    QString trackInfoPath;
    bool wr;
    bool pb;
    int rowsVersion;
    std::vector<Cells> cells;
    QString wrFile;
    QByteArray wrData;
    QString pbFile;
    QByteArray pbData;
    // Made by the worker.
    std::vector<SprRow> rows;
};

void ListRebuildController::refreshReferenceColumns(LFSWRequest kind)
{
    // A list being built from the tables as they were is brought up to date when it is shown.
    ++m_referenceUpdates;
    if (kind == LFSWRequest::WR)
        m_refreshWR = true;
    else
        m_refreshPB = true;
    startReferenceRefresh();
}

void ListRebuildController::startReferenceRefresh()
{
    if (m_refresh || (!m_refreshWR && !m_refreshPB))
        return;
    m_refresh = std::make_shared<ReferenceRefresh>(
        m_services, m_sprList.rows, std::exchange(m_refreshWR, false),
        std::exchange(m_refreshPB, false), m_sprRowsVersion);
    m_refreshWatcher = std::make_unique<QFutureWatcher<void>>();
    QFutureWatcher<void> *watcher = m_refreshWatcher.get();
    // A watcher replaced by waitForReferenceColumns may still report; only the current one counts.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        if (watcher == m_refreshWatcher.get())
            finishReferenceRefresh();
    });
    m_refreshWatcher->setFuture(QtConcurrent::run([refresh = m_refresh] { refresh->run(); }));
}

void ListRebuildController::finishReferenceRefresh()
{
    if (!m_refresh)
        return;
    if (m_refreshWatcher)
        m_refreshWatcher.release()->deleteLater();
    const std::shared_ptr<ReferenceRefresh> refresh = std::exchange(m_refresh, nullptr);
    if (refresh->rowsVersion != m_sprRowsVersion) {
        // The rows were replaced or removed meanwhile: the results no longer match them by
        // index, so the same refresh runs again over the rows as they are.
        m_refreshWR = m_refreshWR || refresh->wr;
        m_refreshPB = m_refreshPB || refresh->pb;
        startReferenceRefresh();
        return;
    }
    // A kind asked for again meanwhile has a newer table, whose refresh follows.
    const bool wr = refresh->wr && !m_refreshWR;
    const bool pb = refresh->pb && !m_refreshPB;
    if (wr || pb) {
        const bool wrChanged = wr && refresh->changesWR();
        const bool pbChanged = pb && refresh->changesPB();
        const auto copyColumns = [wrChanged, pbChanged](SprRow &row, const SprRow &refreshed) {
            if (wrChanged)
                SprReferenceColumns::copyWRColumns(row, refreshed);
            if (pbChanged)
                SprReferenceColumns::copyPBColumns(row, refreshed);
        };
        for (size_t i = 0; i < m_sprList.rows.size(); ++i)
            copyColumns(m_sprList.rows[i], refresh->rows[i]);
        // The references decide no record: each keeps its row and takes the row's new cells.
        Q_EMIT personalRecordsAboutToChange();
        for (PersonalRecord &record : m_records)
            copyColumns(record.best, m_sprList.rows[size_t(record.row)]);
        Q_EMIT personalRecordsChanged();
        Q_EMIT sprReferenceColumnsRefreshed();
    }
    startReferenceRefresh();
}

void ListRebuildController::waitForReferenceColumns()
{
    while (m_refresh) {
        if (m_refreshWatcher)
            m_refreshWatcher->waitForFinished();
        finishReferenceRefresh();
    }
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

template <typename Row> int otherRowOf(const std::vector<Row> &rows, int row, const QString &file)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (int(i) != row && rows[i].file == file)
            return int(i);
    }
    return -1;
}

} // namespace

int ListRebuildController::setSprFile(int row, const QString &file)
{
    if (!inRange(m_sprList.rows, row))
        return -1;
    SprRow &changed = m_sprList.rows[size_t(row)];
    changed.file = file;
    changed.searchText = RowSearch::withFile(changed.searchText, file);
    const int replaced = otherRowOf(m_sprList.rows, row, file);
    if (replaced < 0) {
        // A record shows its replay's name, and of equal laps the name may decide the holder.
        updatePersonalRecords();
        Q_EMIT sprRowChanged(row);
        return -1;
    }
    Q_EMIT sprListAboutToChange();
    m_sprList.rows.erase(m_sprList.rows.begin() + replaced);
    ++m_sprRowsVersion;
    updateReplayCounts();
    updatePersonalRecords();
    Q_EMIT sprListRebuilt();
    return replaced;
}

int ListRebuildController::setMprFile(int row, const QString &file)
{
    if (!inRange(m_mprList.rows, row))
        return -1;
    MprRow &changed = m_mprList.rows[size_t(row)];
    changed.file = file;
    changed.searchText = RowSearch::withFile(changed.searchText, file);
    const int replaced = otherRowOf(m_mprList.rows, row, file);
    if (replaced < 0) {
        Q_EMIT mprRowChanged(row);
        return -1;
    }
    Q_EMIT mprListAboutToChange();
    m_mprList.rows.erase(m_mprList.rows.begin() + replaced);
    updateReplayCounts();
    Q_EMIT mprListRebuilt();
    return replaced;
}

void ListRebuildController::setSprNotes(int row, bool notes)
{
    if (!inRange(m_sprList.rows, row))
        return;
    SprRow &changed = m_sprList.rows[size_t(row)];
    changed.notes = notes;
    // The search finds the note's words.
    changed.searchText = RowSearch::sprText(changed, m_services.notes.note(changed.md5));
    Q_EMIT sprRowChanged(row);
}

void ListRebuildController::setSprFavourite(int row, bool favourite)
{
    if (!inRange(m_sprList.rows, row))
        return;
    m_sprList.rows[size_t(row)].favourite = favourite;
    Q_EMIT sprRowChanged(row);
}

void ListRebuildController::setMprFavourite(int row, bool favourite)
{
    if (!inRange(m_mprList.rows, row))
        return;
    m_mprList.rows[size_t(row)].favourite = favourite;
    Q_EMIT mprRowChanged(row);
}

void ListRebuildController::removeSprRows(const QList<int> &rows)
{
    removeRows(m_sprList.rows, rows);
    ++m_sprRowsVersion;
    // A removed lap may have held a best sector.
    SprTheoreticalBests::fill(m_sprList.rows);
    updateReplayCounts();
    updatePersonalRecords();
    Q_EMIT sprListRebuilt();
}

void ListRebuildController::removeMprRows(const QList<int> &rows)
{
    removeRows(m_mprList.rows, rows);
    updateReplayCounts();
    Q_EMIT mprListRebuilt();
}

int ListRebuildController::setRafFile(int row, const QString &file)
{
    if (!inRange(m_rafRows, row))
        return -1;
    RafRow &changed = m_rafRows[size_t(row)];
    changed.path = QFileInfo(changed.path).path() + QLatin1Char('/') + file;
    changed.file = file;
    changed.searchText = RowSearch::withFile(changed.searchText, file);
    const int replaced = otherRowOf(m_rafRows, row, file);
    if (replaced < 0) {
        Q_EMIT rafRowChanged(row);
        return -1;
    }
    Q_EMIT rafRowsAboutToChange();
    m_rafRows.erase(m_rafRows.begin() + replaced);
    Q_EMIT rafRowsRebuilt();
    return replaced;
}

void ListRebuildController::setRafNotes(int row, bool notes)
{
    if (!inRange(m_rafRows, row))
        return;
    RafRow &changed = m_rafRows[size_t(row)];
    changed.notes = notes;
    changed.searchText = RowSearch::rafText(changed, m_services.notes.note(changed.md5));
    Q_EMIT rafRowChanged(row);
}

void ListRebuildController::setRafFavourite(int row, bool favourite)
{
    if (!inRange(m_rafRows, row))
        return;
    m_rafRows[size_t(row)].favourite = favourite;
    Q_EMIT rafRowChanged(row);
}

void ListRebuildController::removeRafRows(const QList<int> &rows)
{
    Q_EMIT rafRowsAboutToChange();
    removeRows(m_rafRows, rows);
    Q_EMIT rafRowsRebuilt();
}
