// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "base/VigenereCipher.h"
#include "settings/LayoutVersions.h"
#include "settings/SettingRow.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace SettingRows;

namespace {

// Name of the boolean in the LFSWorld section that tells readIdentKey whether the IdentKey value
// is cipher text in the escaped form storedCipherText writes, or plain text.
const QString IdentKeyEnciphered = QStringLiteral("IDKeyVC");
// upgradeIdentKeyStorage reads this key with a default of -1, so only an explicit 0 marks the
// upgrade as done, and a missing key lets the upgrade run.
const QString IdentKeyUpgraded = QStringLiteral("IKE");

// The main window's place: a rectangle of four keys, written only while it is remembered.
const QString FormSection = QStringLiteral("FrmMain");
const QString FormLeft = QStringLiteral("Left");
const QString FormTop = QStringLiteral("Top");
const QString FormWidth = QStringLiteral("Width");
const QString FormHeight = QStringLiteral("Height");
// Only 2 (maximized) or 0 is written, and readFormState treats every value other than 2 as not
// maximized.
const QString FormWindowState = QStringLiteral("WindowState");
// The active page has a section of its own; readFormState clamps whatever it finds there to 0..2.
const QString PagesSection = QStringLiteral("FrmMain.PgMain");
const QString PagesActivePage = QStringLiteral("ActivePage");
constexpr int WindowStateMaximized = 2;

// Both slash kinds count, so a stored folder that ends in either form is not given a second
// separator.
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Enciphered bytes can be anything from 0 to 255. They are kept as Latin-1 characters, except
// those a one-line INI value or trimming cannot carry unchanged (control characters, any kind of
// blank, quotes) and the escape sign itself, which become "%XX".
bool needsEscape(uchar byte)
{
    // QChar(byte).isSpace() also catches Latin-1 blanks above 0x7f, such as 0xA0. Escaping these
    // lets readIdentKey trim the stored value without cutting cipher bytes at either end.
    return byte < 0x20 || byte == 0x7f || QChar(byte).isSpace() || byte == '"' || byte == '%';
}

// Each byte becomes one character, or three when escaped, so the reserve fits the case with no
// escapes. For example, bytes 0x41 0x0A give "A%0A", because toUpper turns the hex digits into
// capitals.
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

// Returns -1 for a non-hex character, so the caller can check both digits before it uses either
// one.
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
    // The bound i + 2 < size makes sure two characters follow the "%". A trailing "%4" is
    // therefore kept as the two bytes '%' and '4'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 &&
            hexValue(text.at(i + 2)) >= 0) {
            // "%0A" gives 0*16 + 10 = 0x0A, and i then skips the two digits it has used.
            bytes += char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2)));
            i += 2;
        } else {
            // A character that was not escaped keeps only its low 8 bits, which matches the
            // Latin-1 characters storedCipherText writes.
            bytes += char(c.unicode() & 0xff);
        }
    }
    return bytes;
}

bool fitsLatin1(const QString &text)
{
    // True for an empty string.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

} // namespace

// When the key is rejected, m_cipherKey stays empty, identKeyEnciphered() is false, and the ident
// key is read and written as plain text.
Settings::Settings(IniStore &store, QString iniPath, QString cipherKey)
    : m_store(store), m_iniPath(std::move(iniPath))
{
    // The file holds the ident key.
    m_store.setNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // toLatin1 replaces characters it cannot represent, so fitsLatin1 checks the original text and
    // keeps a lossy conversion from passing as a valid key.
    const QByteArray key = cipherKey.toLatin1();
    if (VigenereCipher::isValidKey(key) && fitsLatin1(cipherKey))
        m_cipherKey = key;
}

