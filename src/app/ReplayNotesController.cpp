// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplayNotesController.h"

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

#include <QFileInfo>

ReplayNotesController::ReplayNotesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActRemoveReplayNotes,
                                   [this] { actRemoveReplayNotes(); });
    // A burst of change notices collapses into one reload 100 ms after the last one, because each
    // notice restarts the timer.
    m_settle.setSingleShot(true);
    m_settle.setInterval(100);
    connect(&m_settle, &QTimer::timeout, this, &ReplayNotesController::refreshNotes);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    // The folder is watched as well, so a notes file created or put in place of the old one is
    // noticed.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    watchNotesFile();
}

void ReplayNotesController::watchNotesFile()
{
    const QString file = m_services.notes.filePath();
    const QString folder = QFileInfo(file).path();
    // The folder is added once, and only when it exists.
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    // A file put in place of the old one is a new file to watch.
    if (m_watcher.files().contains(file))
        m_watcher.removePath(file);
    // A missing file is not watched. Its later creation shows up as a folder change, which calls
    // this again.
    if (QFileInfo::exists(file))
        m_watcher.addPath(file);
}

bool ReplayNotesController::reload()
{
    NotesTable &notes = m_services.notes;
    bool changed = false;
    QString movedAside;
    // The return value says whether the read succeeded. The list marks are only updated when the
    // contents changed.
    const bool read = notes.reload(&changed, &movedAside);
    if (!movedAside.isEmpty())
        m_services.ui.showMessage(MessageKind::Warning,
                                  QStringLiteral("The replay notes could not be read and were "
                                                 "moved aside; new notes start empty. Kept as:\n") +
                                      movedAside);
    if (changed) {
        // The pictures of the rows whose note came, went or changed (the search finds its
        // words), and the single-player favourites set elsewhere.
        const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Only rows that showed a note or now have one are updated. A favourite mark flips
            // when it disagrees with the table, which picks up stars set by another writer.
            if (rows[i].notes || notes.hasNote(rows[i].md5))
                m_services.lists.setSprNotes(int(i), notes.hasNote(rows[i].md5));
            if (rows[i].favourite != notes.isFavourite(rows[i].md5))
                m_services.lists.setSprFavourite(int(i), !rows[i].favourite);
        }
        const std::vector<RafRow> &laps = m_services.lists.rafRows();
        for (size_t i = 0; i < laps.size(); ++i) {
            if (laps[i].notes || notes.hasNote(laps[i].md5))
                m_services.lists.setRafNotes(int(i), notes.hasNote(laps[i].md5));
            if (laps[i].favourite != notes.isFavourite(laps[i].md5))
                m_services.lists.setRafFavourite(int(i), !laps[i].favourite);
        }
        // The signal fires only on a real change, so listeners do not refresh for a reread that
        // found nothing new.
        Q_EMIT notesReloaded();
    }
    return read;
}

bool ReplayNotesController::readNotes()
{
    // Every failure here is told to the user. m_failureTold records it so the watcher-driven
    // refresh does not repeat the message.
    if (reload()) {
        m_failureTold = false;
        return true;
    }
    m_services.ui.showMessage(MessageKind::Error,
                              QStringLiteral("The replay notes cannot be read.\n") +
                                  m_services.notes.errorString());
    m_failureTold = true;
    return false;
}

void ReplayNotesController::refreshNotes()
{
    // The watch is renewed first, because the change may have been a new file replacing the old
    // one.
    watchNotesFile();
    if (reload()) {
        m_failureTold = false;
        return;
    }
    // The file changes again when its holder is done; one message is enough until then.
    if (m_failureTold)
        return;
    // Only the first failure after a success is shown. Later ones stay silent until a read
    // succeeds again.
    m_failureTold = true;
    m_services.ui.showMessage(MessageKind::Error,
                              QStringLiteral("The replay notes cannot be read.\n") +
                                  m_services.notes.errorString());
}

void ReplayNotesController::setEditNote(EditNote editNote)
{
    // The callback is stored before the handler that calls it is registered, so the notes command
    // never runs without a window.
    m_editNote = std::move(editNote);
    m_services.commands.setHandler(CommandId::ActReplayNotes, [this] { actReplayNotes(); });
}

