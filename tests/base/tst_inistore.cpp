// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "base/IniStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#endif

// Covers IniStore: the order of sections and keys, case-insensitive names, typed reads, round
// trips through text and files, detecting the encoding, tolerance of malformed input, and how load
// and save report failure.
class TestIniStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileOrderAfterLoad();
    void laterWritesComeAfterLoadedEntries();
    void namesIgnoreLetterCase();
    void typedReads_data();
    void typedReads();
    void valuesSurviveSaveAndLoad_data();
    void valuesSurviveSaveAndLoad();
    void lineBreaksInValuesBecomeBlanks();
    void eightBitFileReadAsLatin1();
    void oddInputDoesNotCrash_data();
    void oddInputDoesNotCrash();
    void missingFileLoadsEmpty();
    void unreadableFileToldFromMissing_data();
    void unreadableFileToldFromMissing();
    void saveOverFolderSaysWhy();
    void saveIntoReadOnlyFolderKeepsOldFile();
    void saveFailingMidWriteKeepsOldFile_data();
    void saveFailingMidWriteKeepsOldFile();
    void deleteKeyAndEraseSection();
};

void TestIniStore::fileOrderAfterLoad()
{
    IniStore store;
    // Sections and keys keep the order they have in the file, not sorted order; "keys" of an
    // unknown section is an empty list.
    QVERIFY(store.loadFromData("[Zeta]\nb=1\na=2\n\n[alpha]\nz=3\nm=4\nc=5\n[Mid]\nk=6\n"));
    QCOMPARE(store.sections(), QStringList({"Zeta", "alpha", "Mid"}));
    QCOMPARE(store.keys("Zeta"), QStringList({"b", "a"}));
    QCOMPARE(store.keys("alpha"), QStringList({"z", "m", "c"}));
    QCOMPARE(store.keys("None"), QStringList());
    // Written back in the same order.
    QCOMPARE(store.toData(),
             QByteArray("[Zeta]\nb=1\na=2\n\n\n[alpha]\nz=3\nm=4\nc=5\n\n\n[Mid]\nk=6\n"));
}

void TestIniStore::laterWritesComeAfterLoadedEntries()
{
    IniStore store;
    QVERIFY(store.loadFromData("[B]\ny=1\nx=2\n[A]\nq=3\n"));
    store.writeString("A", "a", "new");   // new key in a loaded section
    store.writeString("AA", "k", "v");    // new section
    store.writeInteger("B", "y", 10);     // rewriting keeps the place
    store.writeString("B", "0first", ""); // would sort first by name
    // New sections and new keys are appended after the loaded ones, while rewriting an existing
    // key changes only its value and keeps its position.
    QCOMPARE(store.sections(), QStringList({"B", "A", "AA"}));
    QCOMPARE(store.keys("B"), QStringList({"y", "x", "0first"}));
    QCOMPARE(store.keys("A"), QStringList({"q", "a"}));

    IniStore reloaded;
    // Reading the written text back gives the same order, so toData writes the kept order and does
    // not sort.
    QVERIFY(reloaded.loadFromData(store.toData()));
    QCOMPARE(reloaded.sections(), store.sections());
    QCOMPARE(reloaded.keys("B"), QStringList({"y", "x", "0first"}));
    QCOMPARE(reloaded.readInteger("B", "y", 0), 10);

    // After clearing, a fresh store keeps write order too.
    store.clear();
    // clear removes every section; after it, order comes only from the order of the later writes.
    QVERIFY(store.sections().isEmpty());
    store.writeString("S2", "k2", "1");
    store.writeString("S1", "k9", "1");
    store.writeString("S1", "k1", "1");
    QCOMPARE(store.sections(), QStringList({"S2", "S1"}));
    QCOMPARE(store.keys("S1"), QStringList({"k9", "k1"}));
}

