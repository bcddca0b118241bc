// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "replay/FileAccess.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayRecords.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shorthand for FileAccess::stampOf. The tests compare its size, writeTimeNs and changeTimeNs
// fields, and pass a default-constructed stamp where no stamp is meant.
FileAccess::FileStamp stamp(const QString &path)
{
    return FileAccess::stampOf(path);
}

// Until the file system's clock has moved past the given change time, so that a change made
// now gets a change time of its own.
void passChangeTime(const QString &folder, qint64 changeTimeNs)
{
    // The probe sits in the same folder, so its change time comes from the same file system as the
    // replays under test.
    const QString probe = folder + QStringLiteral("/clock-probe");
    // Each pass rewrites the probe to get a fresh change time. The loop stops at the first one
    // strictly later than the given value, so on a file system with coarse timestamps it may spin
    // for a whole clock tick.
    do {
        writeFile(probe, "tick");
    } while (stamp(probe).changeTimeNs <= changeTimeNs);
    // Removing the probe leaves only the test's own files in the folder.
    QFile::remove(probe);
}

// Builds the 20 lines of a single-player record: the path, then 19 fields in the order of the
// SPRCache columns after FileName. Tests compare stored records against these lines, and
// sprLines(QString()).mid(1) serves as the field list alone.
QStringList sprLines(const QString &path)
{
    QStringList lines = {path,       "1",
                         "driver",   "XF GTI",
                         "0.7F",     "Blackwood",
                         "1",        "0",
                         "0",        "1",
                         "4",        "Blackwood GP Track",
                         "1:32.900", "0:31.100 1:32.900",
                         "0",        "1",
                         "0",        "0",
                         "^1Driver", "0123456789abcdef0123456789abcdef"};
    return lines;
}

} // namespace

// QtTest runs each private slot as one test case, and each _data slot supplies rows for the slot
// of the same name. Every case makes its own QTemporaryDir, so no cache file carries over from one
// case to the next.
class TestReplayCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowRoundTripsWithSizeAndDate();
    void resultsRoundTripAsWritten();
    void replacedFileIsNotAnswered();
    void caseSpellingsAreTwoFiles();
    void sameSizeAndTimeIsAnotherFile_data();
    void sameSizeAndTimeIsAnotherFile();
    void rowWithoutStampIsNotStored();
    void oneRowPerPath();
    void unreadableFileIsMovedAside();
    void damagedPageIsMovedAside();
    void damageOutsideTheRowsIsFoundBeforeTheFirstWrite();
    void olderSchemaIsRebuilt();
    void batchReachesTheFile();
    void columnsAndRecordTextsShareTheFieldTable_data();
    void columnsAndRecordTextsShareTheFieldTable();
};

// A race's result text comes back as it was stored, from the open store and after a new open:
// line ends of either kind, no text at all, a name that is not UTF-8.
void TestReplayCache::resultsRoundTripAsWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The third path is built from raw bytes through FileAccess::decodeName, so it names the same
    // file that writeRawName creates on disk.
    const QList<QPair<QString, QString>> races{
        {folder + QStringLiteral("a.mpr"), QStringLiteral("Ann\tXFG\r\nBob\nx\tXRG\r\n")},
        {folder + QStringLiteral("empty.mpr"), QString()},
        {FileAccess::decodeName(QFile::encodeName(folder) + "r\xe9\xff.mpr"),
         QStringLiteral("Zo\u00eb\tFZR\r\n")},
    };
    // Each file must exist before its results are written, because the write takes the file's
    // stamp alongside the text.
    writeFile(races.at(0).first, "race");
    writeFile(races.at(1).first, "race");
    writeRawName(dir.path(), "r\xe9\xff.mpr", "race");
    {
        // The inner scope destroys the store before the reopen below, so what the reopened store
        // answers has gone through the file on disk.
        ReplayCacheStore store(folder);
        // open() returns the paths of cache files it moved aside. The folder starts empty here, so
        // the list must be empty.
        QVERIFY(store.open().isEmpty());
        for (const auto &race : races) {
            // Before the write there is no answer at all, which differs from an answer holding
            // empty text. The empty race stores a null QString and reads back an optional that
            // holds it.
            QVERIFY(!store.readCachedResults(race.first));
            QVERIFY(store.writeCachedResults(race.first, race.second, stamp(race.first)));
            QCOMPARE(store.readCachedResults(race.first), std::optional<QString>(race.second));
        }
    }
    ReplayCacheStore reopened(folder);
    QVERIFY(reopened.open().isEmpty());
    for (const auto &race : races) {
        QCOMPARE(reopened.readCachedResults(race.first), std::optional<QString>(race.second));
        // Results are kept under CacheKind::MultiplayerResults, and isCached answers for that kind
        // the same way it does for rows.
        QVERIFY(reopened.isCached(CacheKind::MultiplayerResults, race.first));
    }
    // New content changes both size and write time, so the stored results no longer match the
    // file's stamp and nothing is answered.
    writeFile(races.first().first, "another race");
    QVERIFY(!reopened.readCachedResults(races.first().first));
}

