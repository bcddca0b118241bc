// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "base/IniStore.h"
#include "base/VigenereCipher.h"
#include "settings/LayoutVersions.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#endif

namespace {

// Tests the settings layer end to end. Each test writes an INI file into a temporary folder,
// drives Settings through the start-up steps that Session repeats in order, changes fields, calls
// writeAll, and then checks the file through a fresh IniStore using entries or valueIn. Session
// owns the IniStore that Settings works on, so a test can compare what is held in memory with what
// is on disk. currentFile builds a file that is already at data version 2 with IKE=0, so a test
// aimed at one entry is not disturbed by a reset or by the ident key upgrade. Tests that need one
// step alone call the Settings methods directly.
const QString TestKey = QStringLiteral("Tq4!xZ_8pL");

// One run of the program as far as the settings go: the start-up steps in their order.
struct Session
{
    // store is declared before settings, so it is built first and Settings gets a live store by
    // reference. A test passes QString() as cipherKey to model a run that has no cipher key.
    explicit Session(const QString &path, const QString &cipherKey = TestKey)
        : path(path), settings(store, path, cipherKey)
    {
    }

    // Runs the same order of steps for every test that calls it. Tests that need to stop between
    // steps, such as dataVersion and identKeyWithoutIkeIsRewrittenPlain, make these calls by hand
    // instead.
    void start()
    {
        // Taken first, before any later step can write the file, because applyDataVersion must
        // know whether the file was there before this run.
        const bool existed = QFileInfo::exists(path);
        settings.removeObsoleteEntries();
        settings.load();
        // True when applyDataVersion dropped the stored values for the defaults, for example on a
        // first start with no file.
        wasReset = settings.applyDataVersion(existed);
        settings.upgradeIdentKeyStorage();
        settings.readAll();
        // Comes after readAll, so the trend settings are read from these sections before the
        // sections are erased.
        settings.eraseTrendLayoutSections();
    }

    QString path;
    // The store Settings reads and writes. Tests inspect it to see what is held in memory, apart
    // from what was saved.
    IniStore store;
    Settings settings;
    // Stays false until start runs.
    bool wasReset = false;
};

// Every entry of the file as "Section/Key=value", in file order.
QStringList entries(const QString &path)
{
    // Uses its own store loaded from disk, so the result shows what was saved and not the
    // Session's store in memory.
    IniStore store(path);
    store.load();
    QStringList result;
    // Keeps the order of sections and then keys as the store lists them.
    // freshStartWritesEveryKeyInOrder relies on that order.
    for (const QString &section : store.sections()) {
        for (const QString &key : store.keys(section))
            result << section + QLatin1Char('/') + key + QLatin1Char('=') +
                          store.readString(section, key);
    }
    return result;
}

QString valueIn(const QString &path, const QString &section, const QString &key)
{
    IniStore store(path);
    store.load();
    // The "<missing>" default tells an absent key apart from a key stored with an empty value,
    // such as "IDKey=".
    return store.readString(section, key, QStringLiteral("<missing>"));
}

// A current file holding the given lines, so no reset or upgrade interferes.
QByteArray currentFile(const QByteArray &lines)
{
    // Any lines passed in land in the LFSWorld section unless they open with a section header.
    // calculateOnlyMe, for instance, passes "Username=..." and gets LFSWorld/Username.
    return "[Data]\nVersion=2\nGridVersion=" + QByteArray::number(LayoutVersions::CurrentGrid) +
           "\n[LFSWorld]\nIKE=0\n" + lines;
}

} // namespace

// One QTest function per slot. A slot ending in _data fills the rows for the slot of the same
// name, and QTest runs that test once per row. Pairs are matched by name, not by the order they
// are declared in.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshStartWritesEveryKeyInOrder();
    void loadedFileWrittenBack();
    void identKeyRoundTrip_data();
    void identKeyRoundTrip();
    void plainIdentKeyReadThenEnciphered_data();
    void plainIdentKeyReadThenEnciphered();
    void identKeyWithoutCipherKey();
    void cipherKeyFromInstallation_data();
    void cipherKeyFromInstallation();
    void shippedInstallationHasValidKey();
    void identKeyWithoutIkeIsRewrittenPlain_data();
    void identKeyWithoutIkeIsRewrittenPlain();
    void dataVersion_data();
    void dataVersion();
    void gameFolder_data();
    void gameFolder();
    void lookAndFeel_data();
    void lookAndFeel();
    void calculateOnlyMe_data();
    void calculateOnlyMe();
    void obsoleteReplayMinVersionNeedsHighlight();
    void obsoleteEntriesRemoved();
    void startWithoutFileTouchesNothingBeforeUpgrade();
    void extraSettings();
    void nonNumberGivesDefault_data();
    void nonNumberGivesDefault();
    void interruptedSaveKeepsPreviousFile();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void resetMovesFileAside_data();
    void resetMovesFileAside();
    void saveOverFolderFails();
    void laterUpdateTimeKept_data();
    void impossibleWindowPlaceForgotten_data();
    void impossibleWindowPlaceForgotten();
    void laterUpdateTimeKept();
    void fileIsPrivate();
    void formStateSavedWithSettings();
};

