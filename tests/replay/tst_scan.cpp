// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "ReaderRig.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "replay/FileAccess.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A game folder with its two replay folders.
struct GameFolder
{
    // Removed with its contents when the GameFolder goes out of scope, so each test starts from a
    // tree of its own.
    QTemporaryDir dir;
    // Ends in a slash, the form the scans and the ReplayFolder calls take in these tests, so spr
    // and mpr can append "data/spr/" or "data/mpr/" straight on.
    QString path() const { return dir.path() + QLatin1Char('/'); }
    QString spr(const QString &name) const { return path() + QStringLiteral("data/spr/") + name; }
    QString mpr(const QString &name) const { return path() + QStringLiteral("data/mpr/") + name; }
    GameFolder() { createGameFolder(path(), false); }
};

// Writes a single-player lap whose best lap is its one split, so the reader reports one minute and
// the given seconds: 40 gives "1:40.000", 38 gives "1:38.000". Laps that differ only in seconds
// have the same size, which the replacement tests rely on. Returns the path written.
QString writeLap(const QString &path, int seconds)
{
    return ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .car("XF GTI")
        .bestLap(1)
        .split(1, 1, seconds, 0, 0)
        .write(path);
}

// Writes a race with a single entry whose username is the winner, five laps done, and returns the
// path so the results can be read from it later.
QString writeRace(const QString &path, const QByteArray &winner)
{
    ReplayBuilder::MprEntry entry;
    entry.username = winner;
    entry.car = "XFG";
    entry.lapsCompleted = 5;
    entry.overallTime = ReplayBuilder::msTime(300000);
    return ReplayBuilder::mpr().version("0.7F").track("Aston").addEntry(entry).write(path);
}

// Gives an empty string when the text does not parse, so a bad record fails the comparison instead
// of being dereferenced.
QString bestLapOf(const QString &record)
{
    const auto parsed = SprRecord::fromText(record);
    return parsed ? parsed->bestLapTime : QString();
}

// The same lap as writeLap, kept in memory for names QFile cannot spell and for rewriting a file
// in place; its size does not change with the seconds, as namesOfAnyBytesAreListed checks across
// laps of 34 to 36 seconds.
QByteArray lapBytes(int seconds)
{
    return ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .car("XF GTI")
        .bestLap(1)
        .split(1, 1, seconds, 0, 0)
        .data();
}

// Everything a scan needs, wired as the program wires it. Each scan is collected, then stored.
struct Scanner
{
    // Declared before rig, which is built with a reference to it, so the store exists when the rig
    // is made.
    ReplayCacheStore caches;
    ReaderRig rig;
    // The rig is given a track info path that does not exist.
    explicit Scanner(const QString &dbFolder)
        : caches(dbFolder), rig(caches, QStringLiteral("/nonexistent.ini"))
    {
        // Opened in the body, after both members are built and before any scan uses the store.
        caches.open();
    }

    // Runs the program's two steps in order: collect reads or looks up each replay, then store is
    // handed the whole finished scan. Tests that must act between the two call rig.scanner
    // themselves.
    QStringList scanSpr(const QString &game, bool useCache, ScanProgress *progress = nullptr,
                        const ReplayFolder::Listing *listed = nullptr)
    {
        const SprScan scan = rig.scanner.collectSpr(game, useCache, progress, listed);
        rig.scanner.storeSpr(scan, useCache);
        return scan.records;
    }
    // Returns the whole MprScan rather than only its records, because the tests also check its
    // results map.
    MprScan scanMpr(const QString &game, bool useCache = false,
                    const ReplayFolder::Listing *listed = nullptr)
    {
        MprScan scan = rig.scanner.collectMpr(game, useCache, nullptr, listed);
        rig.scanner.storeMpr(scan, useCache);
        return scan;
    }
    // Counts only the latest scan: cachingOffReadsEveryFile runs two uncached scans over one file
    // and still reads 1.
    int filesParsed() const { return rig.scanner.filesParsed(); }
};

} // namespace

