#include "app/ReplayInfoController.h"

#include "app/DModLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "ops/NotesTable.h"
#include "replay/KxLFS.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "settings/Settings.h"

namespace {

const QString TagReplay = QStringLiteral(" : REPLAY");

} // namespace

ReplayInfoController::ReplayInfoController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

void ReplayInfoController::ShowReplayInfo(int row, bool show)
{
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    if (row < 0 || size_t(row) >= rows.size())
        return;
    const SprRow &listRow = rows[size_t(row)];
    const QString path = ReplayFolder::sprFolder(m_services.gameFolder.folder()) + listRow.file;
    KxLFS reader(m_services.reference, m_services.md5, m_services.caches, m_services.trackInfoPath);
    const std::optional<SprRecord> record = SprRecord::fromText(
        reader.ReadSPRHeader(path, m_services.settings.application.cacheSPRFiles));
    if (!record) {
        writeDModLog(m_services.log, TagReplay, QStringLiteral("Could not load replay info"));
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Could not obtain replay information."));
        return;
    }
    writeDModLog(m_services.log, TagReplay, QStringLiteral("Loading SPR info"));
    ReplayInfo::Sources sources{m_services.reference, m_services.carInfoPath,
                                m_services.trackInfoPath, m_services.iniWR,
                                m_services.settings.display.stripPlrColourCodes};
    m_shownMd5 = listRow.md5;
    m_shownRows =
        ReplayInfo::rows(*record, listRow.hlvc, m_services.notes.note(listRow.md5), sources);
    Q_EMIT replayInfoReady(m_shownRows, show);
}

void ReplayInfoController::refreshNote()
{
    const QString note = m_services.notes.note(m_shownMd5);
    for (ReplayInfo::Row &row : m_shownRows) {
        if (row.name != QLatin1String("VGridReplayInfoReplayNotes") || row.value == note)
            continue;
        row.value = note;
        Q_EMIT replayInfoRefreshed(m_shownRows);
        return;
    }
}