void TestReplayCache::rowRoundTripsWithSizeAndDate()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("a.spr"));
    // 300 bytes, so the stored size can be checked as the text "300" below.
    writeFile(replay, QByteArray(300, 'x'));
    {
        // The store takes the folder with a trailing slash; every test builds the folder that way.
        ReplayCacheStore store(dir.path() + QLatin1Char('/'));
        QVERIFY(store.open().isEmpty());
        QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));
        QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), stamp(replay)));
    }
    ReplayCacheStore reopened(dir.path() + QLatin1Char('/'));
    reopened.open();
    QVERIFY(reopened.isCached(CacheKind::SinglePlayer, replay));
    const QString record = reopened.readCachedRow(CacheKind::SinglePlayer, replay);
    const QStringList lines = record.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 23); // 22 lines, each followed by LF
    QVERIFY(lines.last().isEmpty());
    // The first 20 lines come back unchanged; the store appends the size and the date after them.
    QCOMPARE(lines.mid(0, 20), sprLines(replay));
    QCOMPARE(lines.at(20), QStringLiteral("300"));
    // The date is the file's modification time in UTC, built with arg and without zero padding, so
    // a month of 3 gives "3", not "03".
    const QDate today = QFileInfo(replay).lastModified().toUTC().date();
    QCOMPARE(lines.at(21),
             QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()));
}

void TestReplayCache::replacedFileIsNotAnswered()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("hotlap.spr"));
    writeFile(replay, QByteArray(300, 'x'));
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), stamp(replay));
    QVERIFY(store.isCached(CacheKind::SinglePlayer, replay));

    // Same size, newer time: a re-downloaded lap must be read again.
    QFile file(replay);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Only the modification time moves, by a minute, and the size stays 300. The store must notice
    // the time change alone.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));

    // Now the size changes too, from 300 to 301 bytes.
    writeFile(replay, QByteArray(301, 'y'));
    QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));
    // Once the file is gone, readCachedRow answers with empty text rather than the old row.
    QFile::remove(replay);
    QVERIFY(store.readCachedRow(CacheKind::SinglePlayer, replay).isEmpty());
}

void TestReplayCache::caseSpellingsAreTwoFiles()
{
    QTemporaryDir dir;
    const QString lower = dir.filePath(QStringLiteral("race.spr"));
    const QString upper = dir.filePath(QStringLiteral("RACE.spr"));
    writeFile(lower, QByteArray(10, 'a'));
    writeFile(upper, QByteArray(10, 'b'));
    QStringList upperLines = sprLines(upper);
    // A different driver field, the third line, lets the reads below tell the two rows apart.
    upperLines[2] = QStringLiteral("other driver");
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    // On this file system the two spellings are two files: each keeps its own row.
    QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(lower), stamp(lower)));
    QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, upperLines, stamp(upper)));
    // Two rows show that rows are keyed by the exact spelling of the path.
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 2);
    // section(…, 0, 2) takes the first three lines: the path and the next two fields, including
    // the driver.
    QCOMPARE(store.readCachedRow(CacheKind::SinglePlayer, lower).section(QLatin1Char('\n'), 0, 2),
             sprLines(lower).mid(0, 3).join(QLatin1Char('\n')));
    QCOMPARE(store.readCachedRow(CacheKind::SinglePlayer, upper).section(QLatin1Char('\n'), 0, 2),
             upperLines.mid(0, 3).join(QLatin1Char('\n')));
}