// With no file, start resets to defaults. writeAll then lays down every key, and the order of the
// saved file records the order in which writeAll writes them.
void TestSettings::freshStartWritesEveryKeyInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    Session run(path);
    run.start();
    QVERIFY(run.wasReset);

    bool tableSaved = false;
    // writeAll calls the callback once it has put Application/PrefsWin into the store, before the
    // Display section is written and before anything reaches the disk.
    QVERIFY(run.settings.writeAll([&] {
        // Between "Application/PrefsWin" and "Display", before the settings file is saved.
        tableSaved = true;
        QVERIFY(run.store.hasKey("Application/PrefsWin", "LastPage"));
        QVERIFY(!run.store.hasSection("Display"));
        QVERIFY(!entries(path).contains("Application/PrefsWin/LastPage=0"));
    }));
    QVERIFY(tableSaved);

    // Data and LFSWorld/IKE come first because the start-up steps write them. Every later entry is
    // appended in the order writeAll produces it.
    const QStringList expected = {
        // Written at start.
        "Data/Version=2",
        "Data/GridVersion=20",
        "LFSWorld/IKE=0",
        // Written at exit; the "LFSWorld" section already exists by then.
        "LFSWorld/IDKeyVC=1",
        "LFSWorld/IDKey=",
        "LFSWorld/UsePremiumStats=0",
        "LFSWorld/Username=",
        "LFSWorld/ServiceURL=https://www.lfsworld.net",
        "Grid/ActiveView=",
        "Grid/ShowLines=1",
        "Grid/AllowGrouping=0",
        "Grid/ShowNavigator=1",
        "Grid/FitInWindow=0",
        "Grid/ShowFooterSummaries=1",
        "Grid/HighlightBenchmarkComparison=1",
        "Grid/HighlightObsoleteReplays=0",
        "Grid/ObsoleteReplayMinVersion=",
        "Application/RememberFormState=1",
        "Application/LFSRootPath=",
        "Application/LookAndFeel=5",
        "Application/ZipCompressionLevel=1",
        "Application/ZipInMemory=0",
        "Application/CloseOnLaunch=1",
        "Application/ActiveSPRTab=0",
        "Application/ActiveMPRTab=0",
        "Application/ActiveRanksTab=0",
        "Application/CacheSPRFiles=1",
        "Application/CacheMPRFiles=1",
        "Application/WatchReplayFolders=1",
        "Application/TidyKeepBest=3",
        "Application/RenamePattern={user}_{track}_{car}_{lap}",
        "Application/WRLastUpdated=0",
        "Application/PBLastUpdated=0",
        "Application/WindowsRunner=wine",
        "Application/PrefsWin/LastPage=0",
        "Display/UseLocalPlrName=0",
        "Display/StripPlrColourCodes=1",
        "ChartTrends/VaryValueColours=1",
        "ChartTrends/CalculateOnlyMe=0",
        "Ranks/CarFilter=",
        "Ranks/TrackFilter=",
        "Update/ServiceURL=",
    };
    QCOMPARE(entries(path), expected);

    // The next start reads the defaults back.
    Session next(path);
    next.start();
    QVERIFY(!next.wasReset);
    // 5 is the look-and-feel default, the same value a reset gives in dataVersion.
    QCOMPARE(next.settings.application.lookAndFeel, 5);
    QCOMPARE(next.settings.grid.showLines, true);
    QCOMPARE(next.settings.lfsWorld.identKey, QString());
    QCOMPARE(next.settings.data.version, 2);
    QCOMPARE(next.settings.data.gridVersion, 20);
    // With no ToolbarVersion.Main stored, the held value is -1.
    QCOMPARE(next.settings.data.toolbarVersionMain, -1);
}

// Keys already in the file keep their places. Keys that are missing are appended to the end of
// their section, and new sections follow the existing ones in write order, each separated by two
// blank lines. Values are normalised on reading: " racer " loses its blanks, LookAndFeel 2 becomes
// 0, and a root path without the game executable is cleared.
void TestSettings::loadedFileWrittenBack()
{
    // Keys in an order of their own, some missing, values the reading rules change, an entry the
    // program does not know, and values changed during the run.
    const QByteArray sample = "[Data]\nVersion=2\nGridVersion=20\nToolbarVersion.Main=14\n"
                              "[LFSWorld]\nIKE=0\nUsername= racer \nIDKey= plain-key \nIDKeyVC=0\n"
                              "Extra=kept\n"
                              "[Application]\nWindowsRunner=wine64\nLookAndFeel=2\n"
                              "CacheSPRFiles=0\nWRLastUpdated=500\nLFSRootPath=/nowhere\n"
                              "[Grid]\nObsoleteReplayMinVersion=0.6B\nShowLines=0\n"
                              "[FrmMain]\nLeft=10\nTop=20\nWidth=800\nHeight=600\nWindowState=2\n"
                              "[ChartTrends]\nCalculateOnlyMe=1\n"
                              "[DEBUG]\nNoLaunch=1\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, sample));
    // With no cipher key the ident key stays plain, so IDKeyVC=0 and IDKey=plain-key are written
    // back unchanged.
    Session run(path, QString());
    run.start();
    QVERIFY(!run.wasReset);
    QVERIFY(run.settings.debug.noLaunch);
    run.settings.application.zipCompressionLevel = 9;
    run.settings.display.useLocalPlrName = true;
    run.settings.ranks.carFilter = QStringLiteral("XFG");
    run.settings.formState.activePage = 2;
    // The callback's Launchers section lands between Application/PrefsWin and Display, which shows
    // where the callback runs.
    QVERIFY(run.settings.writeAll(
        [&] { run.store.writeString("Launchers", "Runner", QStringLiteral("table")); }));

    // ObsoleteReplayMinVersion comes out empty because HighlightObsoleteReplays is off by default.
    // The unknown keys Extra and the DEBUG section are kept as they were.
    const QByteArray expected = "[Data]\n"
                                "Version=2\n"
                                "GridVersion=20\n"
                                "ToolbarVersion.Main=14\n\n\n"
                                "[LFSWorld]\n"
                                "IKE=0\n"
                                "Username=racer\n"
                                "IDKey=plain-key\n"
                                "IDKeyVC=0\n"
                                "Extra=kept\n"
                                "UsePremiumStats=0\n"
                                "ServiceURL=https://www.lfsworld.net\n\n\n"
                                "[Application]\n"
                                "WindowsRunner=wine64\n"
                                "LookAndFeel=0\n"
                                "CacheSPRFiles=0\n"
                                "WRLastUpdated=500\n"
                                "LFSRootPath=\n"
                                "RememberFormState=1\n"
                                "ZipCompressionLevel=9\n"
                                "ZipInMemory=0\n"
                                "CloseOnLaunch=1\n"
                                "ActiveSPRTab=0\n"
                                "ActiveMPRTab=0\n"
                                "ActiveRanksTab=0\n"
                                "CacheMPRFiles=1\n"
                                "WatchReplayFolders=1\n"
                                "TidyKeepBest=3\n"
                                "RenamePattern={user}_{track}_{car}_{lap}\n"
                                "PBLastUpdated=0\n\n\n"
                                "[Grid]\n"
                                "ObsoleteReplayMinVersion=\n"
                                "ShowLines=0\n"
                                "ActiveView=\n"
                                "AllowGrouping=0\n"
                                "ShowNavigator=1\n"
                                "FitInWindow=0\n"
                                "ShowFooterSummaries=1\n"
                                "HighlightBenchmarkComparison=1\n"
                                "HighlightObsoleteReplays=0\n\n\n"
                                "[FrmMain]\n"
                                "Left=10\n"
                                "Top=20\n"
                                "Width=800\n"
                                "Height=600\n"
                                "WindowState=2\n\n\n"
                                "[ChartTrends]\n"
                                "CalculateOnlyMe=1\n"
                                "VaryValueColours=1\n\n\n"
                                "[DEBUG]\n"
                                "NoLaunch=1\n\n\n"
                                "[Application/PrefsWin]\n"
                                "LastPage=0\n\n\n"
                                "[Launchers]\n"
                                "Runner=table\n\n\n"
                                "[Display]\n"
                                "UseLocalPlrName=1\n"
                                "StripPlrColourCodes=1\n\n\n"
                                "[Ranks]\n"
                                "CarFilter=XFG\n"
                                "TrackFilter=\n\n\n"
                                "[Update]\n"
                                "ServiceURL=\n\n\n"
                                "[FrmMain.PgMain]\n"
                                "ActivePage=2\n";
    QCOMPARE(readAll(path), expected);
}

