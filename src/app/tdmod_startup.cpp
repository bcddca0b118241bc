// The data module's start-up and shut-down sequences and the first-scan timer.
#include "app/AppFolders.h"
#include "app/TDMod.h"
#include "app/UserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString TagInit = QStringLiteral(": INIT");
const QString TagInitSpaced = QStringLiteral(" : INIT");
const QString TagDeinit = QStringLiteral(": DEINIT");
const QString TagDeinitSpaced = QStringLiteral(" : DEINIT");
constexpr int InitScanTick = 50;
} // namespace

void TDMod::resolveFolders()
{
    const QString appData = m_options.appDataPath.isEmpty()
                                ? m_shFolders.GetShellFolderPath(QStringLiteral("AppData"))
                                : m_options.appDataPath;
    m_dataFolder = AppFolders::createDataFolder(appData);
    m_programDataFolder = AppFolders::programDataFolder(m_options.executableDir);
}

void TDMod::prepareDebugLog()
{
    const QString logFolder = m_dataFolder + QStringLiteral("LOG");
    if (!QFileInfo(logFolder).isDir())
        QDir().mkdir(logFolder);
    // Each run starts a fresh log.
    const QString logFile = logFolder + QStringLiteral("/debug.log");
    if (QFileInfo::exists(logFile))
        QFile::remove(logFile);
    m_log.setFileName(logFile);
    m_log.setEnabled(m_debugMode);
}

void TDMod::DataModuleCreate()
{
    // Run state.
    m_toolbarUpdateAccepted = false;
    m_downloadQueueFiles.clear();
    m_downloadQueueNames.clear();
    m_debugMode = DebugLog::debugRequested(m_options.arguments);
    m_exportFilters = {
        {QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm"), QStringLiteral("html")},
        {QStringLiteral("XML Files (*.xml)|*.xml"), QStringLiteral("xml")},
        {QStringLiteral("CSV Files (*.csv)|*.csv"), QStringLiteral("csv")},
        {QStringLiteral("Excel Files (*.xls)|*.xls"), QStringLiteral("xls")},
    };

    resolveFolders();
    const QString dbFolder = m_dataFolder + QStringLiteral("DB");
    if (!QFileInfo(dbFolder).isDir())
        QDir().mkdir(dbFolder);

    m_settingsFileExisted = QFileInfo::exists(m_dataFolder + QStringLiteral("Tarvane.ini"));
    prepareDebugLog();

    WriteDebugLog(TagInit, QStringLiteral("[---------- NEW SESSION ----------]"));
    WriteDebugLog(TagInit, QStringLiteral("Inititing app"));
}

void TDMod::TimerInitScanTimer()
{
    if (++m_initScanTicks < InitScanTick)
        return;
    m_timerInitScan.stop();
    if (m_initScanTicks == InitScanTick)
        runFirstScan();
}

void TDMod::runFirstScan()
{
    if (!AppFolders::isValidGameFolder(m_gameFolder))
        return;
    Q_EMIT initialScanFinished();
}

void TDMod::DataModuleDestroy()
{
    WriteDebugLog(TagDeinitSpaced, QStringLiteral("Saving settings..."));
    WriteDebugLog(TagDeinitSpaced, QStringLiteral("Settings saved"));
    WriteDebugLog(TagDeinit, QStringLiteral("[---------- END SESSION ----------]"));
    const QString oldGridLayout = m_dataFolder + QStringLiteral("Grid.ini");
    if (QFileInfo::exists(oldGridLayout))
        QFile::remove(oldGridLayout);
    m_downloadQueueFiles.clear();
    m_downloadQueueNames.clear();
}
