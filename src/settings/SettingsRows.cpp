// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LayoutVersions.h"
#include "settings/SettingRow.h"
#include "settings/Settings.h"

#include <algorithm>

using namespace SettingRows;

namespace {

using S = Settings;

// Each key is shared by its row and by laterOfFile, so the merge reads the same entry that the row
// writes.
const QString WRLastUpdatedKey = QStringLiteral("WRLastUpdated");
const QString PBLastUpdatedKey = QStringLiteral("PBLastUpdated");

// Rules has three parts: whether the row is written at exit, a function applied to the value read,
// and a function applied to the value written. Here the value is only read, and writeAll skips the
// row.
template <typename T> Rules<T> notWrittenAtExit()
{
    return {false, {}, {}};
}

// 0, 1 and 2 all mean the native look; only 0 is kept.
Rules<int> oneNativeLook()
{
    // For example, a stored 2 reads as 0, while 5 stays 5.
    return {true,
            [](const int &read, const Settings &) { return read == 1 || read == 2 ? 0 : read; },
            {}};
}

// The command-line tool may have stored a later update while this run was going on.
Rules<qint64> laterOfFile(const QString &key)
{
    // The key is captured by value because the lambda outlives this call. When the file could not
    // be read, the held value is written as it is.
    return {true, {}, [key](const qint64 &held, const IniStore *onDisk) {
                // For example, held 100 and file 150 write 150, so a later time stored on disk is
                // never replaced by an earlier one.
                return onDisk ? std::max(held, onDisk->readInteger64(Application, key, 0)) : held;
            }};
}

Rules<QString> trimmed()
{
    // Trims on both read and write, so " Bob " is kept as "Bob" either way.
    return {true, [](const QString &read, const Settings &) { return read.trimmed(); },
            [](const QString &held, const IniStore *) { return held.trimmed(); }};
}

} // namespace