void TestIniStore::namesIgnoreLetterCase()
{
    IniStore store;
    QVERIFY(store.loadFromData("[Grid]\nShowLines=0\n"));
    QVERIFY(store.hasSection("GRID"));
    QVERIFY(store.hasKey("grid", "showlines"));
    QCOMPARE(store.readBool("gRiD", "SHOWLINES", true), false);
    // Lookups ignore letter case, and a write through a different spelling updates the existing
    // entry, which keeps its first spelling; readBool gave false for "0", and writeBool stores
    // true as "1".
    store.writeBool("GRID", "SHOWLINES", true);
    // One key, first spelling kept.
    QCOMPARE(store.sections(), QStringList({"Grid"}));
    QCOMPARE(store.keys("grid"), QStringList({"ShowLines"}));
    QCOMPARE(store.readString("Grid", "ShowLines"), QStringLiteral("1"));
}

// Each row gives what readInteger with default 7, readInteger64 with default -5, and readBool
// return for one value. A number counts only if, once blanks around it are trimmed, the whole
// value is decimal digits with an optional sign; otherwise the default comes back.
void TestIniStore::typedReads_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("integer");
    QTest::addColumn<qint64>("integer64");
    QTest::addColumn<int>("boolean"); // -1: the default

    // Defaults used: integer 7, integer64 -5, bool default true and false both tried.
    QTest::newRow("zero") << QByteArray("K=0") << 0 << qint64(0) << 0;
    QTest::newRow("one") << QByteArray("K=1") << 1 << qint64(1) << 1;
    QTest::newRow("negative") << QByteArray("K=-12") << -12 << qint64(-12) << 1;
    QTest::newRow("plus sign") << QByteArray("K=+3") << 3 << qint64(3) << 1;
    QTest::newRow("blanks around") << QByteArray("K=  42  ") << 42 << qint64(42) << 1;
    QTest::newRow("trailing letters") << QByteArray("K=12abc") << 7 << qint64(-5) << -1;
    QTest::newRow("empty") << QByteArray("K=") << 7 << qint64(-5) << -1;
    // The quoted blank is not a number after its quotes go, so every reader falls back to its
    // default.
    QTest::newRow("only blank") << QByteArray("K=\" \"") << 7 << qint64(-5) << -1;
    QTest::newRow("word") << QByteArray("K=true") << 7 << qint64(-5) << -1;
    QTest::newRow("decimal point") << QByteArray("K=1.5") << 7 << qint64(-5) << -1;
    QTest::newRow("hex") << QByteArray("K=0x10") << 7 << qint64(-5) << -1;
    // 4294967296 does not fit in an int, so readInteger returns its default while readInteger64
    // reads it; readBool takes any non-zero number as true, so -12 is true as well.
    QTest::newRow("beyond int") << QByteArray("K=4294967296") << 7 << qint64(4294967296LL) << 1;
    // Past the qint64 range every reader falls back to its default; the word "true" is not read as
    // a boolean either.
    QTest::newRow("beyond int64") << QByteArray("K=99999999999999999999") << 7 << qint64(-5) << -1;
    QTest::newRow("missing key") << QByteArray("Other=1") << 7 << qint64(-5) << -1;
}

void TestIniStore::typedReads()
{
    QFETCH(QByteArray, line);
    QFETCH(int, integer);
    QFETCH(qint64, integer64);
    QFETCH(int, boolean);

    IniStore store;
    QVERIFY(store.loadFromData("[S]\n" + line + "\n"));
    QCOMPARE(store.readInteger("S", "K", 7), integer);
    QCOMPARE(store.readInteger64("S", "K", -5), integer64);
    // A boolean of -1 means the default is returned, so both defaults are tried to tell a real
    // value from a fallback.
    QCOMPARE(store.readBool("S", "K", true), boolean == -1 ? true : boolean == 1);
    QCOMPARE(store.readBool("S", "K", false), boolean == -1 ? false : boolean == 1);
}

// Values that must come back unchanged after save and load: blanks and tabs at either end, quotes,
// "=", ";" and "#", text beyond Latin-1, control characters, and a value that starts like a
// multi-line tag.
void TestIniStore::valuesSurviveSaveAndLoad_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("abc");
    QTest::newRow("empty") << QString();
    QTest::newRow("leading blanks") << QStringLiteral("  abc");
    QTest::newRow("trailing blanks") << QStringLiteral("abc  ");
    QTest::newRow("tab outside") << QStringLiteral("\tabc\t");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("wrapped in quotes") << QStringLiteral("\"abc\"");
    QTest::newRow("lone quote") << QStringLiteral("\"");
    QTest::newRow("two quotes") << QStringLiteral("\"\"");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c#d");
    QTest::newRow("comment sign first") << QStringLiteral(";not a comment");
    QTest::newRow("Latin-1") << QString::fromLatin1("caf\xe9 \xff\x80\xa0");
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("\xe2\x82\xac \xf0\x9f\x8f\x81");
    QTest::newRow("control characters") << QString::fromLatin1("a\x01\x1f\x7f"
                                                               "b");
    QTest::newRow("multi-line tag") << QStringLiteral("<<<END");
}

