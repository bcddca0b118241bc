// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "replay/ReferenceData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Built so each lookup rule has a case: two sections share LFSWCode 000, XY1's TrackCode is qq1,
// QQ2R has no FullName, AV3 has no LFSWCode, and AU1 to AU2R form an autocross venue.
const char *const trackFixture = R"(; the first section: an empty track name lands here
[AB1]
FullName=Alpha Bay Club
TrackCode=AB1
LFSWCode=000
Weather0=Morning
Weather1=Dusk
[AB1R]
FullName=Alpha Bay Club Reversed
TrackCode=AB1R
LFSWCode=001
Weather0=Mirror Morning
[AB2]
FullName=Alpha Bay Long
TrackCode=AB2
LFSWCode=010
Weather1=Long Dusk
[AV1]
FullName=Alphaville Ring
TrackCode=AV1
LFSWCode=100
Weather1=Ville Dusk
[AV3]
FullName=Alphaville Sprint
TrackCode=AV3
[XY1]
FullName=Xylo Park
TrackCode=qq1
LFSWCode=ab7
Weather0=Xylo Dawn
[QQ1]
FullName=Quartz Quay
TrackCode=QQ1
Weather0=Quay Dawn
[QQ2]
FullName=Quartz Quay Long
TrackCode=QQ2
LFSWCode=000
[QQ2R]
TrackCode=QQ2R
LFSWCode=221
[AU1]
FullName=Autocross Lot
TrackCode=AU1
Weather0=Car Park Noon
[AU2]
FullName=Skid Pad
TrackCode=AU2
Weather0=Pad Noon
[AU2R]
FullName=Skid Pad Mirror
TrackCode=AU2R
[ST1]
FullName=Straße
TrackCode=ST1
)";

// UF1 stores a lower-case CarCode, XFX's FullName repeats XFG's in lower case, and NOC has no
// CarCode.
const char *const carFixture = R"([XFG]
FullName=XF GTI
CarCode=XFG
[UF1]
FullName=UF 1000
CarCode=uf1
[FZ5]
FullName=FZ50
CarCode=FZ5
[FZR]
FullName=FZ50 GTR
CarCode=FZR
[XFX]
FullName=xf gti
CarCode=XFX
[NOC]
FullName=No Code
)";

// The data files kept in the source tree; shippedCars and shippedTracks check their contents.
const QString shippedCarFile = QStringLiteral(TARVANE_SOURCE_DIR "/data/carinfo.ini");
const QString shippedTrackFile = QStringLiteral(TARVANE_SOURCE_DIR "/data/trackinfo.ini");

struct Venue
{
    QString name;
    int lfswDigit; // -1: the statistics list none of its configurations
};

// Two-letter track codes of today's game, with the venue names the game writes in replays.
const QHash<QString, Venue> &venues()
{
    // Built once on first call; the entries give what shippedTracks expects of the shipped track
    // file.
    static const QHash<QString, Venue> table{
        {"BL", {"Blackwood", 0}}, {"SO", {"South City", 1}}, {"FE", {"Fern Bay", 2}},
        {"AU", {"Autocross", 3}}, {"KY", {"Kyoto Ring", 4}}, {"WE", {"Westhill", 5}},
        {"AS", {"Aston", 6}},     {"RO", {"Rockingham", 7}}, {"LA", {"Layout Square", -1}},
    };
    return table;
}

} // namespace

class TestReferenceData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void trackFullName_data();
    void trackFullName();
    void weatherText_data();
    void weatherText();
    void trackCode_data();
    void trackCode();
    void trackNameByLFSWCode_data();
    void trackNameByLFSWCode();
    void carCode_data();
    void carCode();
    void carFullName_data();
    void carFullName();
    void sectionsAndValues();

    void changedFileIsReadAgain();
    void missingOrUnreadableFileGivesDefaults();
    void concurrentLookupsWhileFileChanges();

    void shippedCars();
    void shippedTracks();

private:
    QTemporaryDir m_dir;
    QString m_tracks;
    QString m_cars;
    ReferenceData m_data;
};

