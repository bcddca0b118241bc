#include "settings/Settings.h"

#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "base/VigenereCipher.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString Data = QStringLiteral("Data");
const QString Grid = QStringLiteral("Grid");
const QString Application = QStringLiteral("Application");
const QString PrefsWin = QStringLiteral("Application/PrefsWin");
const QString Display = QStringLiteral("Display");
const QString LFSWorld = QStringLiteral("LFSWorld");
const QString ChartTrends = QStringLiteral("ChartTrends");
const QString Ranks = QStringLiteral("Ranks");
const QString Update = QStringLiteral("Update");
const QString Debug = QStringLiteral("DEBUG");

const QString IdentKey = QStringLiteral("IDKey");
const QString IdentKeyEnciphered = QStringLiteral("IDKeyVC");
const QString IdentKeyUpgraded = QStringLiteral("IKE");
const QString WRLastUpdated = QStringLiteral("WRLastUpdated");
const QString PBLastUpdated = QStringLiteral("PBLastUpdated");
const QString FormSection = QStringLiteral("FrmMain");
const QString PagesSection = QStringLiteral("FrmMain.PgMain");
constexpr int WindowStateMaximized = 2;

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Enciphered bytes can be anything from 0 to 255. They are kept as Latin-1 characters, except
// those a one-line INI value or trimming cannot carry unchanged (control characters, any kind of
// blank, quotes) and the escape sign itself, which become "%XX".
bool needsEscape(uchar byte)
{
    return byte < 0x20 || byte == 0x7f || QChar(byte).isSpace() || byte == '"' || byte == '%';
}

QString storedCipherText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar byte = static_cast<uchar>(c);
        if (needsEscape(byte))
            text += QStringLiteral("%%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
        else
            text += QChar(byte);
    }
    return text;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A "%" not followed by two hex digits is taken as it stands.
QByteArray cipherBytesFromStored(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 &&
            hexValue(text.at(i + 2)) >= 0) {
            bytes += char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2)));
            i += 2;
        } else {
            bytes += char(c.unicode() & 0xff);
        }
    }
    return bytes;
}

bool fitsLatin1(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

} // namespace

Settings::Settings(IniStore &store, QString iniPath, QString cipherKey)
    : m_store(store), m_iniPath(std::move(iniPath))
{
    // The file holds the ident key.
    m_store.setNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray key = cipherKey.toLatin1();
    if (VigenereCipher::isValidKey(key) && fitsLatin1(cipherKey))
        m_cipherKey = key;
}

QString Settings::cipherKeyFromInstallation(const QString &programDataFolder)
{
    const QString path =
        AppFolders::withTrailingSeparator(programDataFolder) + QStringLiteral("installation.ini");
    IniStore installation(path);
    if (!installation.load())
        return QString();
    const QString key =
        installation.readString(QStringLiteral("Installation"), QStringLiteral("CipherKey"));
    if (!fitsLatin1(key) || !VigenereCipher::isValidKey(key.toLatin1()))
        return QString();
    return key;
}

QString Settings::gameFolderFromStored(const QString &stored)
{
    // The separator is added before trimming, so an empty or blank value ends up a lone separator.
    QString folder = stored;
    if (folder.isEmpty() || !isSeparator(folder.back()))
        folder += QLatin1Char('/');
    folder = folder.trimmed();
    if (folder.size() == 1 && isSeparator(folder.front()))
        return QString();
    return AppFolders::isValidGameFolder(folder) ? folder : QString();
}

bool Settings::fileExists() const
{
    return !m_iniPath.isEmpty() && QFileInfo(m_iniPath).isFile();
}

void Settings::removeObsoleteEntries()
{
    removeObsoleteKey(Application, QStringLiteral("UseMRUMenus"));
    removeObsoleteKey(Grid, QStringLiteral("StyleSheet"));
    removeObsoleteKey(Data, QStringLiteral("ToolbarVersion.Stylesheet"));
    removeObsoleteKey(Application, QStringLiteral("MinOnLaunch"));
    purgeSections({QStringLiteral("FrmMain.BarMgr.")});
}

bool Settings::removeObsoleteKey(const QString &section, const QString &key, bool reload)
{
    if (!fileExists())
        return false;
    m_store.setFileName(m_iniPath);
    if (!m_store.load() || !m_store.hasKey(section, key))
        return false;
    m_store.deleteKey(section, key);
    const bool saved = saveStore();
    if (saved && reload)
        m_store.load();
    return saved;
}

