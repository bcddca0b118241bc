#include "FakeUserInterface.h"
#include "ReplayBuilder.h"
#include "replay/KxLFS.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFolder.h"
#include "replay/TKxMD5.h"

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
    GameFolder()
    {
        QDir().mkpath(path() + QStringLiteral("data/spr"));
        QDir().mkpath(path() + QStringLiteral("data/mpr"));
    }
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

// Everything a scan needs, wired as the data module wires it.
struct Scanner
{
    FakeUserInterface ui;
    ReferenceData reference;
    TKxMD5 md5{ui};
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
    void replacedFileIsReadAgain();
    void cachingOffReadsEveryFile();
    void multiplayerScanKeepsOnlyReplays();
    void missingFolderScansNothing();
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
    QCOMPARE(scanner.reader.ScanSPRFolder(game.path(), &scanner.ui, false, sprFiles), 3);
    QCOMPARE(ReplayFolder::CountReplayFiles(game.path()), 4);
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
    scanner.reader.ScanSPRFolder(game.path(), nullptr, false, again);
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
        QCOMPARE(scanner.reader.ScanSPRFolder(game.path(), &scanner.ui, true, first), 12);
        QCOMPARE(scanner.reader.filesParsed(), 12);
        QCOMPARE(scanner.ui.progressPosition, 12);
    }
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList second;
    scanner.ui.startProgress(100);
    QCOMPARE(scanner.reader.ScanSPRFolder(game.path(), &scanner.ui, true, second), 12);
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

void TestScan::replacedFileIsReadAgain()
{
    GameFolder game;
    const QString path = game.spr(QStringLiteral("hotlap.spr"));
    writeLap(path, 40);
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files;
    scanner.reader.ScanSPRFolder(game.path(), nullptr, true, files);
    QCOMPARE(SprRecord::fromText(files.first())->bestLapTime, QStringLiteral("1:40.000"));

    // A re-downloaded lap under the same name: same size, another time and lap.
    writeLap(path, 38);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    scanner.reader.ScanSPRFolder(game.path(), nullptr, true, files);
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
    scanner.reader.ScanSPRFolder(game.path(), nullptr, false, files);
    scanner.reader.ScanSPRFolder(game.path(), nullptr, false, files);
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
    scanner.reader.mprCompanionList().append(QStringLiteral("stale"));
    QCOMPARE(scanner.reader.ScanMPRFolder(game.path()), 1);
    QCOMPARE(scanner.reader.mprRecordList().size(), 1);
    QVERIFY(scanner.reader.mprCompanionList().isEmpty());
    QCOMPARE(MprRecord::fromText(scanner.reader.mprRecordList().first())->track,
             QStringLiteral("Aston"));
}

void TestScan::missingFolderScansNothing()
{
    QTemporaryDir db;
    Scanner scanner(db.path() + QLatin1Char('/'));
    QStringList files{QStringLiteral("stale")};
    QCOMPARE(
        scanner.reader.ScanSPRFolder(QStringLiteral("/nonexistent/game/"), nullptr, true, files),
        0);
    QVERIFY(files.isEmpty());
    QCOMPARE(scanner.reader.ScanMPRFolder(QStringLiteral("/nonexistent/game/")), 0);
    QCOMPARE(ReplayFolder::CountReplayFiles(QString()), 0);
}

QTEST_GUILESS_MAIN(TestScan)
#include "tst_scan.moc"
