// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "RafBuilder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 40 m/s, a frame every 10 ms: 0.4 m a frame, 300 frames, 120 m.
RafBuilder straight(const QByteArray &track = "BL1")
{
    // 300 frames at 40 m/s. The splits that follow give a lap time of 1:35.860, which
    // printsTheHeader expects together with the split text and "Illegal" for the hotlap value.
    RafBuilder lap = RafBuilder::straightLap(40, 300);
    lap.trackCode(track)
        .trackLength(3296.5f)
        .player("^1Demo ^7Racer")
        .car("XF GTI")
        .version("0.7G")
        .hotlap(2)
        .splits({31330, 68650, 95860});
    return lap;
}

} // namespace

// The commands of the RAF laps, run as a process with a data folder of its own.
class TestCliRaf final : public QObject
{
    Q_OBJECT

private:
    // Never changed. run() copies it, so every call starts from the same runner.
    ProcessRunner m_cli = ProcessRunner::cli();
    QTemporaryDir m_dir;
    QString m_game;
    QString m_lap;
    QString m_slower;

    // All runs share the "config" home, so the search in listsTheLaps can read the cache filled by
    // the listing before it.
    ProcessRun run(const QStringList &arguments)
    {
        return ProcessRunner(m_cli)
            .withConfigHome(m_dir.filePath(QStringLiteral("config")))
            .withCLocale()
            .run(arguments);
    }

    // Drops the empty piece after the final LF, as in the other CLI tests.
    static QStringList lines(const ProcessRun &run)
    {
        QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        if (lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

private slots:
    // Writes three laps: fast.raf, slower.raf with a stop in it, and cut.raf, which ends early.
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")), false);
        m_lap = straight().write(m_game + QStringLiteral("data/raf/fast.raf"));
        QVERIFY(!m_lap.isEmpty());
        // Half a second standing after 39.6 m.
        RafBuilder slower = straight();
        // Frame 99 is at 99 × 0.4 = 39.6 m. Fifty copies inserted after it add 50 × 10 ms = 0.5 s
        // standing, and the 0.500 deltas in comparesTwoLaps rely on that.
        const RafBuilder::Frame standing = slower.frames().at(99);
        for (int i = 0; i < 50; ++i)
            slower.frames().insert(100, standing);
        m_slower = slower.write(m_game + QStringLiteral("data/raf/slower.raf"));
        QVERIFY(!m_slower.isEmpty());
        // 2000 bytes is far below the 1024 + 300 × 192 = 58624 that the header accounts for, so
        // this file is refused as cut short.
        QVERIFY(writeFile(m_game + QStringLiteral("data/raf/cut.raf"),
                          straight().truncate(2000).data()));
    }

    // The colour codes ^1 and ^7 are dropped from the player name, the car is shown by its code,
    // and the last split is printed as the lap time.
    void printsTheHeader()
    {
        const ProcessRun out = run({QStringLiteral("raf"), m_lap});
        QCOMPARE(out.exitCode, 0);
        QCOMPARE(lines(out), (QStringList{
                                 "Player\tDemo Racer",
                                 "Car\tXFG",
                                 "Track\tBL1",
                                 "Game Version\t0.7G",
                                 "Lap Time\t1:35.860",
                                 "Split 1\t0:31.330",
                                 "Split 2\t1:08.650",
                                 "Hotlap\tIllegal",
                                 "Interval\t10 ms",
                                 "Frames\t300",
                                 "Track Length\t3296.5 m",
                             }));
    }

    // raf and trace are checked against the same three cases. A file that cannot be used exits
    // with 1, and a wrong command line with 2.
    void refusesWhatIsNoLap_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString cut = m_game + QStringLiteral("data/raf/cut.raf");
        const QString absent = m_game + QStringLiteral("data/raf/absent.raf");
        for (const char *command : {"raf", "trace"}) {
            const QString name = QLatin1String(command);
            QTest::addRow("%s: damaged", command)
                << QStringList{name, cut} << 1
                << cut + QStringLiteral(": cut short: the header accounts for 1024 + 300 × 192");
            QTest::addRow("%s: absent", command)
                << QStringList{name, absent} << 1 << absent + QStringLiteral(": no such file");
            QTest::addRow("%s: no file", command) << QStringList{name} << 2 << name + " takes";
        }
        QTest::newRow("raf: two files") << QStringList{"raf", m_lap, m_lap} << 2 << "raf takes";
        QTest::newRow("delta: one damaged")
            << QStringList{"delta", m_lap, cut} << 1 << cut + QStringLiteral(": cut short");
        QTest::newRow("delta: other tracks")
            << QStringList{"delta", m_lap, straight("AS1").write(m_dir.filePath("as1.raf"))} << 1
            << "the laps are of different tracks (BL1 and AS1)";
        QTest::newRow("delta: one file") << QStringList{"delta", m_lap} << 2 << "delta takes";
        QTest::newRow("delta: three files")
            << QStringList{"delta", m_lap, m_lap, m_lap} << 2 << "unexpected argument";
        // 0 and 0.05 are below the range, -10 and 10001 lie outside it, and "ten" and "nan" are no
        // usable numbers.
        for (const QString &step :
             {QStringLiteral("0"), QStringLiteral("0.05"), QStringLiteral("-10"),
              QStringLiteral("10001"), QStringLiteral("ten"), QStringLiteral("nan")})
            QTest::addRow("--step %s", qPrintable(step))
                << QStringList{"trace", m_lap, "--step", step} << 2
                << "--step takes a distance in metres from 0.1 to 10000";
        QTest::newRow("--step without a value")
            << QStringList{"delta", m_lap, m_lap, "--step"} << 2 << "--step takes";
        QTest::newRow("unknown option")
            << QStringList{"trace", m_lap, "--steps", "5"} << 2 << "unexpected argument";
    }

