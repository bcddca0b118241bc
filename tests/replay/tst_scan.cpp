#include "FakeUserInterface.h"
#include "FileSizeLimit.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "base/ports/QuietUserInterface.h"
#include "replay/FileAccess.h"
#include "replay/KxLFS.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A game folder with its two replay folders.
struct GameFolder
{
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    QString spr(const QString &name) const { return path() + QStringLiteral("data/spr/") + name; }
    QString mpr(const QString &name) const { return path() + QStringLiteral("data/mpr/") + name; }
    GameFolder() { createGameFolder(path(), false); }
};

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

QString writeRace(const QString &path, const QByteArray &winner)
{
    ReplayBuilder::MprEntry entry;
    entry.username = winner;
    entry.car = "XFG";
    entry.lapsCompleted = 5;
    entry.overallTime = ReplayBuilder::msTime(300000);
    return ReplayBuilder::mpr().version("0.7F").track("Aston").addEntry(entry).write(path);
}

QString bestLapOf(const QString &record)
{
    const auto parsed = SprRecord::fromText(record);
    return parsed ? parsed->bestLapTime : QString();
}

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

// Rewrites a replay the first time the scan steps its bar: after the pool has read the file and
// before the scan writes its cache row.
class RewritingUserInterface final : public QuietUserInterface
{
public:
    QString path;
    QByteArray rewrite;
    int stepProgress(int) override
    {
        if (!path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(rewrite);
            path.clear();
        }
        return 0;
    }
};

// Everything a scan needs, wired as the application root wires it.
struct Scanner
{
    FakeUserInterface ui;
    ReferenceData reference;
    ReplayFingerprint md5{ui};
    ReplayCacheStore caches;
    KxLFS reader;
    explicit Scanner(const QString &dbFolder)
        : caches(dbFolder), reader(reference, md5, caches, QStringLiteral("/nonexistent.ini"))
    {
        caches.open();
    }
};

} // namespace

class TestScan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesFollowTheExtensionRules();
    void secondScanOpensNothing();
    void listingAheadAnswersAsTheScanWould();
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
    QStringList sprFiles;
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), &scanner.ui, false, sprFiles), 3);
    QCOMPARE(ReplayFolder::countReplayFiles(game.path()), 4);
    // The folder named like a replay is counted and gives an empty entry.
    QCOMPARE(sprFiles.count(QString()), 1);
    QStringList names;
    for (const QString &record : sprFiles)
        if (!record.isEmpty())
            names.append(QFileInfo(SprRecord::fromText(record)->fileName).fileName());
    names.sort();
    QCOMPARE(names, (QStringList{"Race.Spr", "a.spr"}));
    QCOMPARE(scanner.ui.progressPosition, 0); // no bar was started: steps are clamped
    QStringList again;
    scanner.reader.scanSPRFolder(game.path(), nullptr, false, again);
    QCOMPARE(again, sprFiles);
}

void TestScan::secondScanOpensNothing()
{
    GameFolder game;
    for (int i = 0; i < 12; ++i)
        writeLap(game.spr(QStringLiteral("lap%1.spr").arg(i)), 20 + i);
    QTemporaryDir db;
    QStringList first;
    {
        Scanner scanner(db.path() + QLatin1Char('/'));
        scanner.ui.startProgress(100);
        QCOMPARE(scanner.reader.scanSPRFolder(game.path(), &scanner.ui, true, first), 12);
        QCOMPARE(scanner.reader.filesParsed(), 12);
        QCOMPARE(scanner.ui.progressPosition, 12);
    }
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList second;
    scanner.ui.startProgress(100);
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), &scanner.ui, true, second), 12);
    QCOMPARE(scanner.reader.filesParsed(), 0);
    QCOMPARE(scanner.ui.progressPosition, 12);
    QCOMPARE(second.size(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        const auto fresh = SprRecord::fromText(first.at(i));
        const auto cached = SprRecord::fromText(second.at(i));
        QVERIFY(fresh && cached);
        QVERIFY(!fresh->fromCache);
        QVERIFY(cached->fromCache);
        QCOMPARE(second.at(i).count(QLatin1Char('\n')), SprRecord::CachedLineCount);
        QCOMPARE(cached->toLines().mid(0, SprRecord::FreshLineCount),
                 fresh->toLines().mid(0, SprRecord::FreshLineCount));
        QCOMPARE(cached->fileSize, QFileInfo(fresh->fileName).size());
    }
}

