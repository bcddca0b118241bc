#include "app/TDMod.h"

#include "base/AppFolders.h"
#include "base/ports/UserInterface.h"

#include <QDir>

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

bool TDMod::chooseGameFolder()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Choose the Live for Speed folder (the one holding LFS.exe)");
    request.fileName = m_gameFolder.isEmpty() ? QDir::homePath() : m_gameFolder;
    const QString picked = m_ui.askFolder(request);
    if (picked.isEmpty())
        return false;
    // The same rule as a stored "LFSRootPath".
    const QString folder = Settings::gameFolderFromStored(picked);
    if (folder.isEmpty()) {
        m_ui.showMessage(MessageKind::Warning,
                         QStringLiteral("The folder \"%1\" holds no LFS.exe, so it is not a Live "
                                        "for Speed folder.\n\nChoose the folder Live for Speed "
                                        "is installed in.")
                             .arg(QDir::toNativeSeparators(picked)));
        return false;
    }
    setGameFolder(folder);
    WriteDebugLog(QStringLiteral(" : REPLAY"),
                  QStringLiteral("LFSRootPath set to: ") + m_gameFolder);
    Q_EMIT gameFolderChanged();
    RebuildAllLists();
    return true;
}