void TestIniStore::valuesSurviveSaveAndLoad()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    IniStore store(path);
    store.writeString("S", "K", value);
    // A key after K shows that writing K did not swallow or alter the next line; reload must still
    // list K then After, with After unchanged.
    store.writeString("S", "After", "x");
    QCOMPARE(store.readString("S", "K"), value);
    QVERIFY(store.save());

    IniStore reloaded(path);
    QVERIFY(reloaded.load());
    // The reload reads with a default of "default", so an empty value that was lost would not pass
    // as the empty string.
    QCOMPARE(reloaded.readString("S", "K", "default"), value);
    QCOMPARE(reloaded.keys("S"), QStringList({"K", "After"}));
    QCOMPARE(reloaded.readString("S", "After"), QStringLiteral("x"));
}

void TestIniStore::lineBreaksInValuesBecomeBlanks()
{
    IniStore store;
    store.writeString("S", "K", QStringLiteral("one\ntwo\r\nthree"));
    store.writeString("S", "Next", "n");
    IniStore reloaded;
    QVERIFY(reloaded.loadFromData(store.toData()));
    // Each CR and each LF becomes one blank, so "\r\n" gives two: "one two  three". The key after
    // it survives as its own line.
    QCOMPARE(reloaded.readString("S", "K"), QStringLiteral("one two  three"));
    QCOMPARE(reloaded.keys("S"), QStringList({"K", "Next"}));
}

// A file whose bytes are not valid UTF-8 is read as Latin-1, for names as well as values.
void TestIniStore::eightBitFileReadAsLatin1()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    QVERIFY(writeFile(path, QByteArray("[Caf\xe9]\nName=J\xfcrgen \xa7\x80\n")));
    IniStore store(path);
    QVERIFY(store.load());
    QCOMPARE(store.sections(), QStringList({QString::fromLatin1("Caf\xe9")}));
    QCOMPARE(store.readString(QString::fromLatin1("Caf\xe9"), "Name"),
             QString::fromLatin1("J\xfcrgen \xa7\x80"));
    // Saving writes the text back as UTF-8, so after one save the file holds UTF-8 bytes for the
    // same characters.
    QVERIFY(store.save());
    QCOMPARE(readAll(path), QByteArray("[Caf\xc3\xa9]\nName=J\xc3\xbcrgen \xc2\xa7\xc2\x80\n"));

    // Clean UTF-8, with or without a byte order mark, is read as UTF-8.
    IniStore utf8;
    // A leading UTF-8 byte order mark is dropped, and valid UTF-8 is read as UTF-8 with or without
    // it.
    QVERIFY(utf8.loadFromData("\xef\xbb\xbf[S]\nName=J\xc3\xbcrgen\n"));
    QCOMPARE(utf8.readString("S", "Name"), QString::fromLatin1("J\xfcrgen"));
    QVERIFY(utf8.loadFromData("[S]\nName=J\xc3\xbcrgen\n"));
    QCOMPARE(utf8.readString("S", "Name"), QString::fromLatin1("J\xfcrgen"));
}

