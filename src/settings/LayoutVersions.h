// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Settings.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class IniStore;
class UserInterface;

// The versions of the stored toolbar and list layouts: when a new version changes the design of
// a toolbar or of the lists, a layout stored for a lower version would hide it, so out-of-date
// layouts are reset at start (toolbars only with the user's consent).
namespace LayoutVersions {

enum class Toolbar
{
    MainMenu,
    Main,
    LFSWorld,
    Ranks,
};

struct ToolbarInfo
{
    Toolbar toolbar;
    QString versionKey; // in section "Data"
    int current;
    QString caption;
    QString objectName;
};

constexpr int CurrentGlobal = 1;
// The design of the three list layouts; the settings store the version their layouts were made
// for.
constexpr int CurrentGrid = 20;
// In section "Data": the version the toolbars as a whole were stored for.
inline const QString GlobalVersionKey = QStringLiteral("ToolbarVersion.Global");

// In the order the update question lists them.
const QList<ToolbarInfo> &toolbars();
const ToolbarInfo &info(Toolbar toolbar);

// The layout files in the data folder.
inline const QString BarsFile = QStringLiteral("Bars.ini");
inline const QString DockLayoutFile = QStringLiteral("Layout.ini");
inline const QString GridSPRFile = QStringLiteral("GridSPR.ini");
inline const QString OldGridFile = QStringLiteral("Grid.ini");
inline const QString GridMPRFile = QStringLiteral("GridMPR.ini");
inline const QString GridMPRResultsFile = QStringLiteral("GridMPRResults.ini");
inline const QString GridPersonalRecordsFile = QStringLiteral("GridPersonalRecords.ini");
inline const QString GridTelemetryFile = QStringLiteral("GridTelemetry.ini");
inline const QString ChartCarsFile = QStringLiteral("ChartTrendsCars.ini");
inline const QString ChartTracksFile = QStringLiteral("ChartTrendsTracks.ini");

// What the window does with its toolbars once the checks are done.
struct ToolbarDecision
{
    bool loadBars = false; // "Bars.ini" is there: restore every toolbar from it first
    QList<Toolbar> reset;  // then put these back to their design and show them
    bool lfsWorldOnNewRow = false;
    bool ranksBackInDock = false;
    std::optional<bool> accepted; // the answer to the update question, when it was asked
};

// (tag, message) for the debug log.
using LogFunction = std::function<void(const QString &, const QString &)>;

// The toolbar checks of start-up, against the versions the previous run stored. Writes the new
// versions into the settings store, may delete "Bars.ini" and asks through ui. Without task
// dialogs the simpler message boxes are used.
ToolbarDecision checkToolbars(const Settings::DataSection &stored, IniStore &settingsStore,
                              const QString &dataFolder, UserInterface &ui,
                              const QString &applicationTitle, const LogFunction &log,
                              bool taskDialogs = true);

// The versions of this program's layouts. A settings file that cannot be read is taken to hold
// them, so that its layouts are neither reset nor deleted.
Settings::DataSection currentVersions();

// Below the current grid version the three list layouts are deleted; the chart layouts and
// "Grid.ini" stay. True when they were.
bool updateGridLayouts(int storedGridVersion, const QString &dataFolder, const LogFunction &log);

// The file the single-player list is restored from: "GridSPR.ini", else "Grid.ini" when only
// that one exists; empty when neither does.
QString singlePlayerGridSource(const QString &dataFolder);
// The path of a layout file when it exists, else empty.
QString existingLayout(const QString &dataFolder, const QString &fileName);

} // namespace LayoutVersions