void TestReferenceData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every lookup below passes these paths; each ReferenceData call reads the file named in its
    // arguments.
    m_tracks = m_dir.filePath(QStringLiteral("trackinfo.ini"));
    m_cars = m_dir.filePath(QStringLiteral("carinfo.ini"));
    writeFile(m_tracks, QByteArray(trackFixture));
    writeFile(m_cars, QByteArray(carFixture));
}

void TestReferenceData::trackFullName_data()
{
    QTest::addColumn<QString>("track");
    QTest::addColumn<int>("reversed");
    QTest::addColumn<int>("config");
    QTest::addColumn<QString>("expected");

    // The rows expect the venue name to match as a case-insensitive prefix of a FullName, the
    // first such section in file order to win, and the code to be built from its upper-cased
    // TrackCode letters, the config and R.
    QTest::newRow("forward") << "Alpha Bay" << 0 << 1 << "Alpha Bay Club";
    QTest::newRow("reversed") << "Alpha Bay" << 1 << 1 << "Alpha Bay Club Reversed";
    // Only a reversed value of exactly 1 selects the R section; 2 and −1 read as forward.
    QTest::newRow("reversed flag 2") << "Alpha Bay" << 2 << 1 << "Alpha Bay Club";
    QTest::newRow("reversed flag -1") << "Alpha Bay" << -1 << 1 << "Alpha Bay Club";
    QTest::newRow("letter case") << "aLPHA bay" << 0 << 2 << "Alpha Bay Long";
    QTest::newRow("shared prefix takes first") << "Alpha" << 0 << 1 << "Alpha Bay Club";
    // Alpha matches Alpha Bay Club first, so config 3 asks for AB3, which is absent, even though
    // Alphaville has a third config.
    QTest::newRow("shared prefix, config only later") << "Alpha" << 0 << 3 << "";
    QTest::newRow("longer prefix") << "Alphaville" << 0 << 3 << "Alphaville Sprint";
    // An empty name prefixes every name, so the first section, AB1, gives the letters: AB2.
    QTest::newRow("empty name matches first section") << "" << 0 << 2 << "Alpha Bay Long";
    // Xylo matches XY1, whose TrackCode qq1 upper-cases to QQ; config 2 gives QQ2.
    QTest::newRow("code from TrackCode, upper-cased") << "Xylo" << 0 << 2 << "Quartz Quay Long";
    // QQ2R exists but has no FullName, so the answer is empty.
    QTest::newRow("composed section without FullName") << "Xylo" << 1 << 2 << "";
    QTest::newRow("longer than every name") << "Alpha Bay Club Reversed Plus" << 0 << 1 << "";
    QTest::newRow("unknown track") << "Beta" << 0 << 1 << "";
    QTest::newRow("unknown config") << "Alpha Bay" << 0 << 9 << "";
    QTest::newRow("negative config") << "Alpha Bay" << 0 << -1 << "";
    QTest::newRow("autocross") << "Autocross" << 0 << 1 << "Autocross Lot";
    // The name Autocross itself, in any letter case, ignores the reversed flag: AU2, not AU2R.
    QTest::newRow("autocross ignores reversed") << "autocross" << 1 << 2 << "Skid Pad";
    QTest::newRow("autocross unknown config") << "AutoCross" << 0 << 3 << "";
    // Auto is only a prefix, so it follows the ordinary rule and reversed 1 reaches AU2R.
    QTest::newRow("autocross prefix is an ordinary name") << "Auto" << 1 << 2 << "Skid Pad Mirror";
    // Upper-casing Straße gives STRASSE, one character longer, and the row expects that to match.
    QTest::newRow("upper-casing lengthens the name") << "STRASSE" << 0 << 1 << "Straße";
}

void TestReferenceData::trackFullName()
{
    QFETCH(QString, track);
    QFETCH(int, reversed);
    QFETCH(int, config);
    QFETCH(QString, expected);
    QCOMPARE(m_data.getTrackFullName(m_tracks, track, reversed, config), expected);
}

