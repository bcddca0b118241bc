#include "replay/ReplayCacheStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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

class TestReplayCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowRoundTripsWithSizeAndDate();
    void replacedFileIsNotAnswered();
    void pathsMatchRegardlessOfCase();
    void oneRowPerPath();
    void unreadableFileIsMovedAside();
    void batchReachesTheFile();
};

void TestReplayCache::rowRoundTripsWithSizeAndDate()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("a.spr"));
    writeFile(replay, QByteArray(300, 'x'));
    {
        ReplayCacheStore store(dir.path() + QLatin1Char('/'));
        QVERIFY(store.open().isEmpty());
        QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));
        QVERIFY(store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay)));
    }
    ReplayCacheStore reopened(dir.path() + QLatin1Char('/'));
    reopened.open();
    QVERIFY(reopened.isCached(CacheKind::SinglePlayer, replay));
    const QString record = reopened.readCachedRow(CacheKind::SinglePlayer, replay);
    const QStringList lines = record.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 23); // 22 lines, each followed by LF
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.mid(0, 20), sprLines(replay));
    QCOMPARE(lines.at(20), QStringLiteral("300"));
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
    store.writeCacheRow(CacheKind::SinglePlayer, sprLines(replay));
    QVERIFY(store.isCached(CacheKind::SinglePlayer, replay));

    // Same size, newer time: a re-downloaded lap must be read again.
    QFile file(replay);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));

    writeFile(replay, QByteArray(301, 'y'));
    QVERIFY(!store.isCached(CacheKind::SinglePlayer, replay));
    QFile::remove(replay);
    QVERIFY(store.readCachedRow(CacheKind::SinglePlayer, replay).isEmpty());
}

void TestReplayCache::pathsMatchRegardlessOfCase()
{
    QTemporaryDir dir;
    const QString lower = dir.filePath(QStringLiteral("race.spr"));
    const QString upper = dir.filePath(QStringLiteral("RACE.SPR"));
    writeFile(lower, QByteArray(10, 'a'));
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    store.writeCacheRow(CacheKind::SinglePlayer, sprLines(lower));
    // On a case-sensitive file system the other spelling is another file, and it matches the
    // row only while it has the same size and time.
    writeFile(upper, QByteArray(10, 'a'));
    QFile file(upper);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.setFileTime(QFileInfo(lower).lastModified(), QFileDevice::FileModificationTime);
    file.close();
    QVERIFY(store.isCached(CacheKind::SinglePlayer, upper));
}

void TestReplayCache::oneRowPerPath()
{
    QTemporaryDir dir;
    const QString replay = dir.filePath(QStringLiteral("a.mpr"));
    writeFile(replay, QByteArray(100, 'x'));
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
                             "Blackwood GP Track"};
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    QVERIFY(store.writeCacheRow(CacheKind::Multiplayer, mpr));
    QVERIFY(store.writeCacheRow(CacheKind::Multiplayer, mpr));
    QCOMPARE(store.table(CacheKind::Multiplayer).rowCount(), 1);
    store.close();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    db.setDatabaseName(dir.filePath(QStringLiteral("MPRCache.dat")));
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM MPRCache")) && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    query.finish();
    db.close();
}

void TestReplayCache::unreadableFileIsMovedAside()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("SPRCache.dat")), QByteArray("not a table", 11));
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    const QStringList aside = store.open();
    QCOMPARE(aside.size(), 1);
    QFile kept(aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a table"));
    QVERIFY(store.table(CacheKind::SinglePlayer).isOpen());
    QCOMPARE(store.table(CacheKind::SinglePlayer).rowCount(), 0);
}

void TestReplayCache::batchReachesTheFile()
{
    QTemporaryDir dir;
    ReplayCacheStore store(dir.path() + QLatin1Char('/'));
    store.open();
    CacheTableFile &table = store.table(CacheKind::SinglePlayer);
    table.beginBatch();
    for (int i = 0; i < 50; ++i) {
        const QString replay = dir.filePath(QStringLiteral("r%1.spr").arg(i));
        writeFile(replay, QByteArray(i + 1, 'z'));
        QVERIFY(table.writeRow(sprLines(replay)));
    }
    table.commitBatch();
    store.close();
    ReplayCacheStore reopened(dir.path() + QLatin1Char('/'));
    reopened.open();
    QCOMPARE(reopened.table(CacheKind::SinglePlayer).rowCount(), 50);
}

QTEST_GUILESS_MAIN(TestReplayCache)
#include "tst_replaycache.moc"
