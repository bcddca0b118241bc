// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayFavouritesController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"

#include <functional>
#include <optional>

// Registers the favourite command's handler. It captures this, so the command table must not run
// it after this controller is gone.
ReplayFavouritesController::ReplayFavouritesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActReplayFavourite, [this] { actReplayFavourite(); });
}

namespace {

// The list the command acts on. It is worked out again on each call from what is in view.
enum class Kind
{
    SinglePlayer,
    Multiplayer,
    Telemetry
};

// While the RAF laps are shown they are the list, whichever tab is active.
Kind kindInView(const ViewState &view)
{
    if (CommandEnabling::telemetryShown(view))
        return Kind::Telemetry;
    return view.activeTab() == MainTab::SinglePlayer ? Kind::SinglePlayer : Kind::Multiplayer;
}

// The file and star of a row of the list; none for an index out of range.
struct Listed
{
    QString file;
    bool favourite = false;
};

// Returns copies of the row's file and star, so the caller keeps nothing that points into the
// list.
template <typename Row> std::optional<Listed> listedIn(const std::vector<Row> &rows, int index)
{
    if (index < 0 || size_t(index) >= rows.size())
        return std::nullopt;
    return Listed{rows[size_t(index)].file, rows[size_t(index)].favourite};
}

std::optional<Listed> listed(const ListRebuildController &lists, Kind kind, int index)
{
    switch (kind) {
    case Kind::SinglePlayer:
        return listedIn(lists.sprList().rows, index);
    case Kind::Multiplayer:
        return listedIn(lists.mprList().rows, index);
    case Kind::Telemetry:
        // Telemetry falls out of the switch to the return below, so every kind yields a value.
        break;
    }
    return listedIn(lists.rafRows(), index);
}

// Copies of a file under other names are the same favourite.
template <typename Row>
void markCopies(const std::vector<Row> &rows, int index, const QString &md5,
                const std::function<void(int)> &mark)
{
    // The row itself is always marked, even when its cached fingerprint is empty or stale. Other
    // rows are marked only when their cached fingerprint is non-empty and equals the fresh one.
    // For example, with cached md5s A, "", A, index 1 and fresh md5 A, rows 0, 1 and 2 are all
    // marked.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (int(i) == index || (!rows[i].md5.isEmpty() && rows[i].md5 == md5))
            mark(int(i));
    }
}

} // namespace

void ReplayFavouritesController::actReplayFavourite()
{
    const Kind kind = kindInView(m_services.view);
    const QList<int> selected = m_services.view.selectedRows(
        kind == Kind::Telemetry
            ? ListId::Telemetry
            : (kind == Kind::SinglePlayer ? ListId::SinglePlayer : ListId::Multiplayer));
    if (selected.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    // As a star in a mail program: all marked become unmarked, anything else becomes marked.
    bool allFavourites = true;
    for (const int index : selected) {
        const std::optional<Listed> row = listed(m_services.lists, kind, index);
        // A selected index out of range counts as not starred. Two starred rows plus one unstarred
        // row give marking for all three, while a selection of only starred rows gives unmarking.
        allFavourites = allFavourites && row && row->favourite;
    }
    setFavourite(selected, !allFavourites);
}

void ReplayFavouritesController::setFavourite(const QList<int> &rows, bool favourite)
{
    // The kind is read again here, so callers must pass indices of the list that is in view now.
    const Kind kind = kindInView(m_services.view);
    const QString gameFolder = m_services.gameFolder.folder();
    const QString folder = kind == Kind::Telemetry
                               ? ReplayFolder::rafFolder(gameFolder)
                               : (kind == Kind::SinglePlayer ? ReplayFolder::sprFolder(gameFolder)
                                                             : ReplayFolder::mprFolder(gameFolder));
    NotesTable &notes = m_services.notes;
    QStringList failures;
    // The command line may have changed the file since it was read.
    bool changed = false;
    QString movedAside;
    // The table is read again before writing, so another writer's changes are not overwritten.
    // changed lets the signal fire below even when nothing is written here.
    const bool read = notes.reload(&changed, &movedAside);
    if (!movedAside.isEmpty())
        m_services.ui.showMessage(MessageKind::Warning,
                                  QStringLiteral("The replay notes could not be read and were "
                                                 "moved aside; new notes start empty. Kept as:\n") +
                                      movedAside);
    // The moved-aside warning above is shown whether or not the read succeeded. A failed read
    // stops the command before any row is touched.
    if (!read) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The favourites cannot be read.\n") +
                                      notes.errorString());
        return;
    }
    bool written = false;
    ListRebuildController &lists = m_services.lists;
    for (const int index : rows) {
        const std::optional<Listed> row = listed(lists, kind, index);
        // A row that has gone from the list is skipped without a message.
        if (!row)
            continue;
        const QString path = folder + row->file;
        // The contents now, not the fingerprint the list cached: the file may have changed.
        QString failure;
        const QString md5 = ReplayFingerprint::hashOfFile(path, &failure);
        // An empty fingerprint means failure. Its reason is collected and shown after the loop,
        // together with the other rows' failures.
        if (md5.isEmpty()) {
            failures.append(failure);
            continue;
        }
        // The star is stored under the fingerprint together with the file's current size. The
        // shown list changes only after this write succeeds.
        if (!notes.setFavourite(md5, FileAccess::stampOf(path).size, favourite)) {
            failures.append(notes.errorString());
            continue;
        }
        written = true;
        // A multiplayer row updates only itself. Single-player and RAF rows also update every copy
        // with the same cached fingerprint, because the star is keyed by contents.
        switch (kind) {
        case Kind::Multiplayer:
            lists.setMprFavourite(index, favourite);
            break;
        case Kind::SinglePlayer:
            markCopies(lists.sprList().rows, index, md5,
                       [&lists, favourite](int i) { lists.setSprFavourite(i, favourite); });
            break;
        case Kind::Telemetry:
            markCopies(lists.rafRows(), index, md5,
                       [&lists, favourite](int i) { lists.setRafFavourite(i, favourite); });
            break;
        }
    }
    // All failures from the loop are reported in one message, one per line.
    if (!failures.isEmpty())
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("These favourites could not be saved:\n") +
                                      failures.join(QLatin1Char('\n')));
    if (written)
        m_services.ui.setStatusText(StatusPanel::Hint,
                                    favourite ? QStringLiteral("Marked as a favourite.")
                                              : QStringLiteral("No longer a favourite."));
    // The signal also fires when only another writer's changes were picked up, so listeners
    // refresh from the reloaded table.
    if (written || changed)
        Q_EMIT favouritesChanged();
}