// Two ways a file can end up with the cached size and write time but different content. In the
// first, a new file is renamed over the old one. In the second, the same file is rewritten and its
// time set back.
void TestReplayCache::sameSizeAndTimeIsAnotherFile_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("copied over with its time (cp -p, unpacking)") << false;
    QTest::newRow("rewritten, time set back (touch -r)") << true;
}

void TestReplayCache::sameSizeAndTimeIsAnotherFile()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("hotlap.spr"));
    writeFile(replay, QByteArray(300, 'x'));
    // A time one minute in the past. Setting it again later puts the write time back to exactly
    // the cached value.
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-60);
    {
        QFile original(replay);
        QVERIFY(original.open(QIODevice::ReadWrite));
        QVERIFY(original.setFileTime(time, QFileDevice::FileModificationTime));
    }
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    // The stamp is kept so the checks at the end can compare against it field by field.
    const FileAccess::FileStamp cached = stamp(replay);
    store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), cached);

    // Without this wait, a coarse clock could give the rewrite the cached change time. In the
    // in-place case that would leave nothing in the stamp to tell the two contents apart.
    passChangeTime(dir.path(), cached.changeTimeNs);
    const QString target = inPlace ? replay : dir.filePath(QStringLiteral("incoming.spr"));
    writeFile(target, QByteArray(300, 'y'));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    // In the copied-over case the new file is renamed onto the old name, so the path now refers to
    // another file.
    if (!inPlace) {
        QVERIFY(QFile::remove(replay));
        QVERIFY(QFile::rename(target, replay));
    }
    // Size and write time equal the cached stamp. Only the other stamp parts, such as the change
    // time or the inode, can show that the file changed.
    QCOMPARE(stamp(replay).size, cached.size);
    QCOMPARE(stamp(replay).writeTimeNs, cached.writeTimeNs);
    QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));
}

void TestReplayCache::rowWithoutStampIsNotStored()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("moving.spr"));
    writeFile(replay, QByteArray(10, 'x'));
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    // An empty stamp ({}) is refused: writeCacheRow returns false and no row is added.
    QVERIFY(!store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), {}));
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 0);
}

void TestReplayCache::oneRowPerPath()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("a.mpr"));
    writeFile(replay, QByteArray(100, 'x'));
    // Fourteen lines for a multiplayer record: the path, then 13 fields in the order of the
    // MPRCache columns after FileName.
    const QStringList mpr = {replay,
                             "0",
                             "5",
                             "2",
                             "1",
                             "12",
                             "0.7F",
                             "Blackwood",
                             "1",
                             "0",
                             "0",
                             "10",
                             "Blackwood GP Track",
                             "1700000000"};
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    QVERIFY(store.writeCacheRow(CacheKind::Multiplayer, mpr, stamp(replay)));
    // Writing the same path a second time still leaves a single row.
    QVERIFY(store.writeCacheRow(CacheKind::Multiplayer, mpr, stamp(replay)));
    QCOMPARE(store.table(CacheKind::Multiplayer).rowCount(), 1);
    // The store is closed before the file is opened a second time through its own connection.
    store.close();

    // A separate named connection reads MPRCache.dat directly, checking that the file itself holds
    // one row, not just the store's count.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    db.setDatabaseName(dir.filePath(QStringLiteral("MPRCache.dat")));
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM MPRCache")) && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    // finish() releases the query's result before the database is closed.
    query.finish();
    db.close();
}

void TestReplayCache::unreadableFileIsMovedAside()
{
    QTemporaryDir dir;
    // Eleven bytes that are not an SQLite database stand where the single-player cache file
    // belongs.
    writeFile(dir.filePath(QStringLiteral("SPRCache.dat")), QByteArray("not a table", 11));
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    // open() moves the unreadable file aside and returns its new path. The kept copy must hold the
    // original bytes.
    const QStringList aside = store.open();
    QCOMPARE(aside.size(), 1);
    QFile kept(aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a table"));
    // An empty table takes its place, so the store remains usable.
    QVERIFY(store.table(CacheKind::SinglePlayer).isOpen());
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 0);
}

