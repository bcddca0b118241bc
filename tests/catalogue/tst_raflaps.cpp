// SPDX-License-Identifier: GPL-3.0-or-later
#include "RafBuilder.h"
#include "TestFiles.h"
#include "catalogue/RafColumns.h"
#include "catalogue/RafListBuilder.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprRow.h"
#include "replay/CacheTableFile.h"
#include "replay/FileAccess.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayScanner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 4-frame straight lap at 40 with the given car, track and splits; the last split is taken as
// the lap time, e.g. {31330, 68650, 95860} lists as lap 1:35.860 with splits "0:31.330 1:08.650".
RafBuilder lap(const QByteArray &car, const QByteArray &track, QList<qint32> splits)
{
    // Four frames, which listsLapsAndDamagedFiles reads back as frames == 4.
    RafBuilder builder = RafBuilder::straightLap(40, 4);
    builder.player("^1Demo ^7Racer")
        .car(car)
        .trackCode(track)
        .version("0.7G")
        .hotlap(1)
        .splits(splits);
    return builder;
}

// The hex MD5 of the whole file, the same text the row's md5 holds and the marks are keyed by.
QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

// The catalogue of the game's RAF laps: the scan through its cache, the rows, the search and
// the laps of a car and track.
class TestRafLaps final : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole class; init() empties its game and DB folders before each
    // test.
    QTemporaryDir m_dir;
    QString m_game;
    QString m_carInfo;
    QString m_trackInfo;
    // Default-constructed and shared by every scan and by the full-name lapsOf.
    ReferenceData m_reference;

    // The path of a file in the game's data/raf folder; listsLapsAndDamagedFiles expects the row's
    // path to equal it.
    QString raf(const QString &name) const { return m_game + QStringLiteral("data/raf/") + name; }

    // One scan as the program makes it: collected, then cached.
    QStringList scan(RafCache *cache, int *read = nullptr)
    {
        RafScanner scanner(m_reference, m_carInfo);
        // Without a cache there is no table, so collect reads every file and nothing is stored.
        CacheTableFile *table = cache ? &cache->table() : nullptr;
        // The found records are stored into the table only after collect has run.
        const RafScan found = scanner.collect(m_game, table, nullptr);
        if (table)
            RafScanner::store(found, *table);
        if (read)
            *read = int(found.fresh.size());
        return found.records;
    }

    // A pointer into rows, valid only while that vector lives; null when no row has the file name.
    static const RafRow *rowOf(const std::vector<RafRow> &rows, const QString &file)
    {
        for (const RafRow &row : rows) {
            if (row.file == file)
                return &row;
        }
        return nullptr;
    }