class TestScan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesFollowTheExtensionRules();
    void secondScanOpensNothing();
    void listingTakenBeforeIsUsedForItsFolderOnly_data();
    void listingTakenBeforeIsUsedForItsFolderOnly();
    void replacedFileIsReadAgain();
    void cachingOffReadsEveryFile();
    void multiplayerScanKeepsOnlyReplays();
    void missingFolderScansNothing();
    void replacementWithSameSizeAndTimeIsReadAgain();
    void caseSpellingsAreListedOnceEach();
    void rewriteDuringScanIsReadAgain();
    void namesOfAnyBytesAreListed();
    void cacheThatCannotBeSavedIsSaid();
    void rescanOpensOnlyChangedReplays_data();
    void rescanOpensOnlyChangedReplays();
};

// In data/spr, a.spr and Race.Spr are read whatever the case of their extension, the folder
// old.spr gives an empty record, and .hidden.spr and notes.spr.bak give none, so three records.
// countReplayFiles is checked on its own over the whole game folder, data/mpr included.
void TestScan::entriesFollowTheExtensionRules()
{
    GameFolder game;
    writeLap(game.spr(QStringLiteral("a.spr")), 30);
    writeLap(game.spr(QStringLiteral("Race.Spr")), 31);
    writeLap(game.spr(QStringLiteral(".hidden.spr")), 32);
    writeLap(game.spr(QStringLiteral("notes.spr.bak")), 33);
    QDir().mkpath(game.spr(QStringLiteral("old.spr")));
    ReplayBuilder::mpr().version("0.7F").write(game.mpr(QStringLiteral("race.MPR")));
    ReplayBuilder::mpr().version("0.7F").write(game.mpr(QStringLiteral("race.spr")));

    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    ScanProgress progress;
    const QStringList sprFiles = scanner.scanSpr(game.path(), false, &progress);
    QCOMPARE(sprFiles.size(), 3);
    QCOMPARE(ReplayFolder::countReplayFiles(game.path()), 4);
    // The folder named like a replay is counted and gives an empty entry.
    QCOMPARE(sprFiles.count(QString()), 1);
    QStringList names;
    for (const QString &record : sprFiles)
        if (!record.isEmpty())
            names.append(QFileInfo(SprRecord::fromText(record)->fileName).fileName());
    names.sort();
    QCOMPARE(names, (QStringList{"Race.Spr", "a.spr"}));
    QCOMPARE(progress.filesDone.load(), 3); // a step per entry, the folder's too
    // A second uncached scan returns the same list in the same order, the empty entry included.
    QCOMPARE(scanner.scanSpr(game.path(), false), sprFiles);
}

// The first Scanner lives in its own block and is destroyed before a second one opens the same
// database folder, as a later run of the program would.
void TestScan::secondScanOpensNothing()
{
    GameFolder game;
    for (int i = 0; i < 12; ++i)
        writeLap(game.spr(QStringLiteral("lap%1.spr").arg(i)), 20 + i);
    QTemporaryDir db;
    QStringList first;
    {
        Scanner scanner(db.path() + QLatin1Char('/'));
        ScanProgress progress;
        first = scanner.scanSpr(game.path(), true, &progress);
        QCOMPARE(first.size(), 12);
        // With an empty cache every one of the twelve replays is parsed, and progress steps once
        // for each.
        QCOMPARE(scanner.filesParsed(), 12);
        QCOMPARE(progress.filesDone.load(), 12);
    }
    Scanner scanner(db.path() + QLatin1Char('/'));
    ScanProgress progress;
    const QStringList second = scanner.scanSpr(game.path(), true, &progress);
    QCOMPARE(second.size(), 12);
    // The second run parses none, yet progress still steps once per replay, so a progress bar
    // fills the same way with or without the cache.
    QCOMPARE(scanner.filesParsed(), 0);
    QCOMPARE(progress.filesDone.load(), 12);
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        const auto fresh = SprRecord::fromText(first.at(i));
        const auto cached = SprRecord::fromText(second.at(i));
        QVERIFY(fresh && cached);
        QVERIFY(!fresh->fromCache);
        QVERIFY(cached->fromCache);
        // A cached record carries more lines than a fresh one; its leading FreshLineCount lines
        // must equal the fresh read, and it also holds the file's size.
        QCOMPARE(second.at(i).count(QLatin1Char('\n')), SprRecord::CachedLineCount);
        QCOMPARE(cached->toLines().mid(0, SprRecord::FreshLineCount),
                 fresh->toLines().mid(0, SprRecord::FreshLineCount));
        QCOMPARE(cached->fileSize, QFileInfo(fresh->fileName).size());
    }
}