void TestSettings::identKeyRoundTrip_data()
{
    // Each byte becomes one character through QString::fromLatin1, so values from 0x80 to 0xff
    // survive as they are.
    QTest::addColumn<QByteArray>("identKey"); // 8-bit form

    QTest::newRow("typical") << QByteArray("8fA3kQz0Lm2Xc9Vb7Nn1Pp4Rr6Tt5Yy0");
    QTest::newRow("longer than the cipher key") << QByteArray("abcdefghijklmnopqrstuvwxyz0123");
    QTest::newRow("single character") << QByteArray("Z");
    QTest::newRow("Latin-1 characters") << QByteArray("\xe9\xfc\xa0\xff");
    // Ident keys whose enciphered bytes are the awkward ones for an INI line.
    const VigenereCipher cipher(TestKey.toLatin1());
    // Each row holds the plain key that deciphers from these bytes under TestKey, so that
    // enciphering it for the file gives exactly these bytes back.
    const QByteArray awkward[] = {
        QByteArray("\x00\x0a\x0d\x09\x1f\x7f", 6),
        QByteArray("  x  "),
        QByteArray("=;#[]\""),
        QByteArray("\"abc\""),
        QByteArray("%41%%zz%4"),
        QByteArray("\x80\x9f\xff\x00 ", 5),
        QByteArray("<<<END"),
        QByteArray("\xa0\x85x\x85\xa0"),
    };
    // The row name shows the enciphered bytes in hex, which keeps each name unique and readable.
    for (const QByteArray &enciphered : awkward)
        QTest::newRow(("enciphered to " + enciphered.toHex(' ')).constData())
            << cipher.decipher(enciphered);
}

// The key is saved with TestKey, so it must be stored enciphered (IDKeyVC=1, a value that differs
// from the key), and no byte below 0x20 other than newline may reach the file.
void TestSettings::identKeyRoundTrip()
{
    QFETCH(QByteArray, identKey);
    const QString key = QString::fromLatin1(identKey);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    {
        Session run(path);
        run.start();
        run.settings.lfsWorld.identKey = key;
        QVERIFY(run.settings.writeAll());
    }
    QCOMPARE(valueIn(path, "LFSWorld", "IDKeyVC"), QStringLiteral("1"));
    QVERIFY(valueIn(path, "LFSWorld", "IDKey") != key);
    // One line per entry: nothing in the key broke the file's lines.
    for (const char c : readAll(path))
        QVERIFY(c == '\n' || static_cast<uchar>(c) >= 0x20);

    // Two more runs each read the key back and save again, which checks that a second save does
    // not encipher an already enciphered value.
    for (int run = 0; run < 2; ++run) {
        Session next(path);
        next.start();
        QCOMPARE(next.settings.lfsWorld.identKey, key);
        QVERIFY(next.settings.writeAll());
    }
}

void TestSettings::plainIdentKeyReadThenEnciphered_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("identKey");
    QTest::newRow("plain") << QByteArray("IDKeyVC=0\nIDKey=AbC123xyz\n") << "AbC123xyz";
    QTest::newRow("no cipher flag") << QByteArray("IDKey=AbC123xyz\n") << "AbC123xyz";
    // Blanks outside the value are trimmed. When the value is quoted, the quotes go and so do the
    // blanks just inside them, giving "AbC123xyz".
    QTest::newRow("blanks outside")
        << QByteArray("IDKeyVC=0\nIDKey=   AbC123xyz \t\n") << "AbC123xyz";
    QTest::newRow("quoted blanks")
        << QByteArray("IDKeyVC=0\nIDKey=\"  AbC123xyz  \"\n") << "AbC123xyz";
    QTest::newRow("empty") << QByteArray("IDKeyVC=0\nIDKey=\n") << "";
}

// A plain key is read as it is stored, then saved enciphered because this run has TestKey.
void TestSettings::plainIdentKeyReadThenEnciphered()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, identKey);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, currentFile(stored)));
    {
        Session run(path);
        run.start();
        QCOMPARE(run.settings.lfsWorld.identKey, identKey);
        QVERIFY(run.settings.writeAll());
    }
    QCOMPARE(valueIn(path, "LFSWorld", "IDKeyVC"), QStringLiteral("1"));
    // Skipped for the empty row, since an empty key has nothing to search for in the file.
    if (!identKey.isEmpty())
        QVERIFY(!readAll(path).contains(identKey.toLatin1()));
    Session next(path);
    next.start();
    QCOMPARE(next.settings.lfsWorld.identKey, identKey);
}

