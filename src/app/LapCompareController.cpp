// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LapCompareController.h"

#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "catalogue/LapCompare.h"
#include "catalogue/SprReferenceColumns.h"
#include "commands/CommandTable.h"
#include "lfsworld/LFSWorldTables.h"

#include <QFileInfo>

// Every trigger for `refresh()` is wired up here: the Lap Compare command, a finished statistics
// request, and both list signals.
LapCompareController::LapCompareController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActToolsLapCompare, [this] { compareSelection(); });
    connect(&m_services.lfsWorld, &LFSWorldService::requestFinished, this,
            [this](const LFSWorldService::Result &result) {
                // Only an Updated answer for the world-record or personal-best table can change
                // the record lap or online personal bests. Other kinds or outcomes leave the shown
                // comparison alone.
                if (result.outcome == LFSWorldService::Outcome::Updated &&
                    (result.kind == LFSWRequest::WR || result.kind == LFSWRequest::PB))
                    refresh();
            });
    connect(&m_services.lists, &ListRebuildController::sprListRebuilt, this,
            &LapCompareController::refresh);
    // The rows' personal-best cells follow an update after its answer has been handled.
    connect(&m_services.lists, &ListRebuildController::sprReferenceColumnsRefreshed, this,
            &LapCompareController::refresh);
}

std::optional<LapComparison> LapCompareController::compare(const QList<int> &rows,
                                                           QStringList *leftOut) const
{
    const std::vector<SprRow> &list = m_services.lists.sprList().rows;
    // An empty selection, or a first index past the list's end, yields no comparison and leaves
    // `leftOut` untouched.
    if (rows.isEmpty() || size_t(rows.first()) >= list.size())
        return std::nullopt;
    const SprRow &first = list[size_t(rows.first())];
    // The splits file is read afresh: an update rewrites it beside wr.ini.
    IniStore splits(QFileInfo(m_services.iniWR.fileName()).absolutePath() + QLatin1Char('/') +
                    LFSWorldTables::SplitsFileName);
    splits.load();
    // The car, track and online personal best all come from the first given row. The rest of the
    // rows are passed with them to `LapComparison::of`, which fills `leftOut`.
    const QString section =
        SprReferenceColumns(m_services.reference, m_services.carInfoPath, m_services.trackInfoPath)
            .lfswSection(first.car, first.track);
    // With no section for that car and track, a default `RecordLap` is compared instead.
    const SectorTimes::RecordLap record =
        section.isEmpty() ? SectorTimes::RecordLap{}
                          : SectorTimes::recordLapOf(m_services.iniWR, splits, section);
    return LapComparison::of(list, rows, record, first.onlinePB, leftOut);
}

void LapCompareController::compareSelection()
{
    const std::vector<SprRow> &list = m_services.lists.sprList().rows;
    const QList<int> selected = m_services.view.selectedRows(ListId::SinglePlayer);
    // `lapCompare` gets the ui as well as the rows. A false answer ends the command here without a
    // message from this method.
    if (!lapCompare(m_services.ui, list, selected))
        return;
    QStringList leftOut;
    const std::optional<LapComparison> comparison = compare(selected, &leftOut);
    if (!comparison) {
        m_services.ui.showMessage(
            MessageKind::Error,
            QStringLiteral("Fewer than two of the selected replays can be compared sector by "
                           "sector:\n") +
                leftOut.join(QLatin1Char('\n')));
        return;
    }
    // Fingerprints are kept rather than indexes, because a rebuild can reorder or replace rows.
    // Lines with a negative row have no list row and are skipped.
    m_comparedMd5s.clear();
    for (const LapComparison::Line &line : comparison->lines())
        if (line.row >= 0)
            m_comparedMd5s << list[size_t(line.row)].md5;
    Q_EMIT comparisonReady(*comparison);
}

void LapCompareController::refresh()
{
    // With no comparison shown, updates and rebuilds cost nothing here.
    if (m_comparedMd5s.isEmpty())
        return;
    const std::vector<SprRow> &list = m_services.lists.sprList().rows;
    QList<int> rows;
    // Each stored fingerprint maps to the first row that carries it, in stored order. For example,
    // with stored a, b, c and b gone from the list, `rows` holds only the indexes of a and c.
    for (const QString &md5 : std::as_const(m_comparedMd5s))
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].md5 == md5) {
                rows << int(i);
                break;
            }
    // Replays gone from the list leave the window as it was.
    if (const std::optional<LapComparison> comparison = compare(rows, nullptr))
        Q_EMIT comparisonChanged(*comparison);
}
