#include "app/TDMod.h"

#include "app/AppFolders.h"
#include "app/UserInterface.h"

TDMod::TDMod(UserInterface &ui, ViewState &view, StartOptions options, QObject *parent)
    : QObject(parent), m_ui(ui), m_view(view), m_options(std::move(options)), m_md5(ui)
{
    m_timerInitScan.setInterval(1);
    m_timerInitScan.setTimerType(Qt::PreciseTimer);
    connect(&m_timerInitScan, &QTimer::timeout, this, &TDMod::TimerInitScanTimer);
    connectCommands();
}

TDMod::~TDMod() = default;

void TDMod::WriteDebugLog(const QString &tag, const QString &message)
{
    m_log.write(QStringLiteral("DMod") + tag, message);
}

void TDMod::setGameFolder(const QString &folder)
{
    const QString candidate = AppFolders::withTrailingSeparator(folder.trimmed());
    m_gameFolder = AppFolders::isValidGameFolder(candidate) ? candidate : QString();
    if (m_settings)
        m_settings->application.lfsRootPath = m_gameFolder;
    m_commands.setEnabled(CommandId::ActFileLaunchLFS, !m_gameFolder.isEmpty());
}