void TestScan::listingAheadAnswersAsTheScanWould()
{
    GameFolder game;
    for (int i = 0; i < 3; ++i)
        writeLap(game.spr(QStringLiteral("lap%1.spr").arg(i)), 20 + i);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList listedNow;
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, listedNow); // fills the cache
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, listedNow);

    scanner.reader.listSPRFolderAhead(game.path());
    const quint64 opensBefore = FileAccess::openCount();
    QStringList listedAhead;
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, true, listedAhead), 3);
    QCOMPARE(listedAhead, listedNow);
    QCOMPARE(FileAccess::openCount(), opensBefore);

    // A listing of another folder is no answer for this one.
    GameFolder other;
    writeLap(other.spr(QStringLiteral("other.spr")), 30);
    scanner.reader.listSPRFolderAhead(other.path());
    QStringList again;
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, true, again), 3);
    QCOMPARE(again, listedNow);

    // The same for races: their records and results come from the caches, nothing is opened.
    writeRace(game.mpr(QStringLiteral("a.mpr")), "ann");
    writeRace(game.mpr(QStringLiteral("b.mpr")), "bob");
    scanner.reader.scanMPRFolder(game.path(), nullptr, true); // fills the caches
    scanner.reader.scanMPRFolder(game.path(), nullptr, true);
    const QStringList racesNow = scanner.reader.mprRecordList();
    const QString resultsNow = scanner.reader.readMPRResults(game.mpr(QStringLiteral("b.mpr")));
    scanner.reader.listMPRFolderAhead(game.path());
    const quint64 opensBeforeRaces = FileAccess::openCount();
    QCOMPARE(scanner.reader.scanMPRFolder(game.path(), nullptr, true), 2);
    QCOMPARE(FileAccess::openCount(), opensBeforeRaces);
    QCOMPARE(scanner.reader.mprRecordList(), racesNow);
    QCOMPARE(scanner.reader.readMPRResults(game.mpr(QStringLiteral("b.mpr"))), resultsNow);
    QVERIFY(resultsNow.contains(QStringLiteral("bob")));
    writeRace(other.mpr(QStringLiteral("other.mpr")), "cy");
    scanner.reader.listMPRFolderAhead(other.path());
    QCOMPARE(scanner.reader.scanMPRFolder(game.path(), nullptr, true), 2);
    QCOMPARE(scanner.reader.mprRecordList(), racesNow);
}

void TestScan::replacedFileIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("hotlap.spr"));
    writeLap(path, 40);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files;
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(SprRecord::fromText(files.first())->bestLapTime, QStringLiteral("1:40.000"));

    // A re-downloaded lap under the same name: same size, another time and lap.
    writeLap(path, 38);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(scanner.reader.filesParsed(), 1);
    QCOMPARE(SprRecord::fromText(files.first())->bestLapTime, QStringLiteral("1:38.000"));
    QCOMPARE(scanner.caches.table(CacheKind::SinglePlayer).rowCount(), 1);
}

void TestScan::cachingOffReadsEveryFile()
{
    GameFolder game;
    writeLap(game.spr(QStringLiteral("a.spr")), 30);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files;
    scanner.reader.scanSPRFolder(game.path(), nullptr, false, files);
    scanner.reader.scanSPRFolder(game.path(), nullptr, false, files);
    QCOMPARE(scanner.reader.filesParsed(), 1);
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
    QCOMPARE(scanner.reader.scanMPRFolder(game.path()), 1);
    QCOMPARE(scanner.reader.mprRecordList().size(), 1);
    QCOMPARE(MprRecord::fromText(scanner.reader.mprRecordList().first())->track,
             QStringLiteral("Aston"));
}

void TestScan::missingFolderScansNothing()
{
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files{QStringLiteral("stale")};
    QCOMPARE(
        scanner.reader.scanSPRFolder(QStringLiteral("/nonexistent/game/"), nullptr, true, files),
        0);
    QVERIFY(files.isEmpty());
    QCOMPARE(scanner.reader.scanMPRFolder(QStringLiteral("/nonexistent/game/")), 0);
    QCOMPARE(ReplayFolder::countReplayFiles(QString()), 0);
}

void TestScan::replacementWithSameSizeAndTimeIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("hotlap.spr"));
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600);
    writeLap(path, 40);
    setModified(path, time);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files;
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:40.000"));

    // Another lap of the same size and time put in its place, as cp -p or an archive does.
    const QString incoming = game.path() + QStringLiteral("incoming.tmp");
    writeLap(incoming, 38);
    setModified(incoming, time);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(incoming, path));
    QCOMPARE(QFileInfo(path).size(),
             QFileInfo(SprRecord::fromText(files.first())->fileName).size());

    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(scanner.reader.filesParsed(), 1);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:38.000"));
}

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
        QStringList files;
        QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, true, files), 2);
        QHash<QString, QString> lapByFile;
        for (const QString &record : std::as_const(files))
            lapByFile.insert(SprRecord::fromText(record)->fileName, bestLapOf(record));
        QCOMPARE(lapByFile.value(upper), QStringLiteral("1:41.000"));
        QCOMPARE(lapByFile.value(lower), QStringLiteral("1:42.000"));
    }
    QCOMPARE(scanner.reader.filesParsed(), 0);
}