const std::vector<SettingRow> &Settings::rows()
{
    using LayoutVersions::Toolbar;
    // The lambda runs once, on the first call, because the vector is a function-local static;
    // later calls return the same vector.
    static const std::vector<SettingRow> all = [] {
        // Stored enciphered when the installation has a key, after its "IDKeyVC" flag.
        SettingRow identKey;
        identKey.section = LFSWorld;
        identKey.key = IdentKey;
        identKey.read = [](Settings &s, const IniStore &store) { s.readIdentKey(store); };
        // The on-disk store is ignored, since the ident key is never merged with the file.
        identKey.write = [](const Settings &s, IniStore &store, const IniStore *) {
            s.writeIdentKey(store);
        };

        // The vector order is both the read order and the write order. PrefsWin rows must come
        // before the first Display row, where writeAll saves the executable table.
        // HighlightObsoleteReplays must come before ObsoleteReplayMinVersion, which reads it.
        // TidyKeepBest raises a stored 0 to 1.
        return std::vector<SettingRow>{
            // The versions as read at start; the start-up steps write the current ones.
            row(Data, VersionKey, &S::data, &DataSection::version, notWrittenAtExit<int>()),
            row(Data, GridVersionKey, &S::data, &DataSection::gridVersion, notWrittenAtExit<int>()),
            row(Data, LayoutVersions::info(Toolbar::MainMenu).versionKey, &S::data,
                &DataSection::toolbarVersionMainMenu, notWrittenAtExit<int>()),
            row(Data, LayoutVersions::info(Toolbar::Main).versionKey, &S::data,
                &DataSection::toolbarVersionMain, notWrittenAtExit<int>()),
            row(Data, LayoutVersions::info(Toolbar::LFSWorld).versionKey, &S::data,
                &DataSection::toolbarVersionLFSWorld, notWrittenAtExit<int>()),
            row(Data, LayoutVersions::info(Toolbar::Ranks).versionKey, &S::data,
                &DataSection::toolbarVersionRanks, notWrittenAtExit<int>()),
            row(Data, LayoutVersions::GlobalVersionKey, &S::data,
                &DataSection::toolbarVersionGlobal, notWrittenAtExit<int>()),

            row(Grid, QStringLiteral("ActiveView"), &S::grid, &GridSection::activeView),
            row(Grid, QStringLiteral("ShowLines"), &S::grid, &GridSection::showLines),
            row(Grid, QStringLiteral("AllowGrouping"), &S::grid, &GridSection::allowGrouping),
            row(Grid, QStringLiteral("ShowNavigator"), &S::grid, &GridSection::showNavigator),
            row(Grid, QStringLiteral("FitInWindow"), &S::grid, &GridSection::fitInWindow),
            row(Grid, QStringLiteral("ShowFooterSummaries"), &S::grid,
                &GridSection::showFooterSummaries),
            row(Grid, QStringLiteral("HighlightBenchmarkComparison"), &S::grid,
                &GridSection::highlightBenchmarkComparison),
            row(Grid, QStringLiteral("HighlightObsoleteReplays"), &S::grid,
                &GridSection::highlightObsoleteReplays),
            // Only meant while the highlight is on.
            row(Grid, QStringLiteral("ObsoleteReplayMinVersion"), &S::grid,
                &GridSection::obsoleteReplayMinVersion,
                {true,
                 [](const QString &read, const Settings &s) {
                     // The highlight flag is already set because its row comes earlier in the same
                     // Grid pass. With the highlight off, any stored minimum version reads as
                     // empty.
                     return s.grid.highlightObsoleteReplays ? read : QString();
                 },
                 {}}),

            row(Application, QStringLiteral("RememberFormState"), &S::application,
                &ApplicationSection::rememberFormState),
            row(Application, QStringLiteral("LFSRootPath"), &S::application,
                &ApplicationSection::lfsRootPath,
                {true,
                 [](const QString &read, const Settings &) { return gameFolderFromStored(read); },
                 {}}),
            row(Application, QStringLiteral("LookAndFeel"), &S::application,
                &ApplicationSection::lookAndFeel, oneNativeLook()),
            row(Application, QStringLiteral("ZipCompressionLevel"), &S::application,
                &ApplicationSection::zipCompressionLevel),
            row(Application, QStringLiteral("ZipInMemory"), &S::application,
                &ApplicationSection::zipInMemory),
            row(Application, QStringLiteral("CloseOnLaunch"), &S::application,
                &ApplicationSection::closeOnLaunch),
            row(Application, QStringLiteral("ActiveSPRTab"), &S::application,
                &ApplicationSection::activeSPRTab),
            row(Application, QStringLiteral("ActiveMPRTab"), &S::application,
                &ApplicationSection::activeMPRTab),
            row(Application, QStringLiteral("ActiveRanksTab"), &S::application,
                &ApplicationSection::activeRanksTab),
            row(Application, QStringLiteral("CacheSPRFiles"), &S::application,
                &ApplicationSection::cacheSPRFiles),
            row(Application, QStringLiteral("CacheMPRFiles"), &S::application,
                &ApplicationSection::cacheMPRFiles),
            row(Application, QStringLiteral("WatchReplayFolders"), &S::application,
                &ApplicationSection::watchReplayFolders),
            // Keeping none of the best would let Tidy Up empty the list: at least one stays.
            row(Application, QStringLiteral("TidyKeepBest"), &S::application,
                &ApplicationSection::tidyKeepBest,
                {true, [](const int &read, const Settings &) { return std::max(read, 1); }, {}}),
            row(Application, QStringLiteral("RenamePattern"), &S::application,
                &ApplicationSection::renamePattern),
            row(Application, WRLastUpdatedKey, &S::application, &ApplicationSection::wrLastUpdated,
                laterOfFile(WRLastUpdatedKey)),
            row(Application, PBLastUpdatedKey, &S::application, &ApplicationSection::pbLastUpdated,
                laterOfFile(PBLastUpdatedKey)),
            row(Application, QStringLiteral("WindowsRunner"), &S::application,
                &ApplicationSection::windowsRunner),

            row(PrefsWin, QStringLiteral("LastPage"), &S::prefsWin, &PrefsWinSection::lastPage),

            row(Display, QStringLiteral("UseLocalPlrName"), &S::display,
                &DisplaySection::useLocalPlrName),
            row(Display, QStringLiteral("StripPlrColourCodes"), &S::display,
                &DisplaySection::stripPlrColourCodes),

            identKey,
            row(LFSWorld, QStringLiteral("UsePremiumStats"), &S::lfsWorld,
                &LFSWorldSection::usePremiumStats),
            row(LFSWorld, QStringLiteral("Username"), &S::lfsWorld, &LFSWorldSection::username,
                trimmed()),
            row(LFSWorld, QStringLiteral("ServiceURL"), &S::lfsWorld, &LFSWorldSection::serviceURL),
            row(LFSWorld, QStringLiteral("RequestPause"), &S::lfsWorld,
                &LFSWorldSection::requestPauseMs, notWrittenAtExit<int>()),

            row(ChartTrends, QStringLiteral("VaryValueColours"), &S::chartTrends,
                &ChartTrendsSection::varyValueColours),
            // Counting only the user's replays needs the user's name.
            row(ChartTrends, QStringLiteral("CalculateOnlyMe"), &S::chartTrends,
                &ChartTrendsSection::calculateOnlyMe,
                {true,
                 [](const bool &read, const Settings &s) {
                     // Relies on readAll reading LFSWorld first. A username of "  " makes this
                     // false, whatever is stored.
                     return read && !s.lfsWorld.username.trimmed().isEmpty();
                 },
                 {}}),

            row(Ranks, QStringLiteral("CarFilter"), &S::ranks, &RanksSection::carFilter),
            row(Ranks, QStringLiteral("TrackFilter"), &S::ranks, &RanksSection::trackFilter),

            row(Update, QStringLiteral("ServiceURL"), &S::update, &UpdateSection::serviceURL),

            row(Debug, QStringLiteral("NoLaunch"), &S::debug, &DebugSection::noLaunch,
                notWrittenAtExit<bool>()),
        };
    }();
    // Returns a reference to the static, which lives until the program ends.
    return all;
}