// Each row gives the replay kind, whether the listing is of the other game folder, the listing's
// extension, whether it carries stamps, whether the scan uses the cache, and whether the scan
// should take the listing's names. An unstamped listing is taken only by the uncached scan.
void TestScan::listingTakenBeforeIsUsedForItsFolderOnly_data()
{
    QTest::addColumn<bool>("races");
    QTest::addColumn<bool>("otherFolder");
    QTest::addColumn<QString>("extension"); // of the listing
    QTest::addColumn<bool>("stamped");
    QTest::addColumn<bool>("useCache");
    QTest::addColumn<bool>("used");
    QTest::newRow("laps, this folder") << false << false << ".SPR" << true << true << true;
    QTest::newRow("laps, another folder") << false << true << ".SPR" << true << true << false;
    QTest::newRow("laps, no stamps for a cached scan")
        << false << false << ".SPR" << false << true << false;
    QTest::newRow("laps, no stamps for an uncached scan")
        << false << false << ".SPR" << false << false << true;
    QTest::newRow("races, this folder") << true << false << ".MPR" << true << true << true;
    QTest::newRow("races, another folder") << true << true << ".MPR" << true << true << false;
    QTest::newRow("races, another extension") << true << false << ".SPR" << true << true << false;
}

// A listing taken before the scan, as one taken ahead while the caches open, answers for its own
// folder and extension when it holds the stamps the scan compares: the scan takes its names, and a
// replay added since is not among them. Any other listing is no answer; the scan lists anew.
void TestScan::listingTakenBeforeIsUsedForItsFolderOnly()
{
    QFETCH(bool, races);
    QFETCH(bool, otherFolder);
    QFETCH(QString, extension);
    QFETCH(bool, stamped);
    QFETCH(bool, useCache);
    QFETCH(bool, used);
    GameFolder game;
    GameFolder other;
    // Races are named after their winner's username; every lap is the same 30-second lap.
    const auto write = [races](const GameFolder &folder, const QString &name) {
        if (races)
            writeRace(folder.mpr(name + QStringLiteral(".mpr")), name.toLatin1());
        else
            writeLap(folder.spr(name + QStringLiteral(".spr")), 30);
    };
    write(game, QStringLiteral("a"));
    write(game, QStringLiteral("b"));
    write(other, QStringLiteral("c"));
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    const auto scan = [&](const ReplayFolder::Listing *listed) {
        return races ? scanner.scanMpr(game.path(), useCache, listed).records
                     : scanner.scanSpr(game.path(), useCache, nullptr, listed);
    };
    // The first scan fills the caches, so with useCache the second is answered from them and
    // becomes the baseline to compare against.
    scan(nullptr); // fills the caches
    const QStringList before = scan(nullptr);

    const GameFolder &listedGame = otherFolder ? other : game;
    const QString folder = races ? ReplayFolder::mprFolder(listedGame.path())
                                 : ReplayFolder::sprFolder(listedGame.path());
    // Taken before replay "new" is written: a listing the scan takes gives two records, and one it
    // refuses leaves the scan to list the folder again and find three.
    const ReplayFolder::Listing listed = ReplayFolder::listFolder(folder, extension, stamped);
    write(game, QStringLiteral("new"));
    const quint64 opensBefore = FileAccess::openCount();
    const QStringList records = scan(&listed);
    QCOMPARE(records.size(), used ? 2 : 3);
    if (used) {
        QCOMPARE(records, before);
        // With the cache on, a taken listing lets the scan answer every replay without opening a
        // file; with it off, the files must still be opened. openCount is compared with its value
        // from before the scan.
        QCOMPARE(FileAccess::openCount() == opensBefore, useCache);
    }
}

// writeLap with 38 seconds gives the same size as with 40, and the modification time is moved five
// seconds ahead, so only the time tells the files apart; the rescan parses just that file and
// replaces its row instead of adding one.
void TestScan::replacedFileIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("hotlap.spr"));
    writeLap(path, 40);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files = scanner.scanSpr(game.path(), true);
    QCOMPARE(SprRecord::fromText(files.first())->bestLapTime, QStringLiteral("1:40.000"));

    // A re-downloaded lap under the same name: same size, another time and lap.
    writeLap(path, 38);
    QFile file(path);
    // setFileTime works on an open file, so the file is opened only to set its time.
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    files = scanner.scanSpr(game.path(), true);
    QCOMPARE(scanner.filesParsed(), 1);
    QCOMPARE(SprRecord::fromText(files.first())->bestLapTime, QStringLiteral("1:38.000"));
    QCOMPARE(scanner.caches.table(CacheKind::SinglePlayer).rowCount(), 1);
}

