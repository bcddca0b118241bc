// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "lfsworld/HotlapAnswers.h"
#include "lfsworld/LFSWorldTables.h"
#include "lfsworld/ReplayDownload.h"
#include "replay/ReferenceData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Status = HotlapAnswers::View::Status;
// QTest data columns need a registered metatype, and QList<QStringList> has none built in.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// The sections cover four cases: a full name with a code, a code with no name, a name with no
// code, and a lower-case section and code. filterChoices and chartCodes depend on each one.
const QByteArray CarInfo = "[XFG]\nFullName=XF GTI\nCarCode=XFG\n"
                           "[UF1]\nCarCode=UF1\n"
                           "[NOC]\nFullName=No Code Car\n"
                           "[lx6]\nFullName=LX6\nCarCode=lx6\n";
// Only BL1 and bl3 carry an LFSWCode, so only they are offered as chart tracks. The mixed-case
// section names show that the section name plays no part.
const QByteArray TrackInfo = "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                             "[bl3]\nFullName=Blackwood Car Park\nTrackCode=BL3\nLFSWCode=020\n"
                             "[Au1]\nFullName=Autocross\nTrackCode=AU1\n"
                             "[SO1]\nFullName=South City Classic\nTrackCode=SO1\n";

} // namespace

class TestHotlapAnswers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One default-constructed ReferenceData is shared and is passed, together with the two ini
    // paths, to every lookup.
    ReferenceData m_reference;
    QString m_carInfo;
    QString m_trackInfo;

