// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LapTimeComparison.h"
#include "catalogue/SprRow.h"

#include <QLocale>
#include <QTest>

class TestLapTimeComparison : public QObject
{
    Q_OBJECT

private slots:
    // US English is set for the tests, so expected texts use a comma for thousands and a dot for
    // decimals.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void compare_data()
    {
        QTest::addColumn<QString>("lap");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("percentage");

        // A zero difference is written with a minus, because only a slower lap gets a plus.
        QTest::newRow("equal") << "1:00.000"
                               << "1:00.000"
                               << "-0:00.000"
                               << "100.000";
        // 65.431 / 65.430 × 100 = 100.00153, which is shown as 100.002.
        QTest::newRow("1 ms slower") << "1:05.431"
                                     << "1:05.430"
                                     << "+0:00.001"
                                     << "100.002";
        // A faster lap uses 100 − reference/lap × 100: 100 − 60/59 × 100 = 100 − 101.695 = -1.695.
        QTest::newRow("faster is negative") << "0:59.000"
                                            << "1:00.000"
                                            << "-0:01.000"
                                            << "-1.695";
        QTest::newRow("twice as slow") << "2:00.000"
                                       << "1:00.000"
                                       << "+1:00.000"
                                       << "200.000";
        // 1200 s / 60 s × 100 = 2000, which is grouped as 2,000.000.
        QTest::newRow("thousands separator") << "20:00.000"
                                             << "1:00.000"
                                             << "+19:00.000"
                                             << "2,000.000";
        // The digits after "." count as thousandths whatever their number.
        QTest::newRow("two-digit fraction") << "1:05.43"
                                            << "1:05.000"
                                            << "+0:00.043"
                                            << "100.066";
        // 4512 thousandths add 4.512 s, so 83 + 4.512 = 87.512 s, which is 0.512 s over 87 s and
        // 87.512/87 × 100 = 100.589.
        QTest::newRow("four-digit fraction") << "1:23.4512"
                                             << "1:27.000"
                                             << "+0:00.512"
                                             << "100.589";
        QTest::newRow("no fraction") << "1:05"
                                     << "1:05.000"
                                     << "-0:00.000"
                                     << "100.000";
        // The unreadable minutes give 0, leaving 0:05.000 against 0:05.000.
        QTest::newRow("not a number counts 0") << "x:05.000"
                                               << "0:05.000"
                                               << "-0:00.000"
                                               << "100.000";
        // Under a second the ratio counts as 0.
        QTest::newRow("sub-second lap, faster") << "0:00.500"
                                                << "1:00.000"
                                                << "-0:59.500"
                                                << "100.000";
        // The divisor is the one under a second: a slower lap divides by the 0.5 s reference, so 0
        // × 100 = 0.000, while the faster row above divides by its 0.5 s lap and gets 100 − 0 =
        // 100.000.
        QTest::newRow("sub-second lap, slower") << "0:00.900"
                                                << "0:00.500"
                                                << "+0:00.400"
                                                << "0.000";
        // A zero reference also gives 0.000 and no division by zero.
        QTest::newRow("zero reference") << "1:00.000"
                                        << "0:00.000"
                                        << "+1:00.000"
                                        << "0.000";
    }

    void compare()
    {
        QFETCH(QString, lap);
        QFETCH(QString, reference);
        // Both fields of the result are already formatted text, so they are compared as strings.
        const LapTimeComparison::Result result = LapTimeComparison::compare(lap, reference);
        QTEST(result.difference, "difference");
        QTEST(result.percentage, "percentage");
    }

    // Six significant digits first, then three decimals: a tie at the sixth digit rounds up.
    void percentRounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Six digits turn 100.0625 into 100.063, with the tie going up.
        QTest::newRow("exact tie") << 100.0625 << "100.063";
        // 99.99995 carries over to six digits as 100.000.
        QTest::newRow("rounds to a whole") << 99.99995 << "100.000";
        QTest::newRow("small") << 0.001953125 << "0.002";
        // Six significant digits leave 12345.7, so the decimals read .700, not the .679 that a
        // direct three-decimal rounding would give.
        QTest::newRow("large with separator") << 12345.6789 << "12,345.700";
        QTest::newRow("zero") << 0.0 << "0.000";
    }
    void percentRounding()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LapTimeComparison::percentText(value), text);
    }

    void percentageFollowsTheLocale()
    {
        // 1259 s / 60 s × 100 = 2098.333, which has the six digits 2098.33 and is written with
        // German dot grouping and a decimal comma; the locale is reset before the check so a
        // failure cannot leave it German.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const LapTimeComparison::Result result =
            LapTimeComparison::compare(QStringLiteral("20:59.000"), QStringLiteral("1:00.000"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(result.percentage, QStringLiteral("2.098,330"));
    }

    void differenceStyle_data()
    {
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<QString>("lap");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<CellStyle>("style");

        // With highlighting off, or with either time given as "-", the cell stays Normal whatever
        // the times.
        QTest::newRow("off") << false << "1:00.000"
                             << "1:01.000" << CellStyle::Normal;
        QTest::newRow("no lap") << true << "-"
                                << "1:01.000" << CellStyle::Normal;
        QTest::newRow("no reference") << true << "1:00.000"
                                      << "-" << CellStyle::Normal;
        QTest::newRow("faster") << true << "1:00.000"
                                << "1:01.000" << CellStyle::LessThanBenchmark;
        // An equal time is styled like a faster one.
        QTest::newRow("equal") << true << "1:01.000"
                               << "1:01.000" << CellStyle::LessThanBenchmark;
        QTest::newRow("slower") << true << "1:01.001"
                                << "1:01.000" << CellStyle::MoreThanBenchmark;
        // 43 thousandths, not 430: numerically faster though the text sorts after.
        QTest::newRow("short fraction") << true << "1:05.43"
                                        << "1:05.100" << CellStyle::LessThanBenchmark;
    }

    void differenceStyle()
    {
        QFETCH(bool, highlight);
        QFETCH(QString, lap);
        QFETCH(QString, reference);
        QFETCH(CellStyle, style);
        QCOMPARE(LapTimeComparison::differenceStyle(highlight, lap, reference), style);
    }

    // One best lap is measured against three columns: it is slower than the 0:59.000 WR, faster
    // than the 1:00.770 benchmark, and the "-" online PB gives Normal.
    void rowStyleUsesEachColumnsReference()
    {
        SprRow row;
        row.blt = QStringLiteral("1:00.000");
        row.wr = QStringLiteral("0:59.000");
        row.benchmark = QStringLiteral("1:00.770");
        row.onlinePB = QStringLiteral("-");
        QCOMPARE(::differenceStyle(row, SprDifferenceColumn::WRDiff, true),
                 CellStyle::MoreThanBenchmark);
        QCOMPARE(::differenceStyle(row, SprDifferenceColumn::BenchmarkDiff, true),
                 CellStyle::LessThanBenchmark);
        QCOMPARE(::differenceStyle(row, SprDifferenceColumn::OnlinePBDiff, true),
                 CellStyle::Normal);
    }
};

QTEST_GUILESS_MAIN(TestLapTimeComparison)
#include "tst_laptimecomparison.moc"