// Without a usable cipher key the ident key is written in plain text with IDKeyVC=0. It still
// reads back on the next run under the same key.
void TestSettings::identKeyWithoutCipherKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    // An invalid key counts as none.
    for (const QString &cipherKey : {QString(), QStringLiteral("tooShort")}) {
        // Each round starts with no file, so the first run is a fresh start.
        QFile::remove(path);
        {
            Session run(path, cipherKey);
            run.start();
            QVERIFY(!run.settings.identKeyEnciphered());
            run.settings.lfsWorld.identKey = QStringLiteral("Plain0Key");
            QVERIFY(run.settings.writeAll());
        }
        QCOMPARE(valueIn(path, "LFSWorld", "IDKeyVC"), QStringLiteral("0"));
        QCOMPARE(valueIn(path, "LFSWorld", "IDKey"), QStringLiteral("Plain0Key"));
        Session next(path, cipherKey);
        next.start();
        QCOMPARE(next.settings.lfsWorld.identKey, QStringLiteral("Plain0Key"));
    }

    // An enciphered key that cannot be read now is kept for a run that has the cipher key.
    QFile::remove(path);
    {
        Session run(path);
        run.start();
        run.settings.lfsWorld.identKey = QStringLiteral("Secret9Key");
        QVERIFY(run.settings.writeAll());
    }
    // The enciphered text is kept so the next step can check that a run without the cipher key
    // leaves it as it was.
    const QString enciphered = valueIn(path, "LFSWorld", "IDKey");
    {
        // This run cannot decipher the stored key, so it holds an empty one. writeAll still keeps
        // the stored value and its flag, instead of writing the empty key over them.
        Session run(path, QString());
        run.start();
        QCOMPARE(run.settings.lfsWorld.identKey, QString());
        QVERIFY(run.settings.writeAll());
    }
    QCOMPARE(valueIn(path, "LFSWorld", "IDKeyVC"), QStringLiteral("1"));
    QCOMPARE(valueIn(path, "LFSWorld", "IDKey"), enciphered);
    Session withKey(path);
    withKey.start();
    QCOMPARE(withKey.settings.lfsWorld.identKey, QStringLiteral("Secret9Key"));
}

void TestSettings::cipherKeyFromInstallation_data()
{
    // An empty content means no installation.ini is written to the folder at all.
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid") << QByteArray("[Installation]\nCipherKey=Ab3$x.Zq9!\n") << "Ab3$x.Zq9!";
    // Section and key names are matched without regard to case.
    QTest::newRow("names in other case")
        << QByteArray("[installation]\ncipherkey=Ab3$x.Zq9!\n") << "Ab3$x.Zq9!";
    QTest::newRow("no file") << QByteArray() << "";
    QTest::newRow("no key") << QByteArray("[Installation]\nOther=1\n") << "";
    // The "valid" row has ten characters. Nine or eleven, a non-ASCII byte or a control character
    // all give an empty key.
    QTest::newRow("nine characters") << QByteArray("[Installation]\nCipherKey=123456789\n") << "";
    QTest::newRow("eleven characters")
        << QByteArray("[Installation]\nCipherKey=12345678901\n") << "";
    QTest::newRow("not ASCII") << QByteArray("[Installation]\nCipherKey=12345678\xc3\xa9\n") << "";
    QTest::newRow("control character") << QByteArray("[Installation]\nCipherKey=1234\x01"
                                                     "56789\n")
                                       << "";
}

// The folder is passed both with and without a trailing separator, and both forms must give the
// same result.
void TestSettings::cipherKeyFromInstallation()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    if (!content.isEmpty())
        QVERIFY(writeFile(dir.filePath("installation.ini"), content));
    QCOMPARE(Settings::cipherKeyFromInstallation(dir.path() + '/'), expected);
    QCOMPARE(Settings::cipherKeyFromInstallation(dir.path()), expected);
}

void TestSettings::shippedInstallationHasValidKey()
{
    // TARVANE_SOURCE_DIR points the call at the installation file in the source tree, so this
    // checks the key that ships with the program.
    const QString key = Settings::cipherKeyFromInstallation(TARVANE_SOURCE_DIR "/data/");
    QVERIFY(VigenereCipher::isValidKey(key.toLatin1()));
    // Characters an INI line would mangle are avoided.
    for (const QChar c : key)
        QVERIFY(!QStringLiteral(";#=\"' ").contains(c));
}

void TestSettings::identKeyWithoutIkeIsRewrittenPlain_data()
{
    QTest::addColumn<QByteArray>("lfsWorld");
    QTest::addColumn<QString>("identKey");
    QTest::addColumn<bool>("keyWritten");
    QTest::newRow("no marker") << QByteArray("IDKey=Old1Key\n") << "Old1Key" << true;
    QTest::newRow("marker not 0") << QByteArray("IKE=3\nIDKey=Old1Key\n") << "Old1Key" << true;
    QTest::newRow("marker not a number")
        << QByteArray("IKE=x\nIDKey=Old1Key\n") << "Old1Key" << true;
    QTest::newRow("empty key") << QByteArray("IKE=1\nIDKey=\n") << "" << false;
    QTest::newRow("no key") << QByteArray("IKE=1\n") << "" << false;
}

// Performs the start-up steps by hand up to upgradeIdentKeyStorage, so the file the upgrade saves
// can be checked before readAll runs.
void TestSettings::identKeyWithoutIkeIsRewrittenPlain()
{
    QFETCH(QByteArray, lfsWorld);
    QFETCH(QString, identKey);
    QFETCH(bool, keyWritten);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    // There is no IKE=0 line, unlike in currentFile, so the upgrade has work to do. In every row a
    // stored key is taken as plain.
    QVERIFY(writeFile(path, "[Data]\nVersion=2\n[LFSWorld]\n" + lfsWorld));
    Session run(path);
    const bool existed = QFileInfo::exists(path);
    run.settings.load();
    run.settings.applyDataVersion(existed);
    QVERIFY(run.settings.upgradeIdentKeyStorage());
    // Saved at once, and the store holds what the file holds.
    QCOMPARE(valueIn(path, "LFSWorld", "IKE"), QStringLiteral("0"));
    QCOMPARE(valueIn(path, "Data", "Version"), QStringLiteral("2"));
    QCOMPARE(run.store.readString("LFSWorld", "IKE"), QStringLiteral("0"));
    if (!keyWritten)
        QVERIFY(!run.store.hasKey("LFSWorld", "IDKey") ||
                run.store.readString("LFSWorld", "IDKey").isEmpty());
    run.settings.readAll();
    QCOMPARE(run.settings.lfsWorld.identKey, identKey);
    // Done once only.
    QVERIFY(!run.settings.upgradeIdentKeyStorage());
}

// Reset happens when the version is missing, not a number, or below 2. A newer version such as 3
// is kept. existedBefore=false models a file that appeared only after the existence check.
void TestSettings::dataVersion_data()
{
    QTest::addColumn<QByteArray>("versionLine");
    QTest::addColumn<bool>("existedBefore");
    QTest::addColumn<bool>("reset");
    QTest::newRow("version 1") << QByteArray("Version=1") << true << true;
    QTest::newRow("no version") << QByteArray("Other=1") << true << true;
    QTest::newRow("not a number") << QByteArray("Version=two") << true << true;
    QTest::newRow("version 2") << QByteArray("Version=2") << true << false;
    QTest::newRow("newer version") << QByteArray("Version=3") << true << false;
    QTest::newRow("file made during this run") << QByteArray("Version=1") << false << true;
}