void TestReplayCache::damagedPageIsMovedAside()
{
    QTemporaryDir dir;
    const QString cacheFile = dir.filePath(QStringLiteral("SPRCache.dat"));
    {
        ReplayCacheStore store(dir.path() + QLatin1Char('/'));
        store.open();
        CacheTableFile &table = store.table(CacheKind::SinglePlayer);
        // All 400 rows go in one batch, so the file grows to many pages before the damage is
        // written.
        table.beginBatch();
        for (int i = 0; i < 400; ++i) {
            const QString replay = dir.filePath(QStringLiteral("r%1.spr").arg(i));
            writeFile(replay, QByteArray(i + 1, 'z'));
            QVERIFY(table.writeRow(sprLines(replay), stamp(replay)));
        }
        table.commitBatch();
    }
    // One page in the middle of the rows turns to noise.
    QFile file(cacheFile);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // 4096 is taken as the page size here. Requiring more than 8 pages puts the middle page well
    // past the first.
    const qint64 pages = file.size() / 4096;
    QVERIFY(pages > 8);
    // The offset is pages / 2 * 4096. For a 20-page file this overwrites bytes 40960 to 45055,
    // which is page 11 counting from 1.
    QVERIFY(file.seek(pages / 2 * 4096));
    // The whole page is overwritten with one repeated byte.
    file.write(QByteArray(4096, '\xA5'));
    file.close();
    QFile damaged(cacheFile);
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    // The damaged bytes are kept to compare with the copy that gets moved aside.
    const QByteArray damagedBytes = damaged.readAll();
    damaged.close();

    // Reopening reads the rows, meets the damaged page and moves the file aside.
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    const QStringList aside = store.open();
    QCOMPARE(aside.size(), 1);
    QFile kept(aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damagedBytes);
    // Rebuilt: the next scan reads every file again and fills it.
    QVERIFY(store.table(CacheKind::SinglePlayer).isOpen());
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 0);
    const QString replay = dir.filePath(QStringLiteral("r0.spr"));
    // A write after the rebuild succeeds, so the new table accepts rows.
    QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), stamp(replay)));
}

// A cache of this schema is only read at open, which finds a damaged row page; damage elsewhere
// (here the path index) is found by the check before the first write, and the file is kept.
void TestReplayCache::damageOutsideTheRowsIsFoundBeforeTheFirstWrite()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString cacheFile = folder + QStringLiteral("SPRCache.dat");
    {
        ReplayCacheStore store(folder);
        store.open();
        store.beginBatch(CacheKind::SinglePlayer);
        for (int i = 0; i < 400; ++i) {
            const QString replay = dir.filePath(QStringLiteral("r%1.spr").arg(i));
            writeFile(replay, QByteArray(i + 1, 'z'));
            QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), stamp(replay)));
        }
        QVERIFY(store.commitBatch(CacheKind::SinglePlayer));
    }
    // The index's root page and the page size are read from the file itself, so exactly the path
    // index's page gets overwritten.
    int indexPage = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "index-page");
        db.setDatabaseName(cacheFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The first index row that sqlite_master returns is the one taken.
        QVERIFY(query.exec("SELECT rootpage FROM sqlite_master WHERE type = 'index'") &&
                query.next());
        indexPage = query.value(0).toInt();
        QVERIFY(query.exec("PRAGMA page_size") && query.next());
        pageSize = query.value(0).toInt();
        query.finish();
        db.close();
    }
    // The connection is removed only after its QSqlDatabase object has gone out of scope.
    QSqlDatabase::removeDatabase("index-page");
    // Page 1 holds the database header, so a root page above 1 means the index lies elsewhere.
    QVERIFY(indexPage > 1);
    QFile file(cacheFile);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page N starts at (N - 1) * pageSize. For example, root page
    // 5 with 4096-byte pages starts at byte 16384.
    QVERIFY(file.seek(qint64(indexPage - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xA5'));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray damagedBytes = file.readAll();
    file.close();

    ReplayCacheStore store(folder);
    // Open does not notice the damaged index, so nothing is moved aside yet.
    QVERIFY(store.open().isEmpty());
    const QString known = dir.filePath(QStringLiteral("r7.spr"));
    // A row written before the damage is still answered.
    QVERIFY(!store.readCachedRow(CacheKind::SinglePlayer, known).isEmpty());
    // takeMovedAside hands over the moved-aside paths; nothing has been found yet.
    QVERIFY(store.takeMovedAside().isEmpty());

    const QString added = dir.filePath(QStringLiteral("new.spr"));
    writeFile(added, "new");
    // The check runs before the first write, so this batch is where the damage comes to light.
    // commitBatch still succeeds, because the row lands in a new file.
    store.beginBatch(CacheKind::SinglePlayer);
    QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(added), stamp(added)));
    QVERIFY(store.commitBatch(CacheKind::SinglePlayer));
    // Exactly one file was moved aside, and it holds the damaged bytes unchanged.
    const QStringList aside = store.takeMovedAside();
    QCOMPARE(aside.size(), 1);
    QFile kept(aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damagedBytes);
    // The new file holds the new row only; the replays of the old one are read again.
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 1);
    QVERIFY(store.readCachedRow(CacheKind::SinglePlayer, known).isEmpty());
    QVERIFY(!store.readCachedRow(CacheKind::SinglePlayer, added).isEmpty());
    // A second call returns nothing: each path is handed over once.
    QVERIFY(store.takeMovedAside().isEmpty());
}

