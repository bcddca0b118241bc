// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "ops/AboutInfo.h"

#include <QTemporaryDir>
#include <QTest>

using namespace AboutInfo;

namespace {

// Two processors: only the first one's block counts.
const QByteArray TwoProcessors = "processor\t: 0\n"
                                 "vendor_id\t: GenuineIntel\n"
                                 "cpu family\t: 6\n"
                                 "model name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n"
                                 "cpu MHz\t\t: 2394.454\n"
                                 "\n"
                                 "processor\t: 1\n"
                                 "vendor_id\t: AuthenticAMD\n"
                                 "model name\t: Other\n"
                                 "cpu MHz\t\t: 800.000\n";

} // namespace

// Checks the texts built from a version string, processor and memory data, and a notices file read
// from a data folder.
class TestAboutInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionLabels_data();
    void versionLabels();
    void speeds_data();
    void speeds();
    void vendors_data();
    void vendors();
    void memory_data();
    void memory();
    void cpuInfoOfFirstProcessor();
    void cpuInfoWithoutFields();
    void noticesFromFile();
};

// The first three dot-separated parts form the version and the fourth is the build; missing parts
// show as 0.
void TestAboutInfo::versionLabels_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("label");
    QTest::newRow("four parts") << "1.4.2.137"
                                << "Version: 1.4.2     Build: 137";
    QTest::newRow("three parts") << "0.1.0"
                                 << "Version: 0.1.0     Build: 0";
    QTest::newRow("empty") << ""
                           << "Version: 0.0.0     Build: 0";
}

void TestAboutInfo::versionLabels()
{
    QFETCH(QString, version);
    QFETCH(QString, label);
    QCOMPARE(versionLabel(version), label);
}

// Speeds above 1000 MHz are shown in GHz with two decimals. For example, 2394 is 2.394 GHz,
// rounded to 2.39, while 2399.9 rounds up to 2.40.
void TestAboutInfo::speeds_data()
{
    QTest::addColumn<double>("megahertz");
    QTest::addColumn<QString>("text");
    QTest::newRow("below a gigahertz") << 800.0 << "800MHz";
    QTest::newRow("exactly 1000 stays in MHz") << 1000.0 << "1000MHz";
    QTest::newRow("rounded to three digits") << 2394.0 << "2.39GHz";
    QTest::newRow("round") << 3000.0 << "3.00GHz";
    QTest::newRow("rounds up") << 2399.9 << "2.40GHz";
}

void TestAboutInfo::speeds()
{
    QFETCH(double, megahertz);
    QFETCH(QString, text);
    QCOMPARE(speedText(megahertz), text);
}

// Only the two identifiers listed are shortened; any other passes through unchanged.
void TestAboutInfo::vendors_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("text");
    QTest::newRow("Intel") << "GenuineIntel"
                           << "Intel";
    QTest::newRow("AMD") << "AuthenticAMD"
                         << "AMD";
    QTest::newRow("other unchanged") << "CentaurHauls"
                                     << "CentaurHauls";
}

void TestAboutInfo::vendors()
{
    QFETCH(QString, identifier);
    QFETCH(QString, text);
    QCOMPARE(vendorText(identifier), text);
}

// Only the MemTotal line counts, and only in kB; if it is absent or uses another unit, the text is
// Unknown.
void TestAboutInfo::memory_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<QString>("text");
    // The file counts in kilobytes: 2 GiB and one kilobyte rounds up to the next megabyte.
    QTest::newRow("rounded up") << QByteArray("MemTotal:        2097153 kB\n") << "2049 Mb";
    // 2097152 kB / 1024 is exactly 2048, so nothing is rounded.
    QTest::newRow("whole") << QByteArray("MemFree: 5 kB\nMemTotal:  2097152 kB\n") << "2048 Mb";
    QTest::newRow("missing") << QByteArray("MemFree: 5 kB\n") << "Unknown";
    QTest::newRow("other unit") << QByteArray("MemTotal: 2048 MB\n") << "Unknown";
}

void TestAboutInfo::memory()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(QString, text);
    ComputerInfo info;
    readMemInfo(meminfo, info);
    QCOMPARE(info.memoryText(), text);
}

void TestAboutInfo::cpuInfoOfFirstProcessor()
{
    ComputerInfo info;
    // The architecture does not come from the CPU text, so it is set beforehand; platformText
    // joins it with the short vendor name.
    info.architecture = QStringLiteral("x64");
    readCpuInfo(TwoProcessors, info);
    QCOMPARE(info.platformText(), QStringLiteral("Intel x64"));
    // The speed is the first block's cpu MHz, 2394.454, shown as 2.39GHz. The second block's
    // vendor and 800 MHz are ignored.
    QCOMPARE(info.cpuText(), QStringLiteral("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz (2.39GHz)"));
}

void TestAboutInfo::cpuInfoWithoutFields()
{
    // An ARM board names neither vendor nor model the x86 way: the values stay unknown.
    ComputerInfo info;
    readCpuInfo("processor\t: 0\nBogoMIPS\t: 108.00\nCPU implementer\t: 0x41\n", info);
    QCOMPARE(info.platformText(), QStringLiteral("Unknown"));
    QCOMPARE(info.cpuText(), QStringLiteral("Unknown"));
}

void TestAboutInfo::noticesFromFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString data = folder.path() + '/';
    // With no notices file yet, loading gives empty values rather than failing.
    QCOMPARE(Notices::load(data).copyright, QString());
    QVERIFY(writeFile(data + AboutFileName, "[About]\nCopyright=© 2026 someone\n"
                                            "Web=https://example.org/\nMail=dev@example.org\n"));
    const Notices notices = Notices::load(data);
    QCOMPARE(notices.copyright, QStringLiteral("© 2026 someone"));
    QCOMPARE(notices.webAddress, QStringLiteral("https://example.org/"));
    QCOMPARE(notices.mailAddress, QStringLiteral("dev@example.org"));
    // A key the file does not contain stays empty.
    QCOMPARE(notices.licence, QString());
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestAboutInfo)
#include "tst_aboutinfo.moc"