    // Every refusal leaves stdout empty, and stderr starts with the program's prefix and then the
    // message.
    void refusesWhatIsNoLap()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ProcessRun out = run(arguments);
        QCOMPARE(out.exitCode, exitCode);
        QVERIFY(out.out.isEmpty());
        QVERIFY2(QString::fromUtf8(out.err).startsWith(QStringLiteral("tarvane-cli: ") + message),
                 out.err.constData());
    }

    // The last frame is at 299 × 0.4 = 119.6 m, so steps of 10 m end at 110 m: 12 rows under the
    // header. At 40 m/s, 40 m takes 1.000 s and the speed is 144.0 km/h.
    void tracesTheLap()
    {
        const ProcessRun out = run({QStringLiteral("trace"), m_lap});
        QCOMPARE(out.exitCode, 0);
        const QStringList printed = lines(out);
        // 0 to 110 m in steps of 10 m under the header.
        QCOMPARE(printed.size(), 13);
        QCOMPARE(printed.at(0),
                 QStringLiteral("Distance\tTime\tSpeed\tThrottle\tBrake\tGear\tX\tY"));
        QCOMPARE(printed.at(1), QStringLiteral("0.00\t0.000\t144.0\t1.000\t0.000\t4\t0.00\t0.00"));
        QCOMPARE(printed.at(5),
                 QStringLiteral("40.00\t1.000\t144.0\t1.000\t0.000\t4\t40.00\t0.00"));
        QCOMPARE(printed.at(12),
                 QStringLiteral("110.00\t2.750\t144.0\t1.000\t0.000\t4\t110.00\t0.00"));

        // Steps of 0.5 m cover 0 to 119.5 m, which is 240 rows. The fifth row is 2.00 m, reached
        // after 2 / 40 = 0.050 s.
        const QStringList fine = lines(
            run({QStringLiteral("trace"), m_lap, QStringLiteral("--step"), QStringLiteral("0.5")}));
        QCOMPARE(fine.size(), 1 + 240);
        QCOMPARE(fine.at(5).section(QLatin1Char('\t'), 0, 1), QStringLiteral("2.00\t0.050"));
    }

    // A lap against itself gives 0.000 at every one of the 12 distances.
    void comparesTwoLaps()
    {
        const ProcessRun same = run({QStringLiteral("delta"), m_lap, m_lap});
        QCOMPARE(same.exitCode, 0);
        const QStringList zero = lines(same);
        QCOMPARE(zero.size(), 13);
        QCOMPARE(zero.at(0), QStringLiteral("Distance\tDelta"));
        for (const QString &line : zero.mid(1))
            QCOMPARE(line.section(QLatin1Char('\t'), 1), QStringLiteral("0.000"));

        // Up to 39.6 m both laps match, so 0 and 20 m show 0.000. From 40 m on the second lap lags
        // by the 0.5 s it stood still. The last row is 100 m, because 120 m is never reached.
        const QStringList behind = lines(run({QStringLiteral("delta"), m_lap, m_slower,
                                              QStringLiteral("--step"), QStringLiteral("20")}));
        QCOMPARE(behind,
                 (QStringList{"Distance\tDelta", "0.00\t0.000", "20.00\t0.000", "40.00\t0.500",
                              "60.00\t0.500", "80.00\t0.500", "100.00\t0.500"}));
        // Swapping the laps flips the sign, since the delta is the second lap's time minus the
        // first's.
        const QStringList ahead = lines(run({QStringLiteral("delta"), m_slower, m_lap,
                                             QStringLiteral("--step"), QStringLiteral("20")}));
        QCOMPARE(ahead.at(3), QStringLiteral("40.00\t-0.500"));
    }

    // Header plus fast, slower and cut gives four lines. Rows are keyed by the File column, index
    // 1.
    void listsTheLaps()
    {
        const QStringList listed = lines(run({QStringLiteral("list"), QStringLiteral("raf"),
                                              QStringLiteral("--game-folder"), m_game}));
        QCOMPARE(listed.size(), 4);
        QCOMPARE(listed.at(0), QStringLiteral("MD5\tFile\tFilesize\tDate\tNotes\tFavourite\t"
                                              "PlayerName\tCar\tTrack\tLapTime\tSplits\tHotlap\t"
                                              "Version\tDamage"));
        QHash<QString, QStringList> rows;
        for (const QString &line : listed.mid(1))
            rows.insert(line.section(QLatin1Char('\t'), 1, 1), line.split(QLatin1Char('\t')));
        const QStringList cut = rows.value(QStringLiteral("cut.raf"));
        QCOMPARE(cut.size(), 14);
        // Damage is the last of the 14 columns. The cut lap has no car (index 7), though it keeps
        // all its cells.
        QVERIFY2(cut.at(13).startsWith(QStringLiteral("cut short")), qPrintable(cut.at(13)));
        QCOMPARE(cut.at(7), QString());
        const QStringList fast = rows.value(QStringLiteral("fast.raf"));
        QCOMPARE(fast.size(), 14);
        // The listed size is 1024 + 300 × 192 = 58624 bytes.
        QCOMPARE(fast.at(2), QString::number(1024 + 300 * 192));
        // From PlayerName on: the cleaned name, the car and track codes and the lap time, the
        // first two splits joined by a space, the hotlap value, the version, and an empty Damage
        // cell.
        QCOMPARE(fast.mid(6), (QStringList{"Demo Racer", "XFG", "BL1", "1:35.860",
                                           "0:31.330 1:08.650", "Illegal", "0.7G", ""}));

        // The search keeps the laps whose texts hold every word; a second listing is the same
        // from the cache.
        const QStringList found = lines(
            run({QStringLiteral("list"), QStringLiteral("raf"), QStringLiteral("--game-folder"),
                 m_game, QStringLiteral("--search"), QStringLiteral("SLOWER xf gti")}));
        // Only slower.raf holds "slower", and the search ignores case, so one row follows the
        // header.
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(1).section(QLatin1Char('\t'), 1, 1), QStringLiteral("slower.raf"));
        // The cache file lies under the shared "config" home set by run().
        QVERIFY(QFileInfo::exists(
            m_dir.filePath(QStringLiteral("config/.vnk/Tarvane/DB/RAFCache.dat"))));
    }
};

QTEST_GUILESS_MAIN(TestCliRaf)
#include "tst_cliraf.moc"
