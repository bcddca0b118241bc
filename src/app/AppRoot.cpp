// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppRoot.h"

#include "app/AboutController.h"
#include "app/ControllerLog.h"
#include "app/DetachedLauncher.h"
#include "app/ExportController.h"
#include "app/GameFolderController.h"
#include "app/GameLaunchController.h"
#include "app/HelpLinksController.h"
#include "app/HotlapsController.h"
#include "app/LFSWorldService.h"
#include "app/LapCompareController.h"
#include "app/ListRebuildController.h"
#include "app/ObsoleteReplaysController.h"
#include "app/PreferencesController.h"
#include "app/ProgressController.h"
#include "app/RenameByPatternController.h"
#include "app/ReplayArchiveController.h"
#include "app/ReplayFavouritesController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayInfoController.h"
#include "app/ReplayNotesController.h"
#include "app/ReplayReferenceController.h"
#include "app/TelemetryController.h"
#include "app/TidyUpController.h"
#include "app/ViewSettingsController.h"
#include "app/WebUpdateController.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"

#include <QCoreApplication>

AppRoot::AppRoot(UserInterface &ui, ViewState &view, StartOptions options, QObject *parent)
    : QObject(parent), m_ui(ui), m_view(view), m_options(std::move(options)), m_md5(ui)
{
    m_timerInitScan.setInterval(1);
    m_timerInitScan.setTimerType(Qt::PreciseTimer);
    connect(&m_timerInitScan, &QTimer::timeout, this, &AppRoot::timerInitScanTimer);
    m_commands.setHandler(CommandId::ActFileExit, [] { QCoreApplication::quit(); });
}

AppRoot::~AppRoot() = default;

void AppRoot::writeDebugLog(const QString &tag, const QString &message)
{
    writeControllerLog(m_log, tag, message);
}
