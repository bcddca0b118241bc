// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "ops/ReplayArchive.h"
#include "replay/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// One archive entry as libzip reports it: the raw name bytes, the compression method and the
// decompressed content.
struct Entry
{
    QByteArray name;
    quint16 method = 0;
    QByteArray content;
};

// What libzip reads back: the raw names, each entry's method and its bytes.
QList<Entry> readBack(const QString &path)
{
    // If the archive cannot be opened, the list comes back empty, and the callers' size checks
    // fail.
    QList<Entry> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // ZIP_FL_ENC_RAW returns the name bytes exactly as stored, with no code-page or UTF-8
        // conversion, so tests can compare the stored bytes.
        zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat);
        Entry entry;
        entry.name = stat.name;
        entry.method = stat.comp_method;
        // The buffer is sized from the entry's uncompressed size before it is read into.
        entry.content.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, entry.content.data(), stat.size);
            zip_fclose(file);
        }
        entries.append(entry);
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return entries;
}

// A 6-byte LFSSPR header followed by 20000 bytes that cycle through seed, seed+1 … seed+6. The
// data compresses, and each seed gives different content.
QByteArray replayBytes(char seed)
{
    QByteArray bytes("LFSSPR");
    for (int i = 0; i < 20000; ++i)
        bytes.append(char(seed + (i % 7)));
    return bytes;
}

} // namespace

class TestReplayArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void levelsReadBack_data();
    void levelsReadBack();
    void entryNames_data();
    void entryNames();
    void unsafeNamesAreEscaped_data();
    void unsafeNamesAreEscaped();
    void failureKeepsExistingTarget_data();
    void failureKeepsExistingTarget();
    void targetThatIsNoFileIsRefused_data();
    void targetThatIsNoFileIsRefused();
    void stoppingLeavesNothing_data();
    void stoppingLeavesNothing();
    void archiveTakesTheCreationMask_data();
    void archiveTakesTheCreationMask();

private:
    // Turns names relative to the replay folder into full paths, in the order given.
    QStringList paths(const QStringList &names) const
    {
        QStringList result;
        for (const QString &name : names)
            result << m_folder + name;
        return result;
    }

    // Recreated by init before each test function and each data row, so every run starts with a
    // fresh folder holding only the two replays.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestReplayArchive::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + QStringLiteral("/spr/");
    QVERIFY(QDir().mkpath(m_folder));
    // b is written before a. levelsReadBack passes b then a, so the check that entries follow the
    // given order cannot pass by accident through name or creation order.
    writeFile(m_folder + QStringLiteral("b.spr"), replayBytes('b'));
    writeFile(m_folder + QStringLiteral("a.spr"), replayBytes('a'));
}

void TestReplayArchive::archiveTakesTheCreationMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("022") << 022;
    QTest::newRow("077") << 077;
    QTest::newRow("002") << 002;
}

// The archive is as readable as any new file of the user's, and the process's mask is left as
// it was.
void TestReplayArchive::archiveTakesTheCreationMask()
{
    QFETCH(int, mask);
    // umask sets the new mask and returns the old one. Restoring it right after create and keeping
    // what it returns shows whether create left the process mask as it found it.
    const mode_t before = ::umask(mode_t(mask));
    const QString target = m_dir->filePath(QStringLiteral("masked.zip"));
    ReplayArchive archive;
    const bool created = archive.create(target, paths({"a.spr"}), {});
    const mode_t after = ::umask(before);
    QVERIFY2(created, qPrintable(archive.errorString()));
    QCOMPARE(int(after), mask);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
    // With mask 077, 0666 & ~077 = 0600, so only the owner can read and write the archive.
    QCOMPARE(int(info.st_mode & 0777), 0666 & ~mask);
}

void TestReplayArchive::levelsReadBack_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("inMemory");
    QTest::addColumn<int>("method");
    // The options are {level, inMemory}. Level 0 stores entries, and levels 1 and 9 deflate them,
    // whether written on disk or in memory.
    QTest::newRow("0 stores") << 0 << false << int(ZIP_CM_STORE);
    QTest::newRow("9 deflates") << 9 << false << int(ZIP_CM_DEFLATE);
    QTest::newRow("1 in memory") << 1 << true << int(ZIP_CM_DEFLATE);
}

void TestReplayArchive::levelsReadBack()
{
    QFETCH(int, level);
    QFETCH(bool, inMemory);
    QFETCH(int, method);
    const QString target = m_dir->filePath(QStringLiteral("out.zip"));
    // An existing file of that name is replaced whole.
    writeFile(target, "an older archive");
    QList<int> steps;
    ReplayArchive archive;
    // The progress callback receives (index, count), packed here as index*10+count. Two files give
    // calls (0,2) and (1,2), which become 2 and 12.
    QVERIFY2(archive.create(target, paths({"b.spr", "a.spr"}), {level, inMemory},
                            [&steps](int index, int count) { steps << index * 10 + count; }),
             qPrintable(archive.errorString()));
    QCOMPARE(steps, (QList<int>{2, 12}));
    const QList<Entry> entries = readBack(target);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QByteArray("b.spr"));
    QCOMPARE(entries.at(1).name, QByteArray("a.spr"));
    for (const Entry &entry : entries) {
        QCOMPARE(int(entry.method), method);
        QCOMPARE(entry.content, readAll(m_folder + QString::fromLatin1(entry.name)));
    }
    // Only the archive remains beside the replay folder: no temporary file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"out.zip"});
}

