// SPDX-License-Identifier: GPL-3.0-or-later
#include "RafBuilder.h"
#include "TestFiles.h"
#include "replay/RafFile.h"
#include "replay/ReferenceData.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The reader of the game's RAF laps: the header, the frames, and every file it refuses.
class TestRafReader final : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; QTemporaryDir deletes the directory and its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of a one-section car file written in initTestCase; each reader() call passes it so the
    // header read can map the car's full name to a code.
    QString m_carInfo;
    ReferenceData m_reference;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A fresh reader per call, sharing the member reference data and the car file path.
    RafReader reader() { return RafReader(m_reference, m_carInfo); }

    // A lap as the game writes it, BL1 in an XF GTI, with a few frames.
    static RafBuilder blackwoodLap()
    {
        RafBuilder lap = RafBuilder::straightLap(40, 5);
        lap.trackCode("BL1")
            .trackLength(3296.5f)
            .player("^1Demo ^7Racer")
            .car("XF GTI")
            .venue("Blackwood")
            .config("GP TRACK")
            .weather("Tarde Nublado/a")
            .version("0.7G")
            .hotlap(1)
            .splits({31330, 68650, 95860});
        return lap;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_carInfo = path(QStringLiteral("carinfo.ini"));
        // Must run before any read: it maps the full name XF GTI to the code XFG that
        // readsTheHeaderFields expects in h.car.
        QVERIFY(writeFile(m_carInfo, "[XFG]\nFullName=XF GTI\nCarCode=XFG\n"));
    }

    void readsTheHeaderFields()
    {
        const QString file = blackwoodLap().write(path(QStringLiteral("header.raf")));
        const RafRead read = reader().readHeader(file);
        QVERIFY2(read.ok(), qPrintable(read.reason));
        const RafHeader &h = read.lap.header;
        QCOMPARE(h.playerName, QStringLiteral("^1Demo ^7Racer"));
        QCOMPARE(h.carName, QStringLiteral("XF GTI"));
        QCOMPARE(h.car, QStringLiteral("XFG"));
        QCOMPARE(h.trackCode, QStringLiteral("BL1"));
        QCOMPARE(h.trackLength, 3296.5);
        QCOMPARE(h.venue, QStringLiteral("Blackwood"));
        QCOMPARE(h.configName, QStringLiteral("GP TRACK"));
        QCOMPARE(h.weather, QStringLiteral("Tarde Nublado/a"));
        QCOMPARE(h.gameVersion, QStringLiteral("0.7G"));
        QCOMPARE(h.hotlap, 1);
        QCOMPARE(h.wheels, 4);
        QCOMPARE(h.intervalMs, 10);
        QCOMPARE(h.blockCount, 5);
        QCOMPARE(h.splitsMs, (std::vector<qint32>{31330, 68650, 95860}));
        // The lap time is expected to equal the last of the three splits, 95860 ms.
        QCOMPARE(h.lapMs(), std::optional<qint32>(95860));
        // The catalogue's read fingerprints the file but loads no frame.
        QCOMPARE(read.lap.frames.size(), std::size_t(0));
        // 32 characters: an MD5 digest written as hex.
        QCOMPARE(read.md5.size(), 32);
        QVERIFY(read.stamp.regular);
    }

    // Names in the game's code pages decode as the replays' do; a car the reference data does
    // not know keeps its name; a split count past the four slots reads the four.
    void decodesNamesAndKeepsUnknownCars()
    {
        RafBuilder lap = blackwoodLap();
        lap.player("^C\xc8\xe2\xe0\xed").car("MOD~123").splits({1, 2, 3, 4}).splitCount(9);
        const RafRead read = reader().readHeader(lap.write(path(QStringLiteral("names.raf"))));
        QVERIFY2(read.ok(), qPrintable(read.reason));
        QCOMPARE(read.lap.header.playerName, QStringLiteral("Иван"));
        QCOMPARE(read.lap.header.car, QStringLiteral("MOD~123"));
        QCOMPARE(read.lap.header.splitsMs, (std::vector<qint32>{1, 2, 3, 4}));
    }

    void readsTheFrames()
    {
        RafBuilder lap = blackwoodLap();
        // Edited through a reference, so the written file carries these values; only frame 2
        // differs from the straight lap.
        RafBuilder::Frame &third = lap.frames()[2];
        third.throttle = 0.25f;
        third.brake = 0.75f;
        third.steer = -0.5f;
        third.clutch = 0.125f;
        // Gear 0 is the one gearText shows as R.
        third.gear = 0;
        third.y = -12.5;
        third.z = 3.25;
        third.engineSpeed = 737;
        const RafRead read = reader().readLap(lap.write(path(QStringLiteral("frames.raf"))));
        QVERIFY2(read.ok(), qPrintable(read.reason));
        const RafFrames &f = read.lap.frames;
        QCOMPARE(f.size(), std::size_t(5));
        QCOMPARE(f.throttle[2], 0.25f);
        QCOMPARE(f.brake[2], 0.75f);
        QCOMPARE(f.steer[2], -0.5f);
        QCOMPARE(f.clutch[2], 0.125f);
        QCOMPARE(f.gear[2], quint8(0));
        // Speed and distance come unchanged from straightLap(40, 5): at 10 ms a frame, 40 per
        // second moves 0.4 a frame, so frame 2 sits at 0.8 and frame 4 at 1.6.
        QCOMPARE(f.speed[2], 40.0f);
        QCOMPARE(f.distance[2], 0.8f);
        // Positions are metres × 65536 in the file.
        QVERIFY(std::abs(f.x[4] - 1.6) < 1.0 / 65536);
        QCOMPARE(f.y[2], -12.5);
        QCOMPARE(f.z[2], 3.25);
        QCOMPARE(f.engineSpeed[2], 737.0f);
        QCOMPARE(f.indexDistance[4], 1.6f);
        // timeOf(i) is i times the 10 ms interval, in seconds, so frame 4 is at 0.04.
        QCOMPARE(read.lap.timeOf(0), 0.0);
        QCOMPARE(read.lap.timeOf(4), 0.04);
        // The file's bytes read alike without a file.
        const RafRead parsed = RafFile::parse(lap.data());
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.lap.frames.x, f.x);
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A fresh builder per row, so each row damages exactly one field of an otherwise whole
        // lap.
        const auto lap = [] { return blackwoodLap(); };
        // 1024 + 5 × 192 bytes when whole.
        QTest::newRow("wrong magic")
            << lap().magic("LFSSPR").data() << QStringLiteral("not a RAF file");
        QTest::newRow("version 1")
            << lap().rafVersion(1).data() << QStringLiteral("RAF version 1; only version 2");
        QTest::newRow("no interval")
            << lap().interval(0).data() << QStringLiteral("an update interval of 0 ms");
        QTest::newRow("header too small for its fields")
            << lap().headerSize(100).data() << QStringLiteral("a header size of 100 bytes");
        QTest::newRow("block too small for its fields")
            << lap().blockSize(40).data() << QStringLiteral("a data block size of 40 bytes");
        QTest::newRow("negative block count")
            << lap().blockCount(-1).data() << QStringLiteral("a negative number of data blocks");
        QTest::newRow("more blocks than the file holds")
            << lap().blockCount(6).data()
            << QStringLiteral("cut short: the header accounts for 1024 + 6 × 192 = 2176 bytes, "
                              "the file holds 1984");
        // 1024 + 2147483647 × 192 is far past any 32-bit int; the row expects the same refusal as
        // any short file.
        QTest::newRow("a block count past any file")
            << lap().blockCount(0x7fffffff).data() << QStringLiteral("cut short");
        QTest::newRow("cut inside a block")
            << lap().truncate(1024 + 4 * 192 + 100).data() << QStringLiteral("cut short");
        QTest::newRow("bytes after the last block")
            << lap().data() + QByteArray(7, 'x') << QStringLiteral("too long");
        // The reason counts 188 bytes of header fields, fewer than the 1024-byte header, so a cut
        // at 150 is reported against those fields.
        QTest::newRow("cut inside the header fields")
            << lap().truncate(150).data()
            << QStringLiteral("cut short inside its header (150 of 188 bytes)");
        QTest::newRow("only the magic")
            << QByteArray("LFSRAF") << QStringLiteral("cut short inside its header");
        // An empty file fails on its magic, while six bytes of correct magic fail on length, so
        // the magic is checked before the header length.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("not a RAF file");
    }

    // The header read, the whole read and the bytes alone refuse alike, and load no frame.
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("damaged.raf"));
        QVERIFY(writeFile(file, bytes));
        // All three read paths get the same bytes; the reason is checked as a prefix, so short
        // texts such as "cut short" match the longer messages.
        const RafRead reads[] = {reader().readHeader(file), reader().readLap(file),
                                 RafFile::parse(bytes)};
        for (const RafRead &read : reads) {
            QCOMPARE(read.result, RafRead::Result::Refused);
            QVERIFY2(read.reason.startsWith(reason), qPrintable(read.reason));
            QCOMPARE(read.lap.frames.size(), std::size_t(0));
        }
    }

    void nothingToReadIsMissing()
    {
        // A path that does not exist and the temporary directory itself both count as Missing, not
        // Refused.
        for (const QString &file : {path(QStringLiteral("absent.raf")), m_dir.path()}) {
            QCOMPARE(reader().readHeader(file).result, RafRead::Result::Missing);
            QCOMPARE(reader().readLap(file).result, RafRead::Result::Missing);
        }
    }

    void namesGearsAndValidity()
    {
        // Gear codes: 0 is R, 1 is N, and any n from 2 up shows n − 1, so 7 is sixth gear.
        QCOMPARE(RafFile::gearText(0), QStringLiteral("R"));
        QCOMPARE(RafFile::gearText(1), QStringLiteral("N"));
        QCOMPARE(RafFile::gearText(2), QStringLiteral("1"));
        QCOMPARE(RafFile::gearText(7), QStringLiteral("6"));
        // Hotlap 0 is shown as a dash; 1 and 2 are named.
        QCOMPARE(RafFile::hotlapText(0), QStringLiteral("-"));
        QCOMPARE(RafFile::hotlapText(1), QStringLiteral("Legal"));
        QCOMPARE(RafFile::hotlapText(2), QStringLiteral("Illegal"));
    }
};

QTEST_GUILESS_MAIN(TestRafReader)
#include "tst_rafreader.moc"