private slots:
    // This runs once before every other slot. The ini files stay in m_dir for the whole run, and
    // all car and track lookups read them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_carInfo = m_dir.filePath(QStringLiteral("carinfo.ini"));
        m_trackInfo = m_dir.filePath(QStringLiteral("trackinfo.ini"));
        QVERIFY(writeFile(m_carInfo, CarInfo));
        QVERIFY(writeFile(m_trackInfo, TrackInfo));
    }

    // Each answer line holds three numbers, a time in milliseconds, one more field, then the
    // racer. Each view row holds position, racer, time and gap to the first time.
    void chart_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<QStringList>>("rows");

        // Equal times share a position. The next time takes its place by count: three racers are
        // ahead of d, so d is 4th. Its gap is 60500 - 60000 = 500 ms, shown as 0:00.500.
        QTest::newRow("three equal times share the first place")
            << QByteArray("1 2 3 60000 0 a\n1 2 3 60000 0 b\n1 2 3 60000 0 c\n"
                          "1 2 3 60500 0 d\n")
            << int(Status::Rows)
            << QList<QStringList>{{"1", "a", "1:00.000", "0:00.000"},
                                  {"1", "b", "1:00.000", "0:00.000"},
                                  {"1", "c", "1:00.000", "0:00.000"},
                                  {"4", "d", "1:00.500", "0:00.500"}};
        // b, c and d tie at 2nd. Four racers are ahead of e, so e and f share 5th, with a gap of
        // 61000 - 59000 = 2000 ms.
        QTest::newRow("a tie further down, then another")
            << QByteArray("1 2 3 59000 0 a\n1 2 3 60000 0 b\n1 2 3 60000 0 c\n"
                          "1 2 3 60000 0 d\n1 2 3 61000 0 e\n1 2 3 61000 0 f\n")
            << int(Status::Rows)
            << QList<QStringList>{
                   {"1", "a", "0:59.000", "0:00.000"}, {"2", "b", "1:00.000", "0:01.000"},
                   {"2", "c", "1:00.000", "0:01.000"}, {"2", "d", "1:00.000", "0:01.000"},
                   {"5", "e", "1:01.000", "0:02.000"}, {"5", "f", "1:01.000", "0:02.000"}};
        // A line with only five fields gives an empty racer. Leading blanks and the CR LF are
        // trimmed, but the double space inside the name is kept. The gap is 94420 - 93870 = 550
        // ms.
        QTest::newRow("racer of two words, five fields, blanks trimmed, CR LF")
            << QByteArray("  30340 67070 0 93870 513 Big  Racer \r\n30560 67410 0 94420 4609\r\n")
            << int(Status::Rows)
            << QList<QStringList>{{"1", "Big  Racer", "1:33.870", "0:00.000"},
                                  {"2", "", "1:34.420", "0:00.550"}};
        // The ^ escapes and the raw bytes that follow them must come out as exactly the Unicode
        // text given in the row.
        QTest::newRow("racer in the game's code pages")
            << QByteArray("1 2 3 1000 0 ^C\xc8\xe2\xe0\xed ^E\xc8"
                          "e\xf8ovsk\xfd^v\x80\n")
            << int(Status::Rows)
            << QList<QStringList>{{"1", "Иван Čeřovský|€", "0:01.000", "0:00.000"}};
        // The quote marks are dropped, and the rest of the line is joined into the racer.
        QTest::newRow("quoted racer") << QByteArray("1 2 3 1000 0 \"A B\" x\n") << int(Status::Rows)
                                      << QList<QStringList>{{"1", "A B x", "0:01.000", "0:00.000"}};
        // An answer with no non-blank line is Blank, not an error.
        QTest::newRow("empty answer")
            << QByteArray("\n") << int(Status::Blank) << QList<QStringList>{};
        QTest::newRow("blank lines only")
            << QByteArray(" \r\n\t\n") << int(Status::Blank) << QList<QStringList>{};
        // 999999999999999999 ms is 16666666666666 minutes with 39999 ms left over. Against a first
        // time of 0, the gap is the same.
        QTest::newRow("times of 18 digits")
            << QByteArray("1 2 3 0 0 a\n1 2 3 999999999999999999 0 b\n") << int(Status::Rows)
            << QList<QStringList>{{"1", "a", "0:00.000", "0:00.000"},
                                  {"2", "b", "16666666666666:39.999", "16666666666666:39.999"}};
    }

    // answerLines splits the raw bytes into lines, and readChart turns those lines into the view.
    void chart()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        const HotlapAnswers::View view =
            HotlapAnswers::readChart(HotlapAnswers::answerLines(answer));
        QCOMPARE(int(view.status), status);
        QTEST(view.rows, "rows");
    }

    // A line that fails makes the whole answer NotData with no rows. badLine is 1-based, and
    // badText is that line without its line end.
    void notInFormat_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("badLine");
        QTest::addColumn<QString>("badText");

        // Upper-case "CH:" is not taken as service text. It is read as a chart line and fails
        // because it has no time.
        QTest::newRow("chart: upper-case CH: is data, and no time")
            << true << QByteArray("CH: invalid car") << 1 << "CH: invalid car";
        QTest::newRow("chart: three fields")
            << true << QByteArray("1 2 3 1000 0 a\n1 2 3\n") << 2 << "1 2 3";
        QTest::newRow("chart: time not a number")
            << true << QByteArray("1 2 3 1:00.000 0 a\n") << 1 << "1 2 3 1:00.000 0 a";
        // The service's error texts, as it sends them: no line end.
        QTest::newRow("chart: invalid car")
            << true << QByteArray("ch: invalid car") << 1 << "ch: invalid car";
        // The CR LF is stripped from the reported text.
        QTest::newRow("chart: invalid track, line end")
            << true << QByteArray("ch: invalid track\r\n") << 1 << "ch: invalid track";
        // A lower-case "ch:" line is refused even when its fields would look like a chart line.
        QTest::newRow("chart: ch: text with a time where a chart has one")
            << true << QByteArray("ch: x y 1000 0 z") << 1 << "ch: x y 1000 0 z";
        QTest::newRow("mine: no racer")
            << false << QByteArray("hl: no racer") << 1 << "hl: no racer";
        // "no hotlaps found" with more lines after it is NotData. Alone, it is NoRecord (see
        // myHotlaps).
        QTest::newRow("mine: no hotlaps found, then more")
            << false << QByteArray("hl: no hotlaps found\n120027 000 XFG 1 2 3 45310 1\n") << 1
            << "hl: no hotlaps found";
        QTest::newRow("chart: error text")
            << true << QByteArray("Invalid Ident-Key") << 1 << "Invalid Ident-Key";
        QTest::newRow("mine: not authed")
            << false << QByteArray("not authed (ip)") << 1 << "not authed (ip)";
        QTest::newRow("mine: identification required")
            << false
            << QByteArray("Identification is required - "
                          "http://www.lfsforum.net/showthread.php?t=14480")
            << 1 << "Identification is required - http://www.lfsforum.net/showthread.php?t=14480";
        // Their difference would not fit a 64-bit number.
        QTest::newRow("chart: times past 18 digits")
            << true << QByteArray("1 2 3 9223372036854775807 0 a\n") << 1
            << "1 2 3 9223372036854775807 0 a";
        QTest::newRow("chart: negative time")
            << true << QByteArray("1 2 3 9000000000000000000 0 a\n1 2 3 -9000000000000000000 0 b\n")
            << 1 << "1 2 3 9000000000000000000 0 a";
        QTest::newRow("chart: signed time")
            << true << QByteArray("1 2 3 1000 0 a\n1 2 3 -1 0 b\n") << 2 << "1 2 3 -1 0 b";
        QTest::newRow("mine: negative time")
            << false << QByteArray("5 000 XFG 1 2 3 -45310\n") << 1 << "5 000 XFG 1 2 3 -45310";
        QTest::newRow("mine: upper-case HL:")
            << false << QByteArray("HL: no hotlaps found") << 1 << "HL: no hotlaps found";
        QTest::newRow("mine: identifier not a number")
            << false << QByteArray("x1 000 XFG 1 2 3 90000 1\n") << 1 << "x1 000 XFG 1 2 3 90000 1";
        QTest::newRow("mine: no time field")
            << false << QByteArray("5 000 XFG 1 2 3 90000\n6 000 XFG 1 2 3\n") << 2
            << "6 000 XFG 1 2 3";
    }

    void notInFormat()
    {
        QFETCH(bool, chart);
        QFETCH(QByteArray, answer);
        const QStringList lines = HotlapAnswers::answerLines(answer);
        const HotlapAnswers::View view =
            chart ? HotlapAnswers::readChart(lines)
                  : HotlapAnswers::readMyHotlaps(lines, m_reference, m_carInfo, m_trackInfo);
        QCOMPARE(view.status, Status::NotData);
        QVERIFY(view.rows.isEmpty());
        QTEST(view.badLine, "badLine");
        QTEST(view.badText, "badText");
    }

    // As world records: more lines than any real answer is refused before a row is made.
    void lineLimit_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("status");
        // Exactly MaximumRecords lines is accepted. One more line is TooLarge.
        QTest::newRow("chart at the limit")
            << true << LFSWorldTables::MaximumRecords << int(Status::Rows);
        QTest::newRow("chart past the limit")
            << true << LFSWorldTables::MaximumRecords + 1 << int(Status::TooLarge);
        QTest::newRow("mine past the limit")
            << false << LFSWorldTables::MaximumRecords + 1 << int(Status::TooLarge);
    }

    void lineLimit()
    {
        QFETCH(bool, chart);
        QFETCH(int, lines);
        // The same line fits both the chart format and the own-hotlaps format, so only the count
        // decides the status.
        const QStringList answer(lines, QStringLiteral("120027 000 XFG 1000 0 0 45310 1"));
        const HotlapAnswers::View view =
            chart ? HotlapAnswers::readChart(answer)
                  : HotlapAnswers::readMyHotlaps(answer, m_reference, m_carInfo, m_trackInfo);
        QTEST(int(view.status), "status");
        // TooLarge yields no rows at all.
        QCOMPARE(view.rows.size(), view.status == Status::Rows ? lines : 0);
    }

    // An "hl:" line that is not a known message is read as data.
    void myHotlaps()
    {
        const QByteArray answer = "120027 000 xfg 15920 0 0 45310 1 1671559157\n"
                                  "hl: 999 is data here\n";
        HotlapAnswers::View view = HotlapAnswers::readMyHotlaps(
            HotlapAnswers::answerLines("119729 999 ZZZ 1 2 3 77070 1\n" + answer), m_reference,
            m_carInfo, m_trackInfo);
        // The second line has no numeric identifier: the whole answer is refused.
        QCOMPARE(view.status, Status::NotData);
        QCOMPARE(view.badLine, 3);

        // The lower-case car code "xfg" still finds the XFG section. LFSWCode 000 finds the BL1
        // track. The unknown ZZZ and 999 give empty names rather than an error, and the trailing
        // extra field is accepted.
        view = HotlapAnswers::readMyHotlaps(
            HotlapAnswers::answerLines("119729 999 ZZZ 1 2 3 77070 1\n"
                                       "120027 000 xfg 15920 0 0 45310 1 1671559157\n"),
            m_reference, m_carInfo, m_trackInfo);
        QCOMPARE(view.status, Status::Rows);
        // Each row holds identifier, car name, track name and time. For example, 45310 ms is shown
        // as 0:45.310.
        const QList<QStringList> rows{{"119729", "", "", "1:17.070"},
                                      {"120027", "XF GTI", "Blackwood GP Track", "0:45.310"}};
        QCOMPARE(view.rows, rows);

        // The racer has none: an empty list, not an error.
        view = HotlapAnswers::readMyHotlaps(HotlapAnswers::answerLines("hl: no hotlaps found\r\n"),
                                            m_reference, m_carInfo, m_trackInfo);
        // NoRecord is returned only when "hl: no hotlaps found" is the whole answer.
        QCOMPARE(view.status, Status::NoRecord);
        QVERIFY(view.rows.isEmpty());
    }

    void filterChoices()
    {
        // File order; a car without a full name shows its section; a track only with its
        // LFSWorld code, whatever its section's name.
        QCOMPARE(HotlapAnswers::carChoices(m_reference, m_carInfo),
                 QStringList({"XF GTI", "UF1", "No Code Car", "LX6"}));
        // Au1 and SO1 lack an LFSWCode, so they are not offered.
        QCOMPARE(HotlapAnswers::trackChoices(m_reference, m_trackInfo),
                 QStringList({"Blackwood GP Track", "Blackwood Car Park"}));
    }

    // The program's own track list offers what LFSWorld has charts of, and nothing it would
    // refuse with "Invalid track code.".
    void shippedTrackChoices_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<bool>("offered");
        QTest::newRow("rallycross, with hotlaps") << "Blackwood Rallycross" << true;
        QTest::newRow("autocross") << "Autocross" << true;
        QTest::newRow("four-digit code") << "Rockingham Sports Car" << true;
        QTest::newRow("car park") << "Blackwood Car Park" << false;
        QTest::newRow("Westhill car park") << "Westhill Car Park" << false;
        QTest::newRow("layout square long") << "Layout Square Long Grid" << false;
        QTest::newRow("layout square wide") << "Layout Square Wide Grid" << false;
    }

    // Every offered track must map back to a non-empty chart code, so that trackChoices and
    // chartTrackCode agree on the shipped file.
    void shippedTrackChoices()
    {
        QFETCH(QString, track);
        const QString shipped = QStringLiteral(TARVANE_SOURCE_DIR "/data/trackinfo.ini");
        const QStringList choices = HotlapAnswers::trackChoices(m_reference, shipped);
        QTEST(choices.contains(track), "offered");
        for (const QString &choice : choices)
            QVERIFY2(!HotlapAnswers::chartTrackCode(m_reference, shipped, choice).isEmpty(),
                     qPrintable(choice));
    }

    // Car full names match case-sensitively. A text with no match is returned unchanged, and a
    // match that has no code returns an empty string.
    void chartCodes_data()
    {
        QTest::addColumn<bool>("car");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("code");

        QTest::newRow("car") << true << "XF GTI"
                             << "XFG";
        QTest::newRow("car code kept as written") << true << "LX6"
                                                  << "lx6";
        QTest::newRow("car without CarCode") << true << "No Code Car"
                                             << "";
        QTest::newRow("full name differs in case: the text itself") << true << "xf gti"
                                                                    << "xf gti";
        QTest::newRow("track") << false << "Blackwood GP Track"
                               << "000";
        QTest::newRow("track without LFSWCode") << false << "South City Classic"
                                                << "";
        QTest::newRow("unknown track: the text itself") << false << "KY1"
                                                        << "KY1";
    }

    void chartCodes()
    {
        QFETCH(bool, car);
        QFETCH(QString, chosen);
        QTEST(car ? HotlapAnswers::chartCarCode(m_reference, m_carInfo, chosen)
                  : HotlapAnswers::chartTrackCode(m_reference, m_trackInfo, chosen),
              "code");
    }

    // The name is the cleaned driver, then _track_car_time, with the colon and dot dropped from
    // the time: "1:05.020" becomes 105020.
    void replayFileName_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");

        QTest::newRow("example") << "D"
                                 << "D_BL1_XFG_105020.spr";
        QTest::newRow("no driver") << ""
                                   << "_BL1_XFG_105020.spr";
        // Dropping the slashes from "../../x" leaves "....x". Its leading dot then becomes "_",
        // giving "_...x".
        QTest::newRow("climbs out") << "../../x"
                                    << "_...x_BL1_XFG_105020.spr";
        QTest::newRow("leading dot") << ".hidden"
                                     << "_hidden_BL1_XFG_105020.spr";
        QTest::newRow("dot after dropped characters") << "/.x"
                                                      << "_x_BL1_XFG_105020.spr";
        // "." becomes "_", which is followed by the "_BL1" part.
        QTest::newRow("only a dot") << "."
                                    << "__BL1_XFG_105020.spr";
        QTest::newRow("absolute and drive") << "C:\\Windows\\x"
                                            << "CWindowsx_BL1_XFG_105020.spr";
        QTest::newRow("refused characters") << "a*?\"<>|b\n\t\x7f"
                                            << "ab_BL1_XFG_105020.spr";
        // Non-ASCII letters, ^, spaces and a trailing dot are kept, because the suffix follows
        // them.
        QTest::newRow("kept") << "Zoë ^1Fast."
                              << "Zoë ^1Fast._BL1_XFG_105020.spr";
    }

    void replayFileName()
    {
        QFETCH(QString, driver);
        QTEST(ReplayDownload::replayFileName(driver, QStringLiteral("BL1"), QStringLiteral("XFG"),
                                             QStringLiteral("1:05.020")),
              "name");
    }

    // Whatever name the U+2215 character, the "/../" and the 300 x's produce, the stored replay
    // must be the only file in folder.
    void hostileNameStaysInFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("spr"));
        QVERIFY(QDir().mkpath(folder));
        const QString name = ReplayDownload::replayFileName(
            QString(QChar(0x2215)) + QStringLiteral("/../") + QString(300, QLatin1Char('x')),
            QStringLiteral("BL1"), QStringLiteral("XFG"), QStringLiteral("1:05.020"));
        const QString download = dir.filePath(QStringLiteral("wr_spr.tmp"));
        QVERIFY(writeFile(download, ReplayBuilder::spr().data()));
        const ReplayDownload::Placed placed =
            ReplayDownload::placeReplay(download, folder + QLatin1Char('/') + name);
        QCOMPARE(placed.status, ReplayDownload::Placed::Status::Stored);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name});
        // The download file itself is gone from the parent folder, and nothing escaped into it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }

    // The destination already holds "LFSSPR old", so landed shows whether it was replaced.
    // firstLine is the body's text up to its first line end.
    void placeReplay_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QByteArray>("landed");

        const QByteArray header = ReplayBuilder::spr().data();
        QTest::newRow("replay replaces the old one")
            << header + "new" << int(ReplayDownload::Placed::Status::Stored) << ""
            << header + "new";
        QTest::newRow("replay of only its header")
            << header << int(ReplayDownload::Placed::Status::Stored) << "" << header;
        // A body shorter than the header is Incomplete, and the old replay stays.
        QTest::newRow("replay cut inside its header")
            << header.left(header.size() - 1) << int(ReplayDownload::Placed::Status::Incomplete)
            << "" << QByteArray("LFSSPR old");
        QTest::newRow("error text") << QByteArray("Invalid Ident-Key\r\nmore")
                                    << int(ReplayDownload::Placed::Status::NotReplay)
                                    << "Invalid Ident-Key" << QByteArray("LFSSPR old");
        // A multiplayer replay header is refused like error text.
        QTest::newRow("multiplayer replay")
            << QByteArray("LFSMPR x") << int(ReplayDownload::Placed::Status::NotReplay)
            << "LFSMPR x" << QByteArray("LFSSPR old");
        QTest::newRow("empty body")
            << QByteArray() << int(ReplayDownload::Placed::Status::NotReplay) << ""
            << QByteArray("LFSSPR old");
    }

    void placeReplay()
    {
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString download = dir.filePath(QStringLiteral("download.tmp"));
        const QString destination = dir.filePath(QStringLiteral("D_BL1_XFG_105020.spr"));
        QVERIFY(writeFile(download, body));
        QVERIFY(writeFile(destination, "LFSSPR old"));
        const ReplayDownload::Placed placed = ReplayDownload::placeReplay(download, destination);
        QTEST(int(placed.status), "status");
        QTEST(placed.firstLine, "firstLine");
        QTEST(readAll(destination), "landed");
        // The download is removed in every case, including when it is refused.
        QVERIFY(!QFile::exists(download));
    }
};

QTEST_GUILESS_MAIN(TestHotlapAnswers)
#include "tst_hotlapanswers.moc"