void TestReplayArchive::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii") << "lap_BL1.spr" << QByteArray("lap_BL1.spr") << false;
    QTest::newRow("code page 437")
        << QStringLiteral("M\u00fcller_\u00c5.spr") << QByteArray("M\x81ller_\x8f.spr") << false;
    QTest::newRow("not in code page 437")
        << QStringLiteral("\u0141ukasz.spr") << QByteArray("\xc5\x81ukasz.spr") << true;
}

void TestReplayArchive::entryNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(bool, utf8);
    // The flag starts at the opposite of the expected value, so the comparison proves that
    // entryName set it.
    bool markedUtf8 = !utf8;
    QCOMPARE(ReplayArchive::entryName(name, &markedUtf8), stored);
    QCOMPARE(markedUtf8, utf8);

    writeFile(m_folder + name, "replay");
    const QString target = m_dir->filePath(QStringLiteral("names.zip"));
    ReplayArchive archive;
    QVERIFY2(archive.create(target, paths({name}), {}), qPrintable(archive.errorString()));
    const QList<Entry> entries = readBack(target);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, stored);
    // The name reads back as the same text: CP437 without the Unicode mark, or UTF-8 with it.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY, &error);
    QVERIFY(zip);
    // ZIP_FL_ENC_GUESS has libzip decode the name from UTF-8 when it is marked, or from code page
    // 437 when it is not.
    QCOMPARE(QString::fromUtf8(zip_get_name(zip, 0, ZIP_FL_ENC_GUESS)), name);
    zip_discard(zip);
}

void TestReplayArchive::unsafeNamesAreEscaped_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<QByteArray>>("stored");
    using Names = QList<QByteArray>;
    // Control bytes, DEL, C1 controls and bytes that are not valid UTF-8 are written as % and two
    // upper-case hex digits.
    QTest::newRow("line break") << Names{"a\nb.spr"} << Names{"a%0Ab.spr"};
    QTest::newRow("escape and delete") << Names{"\x1b[1m\x7f.spr"} << Names{"%1B[1m%7F.spr"};
    QTest::newRow("C1 control") << Names{"a\xc2\x85.spr"} << Names{"a%C2%85.spr"};
    QTest::newRow("Latin-1 byte") << Names{"M\xfcller.spr"} << Names{"M%FCller.spr"};
    // Beside a letter code page 437 lacks, the entry is UTF-8, and valid.
    QTest::newRow("cut UTF-8 beside good") << Names{"\xc5\x81\xc3.spr"} << Names{"\xc5\x81%C3.spr"};
    // An escaped name never takes the name of another entry, whichever comes first.
    QTest::newRow("escaped meets a plain name") << Names{"a\nb.spr", "a%0Ab.spr",
                                                         "a\x0a"
                                                         "b.mpr"}
                                                << Names{"a%0Ab (2).spr", "a%0Ab.spr", "a%0Ab.mpr"};
    // x\xff.spr escapes to x%FF.spr, which the second file has plainly, so it becomes x%FF
    // (2).spr. The third file escapes both bytes, giving a different name.
    QTest::newRow("two escape alike") << Names{"x\xff.spr", "x%FF.spr", "x\xff\x01.spr"}
                                      << Names{"x%FF (2).spr", "x%FF.spr", "x%FF%01.spr"};
}

void TestReplayArchive::unsafeNamesAreEscaped()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<QByteArray>, stored);
    QStringList replays;
    for (const QByteArray &name : names) {
        // Creates a file whose name is exactly these bytes. decodeName gives the QString the
        // archive is handed for it.
        writeRawName(m_folder, name, "replay " + name);
        replays << m_folder + FileAccess::decodeName(name);
    }
    const QString target = m_dir->filePath(QStringLiteral("names.zip"));
    ReplayArchive archive;
    // The options are level 6, written on disk.
    QVERIFY2(archive.create(target, replays, {6, false}), qPrintable(archive.errorString()));
    const QList<Entry> entries = readBack(target);
    QCOMPARE(entries.size(), names.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).name, stored.at(i));
        QCOMPARE(entries.at(i).content, "replay " + names.at(i));
    }
    // Qt's own clean-up cannot name these files.
    for (const QByteArray &name : names)
        ::unlink((QFile::encodeName(m_folder) + name).constData());
}

void TestReplayArchive::failureKeepsExistingTarget_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("replay missing midway") << "missing";
    QTest::newRow("replay gone after it was added") << "gone";
    QTest::newRow("disk full") << "full";
    QTest::newRow("two replays of one name") << "twice";
}