void TestReferenceData::weatherText_data()
{
    QTest::addColumn<QString>("track");
    QTest::addColumn<int>("weather");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first weather") << "Alpha Bay" << 0 << "Morning";
    QTest::newRow("second weather") << "alpha bay" << 1 << "Dusk";
    QTest::newRow("shared prefix takes first") << "Alpha" << 1 << "Dusk";
    QTest::newRow("longer prefix") << "Alphaville" << 1 << "Ville Dusk";
    // The weather is read from the section the name matched, XY1, not from QQ1, where its
    // TrackCode letters point.
    QTest::newRow("matched section, not composed one") << "Xylo" << 0 << "Xylo Dawn";
    QTest::newRow("empty name") << "" << 1 << "Dusk";
    // A WeatherN key that the section lacks gives an empty string.
    QTest::newRow("no such weather") << "Alpha Bay" << 5 << "";
    // For the autocross name the weather is read from the first configuration, AU1.
    QTest::newRow("autocross from first config") << "AUTOCROSS" << 0 << "Car Park Noon";
    QTest::newRow("unknown track") << "Beta" << 0 << "";
}

void TestReferenceData::weatherText()
{
    QFETCH(QString, track);
    QFETCH(int, weather);
    QFETCH(QString, expected);
    QCOMPARE(m_data.getWeatherText(m_tracks, track, weather), expected);
}

void TestReferenceData::trackCode_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("expected");

    // Full names must match whole, in any letter case; the TrackCode is returned as stored, so XY1
    // gives qq1.
    QTest::newRow("exact") << "Alpha Bay Club"
                           << "AB1";
    QTest::newRow("letter case") << "ALPHA BAY CLUB REVERSED"
                                 << "AB1R";
    QTest::newRow("code as stored") << "Xylo Park"
                                    << "qq1";
    QTest::newRow("prefix is no match") << "Alpha Bay"
                                        << "";
    QTest::newRow("trailing blank is no match") << "Alpha Bay Club "
                                                << "";
    // An empty name equals the absent FullName of QQ2R, the first section in file order without
    // one.
    QTest::newRow("empty name finds section without FullName") << ""
                                                               << "QQ2R";
}

void TestReferenceData::trackCode()
{
    QFETCH(QString, fullName);
    QFETCH(QString, expected);
    QCOMPARE(m_data.getTrackCode(m_tracks, fullName), expected);
}

void TestReferenceData::trackNameByLFSWCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Codes match as exact strings and the first section in file order wins: 000 is on both AB1
    // and QQ2.
    QTest::newRow("first of two sections") << "000"
                                           << "Alpha Bay Club";
    QTest::newRow("reversed") << "001"
                              << "Alpha Bay Club Reversed";
    QTest::newRow("exact letters") << "ab7"
                                   << "Xylo Park";
    QTest::newRow("other letter case") << "AB7"
                                       << "";
    QTest::newRow("leading zeros count") << "00"
                                         << "";
    // A matching section with no FullName gives a dash instead of an empty string.
    QTest::newRow("section without FullName") << "221"
                                              << "-";
    QTest::newRow("unknown") << "999"
                             << "";
}

void TestReferenceData::trackNameByLFSWCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // Here the code comes before the file, the reverse of the other getters.
    QCOMPARE(m_data.getTrackNameByLFSWCode(code, m_tracks), expected);
}

void TestReferenceData::carCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Full names match in any letter case and the first in file order wins, so xf gti finds XFG
    // before XFX; CarCode comes back upper-cased, so uf1 gives UF1.
    QTest::newRow("exact") << "XF GTI"
                           << "XFG";
    QTest::newRow("letter case, first in file order") << "xf gti"
                                                      << "XFG";
    QTest::newRow("mixed case") << "Xf Gti"
                                << "XFG";
    QTest::newRow("prefix of a name") << "XF GT"
                                      << "";
    QTest::newRow("trailing blank") << "XF GTI "
                                    << "";
    // FZ50 must not match FZ50 GTR, which it prefixes.
    QTest::newRow("name that prefixes another") << "FZ50"
                                                << "FZ5";
    QTest::newRow("longer name") << "fz50 gtr"
                                 << "FZR";
    QTest::newRow("lower-case code upper-cased") << "UF 1000"
                                                 << "UF1";
    QTest::newRow("spacing matters") << "UF1000"
                                     << "";
    QTest::newRow("section without CarCode") << "No Code"
                                             << "";
}

