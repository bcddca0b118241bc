// The data module's replay commands: rebuilding the lists and the cache switches.
#include "app/TDMod.h"
#include "base/ports/BusyScope.h"
#include "base/ports/UserInterface.h"
#include "replay/KxLFS.h"
#include "replay/ReplayFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
const QString TagReplay = QStringLiteral(" : REPLAY");
} // namespace

void TDMod::connectCommands()
{
    m_commands.setHandler(CommandId::ActReplayRebuildList, [this] { RebuildAllLists(); });
    m_commands.setHandler(CommandId::ActReplayRebuildSPRList, [this] { RebuildSPRList(); });
    m_commands.setHandler(CommandId::ActReplayRebuildMPRList, [this] { RebuildMPRList(); });
    // The table has already toggled the tick mark; the setting follows it.
    m_commands.setHandler(CommandId::ActReplayCacheSPRFiles, [this] {
        m_settings->application.cacheSPRFiles =
            m_commands.isChecked(CommandId::ActReplayCacheSPRFiles);
    });
    m_commands.setHandler(CommandId::ActReplayCacheMPRFiles, [this] {
        m_settings->application.cacheMPRFiles =
            m_commands.isChecked(CommandId::ActReplayCacheMPRFiles);
    });
    m_commands.setHandler(CommandId::ActFileExit, [] { QCoreApplication::quit(); });
}

ListBuildOptions TDMod::listBuildOptions() const
{
    ListBuildOptions options;
    options.gameFolder = m_gameFolder;
    options.carInfoPath = carInfoPath();
    options.trackInfoPath = trackInfoPath();
    options.names.useLocalPlrName = m_settings->display.useLocalPlrName;
    options.names.stripPlrColourCodes = m_settings->display.stripPlrColourCodes;
    options.calculateOnlyMe = m_settings->chartTrends.calculateOnlyMe;
    options.lfswUsername = m_settings->lfsWorld.username;
    return options;
}

void TDMod::updateReplayCounts()
{
    const int spr = static_cast<int>(m_sprList.rows.size());
    const int mpr = static_cast<int>(m_mprList.rows.size());
    m_ui.setStatusText(
        StatusPanel::ReplayCounts,
        QStringLiteral("Replays: %1, (SPR: %2, MPR: %3)").arg(spr + mpr).arg(spr).arg(mpr));
}

// Told once a run: the lists are complete, only the next scan reads these replays again.
void TDMod::reportCacheFailure(const QString &failure)
{
    if (failure.isEmpty() || m_cacheFailureShown)
        return;
    m_cacheFailureShown = true;
    WriteDebugLog(TagReplay, QStringLiteral("Cache not saved: ") + failure);
    m_ui.showMessage(MessageKind::Warning,
                     QStringLiteral("The replay cache could not be saved:\n%1\n\nThe lists are "
                                    "complete; the next scan reads these replays again.")
                         .arg(failure));
}

// One message per scanned folder, however many files it left out.
void TDMod::reportSkippedFiles(const QString &folder, const QStringList &shownNames)
{
    if (shownNames.isEmpty())
        return;
    m_ui.showMessage(
        MessageKind::Warning,
        QStringLiteral("These replays in %1 are left out: a replay name with a line "
                       "break cannot be listed (the break shows as \uFFFD).\n\n%2")
            .arg(QDir::toNativeSeparators(folder), shownNames.join(QLatin1Char('\n'))));
}

void TDMod::scanAndBuildSPR()
{
    WriteDebugLog(TagReplay, QStringLiteral("Building SPR list"));
    KxLFS reader(m_referenceData, m_md5, *m_caches, trackInfoPath());
    reader.ScanSPRFolder(m_gameFolder, &m_ui, m_settings->application.cacheSPRFiles, m_sprFiles);
    reportSkippedFiles(ReplayFolder::sprFolder(m_gameFolder), reader.skippedFiles());
    reportCacheFailure(reader.cacheFailure());
    SprListBuilder builder(m_referenceData, listBuildOptions(), &m_ui, &m_log);
    // No notes table yet, so no row carries the notes picture.
    m_sprList = builder.BuildSPRList(m_sprFiles, m_iniWR, m_iniPB, {});
    updateReplayCounts();
    Q_EMIT sprListRebuilt();
}

void TDMod::scanAndBuildMPR()
{
    WriteDebugLog(TagReplay, QStringLiteral("Building MPR list"));
    KxLFS reader(m_referenceData, m_md5, *m_caches, trackInfoPath());
    reader.ScanMPRFolder(m_gameFolder, &m_ui);
    m_mprRecords = reader.mprRecordList();
    reportSkippedFiles(ReplayFolder::mprFolder(m_gameFolder), reader.skippedFiles());
    // The results are read file by file: the bar follows them.
    m_ui.startProgress(static_cast<int>(m_mprRecords.size()));
    MprListBuilder builder(m_referenceData, listBuildOptions(), &m_ui, &m_log);
    m_mprList = builder.BuildMPRList(m_mprRecords);
    updateReplayCounts();
    Q_EMIT mprListRebuilt();
}

void TDMod::RebuildAllLists()
{
    BusyScope busy(m_ui);
    m_ui.showProgressPanel(true, QStringLiteral("Building replay lists. Please wait..."), 100);
    m_ui.startProgress(ReplayFolder::CountReplayFiles(m_gameFolder));
    scanAndBuildSPR();
    scanAndBuildMPR();
    m_ui.showProgressPanel(false, QString(), 0);
}

void TDMod::RebuildSPRList()
{
    BusyScope busy(m_ui);
    m_ui.showProgressPanel(true, QStringLiteral("Building SPR list. Please wait..."), 100);
    m_ui.startProgress(static_cast<int>(
        ReplayFolder::listEntries(ReplayFolder::sprFolder(m_gameFolder), QStringLiteral(".SPR"))
            .size()));
    scanAndBuildSPR();
    m_ui.showProgressPanel(false, QString(), 0);
}

void TDMod::RebuildMPRList()
{
    BusyScope busy(m_ui);
    m_ui.showProgressPanel(true, QStringLiteral("Building MPR list. Please wait..."), 100);
    m_ui.startProgress(static_cast<int>(
        ReplayFolder::listEntries(ReplayFolder::mprFolder(m_gameFolder), QStringLiteral(".MPR"))
            .size()));
    scanAndBuildMPR();
    m_ui.showProgressPanel(false, QString(), 0);
}
