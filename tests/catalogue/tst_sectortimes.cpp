// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "catalogue/SectorTimes.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"

#include <QTemporaryDir>
#include <QTest>

using SectorTimes::Sectors;

namespace {

// Expected result for a lap that is kept: sector times in milliseconds and an empty problem text.
Sectors valid(const QList<qint64> &times)
{
    return Sectors{times, {}};
}

// Expected result for a lap that is left out: no sector times, only the problem text.
Sectors invalid(const QString &problem)
{
    return Sectors{{}, problem};
}

} // namespace

// QTest data columns can hold only types known to the meta-type system, so both result types are
// declared here.
Q_DECLARE_METATYPE(Sectors)
Q_DECLARE_METATYPE(std::optional<SectorTimes::Best>)

class TestSectorTimes final : public QObject
{
    Q_OBJECT

private slots:
    // The record's split texts as the reader writes them, against the header's count.
    void fromRecord_data()
    {
        QTest::addColumn<int>("splitCount");
        QTest::addColumn<QString>("splitTimes");
        QTest::addColumn<Sectors>("expected");

        // Split times are cumulative: 0:30.100, 1:06.480 and 1:32.900 give the sectors 30100,
        // 66480 - 30100 = 36380 and 92900 - 66480 = 26420 ms.
        QTest::newRow("two splits and the lap")
            << 3 << "0:30.100 1:06.480 1:32.900" << valid({30100, 36380, 26420});
        QTest::newRow("three splits and the lap")
            << 4 << "0:20.000 0:40.500 1:00.000 1:19.999" << valid({20000, 20500, 19500, 19999});
        QTest::newRow("the lap alone") << 1 << "1:32.900" << valid({92900});
        // Minutes are not capped at 59: 59:59.999 is 3599999 ms, and 61:00.000 minus that leaves
        // 60001.
        QTest::newRow("over an hour") << 2 << "59:59.999 61:00.000" << valid({3599999, 60001});
        // With a count of 3 but only two texts, one split is missing. The result then holds no
        // times at all, not the two it has.
        QTest::newRow("a split left at zero")
            << 3 << "0:30.100 1:32.900" << invalid("it lacks 1 of its 3 split times");
        QTest::newRow("no lap") << 3 << "" << invalid("no lap time");
        // A count of zero yields "no lap time" whether or not any text is given, as the "splits
        // without a count" row also checks.
        QTest::newRow("no split count") << 0 << "" << invalid("no lap time");
        // A damaged cache row may carry any count: nothing is made to its size.
        QTest::newRow("a count past any header")
            << 2147483647 << "1:32.900"
            << invalid("it lacks 2147483646 of its 2147483647 split times");
        QTest::newRow("splits without a count") << 0 << "1:32.900" << invalid("no lap time");
        // Each split must be strictly later than the one before. The last row shows that an equal
        // time fails too, here the lap against the last split.
        QTest::newRow("split before the one before it")
            << 3 << "0:40.000 0:30.000 1:32.900"
            << invalid("split 2 (0:30.000) is not after split 1 (0:40.000)");
        QTest::newRow("lap equal to the last split")
            << 3 << "0:30.100 1:06.480 1:06.480"
            << invalid("split 3 (1:06.480) is not after split 2 (1:06.480)");
    }

    void fromRecord()
    {
        QFETCH(int, splitCount);
        QFETCH(QString, splitTimes);
        QFETCH(Sectors, expected);
        const Sectors sectors = SectorTimes::fromRecord(splitCount, splitTimes);
        QCOMPARE(sectors.problem, expected.problem);
        QCOMPARE(sectors.times, expected.times);
    }

    // From the header bytes through the reader's record: a split the game left at zero drops
    // out of the texts, and is still noticed.
    void fromHeaderBytes_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<qint64>("lap");