void TestReferenceData::carCode()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(m_data.getCarCode(m_cars, name), expected);
}

void TestReferenceData::carFullName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Codes match in any letter case; a full name or an empty code gives an empty string.
    QTest::newRow("upper case") << "XFG"
                                << "XF GTI";
    QTest::newRow("lower case") << "xfg"
                                << "XF GTI";
    QTest::newRow("mixed case") << "Fz5"
                                << "FZ50";
    QTest::newRow("full name is no code") << "XF GTI"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestReferenceData::carFullName()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(m_data.getCarFullName(m_cars, code), expected);
}

void TestReferenceData::sectionsAndValues()
{
    // Sections come in file order; section and key names in value() ignore letter case, and a
    // missing key or section returns the given default.
    QCOMPARE(m_data.sections(m_cars), QStringList({"XFG", "UF1", "FZ5", "FZR", "XFX", "NOC"}));
    QCOMPARE(m_data.value(m_cars, QStringLiteral("fzr"), QStringLiteral("fullname")),
             QStringLiteral("FZ50 GTR"));
    QCOMPARE(m_data.value(m_tracks, QStringLiteral("QQ1"), QStringLiteral("LFSWCode"),
                          QStringLiteral("none")),
             QStringLiteral("none"));
    QCOMPARE(m_data.value(m_tracks, QStringLiteral("ZZ9"), QStringLiteral("FullName"),
                          QStringLiteral("none")),
             QStringLiteral("none"));
}

void TestReferenceData::changedFileIsReadAgain()
{
    const QString path = m_dir.filePath(QStringLiteral("changing.ini"));
    // One stamp an hour back is reused, so the second write changes only the size and the third
    // only the time, since XFGX and XFHX are the same length.
    const QDateTime time = QDateTime::currentDateTime().addSecs(-3600);
    writeFile(path, "[XFG]\nFullName=XF GTI\nCarCode=XFG\n");
    setModified(path, time);
    ReferenceData data;
    // This first lookup caches the file; each later lookup must notice the change on disk.
    QCOMPARE(data.getCarCode(path, QStringLiteral("XF GTI")), QStringLiteral("XFG"));

    // Only the size changes.
    writeFile(path, "[XFG]\nFullName=XF GTI\nCarCode=XFGX\n");
    setModified(path, time);
    QCOMPARE(data.getCarCode(path, QStringLiteral("XF GTI")), QStringLiteral("XFGX"));

    // Only the modification time changes.
    writeFile(path, "[XFG]\nFullName=XF GTI\nCarCode=XFHX\n");
    setModified(path, time.addSecs(10));
    QCOMPARE(data.getCarCode(path, QStringLiteral("XF GTI")), QStringLiteral("XFHX"));
    QCOMPARE(data.sections(path), QStringList{QStringLiteral("XFG")});
}

