// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayTexts.h"

#include <QLocale>
#include <QTest>

#include <ctime>

// Covers DisplayTexts for file sizes, Unix timestamps and list dates, under a fixed time zone and,
// between test functions, a US English default locale.
class TestDisplayTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void fileSize_data();
    void fileSize();
    void fileSize32HasNoGigabytes();
    void fileSizeFollowsTheLocale();
    void unixDate_data();
    void unixDate();
    void listDate_data();
    void listDate();
};

void TestDisplayTexts::initTestCase()
{
    // Two hours east of UTC without daylight saving, so the local conversion shows.
    qputenv("TZ", "XYZ-2");
    // tzset makes the C library reread TZ, so the changed variable affects later local-time
    // conversions in this process.
    tzset();
}

void TestDisplayTexts::cleanup()
{
    // The default locale is process-wide and fileSizeFollowsTheLocale switches it to German, so it
    // is reset after every test function.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A larger unit is used only once the size is strictly above its threshold: 1024 stays "1024
// bytes", 1025 gives 1025/1024 rounded to "1.00 KB", and 1048576 stays "1,024.00 KB"; amounts
// carry two decimals and the locale's group separator.
void TestDisplayTexts::fileSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 bytes";
    QTest::newRow("1024 is still bytes") << qint64(1024) << "1024 bytes";
    QTest::newRow("1025") << qint64(1025) << "1.00 KB";
    QTest::newRow("exactly 1 MB stays KB") << qint64(1048576) << "1,024.00 KB";
    QTest::newRow("just above 1 MB") << qint64(1048577) << "1.00 MB";
    QTest::newRow("1.5 MB") << qint64(1572864) << "1.50 MB";
    QTest::newRow("exactly 1 GB stays MB") << qint64(1073741824) << "1,024.00 MB";
    QTest::newRow("just above 1 GB") << qint64(1073741825) << "1.00 GB";
    QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5.00 GB";
}

void TestDisplayTexts::fileSize()
{
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(DisplayTexts::formatFileSize64(size), text);
    // The 32-bit form is also checked, but only for sizes up to 1073741824, which it shows as
    // "1,024.00 MB" just like the 64-bit form.
    if (size <= 1073741824)
        QCOMPARE(DisplayTexts::formatFileSize(qint32(size)), text);
}

void TestDisplayTexts::fileSize32HasNoGigabytes()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 2147483647 is the largest qint32, and 2147483647/1048576 is just under 2048, so it rounds to
    // "2,048.00 MB"; the 32-bit form stays in MB here.
    QCOMPARE(DisplayTexts::formatFileSize(2147483647), QStringLiteral("2,048.00 MB"));
}

void TestDisplayTexts::fileSizeFollowsTheLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under German rules the group and decimal signs swap, so 1048576 bytes reads "1.024,00 KB".
    QCOMPARE(DisplayTexts::formatFileSize64(1048576), QStringLiteral("1.024,00 KB"));
}

// Dates are dd/MM/yy on a 24-hour clock, and seconds appear only when the time is also requested;
// 1699971200 is 8 hours before 1700000000, so 14:13:20 UTC shows as 16:13:20 two hours east.
void TestDisplayTexts::unixDate_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<bool>("withSeconds");
    QTest::addColumn<QString>("text");
    // 2023-11-14 22:13:20 UTC is already the 15th two hours east.
    QTest::newRow("date only") << qint64(1700000000) << false << false << "15/11/23";
    QTest::newRow("seconds need the time") << qint64(1700000000) << false << true << "15/11/23";
    QTest::newRow("with time") << qint64(1700000000) << true << false << "15/11/23 00:13";
    QTest::newRow("24-hour clock") << qint64(1699971200) << true << true << "14/11/23 16:13:20";
    QTest::newRow("epoch") << qint64(0) << true << true << "01/01/70 02:00:00";
}

void TestDisplayTexts::unixDate()
{
    QFETCH(qint64, seconds);
    QFETCH(bool, withTime);
    QFETCH(bool, withSeconds);
    QFETCH(QString, text);
    QCOMPARE(DisplayTexts::formatUnixDate(seconds, withTime, withSeconds), text);
}

// Dates are dd/MM/yyyy with zero padding, so year 999 shows as 0999; an invalid QDate gives an
// empty string.
void TestDisplayTexts::listDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("no date") << QDate() << QString();
    QTest::newRow("single digits padded") << QDate(2024, 3, 1) << "01/03/2024";
    QTest::newRow("two-digit day and month") << QDate(2023, 12, 31) << "31/12/2023";
    QTest::newRow("first four-digit year") << QDate(1000, 1, 9) << "09/01/1000";
    QTest::newRow("last four-digit year") << QDate(9999, 10, 10) << "10/10/9999";
    QTest::newRow("three-digit year") << QDate(999, 12, 31) << "31/12/0999";
    // For a five-digit year the test asks only that the result matches QDate::toString with the
    // same pattern.
    QTest::newRow("five-digit year")
        << QDate(10000, 1, 1) << QDate(10000, 1, 1).toString("dd/MM/yyyy");
}

void TestDisplayTexts::listDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DisplayTexts::formatListDate(date), text);
}

QTEST_GUILESS_MAIN(TestDisplayTexts)
#include "tst_displaytexts.moc"