// Uses a separate IniStore, so m_store and the settings file are not touched.
QString Settings::cipherKeyFromInstallation(const QString &programDataFolder)
{
    const QString path =
        AppFolders::withTrailingSeparator(programDataFolder) + QStringLiteral("installation.ini");
    IniStore installation(path);
    if (!installation.load())
        return QString();
    const QString key =
        installation.readString(QStringLiteral("Installation"), QStringLiteral("CipherKey"));
    // fitsLatin1 is tested first, so a key whose conversion would lose characters is never checked
    // for validity.
    if (!fitsLatin1(key) || !VigenereCipher::isValidKey(key.toLatin1()))
        return QString();
    return key;
}

// For example, "/games/lfs" becomes "/games/lfs/", and "  " becomes "  /", which trims to a lone
// "/" and so returns empty.
QString Settings::gameFolderFromStored(const QString &stored)
{
    // The separator is added before trimming, so an empty or blank value ends up a lone separator.
    QString folder = stored;
    if (folder.isEmpty() || !isSeparator(folder.back()))
        folder += QLatin1Char('/');
    folder = folder.trimmed();
    if (folder.size() == 1 && isSeparator(folder.front()))
        return QString();
    // Only a folder that AppFolders::isValidGameFolder accepts comes back; any other value gives
    // an empty string.
    return AppFolders::isValidGameFolder(folder) ? folder : QString();
}

bool Settings::fileExists() const
{
    // An empty path is rejected without touching the file system, and a directory at the path
    // counts as missing.
    return !m_iniPath.isEmpty() && QFileInfo(m_iniPath).isFile();
}

// Each call loads the file again, deletes and saves on its own, so every step starts from what the
// previous one wrote to disk.
void Settings::removeObsoleteEntries()
{
    removeObsoleteKey(Application, QStringLiteral("UseMRUMenus"));
    removeObsoleteKey(Grid, QStringLiteral("StyleSheet"));
    removeObsoleteKey(Data, QStringLiteral("ToolbarVersion.Stylesheet"));
    removeObsoleteKey(Application, QStringLiteral("MinOnLaunch"));
    purgeSections({QStringLiteral("FrmMain.BarMgr.")});
}

// Replaces the store's content with the file's. Nothing is saved when the file is missing, fails
// to load or lacks the key.
bool Settings::removeObsoleteKey(const QString &section, const QString &key, bool reload)
{
    if (!fileExists())
        return false;
    m_store.setFileName(m_iniPath);
    if (!m_store.load() || !m_store.hasKey(section, key))
        return false;
    m_store.deleteKey(section, key);
    const bool saved = saveStore();
    // Reloading after the save makes the store match what was written.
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
    // A section is erased at most once: the inner loop stops at the first prefix that matches, and
    // prefixes are compared without regard to case.
    for (const QString &section : m_store.sections()) {
        for (const QString &prefix : prefixes) {
            if (section.startsWith(prefix, Qt::CaseInsensitive)) {
                // eraseSection is called before the "||", so the || cannot skip it once erased is
                // already true.
                erased = m_store.eraseSection(section) || erased;
                break;
            }
        }
    }
    // The save happens only when something was erased; otherwise the result is false and the file
    // is untouched.
    return erased && saveStore();
}

bool Settings::saveStore()
{
    // Every save in this class goes through here, so an unreadable file, or one that could not be
    // moved aside, is never overwritten.
    if (m_fileUnreadable)
        return false;
    // Points the store back at the settings path, because saving requires that the file name is
    // set.
    m_store.setFileName(m_iniPath);
    return m_store.save();
}

bool Settings::load()
{
    m_store.setFileName(m_iniPath);
    const bool loaded = m_store.load();
    // Only the Unreadable status sets the flag, and nothing in this class clears it again.
    if (m_store.loadStatus() == IniStore::LoadStatus::Unreadable) {
        m_fileUnreadable = true;
        m_unreadableReason = m_store.errorString();
    }
    return loaded;
}

