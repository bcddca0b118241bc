// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderRig.h"
#include "ReplayBuilder.h"
#include "replay/SprHeaderReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Hex MD5 of the whole file, or an empty string if it cannot be opened; the last line of a record
// is expected to equal it.
QString md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

} // namespace

class TestSprReader final : public QObject
{
    Q_OBJECT

private:
    // Shared by every test. Tests reuse file names such as "short.spr", so each write replaces the
    // file a previous row left.
    QTemporaryDir m_dir;
    // Path of the track info written in initTestCase and passed to each reader; full track names
    // such as "Blackwood GP Track" come from it.
    QString m_trackInfo;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A fresh reader with its own fakes for each test.
    struct Reader
    {
        // RecordingCache keeps the lookups made, the rows written and any rows a test inserts; it
        // is declared before rig, which is built on it.
        RecordingCache cache;
        ReaderRig rig;
        explicit Reader(const QString &trackInfo) : rig(cache, trackInfo) {}
        // Returns the record text, one field per line, or an empty string for a file that is not
        // read.
        QString read(const QString &file, bool useCache)
        {
            return rig.scanner.readSprRecord(file, useCache);
        }
    };

    // Always reads uncached. A full record splits into 20 lines: the path at index 0 and the MD5
    // at index 19.
    QStringList readLines(const QString &file)
    {
        Reader r(m_trackInfo);
        return r.read(file, false).split(QLatin1Char('\n'));
    }

private slots:
    // Written once, since every test's reader needs the track info.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_trackInfo = writeTrackInfo(m_dir.path());
    }

    // The record's fields, from index 0: path, hotlap verdict, username, car, version, track,
    // config, reversed, weather, best lap, split count, full track name, best lap time, split
    // times, wind, car count, skill, lap count, player name, MD5. The player name keeps its ^
    // codes as written.
    void wholeRecord()
    {
        const QString file = ReplayBuilder::spr()
                                 .laps(101)
                                 .skill(3)
                                 .wind(2)
                                 .hlvc(1)
                                 .version("0.6B")
                                 .track("Blackwood")
                                 .username("driver")
                                 .car("XF GTI")
                                 .config(2)
                                 .reversed(1)
                                 .weather(1)
                                 .numCars(12)
                                 .bestLap(3)
                                 .numSplits(2)
                                 .split(1, 0, 45, 12, 0)
                                 .split(2, 1, 32, 90, 0)
                                 .playerName("^1Dri^7ver")
                                 .write(path(QStringLiteral("driver_BL2R_XFG_132900.spr")));

        const QStringList lines = readLines(file);
        // Split 2 is 1 minute, 32 seconds and 90 hundredths, giving "1:32.900"; with a split count
        // of 2 this is also the best lap time.
        const QStringList expected{file,         "1",
                                   "driver",     "XF GTI",
                                   "0.6B",       "Blackwood",
                                   "2",          "1",
                                   "1",          "3",
                                   "2",          "Blackwood Rallycross Reversed",
                                   "1:32.900",   "0:45.120 1:32.900",
                                   "2",          "12",
                                   "3",          "101",
                                   "^1Dri^7ver", md5Of(file)};
        QCOMPARE(lines, expected);
    }

    // The split count names the lap; slots above it are ignored, whatever they hold.
    void splits_data()
    {
        using S = QList<int>;
        // As the rows show, a group prints as minutes, then seconds in two digits, then the third
        // byte in two digits followed by the fourth: {0,58,12,3} gives 0:58.123, and {1,23,45,12}
        // gives 1:23.4512.
        QTest::addColumn<QList<int>>("bytes"); // four groups of four
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("bestLapTime");
        QTest::addColumn<QString>("splitTimes");
        QTest::newRow("two splits")
            << (S{0, 58, 12, 3} + S{1, 57, 98, 7} + S(8, 0)) << 2 << "1:57.987"
            << "0:58.123 1:57.987";
        QTest::newRow("first unrecorded") << (S(4, 0) + S{1, 2, 0, 0} + S(8, 0)) << 2 << "1:02.000"
                                          << " 1:02.000";
        QTest::newRow("none") << S(16, 0) << 1 << "-"
                              << "";
        QTest::newRow("all four") << (S{0, 20, 0, 1} + S{0, 40, 0, 2} + S{1, 0, 0, 3} +
                                      S{1, 20, 0, 4})
                                  << 4 << "1:20.004"
                                  << "0:20.001 0:40.002 1:00.003 1:20.004";
        QTest::newRow("gap in the middle")
            << (S{0, 20, 0, 1} + S(4, 0) + S{1, 0, 0, 3} + S(4, 0)) << 3 << "1:00.003"
            << "0:20.001 1:00.003";
        QTest::newRow("only the last") << (S(12, 0) + S{1, 30, 0, 0}) << 4 << "1:30.000"
                                       << " 1:30.000";
        QTest::newRow("wide thousandths") << (S{1, 23, 45, 12} + S(12, 0)) << 1 << "1:23.4512"
                                          << "1:23.4512";
        QTest::newRow("unused slot above the count")
            << (S{0, 45, 12, 0} + S{1, 32, 90, 0} + S{0, 5, 0, 0} + S(4, 0)) << 2 << "1:32.900"
            << "0:45.120 1:32.900";
        // A count that names an all-zero slot, or that is 0 or above four, gives "-" for the best
        // lap time; in the last two cases the split times are empty as well.
        QTest::newRow("count names an empty slot") << (S{0, 45, 12, 0} + S(12, 0)) << 2 << "-"
                                                   << "0:45.120";
        QTest::newRow("no count") << (S{0, 45, 12, 0} + S{1, 32, 90, 0} + S(8, 0)) << 0 << "-"
                                  << "";
        QTest::newRow("count above four")
            << (S{0, 45, 12, 0} + S{1, 32, 90, 0} + S(8, 0)) << 5 << "-"
            << "";
    }
    void splits()
    {
        QFETCH(QList<int>, bytes);
        QFETCH(int, count);
        QFETCH(QString, bestLapTime);
        QFETCH(QString, splitTimes);
        ReplayBuilder b = ReplayBuilder::spr().bestLap(1).hlvc(1).numSplits(count);
        for (int i = 0; i < bytes.size(); ++i)
            b.byteAt(136 + i, bytes.at(i));
        const QStringList lines = readLines(b.write(path(QStringLiteral("splits.spr"))));
        // Whatever the split bytes hold, the record keeps its 20 lines.
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.at(12), bestLapTime);
        QCOMPARE(lines.at(13), splitTimes);
        // Whatever the split count, the game's own hotlap verdict stands.
        QCOMPARE(lines.at(1), QStringLiteral("1"));
    }

    // The short code at offset 24 names the configuration; the name rule is the fallback.
    void trackByShortCode_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("code wins over the name's config")
            << QByteArray("BL2R") << QByteArray("Blackwood") << "Blackwood Rallycross Reversed";
        QTest::newRow("code with an empty name")
            << QByteArray("BL2") << QByteArray() << "Blackwood Rallycross";
        QTest::newRow("code with a name written otherwise")
            << QByteArray("AU2") << QByteArray("Autocross Area") << "Autocross Skid Pad";
        // The code is matched in any letter case, and it overrides the name even when the name is
        // a junk "x".
        QTest::newRow("lower case code")
            << QByteArray("bl2r") << QByteArray("x") << "Blackwood Rallycross Reversed";
        // An unknown code falls back to the name rule, where config 1 gives the GP track.
        QTest::newRow("unknown code, name rule")
            << QByteArray("ZZ9") << QByteArray("Blackwood") << "Blackwood GP Track";
        QTest::newRow("no code, name rule")
            << QByteArray() << QByteArray("Blackwood") << "Blackwood GP Track";
    }
    void trackByShortCode()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, name);
        QFETCH(QString, fullName);
        const QString file = ReplayBuilder::spr()
                                 .textAt(24, 4, code)
                                 .track(name)
                                 .config(1)
                                 .write(path(QStringLiteral("code.spr")));
        QCOMPARE(readLines(file).at(11), fullName);
    }

    // As the rows show, the hlvc byte passes through when there is a best lap (1 stays 1, 2 stays
    // 2), and with no best lap the verdict is 0 whatever the byte.
    void hlvc_data()
    {
        QTest::addColumn<int>("hlvcByte");
        QTest::addColumn<int>("bestLap");
        QTest::addColumn<QString>("isHLVC");
        QTest::newRow("valid lap") << 1 << 3 << "1";
        QTest::newRow("no best lap") << 1 << 0 << "0";
        QTest::newRow("invalid, no best lap") << 3 << 0 << "0";
        QTest::newRow("custom kept") << 2 << 5 << "2";
    }
    void hlvc()
    {
        QFETCH(int, hlvcByte);
        QFETCH(int, bestLap);
        QFETCH(QString, isHLVC);
        const QStringList lines =
            readLines(ReplayBuilder::spr().hlvc(hlvcByte).bestLap(bestLap).write(
                path(QStringLiteral("hlvc.spr"))));
        QCOMPARE(lines.at(1), isHLVC);
        // The best lap number is reported as written.
        QCOMPARE(lines.at(9), QString::number(bestLap));
    }

    // The name is matched in upper case too: "AUTOCROSS" with config 2 gives the skid pad, and the
    // reversed flag adds nothing to that name.
    void autocrossConfiguration()
    {
        const QStringList lines = readLines(ReplayBuilder::spr()
                                                .track("AUTOCROSS")
                                                .config(2)
                                                .reversed(1)
                                                .write(path(QStringLiteral("au.spr"))));
        QCOMPARE(lines.at(11), QStringLiteral("Autocross Skid Pad"));
    }

    // The username's 0x80 byte reads as the euro sign. In the player name, ^C and ^E switch the
    // code page for the bytes after them and are left out of the text.
    void codePageTexts()
    {
        const QString file = ReplayBuilder::spr()
                                 .username("\x80uro")
                                 .playerName("^C\xc8\xe2\xe0\xed ^E\xc8\x65\xf8ovsk\xfd")
                                 .write(path(QStringLiteral("pages.spr")));
        const QStringList lines = readLines(file);
        QCOMPARE(lines.at(2), QStringLiteral("€uro"));
        QCOMPARE(lines.at(18), QStringLiteral("Иван Čeřovský"));
    }

    void texts()
    {
        const QString file = ReplayBuilder::spr()
                                 .username(QByteArray(32, 'u'))      // fills its width, no NUL
                                 .car(QByteArray("XR GT\0junk", 10)) // value ends at the NUL
                                 .track("Blackwood\nInjected")       // a line feed would add a line
                                 .playerName("J\xF6rg\t^3Tab")       // Latin-1, TAB ends it too
                                 .version("0.7F")
                                 .write(path(QStringLiteral("texts.spr")));
        const QStringList lines = readLines(file);
        QCOMPARE(lines.size(), 20);
        // A username that fills all 32 bytes with no NUL is kept whole.
        QCOMPARE(lines.at(2), QString(32, QLatin1Char('u')));
        QCOMPARE(lines.at(3), QStringLiteral("XR GT"));
        QCOMPARE(lines.at(4), QStringLiteral("0.7F"));
        // The track value ends at the line feed, so only "Blackwood" is kept.
        QCOMPARE(lines.at(5), QStringLiteral("Blackwood"));
        QCOMPARE(lines.at(18), QString::fromLatin1("J\xF6rg"));
    }

    // Every number past the end reads -1 and every text past the end is empty; a cut header
    // has no lap and so no valid hotlap, whatever its bytes say.
    void shortFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected"); // lines 1 to 18
        // Six bytes leave only the magic: every number reads -1, every text is empty, and the best
        // lap time is "-".
        QTest::newRow("magic only")
            << 6 << QStringList{"0",  "", "",  "", "",   "-1", "-1", "-1", "-1",
                                "-1", "", "-", "", "-1", "-1", "-1", "-1", ""};
        // Cut at byte 100: fields wholly before the cut are read, the car is cut to "XF G", and
        // fields past it read -1 or empty.
        QTest::newRow("cut inside the car")
            << 100
            << QStringList{"0",  "driver", "XF G", "0.6B", "Blackwood", "-1", "-1", "-1", "-1",
                           "-1", "",       "-",    "",     "1",         "-1", "2",  "5",  ""};
        // Cut inside split 2: the header fields are all read, but the best lap time is "-", the
        // split times are empty and the verdict is 0 although the hlvc byte is 1.
        QTest::newRow("cut inside split 2") << 142 << QStringList{"0",
                                                                  "driver",
                                                                  "XF GTI",
                                                                  "0.6B",
                                                                  "Blackwood",
                                                                  "1",
                                                                  "0",
                                                                  "0",
                                                                  "3",
                                                                  "2",
                                                                  "Blackwood GP Track",
                                                                  "-",
                                                                  "",
                                                                  "1",
                                                                  "7",
                                                                  "2",
                                                                  "5",
                                                                  ""};
    }
    void shortFile()
    {
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        const QString file = ReplayBuilder::spr()
                                 .laps(5)
                                 .skill(2)
                                 .wind(1)
                                 .hlvc(1)
                                 .version("0.6B")
                                 .track("Blackwood")
                                 .username("driver")
                                 .car("XF GTI")
                                 .config(1)
                                 .numCars(7)
                                 .bestLap(3)
                                 .numSplits(2)
                                 .split(1, 0, 45, 12, 0)
                                 .split(2, 0, 58, 30, 0)
                                 .playerName("Driver")
                                 .truncate(size)
                                 .write(path(QStringLiteral("short.spr")));
        QCOMPARE(QFileInfo(file).size(), qint64(size));
        Reader r(m_trackInfo);
        // Read with the cache flag on, to show that a cut file still counts as a good read.
        const QStringList lines = r.read(file, true).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.mid(1, 18), expected);
        // The fingerprint is of the cut file as it lies on disk.
        QCOMPARE(lines.at(19), md5Of(file));
        // Built and cached all the same.
        QCOMPARE(r.cache.written.size(), 1);
        QVERIFY(r.rig.ui.messages.isEmpty());
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file is written
        // The ReplayReadStatus the direct reader must give for the row.
        QTest::addColumn<int>("status");
        QTest::newRow("multiplayer magic")
            << "race.spr" << ReplayBuilder::mpr().data() << int(ReplayReadStatus::WrongMagic);
        // The magic is compared with its letter case, so "lfsspr" is refused.
        QTest::newRow("lower-case magic")
            << "lower.spr" << ReplayBuilder::spr().magic("lfsspr").data()
            << int(ReplayReadStatus::WrongMagic);
        QTest::newRow("shorter than the magic")
            << "tiny.spr" << QByteArray("LFS") << int(ReplayReadStatus::WrongMagic);
        QTest::newRow("missing") << "missing.spr" << QByteArray() << int(ReplayReadStatus::Missing);
    }
    void unusableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        const QString file = path(name);
        // Empty content means no file is written, which makes the missing case.
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Reader r(m_trackInfo);
        // Through the scanner an unusable file gives an empty record, writes no row and raises no
        // message, whatever the reason; only the direct reader tells the reasons apart.
        QCOMPARE(r.read(file, true), QString());
        QVERIFY(r.cache.written.isEmpty());
        QVERIFY(r.rig.ui.messages.isEmpty());

        const SprFileRead read = SprHeaderReader(r.rig.reference, m_trackInfo).read(file);
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.record, QString());
        QVERIFY(read.lines.isEmpty());
    }

    // A directory named like a replay is read like a missing file: empty record, no row, no
    // message, and status Missing.
    void folderNamedLikeReplay()
    {
        const QString folder = path(QStringLiteral("old.spr"));
        QVERIFY(QDir().mkpath(folder));
        Reader r(m_trackInfo);
        QCOMPARE(r.read(folder, true), QString());
        QVERIFY(r.cache.written.isEmpty());
        QVERIFY(r.rig.ui.messages.isEmpty());
        QCOMPARE(SprHeaderReader(r.rig.reference, m_trackInfo).read(folder).status,
                 ReplayReadStatus::Missing);
    }

    void cacheHitDoesNotOpenTheFile()
    {
        // Not a replay at all: only a cache answer can give a record for it.
        const QString file =
            ReplayBuilder::spr().magic("XXXXXX").write(path(QStringLiteral("c.spr")));
        const QString cached = QStringLiteral("cached record\n");
        Reader r(m_trackInfo);
        // The row is keyed by cache kind and path, and the reader returns its text unchanged.
        r.cache.rows.insert(RecordingCache::key(CacheKind::SinglePlayer, file), cached);
        QCOMPARE(r.read(file, true), cached);
        QVERIFY(r.cache.written.isEmpty());
        // Without the cache flag the cache is not asked.
        QCOMPARE(r.read(file, false), QString());
        // Two reads made only one lookup, the one with the cache flag.
        QCOMPARE(r.cache.lookups, 1);
    }

    // On a miss the reader parses the file and writes one single-player row whose lines are the
    // record split at line feeds.
    void cacheMissWritesTheRecord()
    {
        const QString file = ReplayBuilder::spr()
                                 .track("Blackwood")
                                 .config(1)
                                 .bestLap(1)
                                 .split(1, 1, 30, 0, 0)
                                 .write(path(QStringLiteral("miss.spr")));
        Reader r(m_trackInfo);
        const QString text = r.read(file, true);
        QCOMPARE(r.cache.written.size(), 1);
        QCOMPARE(r.cache.written.at(0).first, CacheKind::SinglePlayer);
        QCOMPARE(r.cache.written.at(0).second, text.split(QLatin1Char('\n')));
        // Config 1 of Blackwood gives the GP track through the name rule.
        QCOMPARE(text.split(QLatin1Char('\n')).at(11), QStringLiteral("Blackwood GP Track"));

        // Without the flag nothing is written, and the record is the same.
        Reader uncached(m_trackInfo);
        QCOMPARE(uncached.read(file, false), text);
        QVERIFY(uncached.cache.written.isEmpty());
        QCOMPARE(uncached.cache.lookups, 0);

        // The thread-safe reader gives the same record and lines.
        const SprFileRead read = SprHeaderReader(r.rig.reference, m_trackInfo).read(file);
        QCOMPARE(read.status, ReplayReadStatus::Ok);
        QCOMPARE(read.record, text);
        QCOMPARE(read.lines, r.cache.written.at(0).second);
        QVERIFY(read.fingerprintError.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSprReader)
#include "tst_sprreader.moc"
