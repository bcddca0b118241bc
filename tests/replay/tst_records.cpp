// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayRecords.h"

#include <QTest>

namespace {

// A filled single-player record; the tests rely on its line order: wind at index 14, NumCars 15,
// skill 16, race length 17 and md5 19.
SprRecord sampleSpr()
{
    SprRecord r;
    r.fileName = QStringLiteral("/games/lfs/data/spr/driver_BL1_XFG_132900.spr");
    r.isHLVC = 1;
    r.username = QStringLiteral("driver");
    r.car = QStringLiteral("XF GTI");
    r.gameVersion = QStringLiteral("0.6B");
    r.track = QStringLiteral("Blackwood");
    r.trackConfig = 1;
    r.trackReversed = 0;
    r.weather = 2;
    r.bestLap = 3;
    r.numSplits = 2;
    r.trackFullName = QStringLiteral("Blackwood GP");
    r.bestLapTime = QStringLiteral("1:32.900");
    r.splitTimes = QStringLiteral("0:45.120 1:32.900");
    r.wind = 1;
    r.numCars = 1;
    r.skillLevel = 4;
    r.numLapsHours = 0;
    r.playerName = QStringLiteral("^1Dri^7ver");
    r.md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    return r;
}

// A multiplayer record for mprTexts and the bad-text rows; its 14 fresh lines end with raceStart
// at index 13.
MprRecord sampleMpr()
{
    MprRecord r;
    r.fileName = QStringLiteral("/games/lfs/data/mpr/race.mpr");
    r.midRaceJoin = 0;
    r.numLapsHours = 5;
    r.skillLevel = 2;
    r.wind = 0;
    r.numRaceStarters = 12;
    r.gameVersion = QStringLiteral("0.7F");
    r.track = QStringLiteral("South City");
    r.trackConfig = 2;
    r.trackReversed = 1;
    r.weather = 0;
    r.numRaceFinishers = 10;
    r.trackFullName = QStringLiteral("South City Sprint Track 1 Reversed");
    r.raceStart = 3000000000; // past the range of an int
    return r;
}

} // namespace

class TestRecords final : public QObject
{
    Q_OBJECT

private slots:
    void sprFreshText()
    {
        const SprRecord r = sampleSpr();
        // A fresh record, with fromCache false, becomes 20 lines joined by LF with no final line
        // end.
        const QString text = r.toText();
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.at(0), r.fileName);
        QCOMPARE(lines.at(1), QStringLiteral("1"));
        QCOMPARE(lines.at(4), QStringLiteral("0.6B"));
        QCOMPARE(lines.at(11), r.trackFullName);
        QCOMPARE(lines.at(12), r.bestLapTime);
        QCOMPARE(lines.at(13), r.splitTimes);
        QCOMPARE(lines.at(14), QStringLiteral("1")); // wind
        QCOMPARE(lines.at(16), QStringLiteral("4")); // skill
        QCOMPARE(lines.at(17), QStringLiteral("0")); // race length
        QCOMPARE(lines.at(19), r.md5);

