// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class IniStore;
struct SettingRow;

// The user's settings from "Tarvane.ini": read once during start-up into these members, worked on
// by the rest of the program, written back once at exit. Each start-up step is its own call so
// the start-up sequence can run them in its order, with its log lines in between.
class Settings final
{
public:
    // The game's own naming of a saved replay.
    static inline const QString DefaultRenamePattern = QStringLiteral("{user}_{track}_{car}_{lap}");

    struct DataSection
    {
        // As read at start, before the upgrades write the current versions.
        int version = -1;
        int gridVersion = -1;
        int toolbarVersionMainMenu = -1;
        int toolbarVersionMain = -1;
        int toolbarVersionLFSWorld = -1;
        int toolbarVersionRanks = -1;
        int toolbarVersionGlobal = -1;
    };

    struct GridSection
    {
        QString activeView;
        bool showLines = true;
        bool showNavigator = true;
        bool fitInWindow = false;
        bool showFooterSummaries = true;
        bool highlightBenchmarkComparison = true;
        bool highlightObsoleteReplays = false;
        QString obsoleteReplayMinVersion;
        bool allowGrouping = false;
    };

    struct ApplicationSection
    {
        bool rememberFormState = true;
        int lookAndFeel = 5;
        int zipCompressionLevel = 1;
        bool zipInMemory = false;
        bool closeOnLaunch = true;
        bool cacheSPRFiles = true;
        bool cacheMPRFiles = true;
        // The lists follow the replay folders while the window runs.
        bool watchReplayFolders = true;
        // Tidy Up keeps this many of the best laps of each car and track.
        int tidyKeepBest = 3;
        // The pattern "Rename by Pattern" last used; the game's own naming at first.
        QString renamePattern = DefaultRenamePattern;
        qint64 wrLastUpdated = 0;
        qint64 pbLastUpdated = 0;
        int activeSPRTab = 0;
        int activeMPRTab = 0;
        int activeRanksTab = 0;
        // The game folder: empty unless it held "LFS.exe" when read; written back as held.
        QString lfsRootPath;
        QString windowsRunner = QStringLiteral("wine");
    };

    struct PrefsWinSection
    {
        int lastPage = 0;
    };

    struct DisplaySection
    {
        bool useLocalPlrName = false;
        bool stripPlrColourCodes = true;
    };

    struct LFSWorldSection
    {
        QString identKey; // plain text; never logged
        bool usePremiumStats = false;
        QString username;
        QString serviceURL = QStringLiteral("https://www.lfsworld.net");
        // The wait before each request, as the service asks of its clients. Read only, so that
        // a test or a local stand-in may shorten it; never written.
        int requestPauseMs = 1000;
    };

    struct ChartTrendsSection
    {
        bool varyValueColours = true;
        bool calculateOnlyMe = false;
    };

    struct RanksSection
    {
        QString carFilter;
        QString trackFilter;
    };

    struct UpdateSection
    {
        QString serviceURL;
    };

    struct DebugSection
    {
        bool noLaunch = false; // read only
    };

    // The main window's place, in sections of its own; stored only while "RememberFormState" is
    // on.
    struct FormStateSection
    {
        QRect geometry; // invalid when nothing is stored
        bool maximized = false;
        int activePage = 0;
    };

    static constexpr int CurrentVersion = 2;

    // cipherKey: the installation's key (see cipherKeyFromInstallation); when empty or not valid
    // the ident key is kept in plain text.
    Settings(IniStore &store, QString iniPath, QString cipherKey);

    // The key of the installation.ini in the program data folder; empty when the file or key is
    // missing or the key is not ten printable ASCII characters.
    static QString cipherKeyFromInstallation(const QString &programDataFolder);
    // Trailing separator added, blanks trimmed, a lone separator empty; empty unless the result
    // holds "LFS.exe".
    static QString gameFolderFromStored(const QString &stored);

    // Keys and sections the program does not read ("UseMRUMenus", "FrmMain.BarMgr.*", …); only an
    // existing file is touched, and it is saved only when something was removed.
    void removeObsoleteEntries();
    // Deletes (section, key) when the file exists and holds it; saves and optionally reloads.
    bool removeObsoleteKey(const QString &section, const QString &key, bool reload = false);
    // Erases every section whose name begins with one of the prefixes; saves when one was erased.
    bool purgeSections(const QStringList &prefixes);

    // False when the file is missing or unreadable. An unreadable file is never written over in
    // this run: the settings keep their defaults and every save leaves it alone.
    bool load();
    bool fileUnreadable() const { return m_fileUnreadable; }
    // Why the file could not be read (or moved aside); empty otherwise.
    QString unreadableReason() const { return m_unreadableReason; }
    // Reads the "Data" versions; below the current data version the file (when it existed before
    // this run) is moved aside and the store cleared. Then the current versions are written.
    // True when the settings were reset.
    bool applyDataVersion(bool fileExistedBefore);
    // Where the reset moved the previous file; empty when nothing was moved.
    QString movedAsidePath() const { return m_movedAsidePath; }
    // Files whose "IKE" is not 0 hold "IDKey" in the store's own coding (read here as plain text):
    // rewrites it plain, marks the upgrade done, saves and reloads. True when it ran.
    bool upgradeIdentKeyStorage();

    void readAll();
    void readGrid();
    void readApplication();
    void readDisplay();
    void readLFSWorld();
    void readChartTrends();
    void readRanks();
    void readUpdate();
    void readDebug();
    void eraseTrendLayoutSections();

    // Writes every setting in the file's write order, calling saveExecutableTable between the
    // "Application/PrefsWin" and "Display" sections, then saves. The update times stored by
    // another program since the start are kept when they are later. False when the save failed
    // (the store's errorString says why) or the file was unreadable at start and left alone.
    bool writeAll(const std::function<void()> &saveExecutableTable = {});

    bool identKeyEnciphered() const { return !m_cipherKey.isEmpty(); }
    QString iniPath() const { return m_iniPath; }

    DataSection data;
    GridSection grid;
    ApplicationSection application;
    PrefsWinSection prefsWin;
    DisplaySection display;
    LFSWorldSection lfsWorld;
    ChartTrendsSection chartTrends;
    RanksSection ranks;
    UpdateSection update;
    DebugSection debug;
    FormStateSection formState;

private:
    // Every stored setting but the window's place, in the file's write order.
    static const std::vector<SettingRow> &rows();
    void readSection(const QString &section);

    bool fileExists() const;
    bool saveStore();
    void moveAside();
    void readFormState();
    void writeFormState();
    void readIdentKey(const IniStore &store);
    void writeIdentKey(IniStore &store) const;

    IniStore &m_store;
    QString m_iniPath;
    QByteArray m_cipherKey;
    // An enciphered ident key that could not be read for want of the cipher key: written back as
    // found unless the ident key was set meanwhile.
    QString m_unreadableIdentKey;
    bool m_fileUnreadable = false;
    QString m_unreadableReason;
    QString m_movedAsidePath;
};