void Settings::moveAside()
{
    // The target is the path plus ".reset-" and a yyyyMMdd-HHmmss timestamp. If that name is
    // taken, "-2", "-3" and so on are appended until a free name is found.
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
    // Fills data.version from the store before the comparison. For example, a stored 1 is below
    // CurrentVersion 2 and causes a reset.
    readSection(Data);

    // A file that could not be read had nothing to reset, and is kept as it is.
    const bool reset = data.version < CurrentVersion && !m_fileUnreadable;
    if (reset) {
        // The file is moved only when it existed before this run and is still there at this point.
        if (fileExistedBefore && QFileInfo::exists(m_iniPath))
            moveAside();
        // The clear empties the store, so later read calls find no stored values.
        m_store.clear();
    }
    // Written after any clear, so a reset store also carries the current versions; nothing is
    // saved here.
    m_store.writeInteger(Data, VersionKey, CurrentVersion);
    m_store.writeInteger(Data, GridVersionKey, LayoutVersions::CurrentGrid);
    return reset;
}

bool Settings::upgradeIdentKeyStorage()
{
    if (m_store.readInteger(LFSWorld, IdentKeyUpgraded, -1) == 0)
        return false;
    const QString oldKey = m_store.readString(LFSWorld, IdentKey);
    // A non-empty key is written back through writeString; an empty one is skipped, so no empty
    // IdentKey entry is created.
    if (!oldKey.isEmpty())
        m_store.writeString(LFSWorld, IdentKey, oldKey);
    m_store.writeInteger(LFSWorld, IdentKeyUpgraded, 0);
    // Reloading after a failed save would throw away what was just written.
    if (saveStore())
        m_store.load();
    // Returns true once the upgrade has run, even if the save failed.
    return true;
}

void Settings::readAll()
{
    readGrid();
    readApplication();
    readDisplay();
    // LFSWorld is read before ChartTrends because the CalculateOnlyMe row reads lfsWorld.username
    // while it is being read.
    readLFSWorld();
    readChartTrends();
    readRanks();
    readUpdate();
    readDebug();
}

void Settings::readSection(const QString &section)
{
    // Rows are matched by exact section name and read in the order of rows(). A row that depends
    // on an earlier row of the same section relies on that order.
    for (const SettingRow &row : rows()) {
        if (row.section == section)
            row.read(*this, m_store);
    }
}

void Settings::readGrid()
{
    readSection(Grid);
}

void Settings::readApplication()
{
    readSection(Application);
    readSection(PrefsWin);
    readFormState();
}

void Settings::readFormState()
{
    // Resetting first means a missing section leaves geometry invalid, and writeFormState then
    // writes nothing.
    formState = FormStateSection();
    if (!m_store.hasSection(FormSection))
        return;
    const int left = m_store.readInteger(FormSection, FormLeft, 0);
    const int top = m_store.readInteger(FormSection, FormTop, 0);
    const int width = m_store.readInteger(FormSection, FormWidth, 0);
    const int height = m_store.readInteger(FormSection, FormHeight, 0);
    // No screen reaches these bounds; beyond them the rectangle's own arithmetic overflows.
    constexpr int farthest = 1 << 20;
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // If any value is out of range, for example a width of 0, the geometry stays invalid.
    if (within(width, 1, farthest) && within(height, 1, farthest) &&
        within(left, -farthest, farthest) && within(top, -farthest, farthest))
        formState.geometry = QRect(left, top, width, height);
    // The maximized flag and the active page are read even when the rectangle was rejected.
    formState.maximized =
        m_store.readInteger(FormSection, FormWindowState, 0) == WindowStateMaximized;
    // A stored 5 becomes 2, and -1 becomes 0.
    formState.activePage = qBound(0, m_store.readInteger(PagesSection, PagesActivePage, 0), 2);
}

void Settings::writeFormState()
{
    // When nothing is written, any keys already in the store stay as they are.
    if (!application.rememberFormState || !formState.geometry.isValid())
        return;
    const QRect &geometry = formState.geometry;
    m_store.writeInteger(FormSection, FormHeight, geometry.height());
    m_store.writeInteger(FormSection, FormLeft, geometry.left());
    m_store.writeInteger(FormSection, FormTop, geometry.top());
    m_store.writeInteger(FormSection, FormWidth, geometry.width());
    m_store.writeInteger(FormSection, FormWindowState,
                         formState.maximized ? WindowStateMaximized : 0);
    m_store.writeInteger(PagesSection, PagesActivePage, formState.activePage);
}