// With caching off each scan parses the file again and no row is ever stored.
void TestScan::cachingOffReadsEveryFile()
{
    GameFolder game;
    writeLap(game.spr(QStringLiteral("a.spr")), 30);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    scanner.scanSpr(game.path(), false);
    scanner.scanSpr(game.path(), false);
    QCOMPARE(scanner.filesParsed(), 1);
    QCOMPARE(scanner.caches.table(CacheKind::SinglePlayer).rowCount(), 0);
}

void TestScan::multiplayerScanKeepsOnlyReplays()
{
    GameFolder game;
    ReplayBuilder::mpr().version("0.7F").track("Aston").write(game.mpr(QStringLiteral("b.mpr")));
    ReplayBuilder::spr().write(game.mpr(QStringLiteral("wrong.mpr")));
    QDir().mkpath(game.mpr(QStringLiteral("folder.mpr")));
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    const QStringList records = scanner.scanMpr(game.path()).records;
    QCOMPARE(records.size(), 1);
    QCOMPARE(MprRecord::fromText(records.first())->track, QStringLiteral("Aston"));
}

// A game path that does not exist gives empty results from both scans and no failure, and an empty
// path counts no replays.
void TestScan::missingFolderScansNothing()
{
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QVERIFY(scanner.scanSpr(QStringLiteral("/nonexistent/game/"), true).isEmpty());
    QVERIFY(scanner.scanMpr(QStringLiteral("/nonexistent/game/"), true).records.isEmpty());
    QCOMPARE(ReplayFolder::countReplayFiles(QString()), 0);
}

// The replacement has the same size and modification time as the cached file, yet the rescan
// parses it again and reports the new lap, so the stamp the scan compares covers more than those
// two.
void TestScan::replacementWithSameSizeAndTimeIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("hotlap.spr"));
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600);
    writeLap(path, 40);
    setModified(path, time);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files = scanner.scanSpr(game.path(), true);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:40.000"));

    // Another lap of the same size and time put in its place, as cp -p or an archive does.
    const QString incoming = game.path() + QStringLiteral("incoming.tmp");
    // Written at the game folder's root, outside data/spr, so the scan cannot see it until it is
    // renamed over the original.
    writeLap(incoming, 38);
    setModified(incoming, time);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(incoming, path));
    // Checks the premise of the test: the new file really is the same size as the one that was
    // cached.
    QCOMPARE(QFileInfo(path).size(),
             QFileInfo(SprRecord::fromText(files.first())->fileName).size());

    files = scanner.scanSpr(game.path(), true);
    QCOMPARE(scanner.filesParsed(), 1);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:38.000"));
}

// Names that differ only in letter case are two files here, each with its own lap. Both scans list
// both with the right lap, and the second parses nothing, so their cache rows are kept apart by
// the exact spelling.
void TestScan::caseSpellingsAreListedOnceEach()
{
    GameFolder game;
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QString upper = game.spr(QStringLiteral("RACE.spr"));
    const QString lower = game.spr(QStringLiteral("race.spr"));
    writeLap(upper, 41);
    writeLap(lower, 42);
    setModified(upper, time);
    setModified(lower, time);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    for (int scan = 0; scan < 2; ++scan) {
        const QStringList files = scanner.scanSpr(game.path(), true);
        QCOMPARE(files.size(), 2);
        QHash<QString, QString> lapByFile;
        for (const QString &record : std::as_const(files))
            lapByFile.insert(SprRecord::fromText(record)->fileName, bestLapOf(record));
        QCOMPARE(lapByFile.value(upper), QStringLiteral("1:41.000"));
        QCOMPARE(lapByFile.value(lower), QStringLiteral("1:42.000"));
    }
    QCOMPARE(scanner.filesParsed(), 0);
}