void TestReferenceData::missingOrUnreadableFileGivesDefaults()
{
    const QString path = m_dir.filePath(QStringLiteral("appearing.ini"));
    const QString folder = m_dir.filePath(QStringLiteral("folder.ini"));
    const QString garbage = m_dir.filePath(QStringLiteral("garbage.ini"));
    // A directory with an .ini name, a file that does not exist yet and arbitrary bytes: each must
    // give empty results and defaults.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
    // The length is passed explicitly so the leading zero byte does not end the data.
    writeFile(garbage, QByteArray("\x00\xff\xfe[unterminated\n=\n[", 17));

    ReferenceData data;
    for (const QString &file : {path, folder, garbage}) {
        QCOMPARE(data.getTrackFullName(file, QString(), 0, 1), QString());
        QCOMPARE(data.getTrackFullName(file, QStringLiteral("Autocross"), 0, 1), QString());
        QCOMPARE(data.getWeatherText(file, QStringLiteral("Alpha Bay"), 0), QString());
        QCOMPARE(data.getCarCode(file, QString()), QString());
        QCOMPARE(data.getTrackCode(file, QString()), QString());
        QCOMPARE(data.getTrackNameByLFSWCode(QString(), file), QString());
        QCOMPARE(data.getCarFullName(file, QStringLiteral("XFG")), QString());
        QCOMPARE(data.value(file, QStringLiteral("XFG"), QStringLiteral("FullName"),
                            QStringLiteral("default")),
                 QStringLiteral("default"));
    }
    QVERIFY(data.sections(path).isEmpty());

    // Once the missing path appears its contents are read, and after removal the earlier results
    // are no longer returned.
    writeFile(path, "[XFG]\nFullName=XF GTI\nCarCode=XFG\n");
    QCOMPARE(data.getCarFullName(path, QStringLiteral("XFG")), QStringLiteral("XF GTI"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(data.getCarFullName(path, QStringLiteral("XFG")), QString());
}

void TestReferenceData::concurrentLookupsWhileFileChanges()
{
    const QString path = m_dir.filePath(QStringLiteral("concurrent.ini"));
    // Both versions give Blackwood config 1 forward a FullName; any other non-empty answer would
    // come from a torn or mixed read.
    const QByteArray first = "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\n"
                             "[BL1R]\nFullName=Blackwood GP Track Reversed\nTrackCode=BL1R\n";
    const QByteArray second = "[BL1]\nFullName=Blackwood Grand Prix\nTrackCode=BL1\n";
    writeFile(path, first);

    ReferenceData data;
    // wrong counts unexpected answers across threads and is checked only after every thread has
    // joined.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four readers loop until stop, each also asking for a new absent path on every pass.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                const QString name = data.getTrackFullName(path, QStringLiteral("Blackwood"), 0, 1);
                // A reader may catch the file half written; anything but these is a fault.
                if (name != QLatin1String("Blackwood GP Track") &&
                    name != QLatin1String("Blackwood Grand Prix") && !name.isEmpty())
                    ++wrong;
                // Paths never seen before make the cache grow while others read it.
                const QString other =
                    m_dir.filePath(QStringLiteral("absent-%1-%2.ini").arg(t).arg(i));
                // An absent file must give an empty code.
                if (!data.getCarCode(other, QString()).isEmpty())
                    ++wrong;
            }
        });
    }
    // 200 rewrites about 200 µs apart alternate the two contents while the readers run; round 0
    // writes the second version.
    for (int round = 0; round < 200; ++round) {
        writeFile(path, round % 2 ? first : second);
        QThread::usleep(200);
    }
    // Readers see stop, leave their loops and can then be joined.
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong.load(), 0);
}

void TestReferenceData::shippedCars()
{
    ReferenceData data;
    // The shipped car file is expected to hold 20 sections, each named by its own CarCode.
    const QStringList cars = data.sections(shippedCarFile);
    QCOMPARE(cars.size(), 20);
    for (const QString &car : cars) {
        QCOMPARE(data.value(shippedCarFile, car, QStringLiteral("CarCode")), car);
        // Lower-casing the code checks on real data that the code lookup ignores case.
        const QString fullName = data.getCarFullName(shippedCarFile, car.toLower());
        QVERIFY2(!fullName.isEmpty(), qPrintable(car));
        // Unique full names: each one leads back to its own section.
        QCOMPARE(data.getCarCode(shippedCarFile, fullName), car);
    }
    QCOMPARE(data.getCarCode(shippedCarFile, QStringLiteral("XF GTI")), QStringLiteral("XFG"));
    QCOMPARE(data.getCarCode(shippedCarFile, QStringLiteral("UF 1000")), QStringLiteral("UF1"));
    QCOMPARE(data.getCarCode(shippedCarFile, QStringLiteral("FZ50")), QStringLiteral("FZ5"));
    QCOMPARE(data.getCarFullName(shippedCarFile, QStringLiteral("fbm")),
             QStringLiteral("FORMULA BMW FB02"));
}