void TestReplayCache::olderSchemaIsRebuilt()
{
    QTemporaryDir dir;
    const QString cacheFile = dir.filePath(QStringLiteral("SPRCache.dat"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(cacheFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // A hand-built cache with an older shape: three columns, one row and user_version 1.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE SPRCache (Id INTEGER PRIMARY KEY, "
                                          "FileName TEXT, PathKey TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO SPRCache (FileName, PathKey) "
                                          "VALUES ('a', 'a')")));
        // Version 1 is below the 5 that the current schema writes, as
        // columnsAndRecordTextsShareTheFieldTable checks.
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 1")));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    const QString replay = dir.filePath(QStringLiteral("a.spr"));
    writeFile(replay, QByteArray(10, 'x'));
    {
        ReplayCacheStore store(dir.path() + QLatin1Char('/'));
        QVERIFY(store.open().isEmpty()); // read fine, so nothing to keep aside
        // The old row goes with the old schema; the rebuilt table starts empty.
        QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 0);
        QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay), stamp(replay)));
    }
    ReplayCacheStore reopened(dir.path() + QLatin1Char('/'));
    QVERIFY(reopened.open().isEmpty());
    QVERIFY(reopened.isCached(CacheKind::SinglePlayer, replay));
    // No file named with "unreadable" is left, so the rebuild kept nothing aside under such a
    // name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("unreadable")),
             QStringList());
}

void TestReplayCache::batchReachesTheFile()
{
    QTemporaryDir dir;
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    CacheTableFile &table = store.table(CacheKind::SinglePlayer);
    // Every row written between beginBatch and commitBatch must be in the file after close and
    // reopen: 50 written, 50 counted.
    table.beginBatch();
    for (int i = 0; i < 50; ++i) {
        const QString replay = dir.filePath(QStringLiteral("r%1.spr").arg(i));
        writeFile(replay, QByteArray(i + 1, 'z'));
        QVERIFY(table.writeRow(sprLines(replay), stamp(replay)));
    }
    table.commitBatch();
    store.close();
    ReplayCacheStore reopened(dir.path() + QLatin1Char('/'));
    reopened.open();
    QCOMPARE(reopened.table(CacheKind::SinglePlayer).rowCount(), 50);
}

