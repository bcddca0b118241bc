#include "app/ReplayNotesController.h"

#include "app/GameFolderController.h"
#include "app/ListRebuildController.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "ops/NotesTable.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFolder.h"
#include "replay/TKxMD5.h"

ReplayNotesController::ReplayNotesController(Services services, QObject *parent)
    : QObject(parent), m_services(services)
{
    m_services.commands.setHandler(CommandId::ActRemoveReplayNotes,
                                   [this] { ActRemoveReplayNotes(); });
}

void ReplayNotesController::setEditNote(EditNote editNote)
{
    m_editNote = std::move(editNote);
    m_services.commands.setHandler(CommandId::ActReplayNotes, [this] { ActReplayNotes(); });
}

void ReplayNotesController::ActReplayNotes()
{
    UserInterface &ui = m_services.ui;
    const QList<int> selected = m_services.view.selectedRows(ListId::SinglePlayer);
    if (selected.isEmpty()) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select a replay."));
        return;
    }
    if (selected.size() > 1) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Please select only one replay."));
        return;
    }
    const int row = m_services.view.focusedRow(ListId::SinglePlayer);
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    if (row < 0 || size_t(row) >= rows.size())
        return;
    const QString path =
        ReplayFolder::sprFolder(m_services.gameFolder.folder()) + rows[size_t(row)].file;
    if (!FileAccess::stampOf(path).exists) {
        ui.showMessage(MessageKind::Error, QStringLiteral("Replay file not found."));
        return;
    }
    // The contents now, not the fingerprint the list cached: the file may have changed since.
    const QString md5 = m_services.md5.GetHashOfFile(path);
    if (md5.isEmpty())
        return; // the fingerprint told the user why
    NotesTable &notes = m_services.notes;
    const bool saved = m_editNote(notes.note(md5), [&notes, &ui, &md5](const QString &text) {
        if (notes.setNote(md5, text))
            return true;
        ui.showMessage(MessageKind::Error,
                       QStringLiteral("The note could not be saved.\n") + notes.errorString());
        return false;
    });
    if (!saved)
        return;
    m_services.lists.setSprNotes(row, true);
    m_services.commands.setEnabled(CommandId::ActRemoveReplayNotes, true);
}

void ReplayNotesController::ActRemoveReplayNotes()
{
    const int row = m_services.view.focusedRow(ListId::SinglePlayer);
    const std::vector<SprRow> &rows = m_services.lists.sprList().rows;
    if (row < 0 || size_t(row) >= rows.size())
        return;
    const QString md5 = rows[size_t(row)].md5;
    NotesTable &notes = m_services.notes;
    if (!notes.hasNote(md5))
        return;
    TaskDialog question;
    question.caption = QStringLiteral("Tarvane - Replay Notes");
    question.heading = QStringLiteral("Delete Replay Notes");
    question.text = QStringLiteral("Really delete the notes for this replay?");
    question.commandButtons = {QStringLiteral("Yes"), QStringLiteral("No")};
    if (m_services.ui.showTaskDialog(MessageKind::Warning, question) != 0)
        return;
    if (!notes.removeNote(md5)) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("The note could not be removed.\n") +
                                      notes.errorString());
        return;
    }
    m_services.lists.setSprNotes(row, false);
    m_services.commands.setEnabled(CommandId::ActRemoveReplayNotes, false);
}