        const std::optional<SprRecord> back = SprRecord::fromText(text);
        QVERIFY(back);
        // fromCache has no line of its own; it is expected to follow from how many lines the text
        // holds.
        QVERIFY(!back->fromCache);
        QCOMPARE(back->toText(), text);
        QCOMPARE(back->playerName, r.playerName);
        QCOMPARE(back->weather, 2);
    }

    void sprCachedText()
    {
        SprRecord r = sampleSpr();
        // A cached record adds the file size and date after the 20 fresh lines and ends with LF; a
        // size of 3000000000 needs 64 bits.
        r.fromCache = true;
        r.fileSize = 3000000000LL;
        r.date = QStringLiteral("2024-3-7");
        const QString text = r.toText();
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        const QStringList pieces = text.split(QLatin1Char('\n'));
        // 20 fields, then size, date, and the empty piece after the final LF: 23 pieces.
        QCOMPARE(pieces.size(), 23);
        QCOMPARE(pieces.at(20), QStringLiteral("3000000000"));
        QCOMPARE(pieces.at(21), r.date);

        const std::optional<SprRecord> back = SprRecord::fromText(text);
        QVERIFY(back);
        QVERIFY(back->fromCache);
        QCOMPARE(back->fileSize, r.fileSize);
        QCOMPARE(back->toText(), text);
    }

    // Empty last fields must not be taken for the trailing piece of a line end.
    void sprEmptyLastFields()
    {
        SprRecord r = sampleSpr();
        // An empty md5 makes the fresh text end in LF, the ending a cached text has, yet it must
        // still read as 20 fresh lines.
        r.md5.clear();
        const std::optional<SprRecord> fresh = SprRecord::fromText(r.toText());
        QVERIFY(fresh);
        QVERIFY(!fresh->fromCache);
        QCOMPARE(fresh->md5, QString());
        QCOMPARE(fresh->playerName, r.playerName);

        // A fresh text with one extra LF is accepted and normalised: toText gives it back without
        // that LF.
        const std::optional<SprRecord> freshWithLineEnd =
            SprRecord::fromText(r.toText() + QLatin1Char('\n'));
        QVERIFY(freshWithLineEnd);
        QCOMPARE(freshWithLineEnd->toText(), r.toText());

        r.fromCache = true;
        // An empty date makes the cached text end in two LFs, which must not be read as one field
        // too many.
        r.date.clear();
        const std::optional<SprRecord> cached = SprRecord::fromText(r.toText());
        QVERIFY(cached);
        QVERIFY(cached->fromCache);
        QCOMPARE(cached->toText(), r.toText());
    }

    // Numbers read as Qt reads them: the same value, or the record refused.
    void numberTexts_data()
    {
        QTest::addColumn<QString>("number");
        for (const char *text :
             {"0", "-0", "007", "-5", "2147483647", "-2147483648", "2147483648", "-2147483649",
              "99999999999999999999", " 7", "7 ", "+7", "-", "1e3", "0x10", "\xd9\xa3"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void numberTexts()
    {
        QFETCH(QString, number);
        bool ok = false;
        // The expected verdict comes from QString::toInt itself, so each row checks that the
        // reader accepts exactly what Qt accepts, with the same value.
        const int expected = number.toInt(&ok);
        QStringList lines = sampleSpr().toLines();
        lines[15] = number; // NumCars
        const std::optional<SprRecord> read = SprRecord::fromText(lines.join(QLatin1Char('\n')));
        QCOMPARE(bool(read), ok);
        if (read)
            QCOMPARE(read->numCars, expected);

        SprRecord cached = sampleSpr();
        cached.fromCache = true;
        lines = cached.toLines();
        // FreshLineCount indexes the first cached line, the file size; a text like 2147483648
        // fails as NumCars above but passes here through toLongLong.
        lines[SprRecord::FreshLineCount] = number; // the file size
        const qint64 expectedSize = number.toLongLong(&ok);
        const std::optional<SprRecord> sized = SprRecord::fromText(lines.join(QLatin1Char('\n')));
        QCOMPARE(bool(sized), ok);
        if (sized)
            QCOMPARE(sized->fileSize, expectedSize);
    }

    void mprTexts()
    {
        MprRecord r = sampleMpr();
        const QString fresh = r.toText();
        // 14 lines fresh; the cached form below has 17 pieces: the 14, size, date and the empty
        // piece after the final LF.
        QCOMPARE(fresh.split(QLatin1Char('\n')).size(), 14);
        QVERIFY(!fresh.endsWith(QLatin1Char('\n')));
        // The race start follows the track name; size and date stay last.
        QCOMPARE(fresh.split(QLatin1Char('\n')).at(13), QStringLiteral("3000000000"));
        std::optional<MprRecord> back = MprRecord::fromText(fresh);
        QVERIFY(back);
        QVERIFY(!back->fromCache);
        QCOMPARE(back->toText(), fresh);
        QCOMPARE(back->numRaceStarters, 12);
        QCOMPARE(back->raceStart, Q_INT64_C(3000000000));

        r.fromCache = true;
        r.fileSize = 4096;
        r.date = QStringLiteral("2023-12-31");
        const QString cached = r.toText();
        QCOMPARE(cached.split(QLatin1Char('\n')).size(), 17);
        QVERIFY(cached.endsWith(QStringLiteral("3000000000\n4096\n2023-12-31\n")));
        back = MprRecord::fromText(cached);
        QVERIFY(back);
        QVERIFY(back->fromCache);
        QCOMPARE(back->toText(), cached);
    }

    void badRecordTexts_data()
    {
        QTest::addColumn<QString>("text");
        // single picks the reader: true feeds SprRecord::fromText, false MprRecord::fromText.
        QTest::addColumn<bool>("single");
        const QStringList spr = sampleSpr().toLines();
        const QStringList mpr = sampleMpr().toLines();
        QTest::newRow("spr empty") << QString() << true;
        QTest::newRow("spr 19 lines") << spr.mid(0, 19).join(QLatin1Char('\n')) << true;
        // A 21st piece is allowed only when it is empty, as a trailing line end.
        QTest::newRow("spr 21 lines") << (spr + QStringList{"x"}).join(QLatin1Char('\n')) << true;
        // Size and date after the 20 lines are valid, but a further non-empty piece stands where
        // only the empty tail may.
        QTest::newRow("spr 23 lines")
            << (spr + QStringList{"1", "2024-1-1", "x"}).join(QLatin1Char('\n')) << true;
        // Two trailing LFs leave 22 pieces, matching neither layout.
        QTest::newRow("spr two line ends") << spr.join(QLatin1Char('\n')) + "\n\n" << true;
        QStringList badNumber = spr;
        badNumber[6] = QStringLiteral("two");
        QTest::newRow("spr text in a number") << badNumber.join(QLatin1Char('\n')) << true;
        badNumber = spr;
        badNumber[9].clear();
        // An empty field where a number belongs is refused, unlike the empty md5 text field.
        QTest::newRow("spr empty number") << badNumber.join(QLatin1Char('\n')) << true;
        // The 14-line multiplayer text fits neither single-player layout.
        QTest::newRow("spr given an mpr") << mpr.join(QLatin1Char('\n')) << true;

        QTest::newRow("mpr empty") << QString() << false;
        QTest::newRow("mpr 13 lines, without the race start")
            << mpr.mid(0, 13).join(QLatin1Char('\n')) << false;
        QTest::newRow("mpr 15 lines") << (mpr + QStringList{"x"}).join(QLatin1Char('\n')) << false;
        // Size and date straight after the 13th line is the cached layout without a race start; it
        // must be refused.
        QStringList mprOldCached = mpr.mid(0, 13);
        mprOldCached << "4096"
                     << "2023-12-31";
        QTest::newRow("mpr cached without the race start")
            << mprOldCached.join(QLatin1Char('\n')) + '\n'
            << false;
        QStringList mprBadStart = mpr;
        mprBadStart[13] = QStringLiteral("soon");
        QTest::newRow("mpr text in the race start") << mprBadStart.join(QLatin1Char('\n')) << false;
        // 20 lines fit neither the 14-line nor the 17-piece form.
        QTest::newRow("mpr given an spr") << spr.join(QLatin1Char('\n')) << false;
        QStringList mprBad = mpr;
        mprBad[11] = QStringLiteral("ten");
        QTest::newRow("mpr text in a number") << mprBad.join(QLatin1Char('\n')) << false;
    }
    void badRecordTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, single);
        if (single)
            QVERIFY(!SprRecord::fromText(text));
        else
            QVERIFY(!MprRecord::fromText(text));
    }

    void resultLines()
    {
        ResultLine a;
        a.playerName = QStringLiteral("Winner");
        a.text8 = QStringLiteral("PLATE123");
        a.car = QStringLiteral("FZ5");
        // Each field holds a different value, so the exact joined string below pins every field to
        // its place.
        a.lapsCompleted = 300;
        a.value62 = 6;
        a.value64 = 8;
        a.pitStops = 1;
        a.overallTime = QStringLiteral("10:00.000");
        a.bestLapTime = QStringLiteral("1:30.100");
        a.username = QStringLiteral("winner");
        a.startPosition = 3;
        a.handicapMass = 20;
        a.intakeRestriction = 15;
        a.difference = QStringLiteral("0:00.000");
        a.penalty = QStringLiteral("Stop-go");
        a.penaltySeconds = 45;
        ResultLine b = a;
        // b differs from a only in an empty first field and a dash as difference, and both must
        // survive the round trip.
        b.playerName.clear(); // an empty first field
        b.difference = QStringLiteral("-");

        const QString lineA = a.toText();
        QCOMPARE(lineA.split(QLatin1Char('\t')).size(), 16);
        // The penalty fields came later and follow the difference.
        QCOMPARE(lineA, QStringLiteral("Winner\tPLATE123\tFZ5\t300\t6\t8\t1\t10:00.000\t1:30.100\t"
                                       "winner\t3\t20\t15\t0:00.000\tStop-go\t45"));

        // Every line gets CR LF, the last one too; splitText drops the empty piece after the final
        // CR LF, and both give empty results for no lines.
        const QString text = ResultLine::joinLines({a, b});
        QCOMPARE(text, lineA + "\r\n" + b.toText() + "\r\n");
        QCOMPARE(ResultLine::splitText(text), (QStringList{lineA, b.toText()}));
        QCOMPARE(ResultLine::splitText(QString()), QStringList());
        QCOMPARE(ResultLine::joinLines({}), QString());

        // parseText succeeds only when every line parses; the bad-line rows rely on this.
        const std::optional<QList<ResultLine>> parsed = ResultLine::parseText(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->size(), 2);
        QCOMPARE(parsed->at(0).toText(), lineA);
        QCOMPARE(parsed->at(1).playerName, QString());
        QCOMPARE(parsed->at(1).difference, QStringLiteral("-"));
        QCOMPARE(parsed->at(0).lapsCompleted, 300);
        QCOMPARE(parsed->at(0).penalty, QStringLiteral("Stop-go"));
        QCOMPARE(parsed->at(0).penaltySeconds, 45);
    }

    // Only CR LF ends a result line; a lone CR or LF belongs to the text of its line.
    void resultLineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << QString() << QStringList();
        QTest::newRow("no line end") << QStringLiteral("a") << QStringList{"a"};
        QTest::newRow("two lines") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("empty line inside")
            << QStringLiteral("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        // Each CR LF ends one line, so the second pair closes an empty line and nothing follows
        // it.
        QTest::newRow("empty last line") << QStringLiteral("a\r\n\r\n") << QStringList{"a", ""};
        QTest::newRow("lone LF") << QStringLiteral("a\nb\r\n") << QStringList{"a\nb"};
        QTest::newRow("lone CR") << QStringLiteral("a\rb\r\n") << QStringList{"a\rb"};
        // Only the final CR LF ends the line, so the first CR stays in its text.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringList{"a\r", "b"};
        // After a line end, a lone LF starts the text of the next line.
        QTest::newRow("LF after a line end")
            << QStringLiteral("a\r\n\nb") << QStringList{"a", "\nb"};
    }
    void resultLineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(ResultLine::splitText(text), lines);
    }

    // Fields of every length around the eight characters the field search takes at a time, and
    // characters whose low byte is a tab's: each line is cut at its tabs and nowhere else.
    void fieldsOfAnyLengthAreCutAtTheirTabs()
    {
        // Lengths 0 to 17 give empty fields and fields shorter than, equal to, and past one and
        // two eight-character steps.
        for (int length = 0; length <= 17; ++length) {
            // The low byte of U+0109 is 0x09; the length % 3 extra letters move where the name
            // ends relative to each step.
            const QString name = QString(length, QChar(u'\u0109')) + QString(length % 3, u'n');
            // Both bytes of U+0909 are 0x09.
            const QString car = QString(length, QChar(u'\u0909'));
            const QString user = QString(length, u'u');
            const QString line = name + "\tT\t" + car + "\t5\t0\t0\t0\t1:00.000\t0:20.000\t" +
                                 user + "\t1\t0\t0\t" + QString(length, u'd') + "\t-\t0";
            const std::optional<ResultLine> parsed = ResultLine::fromText(line);
            QVERIFY2(parsed, qPrintable(QString::number(length)));
            QCOMPARE(parsed->playerName, name);
            QCOMPARE(parsed->car, car);
            QCOMPARE(parsed->username, user);
            QCOMPARE(parsed->difference, QString(length, u'd'));
            const std::optional<ResultLine::Texts> texts = ResultLine::textsOf(line);
            QVERIFY(texts);
            QCOMPARE(texts->playerName.toString(), name);
            QCOMPARE(texts->car.toString(), car);
            QCOMPARE(texts->username.toString(), user);
            // A trailing tab makes 17 fields and sections 0 to 12 make 13; textsOf refuses both.
            QVERIFY(!ResultLine::textsOf(line + "\t"));
            QVERIFY(!ResultLine::textsOf(line.section(u'\t', 0, 12)));
        }
    }

    void badResultLines_data()
    {
        QTest::addColumn<QString>("line");
        // 16 fields; the check below makes sure this base line parses before the rows damage it.
        const QString good =
            QStringLiteral("P\tT\tXFG\t5\t0\t0\t0\t1:00.000\t0:20.000\tu\t1\t0\t0\t-\t-\t0");
        QVERIFY(ResultLine::fromText(good));
        QTest::newRow("empty") << QString();
        QTest::newRow("13 fields") << good.section(QLatin1Char('\t'), 0, 12);
        // 14 fields, the layout without the two penalty fields, is refused.
        QTest::newRow("14 fields, without the penalty") << good.section(QLatin1Char('\t'), 0, 13);
        QTest::newRow("17 fields") << good + "\tx";
        // chopped(1) removes the final 0, so the penalty seconds read "none".
        QTest::newRow("text in the penalty seconds") << good.chopped(1) + "none";
        QTest::newRow("text in laps")
            << QString(good).replace(QStringLiteral("XFG\t5"), QStringLiteral("XFG\tfive"));
    }
    void badResultLines()
    {
        QFETCH(QString, line);
        QVERIFY(!ResultLine::fromText(line));
        QVERIFY(!ResultLine::textsOf(line));
        // Wrapped as one text ending in CR LF, the bad line must also fail the whole parse.
        QVERIFY(!ResultLine::parseText(line + "\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
