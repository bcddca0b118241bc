// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LayoutVersions.h"

#include "base/IniStore.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "settings/SettingRow.h"

#include <QFile>
#include <QFileInfo>

namespace LayoutVersions {

namespace {

// References to the shared names, so the section and log tags cannot drift from the ones other
// code uses.
const QString &DataSection = SettingRows::Data;
const QString &TagInit = LogCategory::Init;
const QString &TagInitSpaced = LogCategory::InitSpaced;

// Maps a toolbar to its field in the stored Data section.
int storedVersion(const Settings::DataSection &stored, Toolbar toolbar)
{
    switch (toolbar) {
    case Toolbar::MainMenu:
        return stored.toolbarVersionMainMenu;
    case Toolbar::Main:
        return stored.toolbarVersionMain;
    case Toolbar::LFSWorld:
        return stored.toolbarVersionLFSWorld;
    case Toolbar::Ranks:
        return stored.toolbarVersionRanks;
    }
    // A value outside the enum reads as -1, below any current version, so it would count as out of
    // date.
    return -1;
}

// The log is optional; calling an empty std::function would throw std::bad_function_call.
void writeLog(const LogFunction &log, const QString &tag, const QString &message)
{
    if (log)
        log(tag, message);
}

void tellBarsReset(UserInterface &ui, const QString &title, bool taskDialogs)
{
    const QString caption = title + QStringLiteral(" Toolbar Update");
    const QString heading = QStringLiteral("Toolbars need updating");
    const QString text = QStringLiteral("The toolbars need updating in this version.\nThis will "
                                        "reset all toolbars back to their defaults.");
    // The task dialog gets heading and text apart, with no expander and no buttons of its own; the
    // message box joins them with a blank line.
    if (taskDialogs)
        ui.showTaskDialog(MessageKind::Information, TaskDialog{caption, heading, text, {}, {}, {}});
    else
        ui.showMessage(MessageKind::Information, heading + QStringLiteral("\n\n") + text,
                       {MessageButton::Ok});
}

bool askToUpdate(UserInterface &ui, const QString &title, const QString &listText, bool taskDialogs)
{
    const QString text = QStringLiteral("This version of ") + title +
                         QStringLiteral(" needs to update the toolbar buttons and menus.\n\n"
                                        "Update these now?");
    // Without task dialogs the list of toolbars is appended under the question, and only Yes
    // counts as consent.
    if (!taskDialogs) {
        return ui.showMessage(MessageKind::Confirmation, text + QStringLiteral("\n\n\n") + listText,
                              {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes;
    }
    const TaskDialog dialog{
        title + QStringLiteral(" - Toolbar Update"),
        QStringLiteral("Toolbars need updating"),
        text,
        QStringLiteral("Show toolbars to be updated"),
        listText,
        {QStringLiteral("Yes, update the toolbars"), QStringLiteral("No, not at this time")}};
    // The first of the two custom answers, index 0, is "Yes, update the toolbars".
    return ui.showTaskDialog(MessageKind::Confirmation, dialog) == 0;
}

} // namespace

const QList<ToolbarInfo> &toolbars()
{
    // The entries follow the enum's order, which info() relies on when it indexes by the enum
    // value.
    static const QList<ToolbarInfo> all = {
        {Toolbar::MainMenu, QStringLiteral("ToolbarVersion.MainMenu"), 18,
         QStringLiteral("Tarvane - Main Menu"), QStringLiteral("BarMainMenu")},
        {Toolbar::Main, QStringLiteral("ToolbarVersion.Main"), 14,
         QStringLiteral("Tarvane - Main Toolbar"), QStringLiteral("BarMain")},
        {Toolbar::LFSWorld, QStringLiteral("ToolbarVersion.LFSWorld"), 3,
         QStringLiteral("Tarvane - LFSWorld Toolbar"), QStringLiteral("BarLFSWorld")},
        {Toolbar::Ranks, QStringLiteral("ToolbarVersion.Ranks"), 6,
         QStringLiteral("Tarvane - Ranks Toolbar"), QStringLiteral("BarRanks")},
    };
    return all;
}

const ToolbarInfo &info(Toolbar toolbar)
{
    // Indexes the table by the enum's integer value.
    return toolbars().at(int(toolbar));
}

ToolbarDecision checkToolbars(const Settings::DataSection &stored, IniStore &settingsStore,
                              const QString &dataFolder, UserInterface &ui,
                              const QString &applicationTitle, const LogFunction &log,
                              bool taskDialogs)
{
    ToolbarDecision decision;
    const QString barsPath = dataFolder + BarsFile;

    // A global version below CurrentGlobal deletes "Bars.ini" after telling the user, so every
    // toolbar falls back to its design; the new global version is stored even when there was no
    // file.
    if (stored.toolbarVersionGlobal < CurrentGlobal) {
        if (QFileInfo::exists(barsPath)) {
            tellBarsReset(ui, applicationTitle, taskDialogs);
            QFile::remove(barsPath);
        }
        settingsStore.writeInteger(DataSection, GlobalVersionKey, CurrentGlobal);
    }

    // With no bars file (first run, or just deleted above) every toolbar already shows its design,
    // so the current versions are stored, the next start finds nothing out of date, and the
    // decision stays empty: loadBars false, reset empty, accepted unset.
    if (!QFileInfo::exists(barsPath)) {
        writeLog(log, TagInit, QStringLiteral("Saving default toolbar data versions..."));
        for (const ToolbarInfo &bar : toolbars())
            settingsStore.writeInteger(DataSection, bar.versionKey, bar.current);
        settingsStore.writeInteger(DataSection, GlobalVersionKey, CurrentGlobal);
        writeLog(log, TagInit, QStringLiteral("Toolbar default data versions saved."));
        return decision;
    }

    // The bars file is restored even if the user later declines the update.
    decision.loadBars = true;
    QList<Toolbar> outOfDate;
    for (const ToolbarInfo &bar : toolbars()) {
        // A stored MainMenu version of 17 is below 18, so that toolbar is listed.
        if (storedVersion(stored, bar.toolbar) < bar.current)
            outOfDate.append(bar.toolbar);
    }
    if (outOfDate.isEmpty())
        return decision;

    writeLog(log, TagInitSpaced, QStringLiteral("Updating menus and toolbars"));
    QString listText = QStringLiteral("The following toolbars will be updated:\n");
    for (Toolbar toolbar : std::as_const(outOfDate)) {
        listText += QLatin1Char('\n');
        // "Tarvane - Main Menu" is listed as "- Main Menu"; the match ignores case.
        listText +=
            QString(info(toolbar).caption).remove(QStringLiteral("Tarvane "), Qt::CaseInsensitive);
    }
    const bool consent = askToUpdate(ui, applicationTitle, listText, taskDialogs);
    decision.accepted = consent;
    // Declining writes no versions, so the same question comes back at the next start.
    if (!consent)
        return decision;

    for (Toolbar toolbar : std::as_const(outOfDate)) {
        const ToolbarInfo &bar = info(toolbar);
        decision.reset.append(toolbar);
        const int version = storedVersion(stored, toolbar);
        // A stored version below 1 also asks the window for this toolbar's special placement.
        if (toolbar == Toolbar::LFSWorld && version < 1)
            decision.lfsWorldOnNewRow = true;
        if (toolbar == Toolbar::Ranks && version < 1)
            decision.ranksBackInDock = true;
        // Versions are stored one by one, only for the toolbars being reset.
        settingsStore.writeInteger(DataSection, bar.versionKey, bar.current);
    }
    return decision;
}

Settings::DataSection currentVersions()
{
    // Every field is current, so the checks against these values find nothing out of date and
    // delete nothing.
    Settings::DataSection current;
    current.version = Settings::CurrentVersion;
    current.gridVersion = CurrentGrid;
    current.toolbarVersionMainMenu = info(Toolbar::MainMenu).current;
    current.toolbarVersionMain = info(Toolbar::Main).current;
    current.toolbarVersionLFSWorld = info(Toolbar::LFSWorld).current;
    current.toolbarVersionRanks = info(Toolbar::Ranks).current;
    current.toolbarVersionGlobal = CurrentGlobal;
    return current;
}

bool updateGridLayouts(int storedGridVersion, const QString &dataFolder, const LogFunction &log)
{
    // A stored grid version of 19 is below 20: the three list layouts are deleted and true is
    // returned; "Grid.ini" is left alone.
    if (storedGridVersion >= CurrentGrid)
        return false;
    writeLog(log, TagInit, QStringLiteral("Updating Grid Data"));
    for (const QString &name : {GridSPRFile, GridMPRFile, GridMPRResultsFile}) {
        if (QFileInfo::exists(dataFolder + name))
            QFile::remove(dataFolder + name);
    }
    return true;
}

QString singlePlayerGridSource(const QString &dataFolder)
{
    const QString current = existingLayout(dataFolder, GridSPRFile);
    // "Grid.ini" is used only when "GridSPR.ini" is absent.
    return current.isEmpty() ? existingLayout(dataFolder, OldGridFile) : current;
}

QString existingLayout(const QString &dataFolder, const QString &fileName)
{
    const QString path = dataFolder + fileName;
    // Only existence is checked, not whether the file can be read.
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace LayoutVersions