private slots:
    // Runs before each test slot.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Each test has a game folder and a cache of its own.
        QDir(m_dir.filePath(QStringLiteral("game"))).removeRecursively();
        QDir(m_dir.filePath(QStringLiteral("DB"))).removeRecursively();
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")));
        m_carInfo = m_dir.filePath(QStringLiteral("carinfo.ini"));
        // Two cars by code and full name; FBM has no lap written, which lets
        // findsTheLapsOfACarAndTrack ask for a known car without laps.
        QVERIFY(writeFile(m_carInfo, "[XFG]\nFullName=XF GTI\nCarCode=XFG\n"
                                     "[FBM]\nFullName=FORMULA BMW\nCarCode=FBM\n"));
        m_trackInfo = m_dir.filePath(QStringLiteral("trackinfo.ini"));
        // Only BL1 has a full name; BL1R is left without one.
        QVERIFY(writeFile(m_trackInfo, "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\n"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("DB")));
    }

    // Two rows are expected: the upper-case .RAF still counts while notes.txt is skipped.
    void listsLapsAndDamagedFiles()
    {
        const QByteArray good = lap("XF GTI", "BL1", {31330, 68650, 95860}).data();
        QVERIFY(writeFile(raf(QStringLiteral("good.raf")), good));
        // Cut to 1100 bytes, so the lap is listed as damaged rather than dropped.
        QVERIFY(writeFile(raf(QStringLiteral("cut.RAF")),
                          lap("XF GTI", "BL1", {1000}).truncate(1100).data()));
        QVERIFY(writeFile(raf(QStringLiteral("notes.txt")), "not a lap"));

        ReplayMarks marks;
        // Marks are found by the file's MD5, so the good file must be hashed from exactly the
        // bytes written.
        marks.notes.insert(md5Of(good), QStringLiteral("braking later into Woodfield"));
        marks.favourites.insert(md5Of(good));
        const std::vector<RafRow> rows = RafListBuilder::build(scan(nullptr), marks);
        QCOMPARE(rows.size(), std::size_t(2));

        const RafRow *row = rowOf(rows, QStringLiteral("good.raf"));
        QVERIFY(row);
        QVERIFY(!row->damaged());
        QCOMPARE(row->path, raf(QStringLiteral("good.raf")));
        QCOMPARE(row->md5, md5Of(good));
        QVERIFY(row->notes);
        QVERIFY(row->favourite);
        QCOMPARE(row->filesize, qint64(good.size()));
        QVERIFY(row->date.isValid());
        QCOMPARE(row->car, QStringLiteral("XFG"));
        QCOMPARE(row->track, QStringLiteral("BL1"));
        // 95860 ms is 1:35.860; the splits cell holds only the first two splits.
        QCOMPARE(row->lapTime, QStringLiteral("1:35.860"));
        QCOMPARE(row->splits, QStringLiteral("0:31.330 1:08.650"));
        QCOMPARE(row->hotlap, QStringLiteral("Legal"));
        QCOMPARE(row->version, QStringLiteral("0.7G"));
        QCOMPARE(row->frames, qint64(4));
        // The player as the other lists show it: colour codes kept or stripped by the setting.
        const ListColumn<RafRow> &player = RafColumns::all()[RafColumns::PlayerName];
        // The second flag of the options strips colour codes from the name shown.
        QCOMPARE(player.text(*row, {false, true}), QStringLiteral("Demo Racer"));
        QCOMPARE(player.text(*row, {false, false}), QStringLiteral("^1Demo ^7Racer"));

        const RafRow *cut = rowOf(rows, QStringLiteral("cut.RAF"));
        QVERIFY(cut);
        QVERIFY2(cut->damage.startsWith(QStringLiteral("cut short")), qPrintable(cut->damage));
        QCOMPARE(cut->lapTime, QStringLiteral("-"));
        QVERIFY(cut->car.isEmpty());
        // A damaged row gives no lap in milliseconds.
        QVERIFY(!RafRows::lapMs(*cut));

        // The search finds the file, the player without colour codes, the car by code and name,
        // the damage and the note.
        for (const QString &query :
             {QStringLiteral("good"), QStringLiteral("demo racer"), QStringLiteral("xf gti"),
              QStringLiteral("xfg bl1"), QStringLiteral("woodfield")})
            QCOMPARE(RowSearch::matchingRows(rows, query),
                     std::vector<int>{int(row - rows.data())});
        // The damage text is searched too, and finds only the cut file.
        QCOMPARE(RowSearch::matchingRows(rows, QStringLiteral("cut short")),
                 std::vector<int>{int(cut - rows.data())});
    }

    // A rescan answers every file that kept its stamp from the cache without opening it, the
    // damaged one too; a file written again is read again.
    void aRescanOpensNoUnchangedFile()
    {
        QVERIFY(writeFile(raf(QStringLiteral("one.raf")), lap("XF GTI", "BL1", {60000}).data()));
        QVERIFY(writeFile(raf(QStringLiteral("two.raf")), lap("XF GTI", "BL1", {61000}).data()));
        // Only six bytes, so this file is damaged and must still be answered from the cache on the
        // rescan.
        QVERIFY(writeFile(raf(QStringLiteral("bad.raf")), QByteArray("LFSRAF")));
        RafCache cache(m_dir.filePath(QStringLiteral("DB/")));
        QVERIFY(cache.table().open());
        int read = 0;
        const QStringList first = scan(&cache, &read);
        // The first scan with an empty cache reads all three files, the damaged one too.
        QCOMPARE(read, 3);

        const quint64 opensBefore = FileAccess::openCount();
        const QStringList again = scan(&cache, &read);
        // No file may be opened between the two counts.
        QCOMPARE(FileAccess::openCount(), opensBefore);
        QCOMPARE(read, 0);
        const std::vector<RafRow> fresh = RafListBuilder::build(first, {});
        const std::vector<RafRow> cached = RafListBuilder::build(again, {});
        QCOMPARE(cached.size(), std::size_t(3));
        // Fresh and cached scans give the rows in the same order, so they are compared by index.
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            QCOMPARE(cached[i].file, fresh[i].file);
            QCOMPARE(cached[i].md5, fresh[i].md5);
            QCOMPARE(cached[i].lapTime, fresh[i].lapTime);
            QCOMPARE(cached[i].damage, fresh[i].damage);
            QCOMPARE(cached[i].filesize, fresh[i].filesize);
        }

        // Opened again from its file, the cache answers as before.
        cache.table().close();
        QVERIFY(cache.table().open());
        // Writing two.raf again gives it a new stamp, so the next scan reads just that file (read
        // == 1) and lists 0:59.000.
        QVERIFY(writeFile(raf(QStringLiteral("two.raf")), lap("XF GTI", "BL1", {59000}).data()));
        const std::vector<RafRow> rows = RafListBuilder::build(scan(&cache, &read), {});
        QCOMPARE(read, 1);
        QCOMPARE(rowOf(rows, QStringLiteral("two.raf"))->lapTime, QStringLiteral("0:59.000"));
        QCOMPARE(rowOf(rows, QStringLiteral("one.raf"))->lapTime, QStringLiteral("1:00.000"));
    }

    void findsTheLapsOfACarAndTrack()
    {
        QVERIFY(writeFile(raf(QStringLiteral("a.raf")), lap("XF GTI", "BL1", {90000}).data()));
        QVERIFY(writeFile(raf(QStringLiteral("b.raf")), lap("XF GTI", "BL1R", {90000}).data()));
        // A car with no entry in the car list; its laps are still found by that name.
        QVERIFY(writeFile(raf(QStringLiteral("c.raf")), lap("MOD~7", "BL1", {90000}).data()));
        // No splits, so no lap time; it still counts as the car's lap on the track.
        QVERIFY(writeFile(raf(QStringLiteral("d.raf")), lap("XF GTI", "BL1", {}).data()));
        // Written with version 3; the queries below expect it among no laps, so it is listed as
        // damaged.
        QVERIFY(writeFile(raf(QStringLiteral("e.raf")),
                          lap("XF GTI", "BL1", {90000}).rafVersion(3).data()));
        const std::vector<RafRow> rows = RafListBuilder::build(scan(nullptr), {});
        const auto files = [&rows](const std::vector<int> &found) {
            QStringList names;
            for (const int i : found)
                names.append(rows[std::size_t(i)].file);
            names.sort();
            return names;
        };
        // A lap without a time is still the car's lap on the track; a damaged file is none.
        QCOMPARE(files(RafRows::lapsOf(rows, QStringLiteral("xfg"), QStringLiteral("bl1"))),
                 (QStringList{QStringLiteral("a.raf"), QStringLiteral("d.raf")}));
        // The car by its full name with track code BL1R finds b.raf alone.
        QCOMPARE(files(RafRows::lapsOf(rows, QStringLiteral("XF GTI"), QStringLiteral("BL1R"))),
                 QStringList{QStringLiteral("b.raf")});
        QCOMPARE(files(RafRows::lapsOf(rows, QStringLiteral("mod~7"), QStringLiteral("BL1"))),
                 QStringList{QStringLiteral("c.raf")});

        // A single-player row names its car and track in full.
        SprRow spr;
        spr.car = QStringLiteral("XF GTI");
        spr.track = QStringLiteral("Blackwood GP Track");
        // The row's full names are looked up in the car and track lists written in init(), giving
        // the same a.raf and d.raf as the codes did.
        QCOMPARE(files(RafRows::lapsOf(rows, spr, m_reference, m_carInfo, m_trackInfo)),
                 (QStringList{QStringLiteral("a.raf"), QStringLiteral("d.raf")}));
        spr.car = QStringLiteral("FORMULA BMW");
        // A car the car list knows but with no lap gives nothing.
        QVERIFY(RafRows::lapsOf(rows, spr, m_reference, m_carInfo, m_trackInfo).empty());
        spr.car = QStringLiteral("MOD~7");
        // A car name absent from the car list still finds its own lap.
        QCOMPARE(files(RafRows::lapsOf(rows, spr, m_reference, m_carInfo, m_trackInfo)),
                 QStringList{QStringLiteral("c.raf")});
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestRafLaps)
#include "tst_raflaps.moc"