// collectSpr and storeSpr are called separately so the file can change after it is read and before
// its row is stored.
void TestScan::rewriteDuringScanIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("growing.spr"));
    writeLap(path, 40);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    // Rewritten in place after the pool has read the file and before the scan writes its row.
    const SprScan scan = scanner.rig.scanner.collectSpr(game.path(), true, nullptr);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The 64 NUL bytes make the file longer than the one that was read, while its header still
    // reads as the 37-second lap.
    file.write(lapBytes(37) + QByteArray(64, '\0'));
    file.close();
    scanner.rig.scanner.storeSpr(scan, true);
    // The scan's own records still hold what was read before the rewrite.
    QCOMPARE(bestLapOf(scan.records.first()), QStringLiteral("1:40.000"));

    // The row holds what was read under the stamp it was read with: the new content is read.
    QStringList files = scanner.scanSpr(game.path(), true);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:37.000"));
    // A third scan parses nothing: the row stored after the re-read matches the file as it is now.
    files = scanner.scanSpr(game.path(), true);
    QCOMPARE(scanner.filesParsed(), 0);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:37.000"));
}

// The names are raw bytes in Latin-1, with a line feed, and in UTF-8. Only two are counted and
// scanned; the one with a line feed is named in skippedFiles, its line feed shown as U+FFFD.
// displayName also shows the Latin-1 byte as U+FFFD, while the UTF-8 name reads as é. A record's
// fileName still reaches its file, as fileFacts finding the size shows.
void TestScan::namesOfAnyBytesAreListed()
{
    GameFolder game;
    const QString folder = game.path() + QStringLiteral("data/spr");
    writeRawName(folder, "caf\xE9.spr", lapBytes(35));     // Latin-1, not UTF-8
    writeRawName(folder, "line\nbreak.spr", lapBytes(36)); // cannot be carried in a record
    writeRawName(folder, "caf\xC3\xA9.spr", lapBytes(34)); // UTF-8
    QTemporaryDir db;
    QCOMPARE(ReplayFolder::countReplayFiles(game.path()), 2);
    Scanner scanner(db.path() + QLatin1Char('/'));
    const QStringList first = scanner.scanSpr(game.path(), true);
    QCOMPARE(first.size(), 2);
    QCOMPARE(scanner.rig.scanner.skippedFiles(),
             QStringList{QStringLiteral("line\uFFFDbreak.spr")});
    QHash<QString, QString> lapByName;
    for (const QString &record : std::as_const(first)) {
        const QString name = QFileInfo(SprRecord::fromText(record)->fileName).fileName();
        lapByName.insert(FileAccess::displayName(name), bestLapOf(record));
        QCOMPARE(ReplayFolder::fileFacts(SprRecord::fromText(record)->fileName).size,
                 lapBytes(35).size());
    }
    QCOMPARE(lapByName.value(QStringLiteral("caf\uFFFD.spr")), QStringLiteral("1:35.000"));
    QCOMPARE(lapByName.value(QStringLiteral("caf\u00E9.spr")), QStringLiteral("1:34.000"));

    // The cache keeps the name's bytes: the rescan opens nothing and answers the same files.
    scanner.scanSpr(game.path(), true);
    QCOMPARE(scanner.filesParsed(), 0);
    // A new Scanner on the same database stands for a later run: it also parses nothing and
    // returns the same file names in the same order.
    Scanner reopened(db.path() + QLatin1Char('/'));
    const QStringList second = reopened.scanSpr(game.path(), true);
    QCOMPARE(reopened.filesParsed(), 0);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(SprRecord::fromText(second.at(i))->fileName,
                 SprRecord::fromText(first.at(i))->fileName);
}

// A full disk (a file-size limit at the cache's present size) cannot take the new rows: the
// scan still lists every replay, and says which cache was not saved and why.
void TestScan::cacheThatCannotBeSavedIsSaid()
{
#ifdef Q_OS_UNIX
    GameFolder game;
    for (int i = 0; i < 40; ++i)
        writeLap(game.spr(QStringLiteral("lap%1.spr").arg(i)), 20 + i);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    const QString cacheFile = scanner.caches.table(CacheKind::SinglePlayer).filePath();
    QStringList files;
    {
        // Set to the cache file's size at this moment and held only inside this block, so the
        // rescan below runs without the limit.
        const FileSizeLimit limit(rlim_t(QFileInfo(cacheFile).size()));
        QVERIFY(limit.isSet());
        files = scanner.scanSpr(game.path(), true);
        QCOMPARE(files.size(), 40);
    }
    for (const QString &record : std::as_const(files))
        QVERIFY(SprRecord::fromText(record));
    // The failure text begins with the cache file's path and a colon; if the check fails, the
    // whole text is printed.
    QVERIFY2(scanner.rig.scanner.cacheFailure().startsWith(cacheFile + QStringLiteral(": ")),
             qPrintable(scanner.rig.scanner.cacheFailure()));

    // This run keeps answering them from memory, so the next scan has nothing to store.
    scanner.scanSpr(game.path(), true);
    // Nothing is left to store, so no failure is reported.
    QVERIFY(scanner.rig.scanner.cacheFailure().isEmpty());
#else
    QSKIP("needs a file size limit");
#endif
}

