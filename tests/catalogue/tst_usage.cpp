// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/UsageCounter.h"
#include "replay/ReferenceData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Writes the car and track reference files once into a temporary folder, and each test builds its
// own counter from them.
class TestUsage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ReferenceData m_reference;
    QString m_carInfo;
    QString m_trackInfo;

    // If the open fails, QVERIFY records the failure and returns from this helper only.
    void write(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_carInfo = m_dir.filePath(QStringLiteral("carinfo.ini"));
        m_trackInfo = m_dir.filePath(QStringLiteral("trackinfo.ini"));
        // A four-letter car code and track codes that are prefixes of one another.
        write(m_carInfo, "[XFG]\nFullName=XF GTI\n[XRGT]\nFullName=XR GT Mod\n[UF1]\n");
        // BL1 is a prefix of BL1R, so a count must match the whole code.
        write(m_trackInfo, "[BL1]\n[BL1R]\n[AU1]\n");
    }

    // The bars follow the section order of the reference files. A car code found in no section
    // gets a text line but no bar.
    void countsOnTheCategoryLines()
    {
        UsageCounter usage(m_reference, m_carInfo, m_trackInfo);
        usage.setUpUsage(UsageKind::SinglePlayer);
        // Lower case and a trailing space still count toward XFG, which gives it 2.
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("xfg "));
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("XFG"));
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("XRGT"));
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("XRGT"));
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("FBM"));
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("FBM"));
        // A blank code counts nowhere: it gets neither a line nor a bar.
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("  "));
        // "bl1r" and "BL1R" both count toward BL1R, which makes 2, while BL1 gets only its own 1.
        usage.countTrackUsage(UsageKind::SinglePlayer, QStringLiteral("bl1r"));
        usage.countTrackUsage(UsageKind::SinglePlayer, QStringLiteral("BL1"));
        usage.countTrackUsage(UsageKind::SinglePlayer, QStringLiteral("BL1R"));
        // Other kind's lists stay apart.
        usage.setUpUsage(UsageKind::Multiplayer);
        // This counts only on the multiplayer list, so the single-player UF1 value stays 0.
        usage.countCarUsage(UsageKind::Multiplayer, QStringLiteral("UF1"));

        const UsageCharts spr = usage.publishUsage(UsageKind::SinglePlayer);
        QCOMPARE(spr.cars.categories, QStringList({"XFG", "XRGT", "UF1"}));
        QCOMPARE(spr.cars.values, QList<int>({2, 2, 0}));
        QCOMPARE(spr.tracks.categories, QStringList({"BL1", "BL1R", "AU1"}));
        QCOMPARE(spr.tracks.values, QList<int>({1, 2, 0}));
        // A code that names no section has a line but no bar.
        QCOMPARE(usage.carUsageLines(UsageKind::SinglePlayer),
                 QStringList({"XFG=2", "XRGT=2", "UF1=0", "FBM=2"}));
        // Only UF1 was counted for multiplayer, so it alone is 1.
        QCOMPARE(usage.publishUsage(UsageKind::Multiplayer).cars.values, QList<int>({0, 0, 1}));
    }

    // A second set-up zeroes every count and drops the line for the unknown code XX9.
    void setUpStartsAfresh()
    {
        UsageCounter usage(m_reference, m_carInfo, m_trackInfo);
        usage.setUpUsage(UsageKind::Multiplayer);
        usage.countTrackUsage(UsageKind::Multiplayer, QStringLiteral("AU1"));
        usage.countTrackUsage(UsageKind::Multiplayer, QStringLiteral("XX9"));
        usage.setUpUsage(UsageKind::Multiplayer);
        QCOMPARE(usage.trackUsageLines(UsageKind::Multiplayer),
                 QStringList({"BL1=0", "BL1R=0", "AU1=0"}));
    }

    // With both reference paths missing there are no categories, so the counted XFG is not shown.
    void withoutReferenceFilesNothingIsShown()
    {
        UsageCounter usage(m_reference, m_dir.filePath(QStringLiteral("none.ini")),
                           m_dir.filePath(QStringLiteral("none.ini")));
        usage.setUpUsage(UsageKind::SinglePlayer);
        usage.countCarUsage(UsageKind::SinglePlayer, QStringLiteral("XFG"));
        const UsageCharts charts = usage.publishUsage(UsageKind::SinglePlayer);
        QVERIFY(charts.cars.categories.isEmpty());
        QVERIFY(charts.cars.values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUsage)
#include "tst_usage.moc"