// The file also carries its own grid and toolbar versions, changed settings and a custom section.
// These show what a reset drops and what it keeps.
void TestSettings::dataVersion()
{
    QFETCH(QByteArray, versionLine);
    QFETCH(bool, existedBefore);
    QFETCH(bool, reset);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, "[Data]\n" + versionLine +
                                "\nGridVersion=7\nToolbarVersion.Global=4\n[Grid]\nShowLines=0\n"
                                "[Application]\nLookAndFeel=7\n[Custom]\nKept=1\n"));
    Session run(path);
    run.settings.load();
    QCOMPARE(run.settings.applyDataVersion(existedBefore), reset);
    // The versions are taken before the reset, for the layout checks.
    QCOMPARE(run.settings.data.gridVersion, 7);
    QCOMPARE(run.settings.data.toolbarVersionGlobal, 4);
    // The file leaves its place only when a file that existed before the run is reset.
    // resetMovesFileAside checks where it goes.
    QCOMPARE(QFileInfo::exists(path), !(reset && existedBefore));
    QCOMPARE(run.store.readInteger("Data", "Version", 0), 2);
    // After either outcome the store holds data version 2 and grid version 20.
    QCOMPARE(run.store.readInteger("Data", "GridVersion", 0), 20);
    QCOMPARE(run.store.hasSection("Custom"), !reset);
    run.settings.upgradeIdentKeyStorage();
    run.settings.readAll();
    // ShowLines=0 in the file is held only when there is no reset. After a reset the default,
    // true, applies.
    QCOMPARE(run.settings.grid.showLines, reset);
    QCOMPARE(run.settings.application.lookAndFeel, reset ? 5 : 7);
}

void TestSettings::gameFolder_data()
{
    // The held value always ends in a separator. It is empty unless the folder holds a regular
    // file named as in gameFolder, the game executable.
    QTest::addColumn<QString>("stored"); // "@" stands for the temporary folder
    QTest::addColumn<QString>("held");
    QTest::newRow("game folder") << "@/game"
                                 << "@/game/";
    QTest::newRow("with separator") << "@/game/"
                                    << "@/game/";
    QTest::newRow("blanks before") << "\"   @/game\""
                                   << "@/game/";
    QTest::newRow("no LFS.exe") << "@/empty/"
                                << "";
    QTest::newRow("missing folder") << "@/none"
                                    << "";
    QTest::newRow("LFS.exe is a folder") << "@/fake/"
                                         << "";
    QTest::newRow("lone separator") << "/"
                                    << "";
    QTest::newRow("lone backslash") << "\\"
                                    << "";
    QTest::newRow("blank") << "\"   \""
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

// The test builds three folders: "game" holds the executable, "empty" holds nothing, and "fake"
// holds a folder carrying the executable's name, which must not count as the file.
void TestSettings::gameFolder()
{
    QFETCH(QString, stored);
    QFETCH(QString, held);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("game"));
    QVERIFY(QDir(dir.path()).mkpath("empty"));
    QVERIFY(QDir(dir.path()).mkpath("fake/LFS.exe"));
    QVERIFY(writeFile(dir.filePath("game/LFS.exe"), "MZ"));
    // "@" is replaced before the file is written, so each row can name a path inside this run's
    // temporary folder.
    stored.replace('@', dir.path());
    held.replace('@', dir.path());

    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, currentFile("[Application]\nLFSRootPath=" + stored.toUtf8() + "\n")));
    Session run(path);
    run.start();
    QCOMPARE(run.settings.application.lfsRootPath, held);
    QVERIFY(run.settings.writeAll());
    QCOMPARE(valueIn(path, "Application", "LFSRootPath"), held);
    // A value already in its held form passes through gameFolderFromStored unchanged.
    QCOMPARE(Settings::gameFolderFromStored(held), held);
}

// 0, 1 and 2 all collapse to 0. Any other integer is kept, even a negative one. A value that is
// not a number gives the default, 5.
void TestSettings::lookAndFeel_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("held");
    QTest::newRow("9 kept") << QByteArray("9") << 9;
    QTest::newRow("native 0") << QByteArray("0") << 0;
    QTest::newRow("native 1") << QByteArray("1") << 0;
    QTest::newRow("native 2") << QByteArray("2") << 0;
    QTest::newRow("3") << QByteArray("3") << 3;
    QTest::newRow("7") << QByteArray("7") << 7;
    QTest::newRow("negative") << QByteArray("-2") << -2;
    QTest::newRow("not a number") << QByteArray("blue") << 5;
}

void TestSettings::lookAndFeel()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, held);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, currentFile("[Application]\nLookAndFeel=" + stored + "\n")));
    Session run(path);
    run.start();
    QCOMPARE(run.settings.application.lookAndFeel, held);
    QVERIFY(run.settings.writeAll());
    QCOMPARE(valueIn(path, "Application", "LookAndFeel"), QString::number(held));
}

// CalculateOnlyMe is held true only when it is set and a user name that is not blank exists. The
// user name is trimmed, and quoted blanks are stripped as well.
void TestSettings::calculateOnlyMe_data()
{
    QTest::addColumn<QByteArray>("username");
    QTest::addColumn<QByteArray>("onlyMe");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("heldName");
    QTest::newRow("no user name") << QByteArray("") << QByteArray("1") << false << "";
    QTest::newRow("blank user name") << QByteArray("\"   \"") << QByteArray("1") << false << "";
    QTest::newRow("user name") << QByteArray("Driver") << QByteArray("1") << true << "Driver";
    QTest::newRow("user name in blanks")
        << QByteArray("\"  Driver \"") << QByteArray("1") << true << "Driver";
    QTest::newRow("off") << QByteArray("Driver") << QByteArray("0") << false << "Driver";
}