void TestReplayCache::columnsAndRecordTextsShareTheFieldTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("fieldsAfterPath");

    // The schema caches in users' data folders already have: a changed name, type or order
    // would make them unreadable.
    const QStringList stamp = {"FileSize INTEGER",     "Date TEXT",
                               "PathKey BLOB",         "WriteTimeNs INTEGER",
                               "ChangeTimeNs INTEGER", "Inode INTEGER"};
    // Each row gives the kind as an int, the table name, the expected columns as "name type" in
    // order, and the record fields that follow the path.
    QTest::newRow("single-player") << int(CacheKind::SinglePlayer) << "SPRCache"
                                   << QStringList{"Id INTEGER",
                                                  "FileName TEXT",
                                                  "IsHLVC INTEGER",
                                                  "Username TEXT",
                                                  "Car TEXT",
                                                  "GameVersion TEXT",
                                                  "Track TEXT",
                                                  "TrackConfig INTEGER",
                                                  "TrackReversed INTEGER",
                                                  "Weather INTEGER",
                                                  "BestLap INTEGER",
                                                  "NumSplits INTEGER",
                                                  "TrackFullName TEXT",
                                                  "BestLapTime TEXT",
                                                  "SplitTimes TEXT",
                                                  "Wind INTEGER",
                                                  "NumCars INTEGER",
                                                  "SkillLevel INTEGER",
                                                  "NumLapsHours INTEGER",
                                                  "PlayerName TEXT",
                                                  "MD5 TEXT"} +
                                          stamp
                                   << sprLines(QString()).mid(1);
    // The multiplayer values differ from those in oneRowPerPath, putting a second set of fields
    // through the same column and codec checks.
    QTest::newRow("multiplayer")
        << int(CacheKind::Multiplayer) << "MPRCache"
        << QStringList{"Id INTEGER",
                       "FileName TEXT",
                       "MidRaceJoin INTEGER",
                       "NumLapsHours INTEGER",
                       "SkillLevel INTEGER",
                       "Wind INTEGER",
                       "NumRaceStarters INTEGER",
                       "GameVersion TEXT",
                       "Track TEXT",
                       "TrackConfig INTEGER",
                       "TrackReversed INTEGER",
                       "Weather INTEGER",
                       "NumRaceFinishers INTEGER",
                       "TrackFullName TEXT",
                       "RaceStart INTEGER"} +
               stamp
        << QStringList{"0",         "5", "2", "1", "12", "0.7F",
                       "SO",        "2", "1", "0", "10", "South City Sprint Track 1 Reversed",
                       "3000000000"};
}

void TestReplayCache::columnsAndRecordTextsShareTheFieldTable()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, fieldsAfterPath);
    const CacheKind cacheKind = CacheKind(kind);

    QTemporaryDir dir;
    // The same .rpl name serves both kinds, so nothing checked here depends on the extension.
    const QString replay = dir.filePath(QStringLiteral("race.rpl"));
    writeFile(replay, QByteArray(40, 'x'));
    // The record is the path followed by the fields from the data row.
    const QStringList lines = QStringList{replay} + fieldsAfterPath;
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    QVERIFY(store.open().isEmpty());
    QVERIFY(store.writeCacheRow(cacheKind, lines, stamp(replay)));

    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        // The cache file's name is the table name plus ".dat".
        db.setDatabaseName(dir.filePath(table + QStringLiteral(".dat")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // table_info yields one row per column, with the name in column 1 and the declared type in
        // column 2. They are joined as "name type" to match the expected list.
        QVERIFY(query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        QStringList stored;
        while (query.next())
            stored.append(query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString());
        QCOMPARE(stored, columns);
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        // The current schema marks its files with user_version 5.
        QCOMPARE(query.value(0).toInt(), 5);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));

    // What the cache answers is a record text that the codec reads back field for field and
    // writes again unchanged.
    const QString cached = store.readCachedRow(cacheKind, replay);
    if (cacheKind == CacheKind::SinglePlayer) {
        const std::optional<SprRecord> record = SprRecord::fromText(cached);
        QVERIFY(record);
        // fromCache is set on a record parsed from cached text.
        QVERIFY(record->fromCache);
        // toLines may yield more lines than were written, such as the size and date, so only the
        // first lines.size() are compared.
        QCOMPARE(record->toLines().mid(0, lines.size()), lines);
        // toText of the parsed record equals the cached text exactly, so the codec and the store
        // agree on the format.
        QCOMPARE(record->toText(), cached);
    } else {
        const std::optional<MprRecord> record = MprRecord::fromText(cached);
        QVERIFY(record);
        QVERIFY(record->fromCache);
        QCOMPARE(record->toLines().mid(0, lines.size()), lines);
        QCOMPARE(record->toText(), cached);
    }
}

// Runs the test cases with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestReplayCache)
#include "tst_replaycache.moc"
