// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayInfoController.h"

#include "app/ControllerLog.h"
#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/ReplayScanner.h"
#include "replay/ValueTexts.h"
#include "settings/Settings.h"

namespace {

// The tag written before each line this controller logs.
const QString TagReplay = QStringLiteral(" : REPLAY");

} // namespace

ReplayInfoController::ReplayInfoController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // A rebuild of driver names may change the shown player's text, so the player row is
    // refreshed.
    connect(&m_services.lists, &ListRebuildController::driverNamesRefreshed, this,
            &ReplayInfoController::refreshPlayerName);
}

void ReplayInfoController::showReplayInfo(int row, bool show)
{
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    // A row out of range is ignored without a message, and the panel keeps what it showed.
    if (row < 0 || size_t(row) >= rows.size())
        return;
    const SprRow &listRow = rows[size_t(row)];
    const QString path = ReplayFolder::sprFolder(m_services.gameFolder.folder()) + listRow.file;
    // The replay is read again from disk, through the cache when the cacheSPRFiles setting is on.
    ReplayScanner reader(m_services.reference, m_services.md5, m_services.caches,
                         m_services.trackInfoPath);
    const std::optional<SprRecord> record = SprRecord::fromText(
        reader.readSprRecord(path, m_services.settings.application.cacheSPRFiles));
    // Nothing shown has changed at this point, because the stored rows, path and fingerprint are
    // only replaced after a successful read.
    if (!record) {
        writeControllerLog(m_services.log, TagReplay, QStringLiteral("Could not load replay info"));
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Could not obtain replay information."));
        return;
    }
    writeControllerLog(m_services.log, TagReplay, QStringLiteral("Loading SPR info"));
    ReplayInfo::Sources sources{m_services.reference, m_services.carInfoPath,
                                m_services.trackInfoPath, m_services.iniWR,
                                m_services.settings.display.stripPlrColourCodes};
    // The fingerprint and full path are kept rather than the row index, so later refreshes find
    // the replay again after the list changes order.
    m_shownMd5 = listRow.md5;
    m_shownPath = path;
    m_shownRows = ReplayInfo::rows(*record, listRow.hlvc, m_services.notes.note(listRow.md5),
                                   sources, theoreticalBestText(listRow));
    Q_EMIT replayInfoReady(m_shownRows, show);
}

QString ReplayInfoController::theoreticalBestText(const SprRow &row)
{
    // Without a theoretical best the text is empty.
    if (row.theoreticalBest == ValueTexts::NoTime)
        return {};
    // Without a difference the text is just the best. For example, best "1:23.456" and difference
    // "+0.500" give "1:23.456 (this lap +0.500)".
    if (row.theoreticalBestDiff == ValueTexts::NoTime)
        return row.theoreticalBest;
    return row.theoreticalBest + QStringLiteral(" (this lap ") + row.theoreticalBestDiff +
           QLatin1Char(')');
}

void ReplayInfoController::refreshNote()
{
    refreshRow(QStringLiteral("VGridReplayInfoReplayNotes"), m_services.notes.note(m_shownMd5));
}

void ReplayInfoController::refreshPlayerName()
{
    // Nothing has been shown yet, so there is no player row to refresh.
    if (m_shownPath.isEmpty())
        return;
    const QString folder = ReplayFolder::sprFolder(m_services.gameFolder.folder());
    for (const SprRow &row : m_services.lists.sprList().rows) {
        // The row is found by full path. A replay no longer listed leaves the panel as it is.
        if (folder + row.file != m_shownPath)
            continue;
        refreshRow(QStringLiteral("VGridReplayInfoPlr"),
                   m_services.settings.display.stripPlrColourCodes
                       ? ValueTexts::stripColourCodes(row.playerName)
                       : row.playerName);
        return;
    }
}

void ReplayInfoController::refreshRow(const QString &name, const QString &value)
{
    for (ReplayInfo::Row &row : m_shownRows) {
        // Only the first row of that name is considered. The signal fires only when its value
        // really differs, so an unchanged name causes no repaint.
        if (row.name != name || row.value == value)
            continue;
        row.value = value;
        Q_EMIT replayInfoRefreshed(m_shownRows);
        return;
    }
}