void TestSettings::calculateOnlyMe()
{
    QFETCH(QByteArray, username);
    QFETCH(QByteArray, onlyMe);
    QFETCH(bool, held);
    QFETCH(QString, heldName);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    // Username lands in the LFSWorld section because currentFile ends with that section.
    QVERIFY(writeFile(path, currentFile("Username=" + username +
                                        "\n[ChartTrends]\nCalculateOnlyMe=" + onlyMe + "\n")));
    Session run(path);
    run.start();
    QCOMPARE(run.settings.chartTrends.calculateOnlyMe, held);
    QCOMPARE(run.settings.lfsWorld.username, heldName);
    QVERIFY(run.settings.writeAll());
    // The value is written back as it is held, so a blank user name turns a stored 1 into 0.
    QCOMPARE(valueIn(path, "ChartTrends", "CalculateOnlyMe"), QString::number(int(held)));
    QCOMPARE(valueIn(path, "LFSWorld", "Username"), heldName);
}

// ObsoleteReplayMinVersion is kept only when HighlightObsoleteReplays is 1. Otherwise it is held
// empty.
void TestSettings::obsoleteReplayMinVersionNeedsHighlight()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    for (const bool highlight : {false, true}) {
        QVERIFY(writeFile(path, currentFile(QByteArray("[Grid]\nHighlightObsoleteReplays=") +
                                            (highlight ? "1" : "0") +
                                            "\nObsoleteReplayMinVersion=0.5Z\n")));
        Session run(path);
        run.start();
        QCOMPARE(run.settings.grid.obsoleteReplayMinVersion,
                 highlight ? QStringLiteral("0.5Z") : QString());
    }
}

// removeObsoleteEntries edits the file itself before any load. It drops the listed keys and every
// section whose name starts with "FrmMain.BarMgr.", matched without regard to case.
// FrmMain.BarMgrX stays because the prefix includes the dot. The trend sections survive this step.
void TestSettings::obsoleteEntriesRemoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, "[Application]\nUseMRUMenus=1\nKeep1=a\nMinOnLaunch=0\n"
                            "[FrmMain.BarMgr.Bar0]\nx=1\n[Grid]\nStyleSheet=s\nKeep2=b\n"
                            "[frmmain.barmgr.Bar1]\ny=2\n[FrmMain.BarMgrX]\nz=3\n"
                            "[Data]\nToolbarVersion.Stylesheet=4\nToolbarVersion.Main=5\n"
                            "[ChartTrendsCars]\nw=1\n[ChartTrendsTracks]\nw=2\n"));
    // A bare store and Settings are used instead of a Session, so each step can be checked on its
    // own.
    IniStore store;
    Settings settings(store, path, TestKey);
    settings.removeObsoleteEntries();
    QCOMPARE(entries(path), QStringList({"Application/Keep1=a", "Grid/Keep2=b",
                                         "FrmMain.BarMgrX/z=3", "Data/ToolbarVersion.Main=5",
                                         "ChartTrendsCars/w=1", "ChartTrendsTracks/w=2"}));

    // The trend layout sections go once the trend settings are read, and stay gone at exit.
    settings.load();
    settings.readAll();
    settings.eraseTrendLayoutSections();
    QVERIFY(!store.hasSection("ChartTrendsCars"));
    QVERIFY(!store.hasSection("ChartTrendsTracks"));
    QVERIFY(settings.writeAll());
    QVERIFY(!readAll(path).contains("ChartTrendsCars"));
    QVERIFY(!readAll(path).contains("ChartTrendsTracks"));

    // A file with nothing to remove is not rewritten: its 8-bit bytes stay as they are.
    const QByteArray untouched("[Application]\nName=Caf\xe9\n[Grid]\nKeep=1\n");
    QVERIFY(writeFile(path, untouched));
    // again shares the same store, so the following checks see what its removal leaves in memory.
    Settings again(store, path, TestKey);
    again.removeObsoleteEntries();
    QCOMPARE(readAll(path), untouched);
    // A key removed on request can be followed by a reload.
    QVERIFY(again.removeObsoleteKey("grid", "KEEP", true));
    QVERIFY(!store.hasKey("Grid", "Keep"));
    QVERIFY(store.hasKey("Application", "Name"));
    // The key is already gone, so a second removal reports false.
    QVERIFY(!again.removeObsoleteKey("Grid", "Keep"));
}

// With no file, every step up to applyDataVersion must leave the folder empty. Hidden files are
// listed too, so a leftover temporary file would also fail the test.
void TestSettings::startWithoutFileTouchesNothingBeforeUpgrade()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    IniStore store;
    Settings settings(store, path, TestKey);
    settings.removeObsoleteEntries();
    QVERIFY(!settings.removeObsoleteKey("Application", "UseMRUMenus"));
    QVERIFY(!settings.purgeSections({"FrmMain.BarMgr."}));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!settings.load());
    // applyDataVersion(false) reports a reset but still writes nothing to disk.
    QVERIFY(settings.applyDataVersion(false));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// These entries have no control on screen but are still read. RequestPause and the first
// ServiceURL land in LFSWorld through currentFile.
void TestSettings::extraSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, currentFile("ServiceURL=http://127.0.0.1:8080\nRequestPause=0\n"
                                        "[Update]\nServiceURL=http://127.0.0.1:9090/update\n"
                                        "[Application]\nWindowsRunner=/opt/wine/bin/wine64\n"
                                        "[DEBUG]\nNoLaunch=1\n")));
    {
        Session run(path);
        run.start();
        QCOMPARE(run.settings.lfsWorld.serviceURL, QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(run.settings.lfsWorld.requestPauseMs, 0);
        QCOMPARE(run.settings.update.serviceURL, QStringLiteral("http://127.0.0.1:9090/update"));
        QCOMPARE(run.settings.application.windowsRunner, QStringLiteral("/opt/wine/bin/wine64"));
        QCOMPARE(run.settings.debug.noLaunch, true);
        run.settings.update.serviceURL = QStringLiteral("https://example.org/u");
        run.settings.debug.noLaunch = false; // not written back
        QVERIFY(run.settings.writeAll());
    }
    QCOMPARE(valueIn(path, "LFSWorld", "ServiceURL"), QStringLiteral("http://127.0.0.1:8080"));
    QCOMPARE(valueIn(path, "Update", "ServiceURL"), QStringLiteral("https://example.org/u"));
    QCOMPARE(valueIn(path, "Application", "WindowsRunner"), QStringLiteral("/opt/wine/bin/wine64"));
    // DEBUG/NoLaunch stays 1 in the file even though the run cleared it in memory.
    QCOMPARE(valueIn(path, "DEBUG", "NoLaunch"), QStringLiteral("1"));
}