void TestReplayArchive::failureKeepsExistingTarget()
{
    QFETCH(QString, failure);
    const QString target = m_dir->filePath(QStringLiteral("out.zip"));
    writeFile(target, "the user's own file");
    ReplayArchive archive;
    QStringList names{"a.spr", "b.spr"};
    bool created = true;
    // Each branch checks that the error names the file at fault followed by ": ".
    if (failure == QLatin1String("missing")) {
        names.insert(1, QStringLiteral("gone.spr"));
        created = archive.create(target, paths(names), {9, false});
        QVERIFY(archive.errorString().startsWith(m_folder + QStringLiteral("gone.spr: ")));
    } else if (failure == QLatin1String("gone")) {
        // libzip reads each file only when the archive is closed: the error still names it.
        const QString first = m_folder + names.first();
        // The callback runs as each file is added. At index 1 it deletes the first file, which was
        // already added but is not yet read.
        created = archive.create(target, paths(names), {9, false}, [&first](int index, int) {
            if (index == 1)
                QFile::remove(first);
        });
        QVERIFY2(archive.errorString().startsWith(first + QStringLiteral(": ")),
                 qPrintable(archive.errorString()));
    } else if (failure == QLatin1String("twice")) {
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("other")));
        writeFile(m_folder + QStringLiteral("other/a.spr"), "another a");
        names.append(QStringLiteral("other/a.spr"));
        created = archive.create(target, paths(names), {9, false});
        QVERIFY(archive.errorString().startsWith(m_folder + QStringLiteral("other/a.spr: ")));
    } else {
        // limit stays in scope for the create call. Level 0 leaves the replays uncompressed, and
        // the error names the target rather than a replay.
        const FileSizeLimit limit(4096);
        created = archive.create(target, paths(names), {0, false});
        QVERIFY(archive.errorString().startsWith(target + QStringLiteral(": ")));
    }
    QVERIFY(!created);
    // Whatever failed, the user's file is untouched and no temporary file remains beside it.
    QCOMPARE(readAll(target), QByteArray("the user's own file"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"out.zip"});
}

void TestReplayArchive::targetThatIsNoFileIsRefused_data()
{
    QTest::addColumn<bool>("device");
    QTest::newRow("FIFO") << false;
    QTest::newRow("device") << true;
}

void TestReplayArchive::targetThatIsNoFileIsRefused()
{
    QFETCH(bool, device);
    const QString target = m_dir->filePath(QStringLiteral("out.zip"));
    const QByteArray native = QFile::encodeName(target);
    // A null device of its own: whoever runs the test, the real ones are not at stake.
    const int made = device ? ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3))
                            : ::mkfifo(native.constData(), 0666);
    // Making a device node usually needs privileges, so the test is skipped instead of failing.
    if (made != 0)
        QSKIP("this system does not let the test make the node");
    // Both the on-disk and in-memory paths must refuse the node. lstat confirms the node keeps its
    // type and is not replaced.
    for (const bool inMemory : {false, true}) {
        ReplayArchive archive;
        QVERIFY(!archive.create(target, paths({"a.spr"}), {1, inMemory}));
        QVERIFY2(archive.errorString().startsWith(target + QStringLiteral(": not a regular file")),
                 qPrintable(archive.errorString()));
        struct stat info = {};
        QCOMPARE(::lstat(native.constData(), &info), 0);
        QVERIFY(device ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
        // QDir::System is needed for the FIFO or device node to be listed.
        QCOMPARE(
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{"out.zip", "spr"}));
    }
}

void TestReplayArchive::stoppingLeavesNothing_data()
{
    QTest::addColumn<int>("askedBeforeStop");
    QTest::addColumn<bool>("inMemory");
    // Asked once per file while adding them, then while the archive is written.
    QTest::newRow("while adding") << 1 << false;
    QTest::newRow("while writing") << 3 << false;
    QTest::newRow("while writing in memory") << 3 << true;
}

void TestReplayArchive::stoppingLeavesNothing()
{
    QFETCH(int, askedBeforeStop);
    QFETCH(bool, inMemory);
    const QString target = m_dir->filePath(QStringLiteral("out.zip"));
    writeFile(target, "the user's own file");
    int asked = 0;
    ReplayArchive archive;
    QVERIFY(!archive.create(target, paths({"a.spr", "b.spr"}), {9, inMemory}, {},
                            [&asked, askedBeforeStop] { return ++asked > askedBeforeStop; }));
    QVERIFY2(archive.errorString().startsWith(target + QStringLiteral(": stopped")),
             qPrintable(archive.errorString()));
    QVERIFY(asked > askedBeforeStop);
    QCOMPARE(readAll(target), QByteArray("the user's own file"));
    // Hidden files are listed too, so a leftover hidden temporary file would make the comparison
    // fail.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.zip"});
}

QTEST_GUILESS_MAIN(TestReplayArchive)
#include "tst_replayarchive.moc"
