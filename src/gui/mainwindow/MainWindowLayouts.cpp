// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout files: toolbars in "Bars.ini", the docking layout in "Layout.ini",
// each list's columns (the personal records' and the RAF laps' too) and each chart's diagram in
// their own files, and the window's place in the settings.
#include "app/ViewSettingsController.h"
#include "app/WindowServices.h"
#include "base/IniStore.h"
#include "base/SaveReport.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/ReplayInfoDock.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// BarsSection names the section in the toolbar file and DockSection the one in the docking layout
// file; the key under each names the widget whose state it holds.
const QString BarsSection = QStringLiteral("Bars");
const QString DockSection = QStringLiteral("Layout");
// Bumped when the window's own arrangement of bars or docks changes shape.
constexpr int StateVersion = 1;

// Qt's saved window states are binary, so they are stored as Base64 text, and Base64 is plain
// ASCII, so the Latin-1 round trip with writeState keeps every byte.
QByteArray readState(const IniStore &ini, const QString &section, const QString &key)
{
    return QByteArray::fromBase64(ini.readString(section, key).toLatin1());
}

void writeState(IniStore &ini, const QString &section, const QString &key, const QByteArray &state)
{
    ini.writeString(section, key, QString::fromLatin1(state.toBase64()));
}

// Gives one layout file to every view in the list, so both chart files feed a single-player and a
// multiplayer chart. A blank path, or a file that fails to load, leaves the views as they are.
template <typename View> void restoreFrom(const QString &path, std::initializer_list<View *> views)
{
    if (path.isEmpty())
        return;
    IniStore ini(path);
    if (!ini.load())
        return;
    for (View *view : views)
        view->restoreLayout(ini);
}

// Each file's save result goes to the report, so one failing file neither stops the later ones nor
// goes unreported.
template <typename View> void storeTo(const QString &path, View *view, SaveReport &report)
{
    IniStore ini(path);
    view->saveLayout(ini);
    report.check(ini, ini.save());
}

} // namespace

// Blank until attach() has set the services.
QString MainWindow::dataFolder() const
{
    return m_app ? m_app->dataFolder : QString();
}

// The bars are restored on the main window and on the ranks' dock site alike, both tied to
// StateVersion, so the main window refuses a state of another version. Without a readable file,
// both keep their default places.
void MainWindow::restoreToolbars()
{
    IniStore ini(dataFolder() + LayoutVersions::BarsFile);
    if (!ini.load())
        return;
    restoreState(readState(ini, BarsSection, QStringLiteral("MainWindow")), StateVersion);
    m_dockSiteRanks->restoreState(readState(ini, BarsSection, QStringLiteral("Ranks")),
                                  StateVersion);
}

void MainWindow::restoreListLayouts()
{
    using namespace LayoutVersions;
    const QString folder = dataFolder();
    restoreFrom(singlePlayerGridSource(folder), {m_sprPanel});
    restoreFrom(existingLayout(folder, GridMPRFile), {m_mprPanel});
    restoreFrom(existingLayout(folder, GridMPRResultsFile), {m_resultsPanel});
    restoreFrom(existingLayout(folder, GridPersonalRecordsFile), {m_recordsPanel});
    restoreFrom(existingLayout(folder, GridTelemetryFile), {m_rafPanel});
    restoreFrom(existingLayout(folder, ChartCarsFile), {m_chartCarsSPR, m_chartCarsMPR});
    restoreFrom(existingLayout(folder, ChartTracksFile), {m_chartTracksSPR, m_chartTracksMPR});
}

// Runs once, from showEvent's deferred step. When the file is missing or its state is refused, the
// info panel gets ReplayInfoDock::OpeningWidth instead.
void MainWindow::restoreDockLayout()
{
    IniStore ini(dataFolder() + LayoutVersions::DockLayoutFile);
    if (ini.load() && m_dockSiteSPR->restoreState(
                          readState(ini, DockSection, QStringLiteral("TabSPR")), StateVersion))
        return;
    // Without a stored layout the info panel opens with room for its captions and values.
    m_dockSiteSPR->resizeDocks({m_replayInfo}, {ReplayInfoDock::OpeningWidth}, Qt::Horizontal);
}

// Writes the form state to the settings first, then the bars, every list and chart layout, and the
// docking layout, each to its own file. Nothing is written without a data folder.
void MainWindow::storeLayouts()
{
    using namespace LayoutVersions;
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return;
    storeFormState();
    SaveReport &report = m_app->saveReport;
    IniStore bars(folder + BarsFile);
    writeState(bars, BarsSection, QStringLiteral("MainWindow"), saveState(StateVersion));
    writeState(bars, BarsSection, QStringLiteral("Ranks"),
               m_dockSiteRanks->saveState(StateVersion));
    report.check(bars, bars.save());

    storeTo(folder + GridSPRFile, m_sprPanel, report);
    storeTo(folder + GridMPRFile, m_mprPanel, report);
    storeTo(folder + GridMPRResultsFile, m_resultsPanel, report);
    storeTo(folder + GridPersonalRecordsFile, m_recordsPanel, report);
    storeTo(folder + GridTelemetryFile, m_rafPanel, report);
    // Only the single-player charts write the chart files; restoreListLayouts gives each file to
    // the multiplayer chart as well.
    storeTo(folder + ChartCarsFile, m_chartCarsSPR, report);
    storeTo(folder + ChartTracksFile, m_chartTracksSPR, report);

    IniStore dock(folder + DockLayoutFile);
    writeState(dock, DockSection, QStringLiteral("TabSPR"), m_dockSiteSPR->saveState(StateVersion));
    report.check(dock, dock.save());
}

// normalGeometry() is the place and size outside the maximised state, so a window closed while
// maximised keeps its normal size next to the maximised flag.
void MainWindow::storeFormState()
{
    m_app->viewSettings.storeFormState({normalGeometry(), isMaximized(), m_pgMain->currentIndex()});
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show restores the docking layout; later shows keep the current one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The docking layout follows once the window has its size, after pending events.
    QTimer::singleShot(0, this, [this] {
        // Letting the pending resize and layout events run first gives the dock site its real size
        // before the stored dock widths are applied to it.
        QCoreApplication::processEvents();
        restoreDockLayout();
    });
}
