// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part in finding and organising replays: the search fields, the stars and
// "Favourites Only", and the windows of "Rename by Pattern" and "Tidy Up".
#include "app/RenameByPatternController.h"
#include "app/ReplayFavouritesController.h"
#include "app/TidyUpController.h"
#include "app/ViewSettingsController.h"
#include "app/WindowServices.h"
#include "commands/CommandEnabling.h"
#include "gui/dialogs/RenameByPatternDialog.h"
#include "gui/dialogs/TidyUpDialog.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/MainWindowViewState.h"

#include <QTabWidget>

void MainWindow::connectOrganise()
{
    for (ListPanel *panel : {m_sprPanel, m_mprPanel, m_rafPanel}) {
        connect(panel, &ListPanel::favouriteClicked, this, [this, panel](int row) {
            m_app->replayFavourites.setFavourite({row}, !panel->model()->isFavourite(row));
        });
    }
    ViewSettingsController &view = m_app->viewSettings;
    connect(&view, &ViewSettingsController::favouritesOnlyChanged, this, [this](bool on) {
        m_sprPanel->setFavouritesOnly(on);
        m_mprPanel->setFavouritesOnly(on);
        m_rafPanel->setFavouritesOnly(on);
    });
    connect(&view, &ViewSettingsController::searchRequested, this, [this] {
        // The RAF laps have a search field of their own.
        if (CommandEnabling::telemetryShown(*m_viewState)) {
            m_rafPanel->focusSearch();
            return;
        }
        // The ranks have nothing to find: the keyboard goes to the replays.
        const MainTab tab = m_viewState->activeTab() == MainTab::Multiplayer
                                ? MainTab::Multiplayer
                                : MainTab::SinglePlayer;
        m_pgMain->setCurrentIndex(int(tab));
        levels(tab)->setCurrentIndex(0);
        (tab == MainTab::Multiplayer ? m_mprPanel : m_sprPanel)->focusSearch();
    });
    m_app->renameByPattern.setAskPattern(
        [this](const QString &pattern,
               const RenameByPatternController::Preview &preview) -> std::optional<QString> {
            RenameByPatternDialog dialog(pattern, preview, this);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.pattern();
        });
    m_app->tidyUp.setAskTidy([this](const TidyPlan &plan, int keepBest) {
        TidyUpDialog dialog(plan, keepBest, this);
        return dialog.exec() == QDialog::Accepted;
    });
}