// written is the value expected in the file after writeAll. An integer with letters, an empty one
// or a decimal one gives the default, and a quoted blank time gives 0. 99999999999 is beyond 32
// bits and is kept for a time. Words are not accepted as booleans, while any nonzero number counts
// as true.
void TestSettings::nonNumberGivesDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("integer with letters") << "Application"
                                          << "ZipCompressionLevel" << QByteArray("9x") << "1";
    QTest::newRow("empty integer") << "Application"
                                   << "ActiveMPRTab" << QByteArray("") << "0";
    QTest::newRow("blank time") << "Application"
                                << "WRLastUpdated" << QByteArray("\" \"") << "0";
    QTest::newRow("large time") << "Application"
                                << "PBLastUpdated" << QByteArray("99999999999") << "99999999999";
    QTest::newRow("decimal page") << "Application/PrefsWin"
                                  << "LastPage" << QByteArray("1.5") << "0";
    QTest::newRow("word for true") << "Grid"
                                   << "ShowLines" << QByteArray("no") << "1";
    QTest::newRow("word for false") << "Grid"
                                    << "FitInWindow" << QByteArray("yes") << "0";
    QTest::newRow("number for true") << "Grid"
                                     << "AllowGrouping" << QByteArray("-3") << "1";
}

void TestSettings::nonNumberGivesDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, stored);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(
        path, currentFile("[" + section.toUtf8() + "]\n" + key.toUtf8() + "=" + stored + "\n")));
    Session run(path);
    run.start();
    QVERIFY(run.settings.writeAll());
    QCOMPARE(valueIn(path, section, key), written);
}

// With a 20000-character car filter the new file cannot fit under the limit. writeAll must then
// report failure, leave the earlier file byte for byte, and leave no temporary file behind.
void TestSettings::interruptedSaveKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    // A file size limit makes the save fail part-way, like a full disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const QByteArray previous = currentFile("[Ranks]\nCarFilter=XFG\n");
    QVERIFY(writeFile(path, previous));
    Session run(path);
    run.start();
    // start does not rewrite a file that is already current.
    QCOMPARE(readAll(path), previous);
    run.settings.ranks.carFilter = QString(20000, QLatin1Char('c'));

    bool written = true;
    {
        // The limit lives inside the braces only, so it covers just writeAll.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        written = run.settings.writeAll();
    }

    QVERIFY(!written);
    QCOMPARE(readAll(path), previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"Tarvane.ini"}));
#else
    QSKIP("needs a file size limit");
#endif
}

// All nine owner, group and other bits. This serves both as a mask for modeOf and as the mode that
// opens the temporary folder to everyone.
constexpr QFileDevice::Permissions EveryoneMay =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QFileDevice::Permissions modeOf(const QString &path)
{
    // Only the owner, group and other bits: the user bits repeat those of the owner.
    return QFileInfo(path).permissions() & EveryoneMay;
}

void TestSettings::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no read permission") << false;
    QTest::newRow("a folder of that name") << true;
}

// The file is left with write bits only, or a folder takes its name. The lambda returns 0 when
// every check passes and a distinct number for each failed step, so failedStep tells which check
// broke.
void TestSettings::unreadableFileIsLeftAlone()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    // The folder is open to all, so only the file's own state can stop a save over it.
    QVERIFY(QFile::setPermissions(dir.path(), EveryoneMay));
    const QString path = dir.filePath("Tarvane.ini");
    const QByteArray original = currentFile("IDKeyVC=0\nIDKey=Secret1\n[Application]\n"
                                            "LookAndFeel=7\n");
    if (folder) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(writeFile(path, original));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                QFileDevice::WriteOther));
    }

    const int failedStep = runUnprivileged([&] {
        Session run(path);
        run.start();
        if (!run.settings.fileUnreadable() || run.settings.unreadableReason().isEmpty())
            return 1;
        // An unreadable file is neither reset nor moved aside.
        if (run.wasReset || !run.settings.movedAsidePath().isEmpty())
            return 2;
        // The run goes on with the defaults.
        if (run.settings.application.lookAndFeel != 5 || !run.settings.lfsWorld.identKey.isEmpty())
            return 3;
        run.settings.lfsWorld.username = QStringLiteral("Changed");
        // The save must fail even though a field changed, so the unreadable file is never
        // replaced.
        if (run.settings.writeAll())
            return 4;
        return 0;
    });
    QCOMPARE(failedStep, 0);

    if (folder) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        // Read permission is restored only so the test can compare the bytes.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readAll(path), original);
    }
    // No stray file, folder or hidden file may appear next to the settings file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"Tarvane.ini"}));
}

void TestSettings::resetMovesFileAside_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray settings("[LFSWorld]\nIKE=0\nIDKey=Secret1\n[Application]\nLookAndFeel=7\n");
    // The file carries an old version, lacks a version key, holds an invalid byte in a section
    // name, or is UTF-16. Each case must lead to a reset that keeps the old bytes in a separate
    // file.
    QTest::newRow("data version 1") << "[Data]\nVersion=1\n" + settings;
    QTest::newRow("no version key") << "[Data]\nGridVersion=20\n" + settings;
    QTest::newRow("bad byte in the section name") << "[D\xe1ta]\nVersion=2\n" + settings;
    // A UTF-16 little-endian byte order mark, followed by each byte of the text with a zero byte
    // after it.
    QByteArray utf16("\xff\xfe");
    for (const char c : "[Data]\nVersion=2\n" + settings)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    QTest::newRow("UTF-16") << utf16;
}

// The moved-aside name is the settings file name followed by ".reset-", eight digits, a dash, six
// digits and an optional "-number". It lives in the same folder and keeps the old content byte for
// byte.
void TestSettings::resetMovesFileAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const QRegularExpression asideName(
        QRegularExpression::anchoredPattern(R"(Tarvane\.ini\.reset-\d{8}-\d{6}(-\d+)?)"));
    QStringList aside;
    // Twice, so that a second reset within the same second keeps the first one's file too.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(writeFile(path, content));
        Session run(path);
        run.start();
        QVERIFY(run.wasReset);
        QVERIFY(!run.settings.fileUnreadable());
        QCOMPARE(run.settings.application.lookAndFeel, 5);
        // movedAsidePath reports where this run put the old file.
        const QFileInfo moved(run.settings.movedAsidePath());
        QCOMPARE(moved.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY2(asideName.match(moved.fileName()).hasMatch(), qPrintable(moved.fileName()));
        QVERIFY(!aside.contains(moved.fileName()));
        aside << moved.fileName();
        QVERIFY(run.settings.writeAll());
    }
    for (const QString &name : std::as_const(aside))
        QCOMPARE(readAll(dir.filePath(name)), content);
    // The file written after the second reset is current again.
    QCOMPARE(valueIn(path, "Data", "Version"), QStringLiteral("2"));
}