void TestScan::rewriteDuringScanIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("growing.spr"));
    writeLap(path, 40);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    RewritingUserInterface ui;
    ui.path = path;
    ui.rewrite = lapBytes(37) + QByteArray(64, '\0');
    QStringList files;
    scanner.reader.scanSPRFolder(game.path(), &ui, true, files);
    QVERIFY(ui.path.isEmpty()); // the rewrite happened during the scan

    // The row holds what was read under the stamp it was read with: the new content is read.
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:37.000"));
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(scanner.reader.filesParsed(), 0);
    QCOMPARE(bestLapOf(files.first()), QStringLiteral("1:37.000"));
}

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
    QStringList first;
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, true, first), 2);
    QCOMPARE(scanner.reader.skippedFiles(), QStringList{QStringLiteral("line\uFFFDbreak.spr")});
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
    QStringList second;
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, second);
    QCOMPARE(scanner.reader.filesParsed(), 0);
    Scanner reopened(db.path() + QLatin1Char('/'));
    reopened.reader.scanSPRFolder(game.path(), nullptr, true, second);
    QCOMPARE(reopened.reader.filesParsed(), 0);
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
        const FileSizeLimit limit(rlim_t(QFileInfo(cacheFile).size()));
        QVERIFY(limit.isSet());
        QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, true, files), 40);
    }
    for (const QString &record : std::as_const(files))
        QVERIFY(SprRecord::fromText(record));
    QVERIFY2(scanner.reader.cacheFailure().startsWith(cacheFile + QStringLiteral(": ")),
             qPrintable(scanner.reader.cacheFailure()));

    // This run keeps answering them from memory, so the next scan has nothing to store.
    scanner.reader.scanSPRFolder(game.path(), nullptr, true, files);
    QVERIFY(scanner.reader.cacheFailure().isEmpty());
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestScan)
#include "tst_scan.moc"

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
    const QString race = writeRace(game.mpr(QStringLiteral("race.mpr")), "winner");
    ReplayBuilder::mpr().version("0.7F").track("Aston").write(
        game.mpr(QStringLiteral("empty.mpr")));
    QTemporaryDir db;
    {
        Scanner first(db.path() + QLatin1Char('/'));
        QStringList files;
        first.reader.scanSPRFolder(game.path(), nullptr, true, files);
        first.reader.scanMPRFolder(game.path(), nullptr, true);
    }
    // Same size, another winner: only the stamp tells it apart.
    if (rewriteRace)
        writeRace(race, "another");

    Scanner scanner(db.path() + QLatin1Char('/'));
    const quint64 before = FileAccess::openCount();
    QStringList sprFiles;
    QCOMPARE(scanner.reader.scanSPRFolder(game.path(), nullptr, useCache, sprFiles), 3);
    QCOMPARE(scanner.reader.scanMPRFolder(game.path(), nullptr, useCache), 2);
    QCOMPARE(FileAccess::openCount() != before, expectOpens);
    const QString results = scanner.reader.readMPRResults(race);
    QCOMPARE(FileAccess::openCount() != before, expectOpens);

    // What the caches answered is what reading the files gives.
    Scanner fresh(db.path() + QLatin1Char('/'));
    QStringList freshSpr;
    fresh.reader.scanSPRFolder(game.path(), nullptr, false, freshSpr);
    for (int i = 0; i < freshSpr.size(); ++i)
        QCOMPARE(bestLapOf(sprFiles.at(i)), bestLapOf(freshSpr.at(i)));
    fresh.reader.scanMPRFolder(game.path(), nullptr, false);
    QCOMPARE(results, MprResultsReader::read(race));
    QVERIFY(results.contains(rewriteRace ? QStringLiteral("another") : QStringLiteral("winner")));
    QCOMPARE(scanner.reader.readMPRResults(game.mpr(QStringLiteral("empty.mpr"))), QString());
    QCOMPARE(scanner.reader.mprRecordList().size(), fresh.reader.mprRecordList().size());
    for (int i = 0; i < fresh.reader.mprRecordList().size(); ++i)
        QCOMPARE(MprRecord::fromText(scanner.reader.mprRecordList().at(i))
                     ->toLines()
                     .mid(0, MprRecord::FreshLineCount),
                 MprRecord::fromText(fresh.reader.mprRecordList().at(i))->toLines());
}