void TestReferenceData::shippedTracks()
{
    ReferenceData data;
    const QStringList tracks = data.sections(shippedTrackFile);
    // Section names: two capitals, a config from 1 to 99 with no leading zero, and an optional R.
    const QRegularExpression codeForm(QStringLiteral("^([A-Z]{2})([1-9][0-9]?)(R?)$"));
    QSet<QString> lfswCodes;
    QSet<QString> venuesDone;
    QString currentVenue;
    for (const QString &track : tracks) {
        const QRegularExpressionMatch match = codeForm.match(track);
        QVERIFY2(match.hasMatch(), qPrintable(track));
        const QString prefix = match.captured(1);
        // captured(2) holds only digits, so toInt cannot fail here.
        const int config = match.captured(2).toInt();
        const bool reversed = !match.captured(3).isEmpty();
        QVERIFY2(venues().contains(prefix), qPrintable(track));
        const Venue venue = venues().value(prefix);

        // Each venue's configurations stay together, its first configuration first.
        if (prefix != currentVenue) {
            QVERIFY2(!venuesDone.contains(prefix), qPrintable(track));
            QCOMPARE(track, prefix + QLatin1Char('1'));
            venuesDone.insert(prefix);
            currentVenue = prefix;
        }
        // A reversed configuration needs its forward section, so BL1R requires BL1.
        if (reversed)
            QVERIFY2(tracks.contains(track.chopped(1)), qPrintable(track));

        QCOMPARE(data.value(shippedTrackFile, track, QStringLiteral("TrackCode")), track);
        const QString fullName = data.value(shippedTrackFile, track, QStringLiteral("FullName"));
        // The full name starts with the venue name the game writes, ignoring case, so that venue
        // name can find it as a prefix.
        QVERIFY2(fullName.startsWith(venue.name, Qt::CaseInsensitive), qPrintable(fullName));
        // What a replay's venue name, config and flag lead to, and back.
        QCOMPARE(data.getTrackFullName(shippedTrackFile, venue.name, reversed ? 1 : 0, config),
                 fullName);
        QCOMPARE(data.getTrackCode(shippedTrackFile, fullName), track);

        const QString lfsw = data.value(shippedTrackFile, track, QStringLiteral("LFSWCode"));
        // Sections without an LFSWCode are skipped; any that has one must belong to a venue with a
        // digit.
        if (lfsw.isEmpty())
            continue;
        QVERIFY2(venue.lfswDigit >= 0, qPrintable(track));
        // The code joins the venue digit, config − 1 and a reversed flag: BL1R gives 0, 0, 1 =
        // 001, and RO11 gives 7, 10, 0 = 7100.
        QCOMPARE(lfsw, QString::number(venue.lfswDigit) + QString::number(config - 1) +
                           (reversed ? QLatin1Char('1') : QLatin1Char('0')));
        // Each code appears once, so lookup by code, which takes the first match in file order,
        // reaches every section that has one.
        QVERIFY2(!lfswCodes.contains(lfsw), qPrintable(lfsw));
        lfswCodes.insert(lfsw);
        QCOMPARE(data.getTrackNameByLFSWCode(lfsw, shippedTrackFile), fullName);
    }
    // Every venue in the table has at least one section.
    QCOMPARE(venuesDone.size(), venues().size());

    QCOMPARE(data.getTrackFullName(shippedTrackFile, QStringLiteral("BLACKWOOD"), 1, 1),
             QStringLiteral("Blackwood GP Track Reversed"));
    QCOMPARE(data.getTrackNameByLFSWCode(QStringLiteral("001"), shippedTrackFile),
             QStringLiteral("Blackwood GP Track Reversed"));
    QCOMPARE(data.getTrackCode(shippedTrackFile, QStringLiteral("blackwood gp track")),
             QStringLiteral("BL1"));
    QCOMPARE(data.value(shippedTrackFile, QStringLiteral("RO11"), QStringLiteral("LFSWCode")),
             QStringLiteral("7100"));
}

QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_referencedata.moc"