// Each row is damaged in one way; lines that are not key=value are skipped, and a B=2 after the
// damage must still be read. A repeated key keeps its last value, and a key before any header does
// not end up in [S].
void TestIniStore::oddInputDoesNotCrash_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expectedB"); // value of [S] B afterwards

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("line without equals") << QByteArray("[S]\njunk line\nB=2\n") << "2";
    QTest::newRow("key-less value") << QByteArray("[S]\n=x\nB=2\n") << "2";
    QTest::newRow("unclosed section") << QByteArray("[S]\n[T\nB=2\n") << "2";
    // The explicit length keeps the bytes after the embedded NUL, which the plain const char*
    // constructor would cut off.
    QTest::newRow("NUL byte") << QByteArray("[S]\nA=1\0\nB=2\n", 14) << "2";
    QTest::newRow("garbage bytes") << QByteArray("[S]\n\xff\xfe\x01\x02\nB=2\n") << "2";
    QTest::newRow("multi-line tag") << QByteArray("[S]\nA=<<<END\nline\nB=2\n") << "2";
    QTest::newRow("CR line ends") << QByteArray("[S]\rA=1\rB=2\r") << "2";
    QTest::newRow("CRLF line ends") << QByteArray("[S]\r\nA=1\r\nB=2\r\n") << "2";
    // A bare CR, CR LF, and a missing final line end all end a line the same way.
    QTest::newRow("keys before any section") << QByteArray("B=0\n[S]\nB=2\n") << "2";
    QTest::newRow("repeated key") << QByteArray("[S]\nB=1\nB=2\n") << "2";
    QTest::newRow("comments") << QByteArray("; head\n\n[S]\n# c\nB=2\n") << "2";
    QTest::newRow("no final line end") << QByteArray("[S]\nB=2") << "2";
}

void TestIniStore::oddInputDoesNotCrash()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expectedB);
    IniStore store;
    // The return value is not checked here; the row only needs no crash and the expected B.
    store.loadFromData(data);
    QCOMPARE(store.readString("S", "B"), expectedB);
    // Whatever was read is written back in a form that reads the same.
    IniStore again;
    QVERIFY(again.loadFromData(store.toData()));
    QCOMPARE(again.sections(), store.sections());
    for (const QString &section : store.sections()) {
        QCOMPARE(again.keys(section), store.keys(section));
        for (const QString &key : store.keys(section))
            QCOMPARE(again.readString(section, key), store.readString(section, key));
    }
}

// A failed load on a missing file still throws away the entries written before it and creates no
// file; a save afterwards creates the file with just the new entry.
void TestIniStore::missingFileLoadsEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.ini");
    IniStore store(path);
    store.writeString("S", "K", "v");
    QVERIFY(!store.load());
    QVERIFY(store.sections().isEmpty());
    QVERIFY(!QFile::exists(path));
    store.writeString("S", "K", "v");
    QVERIFY(store.save());
    QCOMPARE(readAll(path), QByteArray("[S]\nK=v\n"));

    // save does not create missing parent folders, so saving below a folder that does not exist
    // fails.
    IniStore noFolder(dir.filePath("no/such/folder/x.ini"));
    noFolder.writeString("S", "K", "v");
    QVERIFY(!noFolder.save());
}

void TestIniStore::unreadableFileToldFromMissing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("no read permission") << "permission";
    QTest::newRow("readable") << "readable";
}

void TestIniStore::unreadableFileToldFromMissing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // Giving others read and search on the folder leaves the state of a.ini as the only thing that
    // differs between rows.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString path = dir.filePath("a.ini");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == "permission" || kind == "readable")
        QVERIFY(writeFile(path, "[S]\nK=v\n"));
    if (kind == "permission")
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    // A missing file is Missing, a readable file is Loaded, and a folder or a file without read
    // permission is Unreadable.
    const IniStore::LoadStatus expected = kind == "missing"    ? IniStore::LoadStatus::Missing
                                          : kind == "readable" ? IniStore::LoadStatus::Loaded
                                                               : IniStore::LoadStatus::Unreadable;
    const int failedStep = runUnprivileged([&] {
        IniStore store(path);
        store.writeString("Old", "K", "v");
        // load returns true only for Loaded, errorString is set only for Unreadable, and every
        // load, failed or not, drops the "Old" section written before it.
        if (store.load() != (expected == IniStore::LoadStatus::Loaded))
            return 1;
        if (store.loadStatus() != expected)
            return 2;
        if (store.errorString().isEmpty() != (expected != IniStore::LoadStatus::Unreadable))
            return 3;
        if (store.hasSection("Old"))
            return 4;
        return 0;
    });
    QCOMPARE(failedStep, 0);
}

