// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ValueTexts.h"

#include <QTest>

#include <limits>

using namespace ValueTexts;

// Each _data slot is a table of inputs and the exact text expected, and the matching slot checks
// one formatter against every row.
class TestValueTexts final : public QObject
{
    Q_OBJECT

private slots:
    void millisecondTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0:00.000";
        QTest::newRow("one") << qint64(1) << "0:00.001";
        QTest::newRow("last of first minute") << qint64(59999) << "0:59.999";
        QTest::newRow("one minute") << qint64(60000) << "1:00.000";
        QTest::newRow("lap") << qint64(83456) << "1:23.456";
        // Minutes are never carried into hours: 3600000 ms is shown as 60 minutes.
        QTest::newRow("an hour stays minutes") << qint64(3600000) << "60:00.000";
        // Trace: -61500 / 60000 truncates to -1 minute and leaves -1500 ms, which shows as -1
        // second and a millisecond field of 500. The row fixes that exact text.
        QTest::newRow("negative keeps signs") << qint64(-61500) << "-1:-1.500";
        // -1 ms truncates to 0 minutes and 0 seconds, so no field carries the sign, and the text
        // shows only 001.
        QTest::newRow("negative below a second") << qint64(-1) << "0:00.001";
        // 2147483647 ms is 35791 minutes (2147460000 ms) with 23647 ms left, so the text is
        // 35791:23.647.
        QTest::newRow("largest 32-bit")
            << qint64(std::numeric_limits<qint32>::max()) << "35791:23.647";
    }
    void millisecondTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(formatMilliseconds(ms), expected);
    }

    void timeGapTexts_data()
    {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<qint64>("t");
        QTest::addColumn<QString>("expected");
        QTest::newRow("equal") << qint64(600000) << qint64(600000) << "0:00.000";
        // The gap is t minus base: 601500 - 600000 = 1500 ms, shown as 0:01.500.
        QTest::newRow("behind") << qint64(600000) << qint64(601500) << "0:01.500";
        QTest::newRow("over a minute") << qint64(600000) << qint64(675250) << "1:15.250";
        // The gap is -1500 ms, formatted like a negative time: no plus sign, and the sign lands on
        // the seconds field.
        QTest::newRow("ahead gets no plus") << qint64(601500) << qint64(600000) << "0:-1.500";
        // 32-bit extremes must not wrap around.
        QTest::newRow("full range") << qint64(std::numeric_limits<qint32>::min())
                                    << qint64(std::numeric_limits<qint32>::max()) << "71582:47.295";
    }
    void timeGapTexts()
    {
        QFETCH(qint64, base);
        QFETCH(qint64, t);
        QFETCH(QString, expected);
        // The full-range row traces as 2147483647 - (-2147483648) = 4294967295 ms, which does not
        // fit in 32 bits. 4294967295 / 60000 = 71582 minutes with 47295 ms left, giving
        // 71582:47.295.
        QCOMPARE(formatTimeGap(base, t), expected);
    }

    void splitText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<int>("thousandths");
        QTest::addColumn<QString>("expected");
        // All four fields at zero produce the same text as a zero time.
        QTest::newRow("not recorded") << 0 << 0 << 0 << 0 << "0:00.000";
        // Seconds and hundredths are padded to two digits (05, 07), while thousandths gets a
        // single digit (3).
        QTest::newRow("padded") << 0 << 5 << 7 << 3 << "0:05.073";
        QTest::newRow("lap") << 1 << 23 << 45 << 6 << "1:23.456";
        // "%01d" is only a minimum width.
        QTest::newRow("wide thousandths") << 1 << 23 << 45 << 12 << "1:23.4512";
        // Fields that come from bytes past the end arrive as -1 and are printed as they are, each
        // -1 in its own place.
        QTest::newRow("bytes past the end") << -1 << -1 << -1 << -1 << "-1:-1.-1-1";
    }
    void splitText()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(int, hundredths);
        QFETCH(int, thousandths);
        QFETCH(QString, expected);
        QCOMPARE(ValueTexts::splitText(minutes, seconds, hundredths, thousandths), expected);
    }

    void raceLength_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // Code 0 is a practice session, not a length.
        QTest::newRow("practice") << 0 << "Practice";
        QTest::newRow("1") << 1 << "1 lap";
        QTest::newRow("2") << 2 << "2 laps";
        QTest::newRow("99") << 99 << "99 laps";
        QTest::newRow("100") << 100 << "100 laps";
        // Codes 101 to 190 fit laps = 100 + (n - 100) * 10. For example, 101 gives 110 laps and
        // 190 gives 100 + 90 * 10 = 1000 laps.
        QTest::newRow("101") << 101 << "110 laps";
        QTest::newRow("190") << 190 << "1000 laps";
        // Codes 191 to 238 are hours, n - 190: 191 gives 1 hour (singular) and 238 gives 48 hours.
        QTest::newRow("191") << 191 << "1 hour";
        QTest::newRow("192") << 192 << "2 hours";
        QTest::newRow("238") << 238 << "48 hours";
        // Codes above 238 and negative codes all give Unknown, including values wider than a byte.
        QTest::newRow("239") << 239 << "Unknown";
        QTest::newRow("255") << 255 << "Unknown";
        QTest::newRow("past the end") << -1 << "Unknown";
        QTest::newRow("16-bit past the end") << 65535 << "Unknown";
    }
    void raceLength()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(raceLengthText(n), expected);
    }

    void skillAndWind_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("skill");
        QTest::addColumn<QString>("wind");
        // The same number feeds both lookups. Skill has five names, and anything outside 0 to 4
        // falls back to Newbie. Wind has three names, and anything else gives an empty string.
        QTest::newRow("0") << 0 << "Newbie"
                           << "None";
        QTest::newRow("1") << 1 << "Learner"
                           << "Weak";
        QTest::newRow("2") << 2 << "OK"
                           << "Strong";
        QTest::newRow("3") << 3 << "Quick"
                           << "";
        QTest::newRow("4") << 4 << "Pro"
                           << "";
        QTest::newRow("7") << 7 << "Newbie"
                           << "";
        QTest::newRow("-1") << -1 << "Newbie"
                            << "";
    }
    void skillAndWind()
    {
        QFETCH(int, n);
        QFETCH(QString, skill);
        QFETCH(QString, wind);
        QCOMPARE(skillText(n), skill);
        QCOMPARE(windText(n), wind);
    }

    void colourCodesStripped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A caret followed by a digit is a colour code and is removed along with its digit.
        QTest::newRow("codes") << "^1Red^7Driver"
                               << "RedDriver";
        QTest::newRow("all digits") << "^0a^9b"
                                    << "ab";
        // A caret is kept when a letter follows it, or, in the next row, when nothing follows it.
        QTest::newRow("caret and letter") << "A^B"
                                          << "A^B";
        QTest::newRow("caret last") << "Top^"
                                    << "Top^";
        // An escaped caret is a caret: the digit after it is text, not a colour.
        QTest::newRow("double caret") << "^^1x"
                                      << "^1x";
        // A name made only of a code strips down to an empty string.
        QTest::newRow("only a code") << "^4"
                                     << "";
        // Characters above 127 pass through unchanged; only the code is removed.
        QTest::newRow("Latin-1 kept")
            << QString::fromLatin1("^3J\xF6rg") << QString::fromLatin1("J\xF6rg");
    }
    void colourCodesStripped()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(stripColourCodes(name), expected);
    }

    void penaltyTexts_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        // Flags 1 and 2 produce no text of their own, so a value with only those bits set still
        // reads as "-".
        QTest::newRow("none") << 0 << "-";
        QTest::newRow("mentioned and confirmed only") << (1 | 2) << "-";
        QTest::newRow("drive-through") << 4 << "Drive-through";
        // The confirmed bit adds nothing, so 2 | 8 reads the same as 8 alone.
        QTest::newRow("confirmed stop-go") << (2 | 8) << "Stop-go";
        QTest::newRow("30 seconds") << 16 << "+30 s";
        QTest::newRow("45 seconds") << 32 << "+45 s";
        QTest::newRow("did not pit") << 64 << "Did not pit";
        // Several penalties are joined with ", " in bit order, lowest first.
        QTest::newRow("several") << (4 | 32 | 64) << "Drive-through, +45 s, Did not pit";
        // A negative value means the byte was missing and gives "-", instead of being read as
        // every bit set.
        QTest::newRow("missing byte") << -1 << "-";
    }
    void penaltyTexts()
    {
        QFETCH(int, flags);
        QFETCH(QString, expected);
        QCOMPARE(penaltyText(flags), expected);
    }

    void lapsBehind()
    {
        // The count always gets a leading plus, and "lap" is singular only for 1.
        QCOMPARE(lapsBehindText(1), QStringLiteral("+1 lap"));
        QCOMPARE(lapsBehindText(2), QStringLiteral("+2 laps"));
        QCOMPARE(lapsBehindText(299), QStringLiteral("+299 laps"));
    }
};

// No QCoreApplication is created, since the formatters need no event loop.
QTEST_APPLESS_MAIN(TestValueTexts)
#include "tst_valuetexts.moc"