// The save must fail with an error string in the store, and must leave the folder in place.
void TestSettings::saveOverFolderFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    Session run(path);
    run.start();
    // The folder turns up during the run, after the file was read.
    QFile::remove(path);
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!run.settings.writeAll());
    QVERIFY(!run.store.errorString().isEmpty());
    QVERIFY(QFileInfo(path).isDir());
}

// writeAll keeps whichever update time is later, the one in memory or the one another program
// saved meanwhile. For example, 1000 held against 5000 on disk saves 5000. When nothing is on
// disk, the held time is saved.
void TestSettings::laterUpdateTimeKept_data()
{
    QTest::addColumn<qint64>("inMemory");
    QTest::addColumn<qint64>("onDisk"); // written by another program during the run; 0: none
    QTest::addColumn<qint64>("kept");
    QTest::newRow("other program updated later") << qint64(1000) << qint64(5000) << qint64(5000);
    QTest::newRow("this run updated later") << qint64(9000) << qint64(5000) << qint64(9000);
    QTest::newRow("nothing on disk") << qint64(1000) << qint64(0) << qint64(1000);
}

void TestSettings::laterUpdateTimeKept()
{
    QFETCH(qint64, inMemory);
    QFETCH(qint64, onDisk);
    QFETCH(qint64, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, currentFile("[Application]\nWRLastUpdated=100\nPBLastUpdated=100\n")));
    Session run(path);
    run.start();
    // For each key a separate store loads the file, changes that key and saves, modelling another
    // program's edit between start and writeAll.
    for (const char *key : {"WRLastUpdated", "PBLastUpdated"}) {
        IniStore other(path);
        QVERIFY(other.load());
        if (onDisk)
            other.writeInteger("Application", key, onDisk);
        else
            other.deleteKey("Application", key);
        QVERIFY(other.save());
    }
    run.settings.application.wrLastUpdated = inMemory;
    run.settings.application.pbLastUpdated = inMemory + 1;
    QVERIFY(run.settings.writeAll());
    QCOMPARE(valueIn(path, "Application", "WRLastUpdated"), QString::number(kept));
    // PB uses inMemory + 1. In the "this run updated later" row that is 9001 against 5000, so 9001
    // is kept.
    QCOMPARE(valueIn(path, "Application", "PBLastUpdated"),
             QString::number(onDisk > inMemory + 1 ? onDisk : inMemory + 1));
}

// A file this program creates gets owner read and write only. A mode the user set later survives
// the next save.
void TestSettings::fileIsPrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        Session run(path);
        run.start();
        run.settings.lfsWorld.identKey = QStringLiteral("Secret1");
        QVERIFY(run.settings.writeAll());
    }
    QCOMPARE(modeOf(path), ownerOnly);
    // A mode the user chose is kept.
    const auto chosen = ownerOnly | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, chosen));
    Session next(path);
    next.start();
    QVERIFY(next.settings.writeAll());
    QCOMPARE(modeOf(path), chosen);
}

// Window state is saved and restored with the other settings. When RememberFormState is off,
// writeAll stores no new window state, so the width saved earlier, 900, stays in place of 300.
void TestSettings::formStateSavedWithSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    {
        Session run(path);
        run.start();
        // With nothing stored, the geometry is an empty QRect.
        QCOMPARE(run.settings.formState.geometry, QRect());
        run.settings.formState.geometry = QRect(40, 50, 900, 600);
        run.settings.formState.maximized = true;
        run.settings.formState.activePage = 2;
        run.settings.grid.activeView = QStringLiteral("x");
        QVERIFY(run.settings.writeAll());
    }
    {
        Session next(path);
        next.start();
        QCOMPARE(next.settings.formState.geometry, QRect(40, 50, 900, 600));
        QVERIFY(next.settings.formState.maximized);
        QCOMPARE(next.settings.formState.activePage, 2);
        QCOMPARE(next.settings.grid.activeView, QStringLiteral("x"));
        // Not remembered: nothing new is stored, what was stored stays.
        next.settings.application.rememberFormState = false;
        next.settings.formState.geometry = QRect(1, 2, 300, 200);
        QVERIFY(next.settings.writeAll());
    }
    QCOMPARE(valueIn(path, "FrmMain", "Width"), QStringLiteral("900"));
}

// A rectangle that is rejected is held as an empty QRect. A negative left edge on its own is kept.
// With Left=2147483647 and Width=800, the right edge would lie past the int range. A height of 0
// gives an empty rectangle.
void TestSettings::impossibleWindowPlaceForgotten_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("on a screen") << QByteArray("Left=-40\nTop=20\nWidth=800\nHeight=600")
                                 << QRect(-40, 20, 800, 600);
    // Each of these makes the rectangle's right or bottom edge overflow.
    QTest::newRow("left at the largest integer")
        << QByteArray("Left=2147483647\nTop=0\nWidth=800\nHeight=600") << QRect();
    QTest::newRow("top at the smallest integer")
        << QByteArray("Left=0\nTop=-2147483648\nWidth=800\nHeight=600") << QRect();
    QTest::newRow("huge width") << QByteArray("Left=10\nTop=0\nWidth=2147483647\nHeight=600")
                                << QRect();
    QTest::newRow("no height") << QByteArray("Left=10\nTop=0\nWidth=800\nHeight=0") << QRect();
}

// The file has Version=2 and no GridVersion, and start must still hold the expected rectangle.
// writeAll must then succeed even when the place was dropped.
void TestSettings::impossibleWindowPlaceForgotten()
{
    QFETCH(QByteArray, place);
    QFETCH(QRect, geometry);
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QVERIFY(writeFile(path, "[Data]\nVersion=2\n[FrmMain]\n" + place + "\n"));
    Session run(path);
    run.start();
    QCOMPARE(run.settings.formState.geometry, geometry);
    QVERIFY(run.settings.writeAll());
}

// Runs the tests under a QCoreApplication, so no GUI is needed. The .moc include follows because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