// Saving onto a path that is a folder fails, gives a reason, and leaves the folder empty; a later
// successful save to another name empties errorString again.
void TestIniStore::saveOverFolderSaysWhy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QVERIFY(QDir().mkdir(path));
    IniStore store(path);
    store.writeString("S", "K", "v");
    QVERIFY(!store.save());
    QVERIFY(!store.errorString().isEmpty());
    QVERIFY(QDir(path).isEmpty());
    // The next success clears the reason.
    store.setFileName(dir.filePath("b.ini"));
    QVERIFY(store.save());
    QCOMPARE(store.errorString(), QString());
}

void TestIniStore::saveIntoReadOnlyFolderKeepsOldFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("ro");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/a.ini";
    QVERIFY(writeFile(path, "[S]\nK=old\n"));
    // Without write permission on the folder, no new file can be created next to a.ini.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    {
        // If the probe can still be created, permissions are not enforced for this account (root,
        // for example), so save might succeed and the test is skipped.
        QFile probe(folder + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("permissions are not enforced for this user");
        }
    }
    IniStore store(path);
    QVERIFY(store.load());
    store.writeString("S", "K", "new");
    // The failed save must leave the old bytes and no extra file beside a.ini.
    QVERIFY(!store.save());
    QCOMPARE(readAll(path), QByteArray("[S]\nK=old\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"a.ini"}));
}

void TestIniStore::saveFailingMidWriteKeepsOldFile_data()
{
    // A store larger than the file's write buffer is written at once; a smaller one only when
    // the buffer is flushed at the end, where a failure is easily lost.
    QTest::addColumn<int>("keys");
    // 2000 keys come to nearly 100000 bytes, well past both the write buffer and the 4096-byte
    // limit.
    QTest::newRow("larger than the write buffer") << 2000;
    QTest::newRow("within the write buffer") << 150;
}

void TestIniStore::saveFailingMidWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QFETCH(int, keys);
    // A file size limit fails the write part-way, like a full disk, even for root.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    const QByteArray old("[S]\nK=old\n");
    QVERIFY(writeFile(path, old));
    IniStore store(path);
    QVERIFY(store.load());
    // Each line such as "Key0=" plus 40 x's plus a line end is 46 to 48 bytes, so 150 keys make
    // about 7 KB, still above the 4096-byte limit checked next.
    for (int i = 0; i < keys; ++i)
        store.writeString("Big", QStringLiteral("Key%1").arg(i), QString(40, QLatin1Char('x')));
    QVERIFY(store.toData().size() > 4096);

    bool saved1 = true;
    {
        // The block scope ends the limit right after save, before the old file is read back and
        // checked.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        saved1 = store.save();
    }

    // save must report the failure, and the file must keep its old bytes with no partial or extra
    // file beside it.
    QVERIFY(!saved1);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.ini"}));
#else
    QSKIP("needs a file size limit");
#endif
}

// deleteKey and eraseSection ignore letter case and return false when there is nothing to remove,
// such as a second delete of the same key or an unknown section.
void TestIniStore::deleteKeyAndEraseSection()
{
    IniStore store;
    QVERIFY(store.loadFromData("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n"));
    QVERIFY(store.deleteKey("a", "X"));
    QVERIFY(!store.deleteKey("A", "x"));
    QVERIFY(!store.deleteKey("None", "x"));
    QCOMPARE(store.keys("A"), QStringList({"y"}));
    QVERIFY(store.deleteKey("A", "y"));
    // Deleting the last key of a section still leaves the section itself.
    QVERIFY(store.hasSection("A")); // an emptied section stays

    QVERIFY(store.eraseSection("b"));
    QVERIFY(!store.eraseSection("B"));
    QVERIFY(!store.hasKey("B", "z"));
    QCOMPARE(store.sections(), QStringList({"A", "C"}));
    // A section written again after erasing comes last.
    store.writeString("B", "z", "9");
    QCOMPARE(store.sections(), QStringList({"A", "C", "B"}));
    // The emptied [A] is still written as a bare header followed by the usual blank lines, and the
    // re-created [B] comes last.
    QCOMPARE(store.toData(), QByteArray("[A]\n\n\n[C]\nw=4\n\n\n[B]\nz=9\n"));
}

QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