        // Without a numSplits call, the three written splits give the lap 1:32.900, the last of
        // them.
        QTest::newRow("whole") << ReplayBuilder::spr()
                                      .split(1, 0, 30, 10, 0)
                                      .split(2, 1, 6, 48, 0)
                                      .split(3, 1, 32, 90, 0)
                                      .data()
                               << QString() << qint64(92900);
        // Split 2 is never written, so it stays zero and the reader leaves it out of the texts.
        // The count of 3 still reveals the gap, and lap() gives 0 for the rejected record.
        QTest::newRow("second split zero") << ReplayBuilder::spr()
                                                  .numSplits(3)
                                                  .split(1, 0, 30, 10, 0)
                                                  .split(3, 1, 32, 90, 0)
                                                  .data()
                                           << "it lacks 1 of its 3 split times" << qint64(0);
        // With a count of 2, the lap is taken at the second split, 1:06.480, and the third written
        // split is ignored.
        QTest::newRow("count below the splits written") << ReplayBuilder::spr()
                                                               .numSplits(2)
                                                               .split(1, 0, 30, 10, 0)
                                                               .split(2, 1, 6, 48, 0)
                                                               .split(3, 1, 32, 90, 0)
                                                               .data()
                                                        << QString() << qint64(66480);
    }

    void fromHeaderBytes()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, problem);
        QFETCH(qint64, lap);

        // The header goes to a real file because the reader takes a path. The file is closed
        // before reading so that every byte is on disk.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("lap.spr")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(header) == header.size());
        file.close();
        ReferenceData reference;
        const SprFileRead read =
            SprHeaderReader(reference, dir.filePath(QStringLiteral("trackinfo.ini")))
                .read(file.fileName());
        // The reader's output is parsed back into a record, so the sectors come from the stored
        // split texts and not from the header bytes.
        const std::optional<SprRecord> record = SprRecord::fromText(read.record);
        QVERIFY(record);
        const Sectors sectors = SectorTimes::fromRecord(record->numSplits, record->splitTimes);
        QCOMPARE(sectors.problem, problem);
        // lap() gives the whole lap time, 92900 here for sectors 30100, 36380 and 26420, and 0
        // when the record was rejected.
        QCOMPARE(sectors.lap(), lap);
    }

    void best_data()
    {
        QTest::addColumn<QList<Sectors>>("laps");
        QTest::addColumn<std::optional<SectorTimes::Best>>("expected");

        // Lap 1 is the fastest lap; lap 0 holds the best first sector, lap 2 the others.
        QTest::newRow("sectors from three laps")
            << QList<Sectors>{valid({30000, 36500, 26500}), valid({30100, 36380, 26420}),
                              valid({30200, 36300, 26400})}
            << std::optional<SectorTimes::Best>({{30000, 36300, 26400}, {0, 2, 2}, 92700, 1});
        // With equal times everywhere, every holder and the fastest lap are lap 0.
        QTest::newRow("equal times stay with the first lap")
            << QList<Sectors>{valid({30000, 40000}), valid({30000, 40000})}
            << std::optional<SectorTimes::Best>({{30000, 40000}, {0, 0}, 70000, 0});
        // Lap 2 has three sectors against the two of laps 1 and 3, and it is ignored although each
        // of its times is lower. Laps 1 and 3 both total 70000, so lap 1 is fastest. Holder
        // indexes stay those of the input list, counting the left-out lap 0.
        QTest::newRow("laps left out count for nothing")
            << QList<Sectors>{invalid("no lap time"), valid({30000, 40000}),
                              valid({1000, 2000, 3000}), valid({31000, 39000})}
            << std::optional<SectorTimes::Best>({{30000, 39000}, {1, 3}, 69000, 1});
        // When no lap is valid there is no best at all, rather than a best with empty sectors.
        QTest::newRow("no lap to count")
            << QList<Sectors>{invalid("no lap time")} << std::optional<SectorTimes::Best>();
    }

    void best()
    {
        QFETCH(QList<Sectors>, laps);
        QFETCH(std::optional<SectorTimes::Best>, expected);
        const std::optional<SectorTimes::Best> best = SectorTimes::best(laps);
        // has_value is compared first, so an empty result is never dereferenced below.
        QCOMPARE(best.has_value(), expected.has_value());
        if (!best)
            return;
        QCOMPARE(best->sectors, expected->sectors);
        QCOMPARE(best->holders, expected->holders);
        QCOMPARE(best->theoretical, expected->theoretical);
        QCOMPARE(best->fastestLap, expected->fastestLap);
    }

    void recordLap_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QList<qint64>>("splits");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("splitCount");
        QTest::addColumn<Sectors>("sectors");

        // The time comes as a millisecond text and the splits as cumulative times, so two splits
        // and the lap make a count of 3: 30100, 66480 - 30100 = 36380 and 92900 - 66480 = 26420.
        QTest::newRow("with splits")
            << "92900" << QList<qint64>{30100, 66480} << true << 3 << valid({30100, 36380, 26420});
        // A known record with no splits has a count of 0 and a problem text instead of sector
        // times.
        QTest::newRow("without splits")
            << "88000" << QList<qint64>{} << true << 0 << invalid("no split times are kept for it");
        // The lap, 60000, comes before the second split, 61000, so the lap fails the order check
        // as split 3.
        QTest::newRow("splits past the lap")
            << "60000" << QList<qint64>{30000, 61000} << true << 3
            << invalid("split 3 (1:00.000) is not after split 2 (1:01.000)");
        // A time of "-" means no record is known. The given splits are then not used, and the
        // count stays 0.
        QTest::newRow("no record")
            << "-" << QList<qint64>{30100} << false << 0 << invalid("no world record is kept");
    }

    void recordLap()
    {
        QFETCH(QString, time);
        QFETCH(QList<qint64>, splits);
        QFETCH(Sectors, sectors);
        const SectorTimes::RecordLap record =
            SectorTimes::recordLap(time, QStringLiteral("holder"), splits);
        QTEST(record.known, "known");
        QTEST(record.splitCount, "splitCount");
        QCOMPARE(record.sectors.times, sectors.times);
        QCOMPARE(record.sectors.problem, sectors.problem);
    }

    void largestGroup_data()
    {
        QTest::addColumn<QList<SectorTimes::Key>>("keys");
        QTest::addColumn<QList<int>>("group");

        // A key is car, track and split count. "fewer" differs from "xfg" only in its count, so
        // the two form separate groups.
        const SectorTimes::Key xfg{"XF GTI", "Blackwood GP Track", 3};
        const SectorTimes::Key fewer{"XF GTI", "Blackwood GP Track", 2};
        const SectorTimes::Key fxo{"FXO TURBO", "Blackwood GP Track", 3};
        QTest::newRow("all alike") << QList<SectorTimes::Key>{xfg, xfg, xfg} << QList<int>{0, 1, 2};
        // "xfg" appears twice, at 1 and 3, and wins over "fxo", which comes first but appears only
        // once.
        QTest::newRow("the most win over the first")
            << QList<SectorTimes::Key>{fxo, xfg, fewer, xfg} << QList<int>{1, 3};
        // Both keys appear twice, and the group whose first member comes earlier, "fewer" at 0,
        // wins.
        QTest::newRow("a tie goes to the first")
            << QList<SectorTimes::Key>{fewer, xfg, xfg, fewer} << QList<int>{0, 3};
        // When every key stands alone, the group is the first row only.
        QTest::newRow("nothing shared")
            << QList<SectorTimes::Key>{xfg, fewer, fxo} << QList<int>{0};
        QTest::newRow("none") << QList<SectorTimes::Key>{} << QList<int>{};
    }

    void largestGroup()
    {
        QFETCH(QList<SectorTimes::Key>, keys);
        QTEST(SectorTimes::largestGroup(keys), "group");
    }

    void gapText_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("reference");
        QTest::addColumn<QString>("gap");

        // The gap is time minus reference. 92900 - 92500 gives +400 ms, and 30000 - 92500 gives
        // -62500 ms, shown as -1:02.500. An equal time has no sign.
        QTest::newRow("slower") << qint64(92900) << qint64(92500) << "+0:00.400";
        QTest::newRow("faster by over a minute") << qint64(30000) << qint64(92500) << "-1:02.500";
        QTest::newRow("equal") << qint64(92500) << qint64(92500) << "0:00.000";
    }

    void gapText()
    {
        QFETCH(qint64, time);
        QFETCH(qint64, reference);
        QTEST(SectorTimes::gapText(time, reference), "gap");
    }
};

QTEST_GUILESS_MAIN(TestSectorTimes)
#include "tst_sectortimes.moc"
