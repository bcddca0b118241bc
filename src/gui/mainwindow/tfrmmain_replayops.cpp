// The main window's part in the replay operations: the notes, rename and information windows the
// controllers show, the info panel they fill, and the rows they edit.
#include "app/ListRebuildController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayInfoController.h"
#include "app/ReplayNotesController.h"
#include "app/ReplayReferenceController.h"
#include "app/TDMod.h"
#include "gui/dialogs/TFrmCarInfo.h"
#include "gui/dialogs/TFrmRenameReplay.h"
#include "gui/dialogs/TFrmReplayNotes.h"
#include "gui/dialogs/TFrmTrackInfo.h"
#include "gui/mainwindow/MprTableModel.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/SprTableModel.h"
#include "gui/mainwindow/TFrmMain.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QClipboard>
#include <QGuiApplication>

// Installs the callbacks through which the notes, rename and reference controllers open modal
// windows over this window, then connects the list, info and command signals to the table models,
// the info dock and the clipboard.
void TFrmMain::connectReplayOperations()
{
    using Step = ReplayFilesController::RenameStep;
    m_dmod->replayNotes().setEditNote(
        [this](const QString &note, const ReplayNotesController::SaveNote &save) {
            // The window lives on the stack for the length of exec(); the save callback goes to
            // the window itself, and the caller learns only whether the window was accepted.
            TFrmReplayNotes window(note, save, this);
            return window.exec() == QDialog::Accepted;
        });
    m_dmod->replayFiles().setAskRename([this](const QString &file, int index,
                                              const ReplayFilesController::Rename &rename,
                                              QString *newName) {
        TFrmRenameReplay window(file, index, rename, this);
        window.exec();
        // newName is written only for Renamed, so the caller may read it only with that step;
        // NotRenamed and any other outcome end as NotRenamed.
        switch (window.outcome()) {
        case TFrmRenameReplay::Outcome::Renamed:
            *newName = window.newName();
            return Step::Renamed;
        case TFrmRenameReplay::Outcome::Aborted:
            return Step::Aborted;
        case TFrmRenameReplay::Outcome::NotRenamed:
            break;
        }
        return Step::NotRenamed;
    });

    m_dmod->replayReference().setShowSheet([this](ReplayReferenceController::Subject subject,
                                                  const QString &, const ReferenceSheet &sheet) {
        // A Car subject opens the car window and every other subject opens the track window, each
        // modal over this one.
        if (subject == ReplayReferenceController::Subject::Car)
            TFrmCarInfo(sheet, this).exec();
        else
            TFrmTrackInfo(sheet, this).exec();
    });
    // A bar of a trend chart stands for its car or track: a click opens its window.
    for (UsageChartView *view :
         {m_chartCarsSPR, m_chartCarsMPR, m_chartTracksSPR, m_chartTracksMPR}) {
        // Both car charts map to Car and both track charts to Track.
        const auto subject = view == m_chartCarsSPR || view == m_chartCarsMPR
                                 ? ReplayReferenceController::Subject::Car
                                 : ReplayReferenceController::Subject::Track;
        // subject is captured by value for each view, so each chart's clicks carry its own
        // subject.
        connect(view, &UsageChartView::valueClicked, this, [this, subject](const QString &code) {
            m_dmod->replayReference().showCode(subject, code);
        });
    }

    ListRebuildController &lists = m_dmod->lists();
    // Each controller row signal goes to the table model of the same list, which reports that row
    // as changed to its views.
    connect(&lists, &ListRebuildController::sprRowChanged, m_sprModel, &ListModel::rowChanged);
    connect(&lists, &ListRebuildController::mprRowChanged, m_mprModel, &ListModel::rowChanged);
    // The notes picture of a row changed: "Remove Notes" follows it.
    connect(&lists, &ListRebuildController::sprRowChanged, this, &TFrmMain::onSprSelectionChanged);

    connect(&m_dmod->replayInfo(), &ReplayInfoController::replayInfoReady, this,
            [this](const QList<ReplayInfo::Row> &rows, bool show) {
                // The rows are filled before the dock is shown; a false show hides the dock even
                // when it is open, and raise() brings it to the front when it shares a tab with
                // other docks.
                m_replayInfo->showRows(rows);
                m_replayInfo->setVisible(show);
                if (show)
                    m_replayInfo->raise();
            });
    // A refresh only replaces the rows and leaves the dock's visibility and stacking as they are.
    connect(&m_dmod->replayInfo(), &ReplayInfoController::replayInfoRefreshed, m_replayInfo,
            &ReplayInfoDock::showRows);
    m_dmod->commands().setHandler(CommandId::ActReplayInfoCopyCell, [this] {
        // An empty focused value sets the clipboard to empty text.
        QGuiApplication::clipboard()->setText(m_replayInfo->focusedValue());
    });
}