bool Settings::purgeSections(const QStringList &prefixes)
{
    if (!fileExists())
        return false;
    m_store.setFileName(m_iniPath);
    if (!m_store.load())
        return false;
    bool erased = false;
    for (const QString &section : m_store.sections()) {
        for (const QString &prefix : prefixes) {
            if (section.startsWith(prefix, Qt::CaseInsensitive)) {
                erased = m_store.eraseSection(section) || erased;
                break;
            }
        }
    }
    return erased && saveStore();
}

bool Settings::saveStore()
{
    if (m_fileUnreadable)
        return false;
    m_store.setFileName(m_iniPath);
    return m_store.save();
}

bool Settings::load()
{
    m_store.setFileName(m_iniPath);
    const bool loaded = m_store.load();
    if (m_store.loadStatus() == IniStore::LoadStatus::Unreadable) {
        m_fileUnreadable = true;
        m_unreadableReason = m_store.errorString();
    }
    return loaded;
}

void Settings::moveAside()
{
    const QString base = m_iniPath + QStringLiteral(".reset-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    QFile file(m_iniPath);
    if (file.rename(target)) {
        m_movedAsidePath = target;
        return;
    }
    // What cannot be moved aside is kept as it is, like a file that cannot be read.
    m_fileUnreadable = true;
    m_unreadableReason = QStringLiteral("it could not be moved aside (%1)").arg(file.errorString());
}

bool Settings::applyDataVersion(bool fileExistedBefore)
{
    data.version = m_store.readInteger(Data, QStringLiteral("Version"), -1);
    data.gridVersion = m_store.readInteger(Data, QStringLiteral("GridVersion"), -1);
    data.toolbarVersionMainMenu =
        m_store.readInteger(Data, QStringLiteral("ToolbarVersion.MainMenu"), -1);
    data.toolbarVersionMain = m_store.readInteger(Data, QStringLiteral("ToolbarVersion.Main"), -1);
    data.toolbarVersionLFSWorld =
        m_store.readInteger(Data, QStringLiteral("ToolbarVersion.LFSWorld"), -1);
    data.toolbarVersionRanks =
        m_store.readInteger(Data, QStringLiteral("ToolbarVersion.Ranks"), -1);
    data.toolbarVersionGlobal =
        m_store.readInteger(Data, QStringLiteral("ToolbarVersion.Global"), -1);

    // A file that could not be read had nothing to reset, and is kept as it is.
    const bool reset = data.version < CurrentVersion && !m_fileUnreadable;
    if (reset) {
        if (fileExistedBefore && QFileInfo::exists(m_iniPath))
            moveAside();
        m_store.clear();
    }
    m_store.writeInteger(Data, QStringLiteral("Version"), CurrentVersion);
    m_store.writeInteger(Data, QStringLiteral("GridVersion"), CurrentGridVersion);
    return reset;
}

bool Settings::upgradeIdentKeyStorage()
{
    if (m_store.readInteger(LFSWorld, IdentKeyUpgraded, -1) == 0)
        return false;
    const QString oldKey = m_store.readString(LFSWorld, IdentKey);
    if (!oldKey.isEmpty())
        m_store.writeString(LFSWorld, IdentKey, oldKey);
    m_store.writeInteger(LFSWorld, IdentKeyUpgraded, 0);
    // Reloading after a failed save would throw away what was just written.
    if (saveStore())
        m_store.load();
    return true;
}

void Settings::readAll()
{
    readGrid();
    readApplication();
    readDisplay();
    readLFSWorld();
    readChartTrends();
    readRanks();
    readUpdate();
    readDebug();
}

void Settings::readGrid()
{
    const GridSection defaults;
    grid.activeView = m_store.readString(Grid, QStringLiteral("ActiveView"), defaults.activeView);
    grid.showLines = m_store.readBool(Grid, QStringLiteral("ShowLines"), defaults.showLines);
    grid.showNavigator =
        m_store.readBool(Grid, QStringLiteral("ShowNavigator"), defaults.showNavigator);
    grid.fitInWindow = m_store.readBool(Grid, QStringLiteral("FitInWindow"), defaults.fitInWindow);
    grid.showFooterSummaries =
        m_store.readBool(Grid, QStringLiteral("ShowFooterSummaries"), defaults.showFooterSummaries);
    grid.highlightBenchmarkComparison =
        m_store.readBool(Grid, QStringLiteral("HighlightBenchmarkComparison"),
                         defaults.highlightBenchmarkComparison);
    grid.highlightObsoleteReplays = m_store.readBool(
        Grid, QStringLiteral("HighlightObsoleteReplays"), defaults.highlightObsoleteReplays);
    grid.obsoleteReplayMinVersion =
        grid.highlightObsoleteReplays
            ? m_store.readString(Grid, QStringLiteral("ObsoleteReplayMinVersion"))
            : QString();
    grid.allowGrouping =
        m_store.readBool(Grid, QStringLiteral("AllowGrouping"), defaults.allowGrouping);
}

void Settings::readApplication()
{
    const ApplicationSection defaults;
    auto &app = application;
    app.rememberFormState = m_store.readBool(Application, QStringLiteral("RememberFormState"),
                                             defaults.rememberFormState);
    app.lookAndFeel =
        m_store.readInteger(Application, QStringLiteral("LookAndFeel"), defaults.lookAndFeel);
    // 0, 1 and 2 all mean the native look; only 0 is kept.
    if (app.lookAndFeel == 1 || app.lookAndFeel == 2)
        app.lookAndFeel = 0;
    app.zipCompressionLevel = m_store.readInteger(
        Application, QStringLiteral("ZipCompressionLevel"), defaults.zipCompressionLevel);
    app.zipInMemory =
        m_store.readBool(Application, QStringLiteral("ZipInMemory"), defaults.zipInMemory);
    app.closeOnLaunch =
        m_store.readBool(Application, QStringLiteral("CloseOnLaunch"), defaults.closeOnLaunch);
    app.cacheSPRFiles =
        m_store.readBool(Application, QStringLiteral("CacheSPRFiles"), defaults.cacheSPRFiles);
    app.cacheMPRFiles =
        m_store.readBool(Application, QStringLiteral("CacheMPRFiles"), defaults.cacheMPRFiles);
    app.wrLastUpdated = m_store.readInteger64(Application, WRLastUpdated, defaults.wrLastUpdated);
    app.pbLastUpdated = m_store.readInteger64(Application, PBLastUpdated, defaults.pbLastUpdated);
    app.activeSPRTab =
        m_store.readInteger(Application, QStringLiteral("ActiveSPRTab"), defaults.activeSPRTab);
    app.activeMPRTab =
        m_store.readInteger(Application, QStringLiteral("ActiveMPRTab"), defaults.activeMPRTab);
    app.activeRanksTab =
        m_store.readInteger(Application, QStringLiteral("ActiveRanksTab"), defaults.activeRanksTab);
    app.lfsRootPath =
        gameFolderFromStored(m_store.readString(Application, QStringLiteral("LFSRootPath")));
    app.windowsRunner =
        m_store.readString(Application, QStringLiteral("WindowsRunner"), defaults.windowsRunner);
    prefsWin.lastPage =
        m_store.readInteger(PrefsWin, QStringLiteral("LastPage"), PrefsWinSection().lastPage);
    readFormState();
}

void Settings::readFormState()
{
    formState = FormStateSection();
    if (!m_store.hasSection(FormSection))
        return;
    const int left = m_store.readInteger(FormSection, QStringLiteral("Left"), 0);
    const int top = m_store.readInteger(FormSection, QStringLiteral("Top"), 0);
    const int width = m_store.readInteger(FormSection, QStringLiteral("Width"), 0);
    const int height = m_store.readInteger(FormSection, QStringLiteral("Height"), 0);
    if (width > 0 && height > 0)
        formState.geometry = QRect(left, top, width, height);
    formState.maximized =
        m_store.readInteger(FormSection, QStringLiteral("WindowState"), 0) == WindowStateMaximized;
    formState.activePage =
        qBound(0, m_store.readInteger(PagesSection, QStringLiteral("ActivePage"), 0), 2);
}

void Settings::writeFormState()
{
    if (!application.rememberFormState || !formState.geometry.isValid())
        return;
    const QRect &geometry = formState.geometry;
    m_store.writeInteger(FormSection, QStringLiteral("Height"), geometry.height());
    m_store.writeInteger(FormSection, QStringLiteral("Left"), geometry.left());
    m_store.writeInteger(FormSection, QStringLiteral("Top"), geometry.top());
    m_store.writeInteger(FormSection, QStringLiteral("Width"), geometry.width());
    m_store.writeInteger(FormSection, QStringLiteral("WindowState"),
                         formState.maximized ? WindowStateMaximized : 0);
    m_store.writeInteger(PagesSection, QStringLiteral("ActivePage"), formState.activePage);
}

void Settings::readDisplay()
{
    const DisplaySection defaults;
    display.useLocalPlrName =
        m_store.readBool(Display, QStringLiteral("UseLocalPlrName"), defaults.useLocalPlrName);
    display.stripPlrColourCodes = m_store.readBool(Display, QStringLiteral("StripPlrColourCodes"),
                                                   defaults.stripPlrColourCodes);
}

void Settings::readLFSWorld()
{
    const LFSWorldSection defaults;
    m_unreadableIdentKey.clear();
    const QString stored = m_store.readString(LFSWorld, IdentKey).trimmed();
    if (m_store.readBool(LFSWorld, IdentKeyEnciphered, false)) {
        if (identKeyEnciphered()) {
            const QByteArray plain =
                VigenereCipher(m_cipherKey).decipher(cipherBytesFromStored(stored));
            lfsWorld.identKey = QString::fromLatin1(plain);
        } else {
            lfsWorld.identKey.clear();
            m_unreadableIdentKey = stored;
        }
    } else {
        lfsWorld.identKey = stored;
    }
    lfsWorld.usePremiumStats =
        m_store.readBool(LFSWorld, QStringLiteral("UsePremiumStats"), defaults.usePremiumStats);
    lfsWorld.username = m_store.readString(LFSWorld, QStringLiteral("Username")).trimmed();
    lfsWorld.serviceURL =
        m_store.readString(LFSWorld, QStringLiteral("ServiceURL"), defaults.serviceURL);
}

void Settings::readChartTrends()
{
    const ChartTrendsSection defaults;
    chartTrends.varyValueColours = m_store.readBool(ChartTrends, QStringLiteral("VaryValueColours"),
                                                    defaults.varyValueColours);
    chartTrends.calculateOnlyMe =
        m_store.readBool(ChartTrends, QStringLiteral("CalculateOnlyMe"), defaults.calculateOnlyMe);
    if (lfsWorld.username.trimmed().isEmpty())
        chartTrends.calculateOnlyMe = false;
}

void Settings::readRanks()
{
    ranks.carFilter = m_store.readString(Ranks, QStringLiteral("CarFilter"));
    ranks.trackFilter = m_store.readString(Ranks, QStringLiteral("TrackFilter"));
}

void Settings::readUpdate()
{
    update.serviceURL =
        m_store.readString(Update, QStringLiteral("ServiceURL"), UpdateSection().serviceURL);
}

void Settings::readDebug()
{
    debug.noLaunch = m_store.readBool(Debug, QStringLiteral("NoLaunch"), DebugSection().noLaunch);
}

void Settings::eraseTrendLayoutSections()
{
    m_store.eraseSection(QStringLiteral("ChartTrendsCars"));
    m_store.eraseSection(QStringLiteral("ChartTrendsTracks"));
}

void Settings::writeIdentKey()
{
    const QString &key = lfsWorld.identKey;
    if (key.isEmpty() && !m_unreadableIdentKey.isEmpty()) {
        m_store.writeBool(LFSWorld, IdentKeyEnciphered, true);
        m_store.writeString(LFSWorld, IdentKey, m_unreadableIdentKey);
        return;
    }
    // Without a valid installation key, or for characters outside the 8-bit form, plain text
    // keeps the key rather than losing it.
    if (!identKeyEnciphered() || !fitsLatin1(key)) {
        m_store.writeBool(LFSWorld, IdentKeyEnciphered, false);
        m_store.writeString(LFSWorld, IdentKey, key);
        return;
    }
    const QByteArray enciphered = VigenereCipher(m_cipherKey).encipher(key.toLatin1());
    m_store.writeBool(LFSWorld, IdentKeyEnciphered, true);
    m_store.writeString(LFSWorld, IdentKey, storedCipherText(enciphered));
}

bool Settings::writeAll(const std::function<void()> &saveExecutableTable)
{
    auto &s = m_store;
    s.writeString(Grid, QStringLiteral("ActiveView"), grid.activeView);
    s.writeBool(Grid, QStringLiteral("ShowLines"), grid.showLines);
    s.writeBool(Grid, QStringLiteral("AllowGrouping"), grid.allowGrouping);
    s.writeBool(Grid, QStringLiteral("ShowNavigator"), grid.showNavigator);
    s.writeBool(Grid, QStringLiteral("FitInWindow"), grid.fitInWindow);
    s.writeBool(Grid, QStringLiteral("ShowFooterSummaries"), grid.showFooterSummaries);
    s.writeBool(Grid, QStringLiteral("HighlightBenchmarkComparison"),
                grid.highlightBenchmarkComparison);
    s.writeBool(Grid, QStringLiteral("HighlightObsoleteReplays"), grid.highlightObsoleteReplays);
    s.writeString(Grid, QStringLiteral("ObsoleteReplayMinVersion"), grid.obsoleteReplayMinVersion);

    const auto &app = application;
    s.writeBool(Application, QStringLiteral("RememberFormState"), app.rememberFormState);
    s.writeString(Application, QStringLiteral("LFSRootPath"), app.lfsRootPath);
    s.writeInteger(Application, QStringLiteral("LookAndFeel"), app.lookAndFeel);
    s.writeInteger(Application, QStringLiteral("ZipCompressionLevel"), app.zipCompressionLevel);
    s.writeBool(Application, QStringLiteral("ZipInMemory"), app.zipInMemory);
    s.writeBool(Application, QStringLiteral("CloseOnLaunch"), app.closeOnLaunch);
    s.writeInteger(Application, QStringLiteral("ActiveSPRTab"), app.activeSPRTab);
    s.writeInteger(Application, QStringLiteral("ActiveMPRTab"), app.activeMPRTab);
    s.writeInteger(Application, QStringLiteral("ActiveRanksTab"), app.activeRanksTab);
    s.writeBool(Application, QStringLiteral("CacheSPRFiles"), app.cacheSPRFiles);
    s.writeBool(Application, QStringLiteral("CacheMPRFiles"), app.cacheMPRFiles);
    // The command-line tool may have stored a later update while this run was going on.
    qint64 wrLastUpdated = app.wrLastUpdated;
    qint64 pbLastUpdated = app.pbLastUpdated;
    IniStore onDisk(m_iniPath);
    if (!m_fileUnreadable && onDisk.load()) {
        wrLastUpdated =
            std::max(wrLastUpdated, onDisk.readInteger64(Application, WRLastUpdated, 0));
        pbLastUpdated =
            std::max(pbLastUpdated, onDisk.readInteger64(Application, PBLastUpdated, 0));
    }
    s.writeInteger(Application, WRLastUpdated, wrLastUpdated);
    s.writeInteger(Application, PBLastUpdated, pbLastUpdated);
    s.writeString(Application, QStringLiteral("WindowsRunner"), app.windowsRunner);

    s.writeInteger(PrefsWin, QStringLiteral("LastPage"), prefsWin.lastPage);

    if (saveExecutableTable)
        saveExecutableTable();

    s.writeBool(Display, QStringLiteral("UseLocalPlrName"), display.useLocalPlrName);
    s.writeBool(Display, QStringLiteral("StripPlrColourCodes"), display.stripPlrColourCodes);

    writeIdentKey();
    s.writeBool(LFSWorld, QStringLiteral("UsePremiumStats"), lfsWorld.usePremiumStats);
    s.writeString(LFSWorld, QStringLiteral("Username"), lfsWorld.username.trimmed());
    s.writeString(LFSWorld, QStringLiteral("ServiceURL"), lfsWorld.serviceURL);

    s.writeBool(ChartTrends, QStringLiteral("VaryValueColours"), chartTrends.varyValueColours);
    s.writeBool(ChartTrends, QStringLiteral("CalculateOnlyMe"), chartTrends.calculateOnlyMe);

    s.writeString(Ranks, QStringLiteral("CarFilter"), ranks.carFilter);
    s.writeString(Ranks, QStringLiteral("TrackFilter"), ranks.trackFilter);

    s.writeString(Update, QStringLiteral("ServiceURL"), update.serviceURL);

    writeFormState();
    return saveStore();
}