// Each row gives whether the rescan uses the cache, whether the race is rewritten between the
// runs, and whether any file should be opened.
void TestScan::rescanOpensOnlyChangedReplays_data()
{
    QTest::addColumn<bool>("useCache");
    QTest::addColumn<bool>("rewriteRace");
    QTest::addColumn<bool>("expectOpens");
    QTest::newRow("unchanged folders") << true << false << false;
    QTest::newRow("a race rewritten") << true << true << true;
    QTest::newRow("caching off") << false << false << true;
}

// Both kinds of replay, races with and without a result, answered from the caches of an earlier
// run: not one file is opened unless it changed, and the answers match a fresh read.
void TestScan::rescanOpensOnlyChangedReplays()
{
    QFETCH(bool, useCache);
    QFETCH(bool, rewriteRace);
    QFETCH(bool, expectOpens);
    GameFolder game;
    for (int i = 0; i < 3; ++i)
        writeLap(game.spr(QStringLiteral("lap%1.spr").arg(i)), 20 + i);
    // empty.mpr has no entries; its path is still a key in the results map, with an empty string
    // as its value.
    const QString race = writeRace(game.mpr(QStringLiteral("race.mpr")), "winner");
    ReplayBuilder::mpr().version("0.7F").track("Aston").write(
        game.mpr(QStringLiteral("empty.mpr")));
    QTemporaryDir db;
    {
        // The first run fills both caches; its Scanner is destroyed before the next run opens the
        // database.
        Scanner first(db.path() + QLatin1Char('/'));
        first.scanSpr(game.path(), true);
        first.scanMpr(game.path(), true);
    }
    // Same size, another winner: only the stamp tells it apart.
    if (rewriteRace)
        writeRace(race, "another");

    Scanner scanner(db.path() + QLatin1Char('/'));
    const quint64 before = FileAccess::openCount();
    const QStringList sprFiles = scanner.scanSpr(game.path(), useCache);
    const MprScan races = scanner.scanMpr(game.path(), useCache);
    QCOMPARE(sprFiles.size(), 3);
    QCOMPARE(races.records.size(), 2);
    // Files are opened only when the race was rewritten or caching is off; with an unchanged tree
    // and caching on, all five replays are answered without opening one.
    QCOMPARE(FileAccess::openCount() != before, expectOpens);

    // What the caches answered is what reading the files gives.
    Scanner fresh(db.path() + QLatin1Char('/'));
    // Opens the same database but scans uncached, so every answer comes from the files themselves.
    const QStringList freshSpr = fresh.scanSpr(game.path(), false);
    for (int i = 0; i < freshSpr.size(); ++i)
        QCOMPARE(bestLapOf(sprFiles.at(i)), bestLapOf(freshSpr.at(i)));
    const MprScan freshRaces = fresh.scanMpr(game.path(), false);
    const QString results = races.results.value(race);
    // The cached result for the race equals reading the file directly, and it names the winner the
    // file holds now.
    QCOMPARE(results, MprResultsReader::read(race));
    QVERIFY(results.contains(rewriteRace ? QStringLiteral("another") : QStringLiteral("winner")));
    const QString empty = game.mpr(QStringLiteral("empty.mpr"));
    QVERIFY(races.results.contains(empty));
    QCOMPARE(races.results.value(empty), QString());
    QCOMPARE(races.records.size(), freshRaces.records.size());
    // The leading FreshLineCount lines of each cached race record must equal the whole fresh
    // record.
    for (int i = 0; i < freshRaces.records.size(); ++i)
        QCOMPARE(
            MprRecord::fromText(races.records.at(i))->toLines().mid(0, MprRecord::FreshLineCount),
            MprRecord::fromText(freshRaces.records.at(i))->toLines());
}

QTEST_GUILESS_MAIN(TestScan)
#include "tst_scan.moc"