void Settings::readDisplay()
{
    readSection(Display);
}

void Settings::readLFSWorld()
{
    readSection(LFSWorld);
}

void Settings::readIdentKey(const IniStore &store)
{
    // Clearing first stops an unreadable key from an earlier read from surviving a later
    // successful one.
    m_unreadableIdentKey.clear();
    const QString stored = store.readString(LFSWorld, IdentKey).trimmed();
    // There are three cases: cipher text with a key (deciphered), cipher text without a key (kept
    // raw and unread), or plain text.
    if (store.readBool(LFSWorld, IdentKeyEnciphered, false)) {
        if (identKeyEnciphered()) {
            const QByteArray plain =
                VigenereCipher(m_cipherKey).decipher(cipherBytesFromStored(stored));
            lfsWorld.identKey = QString::fromLatin1(plain);
        } else {
            lfsWorld.identKey.clear();
            // The stored text is kept unchanged so that writeIdentKey can write it back as it was
            // found.
            m_unreadableIdentKey = stored;
        }
    } else {
        lfsWorld.identKey = stored;
    }
}

void Settings::readChartTrends()
{
    readSection(ChartTrends);
}

void Settings::readRanks()
{
    readSection(Ranks);
}

void Settings::readUpdate()
{
    readSection(Update);
}

void Settings::readDebug()
{
    readSection(Debug);
}

void Settings::eraseTrendLayoutSections()
{
    // The sections are erased only in the store; they are saved with the next saveStore.
    m_store.eraseSection(QStringLiteral("ChartTrendsCars"));
    m_store.eraseSection(QStringLiteral("ChartTrendsTracks"));
}

void Settings::writeIdentKey(IniStore &store) const
{
    const QString &key = lfsWorld.identKey;
    // This path applies only while the user has not set a key; once lfsWorld.identKey is
    // non-empty, the new key is written normally.
    if (key.isEmpty() && !m_unreadableIdentKey.isEmpty()) {
        store.writeBool(LFSWorld, IdentKeyEnciphered, true);
        store.writeString(LFSWorld, IdentKey, m_unreadableIdentKey);
        return;
    }
    // Without a valid installation key, or for characters outside the 8-bit form, plain text
    // keeps the key rather than losing it.
    if (!identKeyEnciphered() || !fitsLatin1(key)) {
        store.writeBool(LFSWorld, IdentKeyEnciphered, false);
        store.writeString(LFSWorld, IdentKey, key);
        return;
    }
    // Enciphers the Latin-1 bytes, then escapes them so the value survives being written as one
    // line and trimmed.
    const QByteArray enciphered = VigenereCipher(m_cipherKey).encipher(key.toLatin1());
    store.writeBool(LFSWorld, IdentKeyEnciphered, true);
    store.writeString(LFSWorld, IdentKey, storedCipherText(enciphered));
}

bool Settings::writeAll(const std::function<void()> &saveExecutableTable)
{
    // A second store holds the file as it is now, so row writers such as laterOfFile can merge
    // values other programs saved during the run.
    IniStore onDisk(m_iniPath);
    // An unreadable file is not read again, and the writers receive a null pointer instead.
    const bool onDiskRead = !m_fileUnreadable && onDisk.load();
    bool tableSaved = false;
    for (const SettingRow &row : rows()) {
        if (!row.writtenAtExit)
            continue;
        // The executable table's sections go between "Application/PrefsWin" and "Display".
        if (row.section == Display && !tableSaved) {
            tableSaved = true;
            // An empty std::function is skipped.
            if (saveExecutableTable)
                saveExecutableTable();
        }
        row.write(*this, m_store, onDiskRead ? &onDisk : nullptr);
    }
    // The window's place is written after every row, and only into the store; saveStore writes the
    // file afterwards.
    writeFormState();
    return saveStore();
}