// The file and cached fingerprint of the focused row of the list in view: the single-player
// replays, or the RAF laps while they are shown.
std::optional<ReplayNotesController::Focused> ReplayNotesController::focused() const
{
    const QString gameFolder = m_services.gameFolder.folder();
    // While RAF laps are shown, the focused lap is used. Otherwise the focused single-player row
    // is used. An out-of-range index gives none.
    if (CommandEnabling::telemetryShown(m_services.view)) {
        const int row = m_services.view.focusedRow(ListId::Telemetry);
        const std::vector<RafRow> &rows = m_services.lists.rafRows();
        if (row < 0 || size_t(row) >= rows.size())
            return std::nullopt;
        return Focused{true, row, ReplayFolder::rafFolder(gameFolder) + rows[size_t(row)].file,
                       rows[size_t(row)].md5};
    }
    const int row = m_services.view.focusedRow(ListId::SinglePlayer);
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    if (row < 0 || size_t(row) >= rows.size())
        return std::nullopt;
    return Focused{false, row, ReplayFolder::sprFolder(gameFolder) + rows[size_t(row)].file,
                   rows[size_t(row)].md5};
}

void ReplayNotesController::setNotesMark(const Focused &row, bool notes)
{
    // lap tells which list the row index belongs to.
    if (row.lap)
        m_services.lists.setRafNotes(row.row, notes);
    else
        m_services.lists.setSprNotes(row.row, notes);
}

void ReplayNotesController::actReplayNotes()
{
    UserInterface &ui = m_services.ui;
    const QList<int> selected = m_services.view.selectedRows(
        CommandEnabling::telemetryShown(m_services.view) ? ListId::Telemetry
                                                         : ListId::SinglePlayer);
    // Exactly one row must be selected. The row edited is the focused one from focused().
    if (selected.isEmpty()) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    if (selected.size() > 1) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select only one replay."));
        return;
    }
    const std::optional<Focused> row = focused();
    if (!row)
        return;
    const QString &path = row->path;
    // The file must still exist on disk before it is fingerprinted.
    if (!FileAccess::stampOf(path).exists) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Replay file not found."));
        return;
    }
    // The contents now, not the fingerprint the list cached: the file may have changed since.
    const QString md5 = m_services.md5.getHashOfFile(path);
    // An empty fingerprint ends the command without another message.
    if (md5.isEmpty())
        return; // the fingerprint told the user why
    // The window starts from the stored note, which the command line may have changed.
    if (!readNotes())
        return;
    NotesTable &notes = m_services.notes;
    // The window gets the current note and a save callback. The callback reports its own failure
    // and returns false, and the window's result says whether a note was saved. It holds locals by
    // reference, so it is only usable during this call.
    const bool saved = m_editNote(notes.note(md5), [&notes, &ui, &md5](const QString &text) {
        if (notes.setNote(md5, text))
            return true;
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("The note could not be saved.\n") + notes.errorString());
        return false;
    });
    if (!saved)
        return;
    // After a save, the row shows a note mark, removing becomes possible, and listeners are told.
    setNotesMark(*row, true);
    m_services.commands.setEnabled(CommandId::ActRemoveReplayNotes, true);
    Q_EMIT notesReloaded();
}

void ReplayNotesController::actRemoveReplayNotes()
{
    const std::optional<Focused> row = focused();
    if (!row)
        return;
    // This uses the list's cached fingerprint, unlike editing, which hashes the file afresh.
    const QString md5 = row->md5;
    NotesTable &notes = m_services.notes;
    // An unreadable table or a replay without a note ends the command. A failed read has been
    // reported by readNotes.
    if (!readNotes() || !notes.hasNote(md5))
        return;
    TaskDialog question;
    question.caption = QStringLiteral("Tarvane - Replay Notes");
    question.heading = QStringLiteral("Delete Replay Notes");
    question.text = QStringLiteral("Really delete the notes for this replay?");
    question.commandButtons = {QStringLiteral("Yes"), QStringLiteral("No")};
    // Index 0 is "Yes". Any other result leaves the note in place.
    if (m_services.ui.showTaskDialog(MessageKind::Warning, question) != 0)
        return;
    if (!notes.removeNote(md5)) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The note could not be removed.\n") +
                                      notes.errorString());
        return;
    }
    // The mark and the command are updated only after the table confirmed the removal.
    setNotesMark(*row, false);
    m_services.commands.setEnabled(CommandId::ActRemoveReplayNotes, false);
    Q_EMIT notesReloaded();
}
