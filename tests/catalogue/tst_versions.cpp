// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MprRow.h"
#include "catalogue/ReplayVersions.h"
#include "catalogue/SprRow.h"

#include <QTest>

using namespace ReplayVersions;

// Checks the version ordering, the obsolete rule, version collection and the extended-results
// threshold against fixed strings.
class TestVersions : public QObject
{
    Q_OBJECT

private slots:
    // In each row the first version is older. Patch numbers and minor numbers compare as numbers
    // (9 before 10, 0.9 before 0.10). A missing patch ranks below any patch, and the empty string
    // ranks below everything.
    void order_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");

        QTest::newRow("letters") << "0.5X"
                                 << "0.5Y";
        QTest::newRow("patch over none") << "0.5Z"
                                         << "0.5Z28";
        QTest::newRow("patch numbers, not texts") << "0.5Z2"
                                                  << "0.5Z28";
        QTest::newRow("patch 9 before 10") << "0.5Z9"
                                           << "0.5Z10";
        QTest::newRow("X9 before Y") << "0.5X9"
                                     << "0.5Y";
        QTest::newRow("minor first") << "0.5Z28"
                                     << "0.6A";
        QTest::newRow("minor letters") << "0.6A"
                                       << "0.6B";
        QTest::newRow("0.6 before 0.7") << "0.6E"
                                        << "0.7F";
        QTest::newRow("patched 0.6 before 0.7") << "0.6B12"
                                                << "0.7A";
        QTest::newRow("empty first") << ""
                                     << "0.5P";
        QTest::newRow("minor numbers, not texts") << "0.9Z"
                                                  << "0.10A";
        QTest::newRow("major first") << "0.10A"
                                     << "1.0A";
    }

    // Checks both directions and equality with itself, so the order must be strict and mirrored.
    void order()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QCOMPARE(compareVersions(older, newer), -1);
        QCOMPARE(compareVersions(newer, older), 1);
        QCOMPARE(compareVersions(newer, newer), 0);
    }

    void equalNumbers()
    {
        // Leading zeros do not change a patch number, so 028 equals 28.
        QCOMPARE(compareVersions(QStringLiteral("0.5Z028"), QStringLiteral("0.5Z28")), 0);
    }

    void oddTextsStillOrder()
    {
        // No known form: compared by what follows "0.5"; nothing crashes and the order is strict.
        QCOMPARE(compareVersions(QStringLiteral("0.5Xbeta"), QStringLiteral("0.5Xalpha")), 1);
        QCOMPARE(compareVersions(QStringLiteral("0.5Xalpha"), QStringLiteral("0.5Xbeta")), -1);
        // The test checks only that the two directions mirror each other, not which way this
        // overlong patch ranks.
        const QString overlong = QStringLiteral("0.5X99999999999999999999");
        QCOMPARE(compareVersions(overlong, QStringLiteral("0.5X1")),
                 -compareVersions(QStringLiteral("0.5X1"), overlong));
    }

    // An active version at or below the minimum is obsolete. An empty version and an inactive
    // setting are never obsolete.
    void obsoleteVersions_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("obsolete");

        QTest::newRow("older than Y") << "0.5Y"
                                      << "0.5X" << true << true;
        QTest::newRow("equal is obsolete") << "0.5Y"
                                           << "0.5Y" << true << true;
        QTest::newRow("newer") << "0.5Y"
                               << "0.5Z" << true << false;
        QTest::newRow("Z28 above Z") << "0.5Z"
                                     << "0.5Z28" << true << false;
        QTest::newRow("Z below Z28") << "0.5Z28"
                                     << "0.5Z" << true << true;
        QTest::newRow("0.6 above 0.5") << "0.5Z28"
                                       << "0.6B" << true << false;
        QTest::newRow("0.5 below 0.6") << "0.6B"
                                       << "0.5Z28" << true << true;
        QTest::newRow("empty never") << "0.6B"
                                     << "" << true << false;
        QTest::newRow("inactive") << "0.5Y"
                                  << "0.5X" << false << false;
    }

    void obsoleteVersions()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, version);
        QFETCH(bool, active);
        QTEST(isObsolete(version, active, minimum), "obsolete");
    }

    // spr[2] keeps an empty version and is left out of the collection. Collection keeps duplicates
    // in SPR-then-MPR order. The choices drop the repeat and put the newest first, with 0.5Z10
    // above 0.5Z9.
    void collectAndChoose()
    {
        std::vector<SprRow> spr(4);
        spr[0].version = QStringLiteral("0.5Z9");
        spr[1].version = QStringLiteral("0.6B");
        spr[3].version = QStringLiteral("0.5Z10");
        std::vector<MprRow> mpr(2);
        mpr[0].version = QStringLiteral("0.5Z9");
        mpr[1].version = QStringLiteral("0.7F");

        const QStringList versions = collectVersions(spr, mpr);
        QCOMPARE(versions, QStringList({"0.5Z9", "0.6B", "0.5Z10", "0.5Z9", "0.7F"}));
        QCOMPARE(versionChoices(versions), QStringList({"0.7F", "0.6B", "0.5Z10", "0.5Z9"}));
    }

    // Extended results start at 0.5X9, including higher patches and later letters and releases.
    // Plain 0.5X, 0.5X8, a patch with trailing letters, an earlier letter and the empty string are
    // all below the threshold.
    void extendedResults_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("extended");

        QTest::newRow("0.5X10") << "0.5X10" << true;
        QTest::newRow("0.5X9") << "0.5X9" << true;
        QTest::newRow("0.5Y") << "0.5Y" << true;
        QTest::newRow("0.5Z28") << "0.5Z28" << true;
        QTest::newRow("0.6B") << "0.6B" << true;
        QTest::newRow("0.7F") << "0.7F" << true;
        QTest::newRow("1.0A") << "1.0A" << true;
        QTest::newRow("0.4Z") << "0.4Z" << false;
        QTest::newRow("0.5X8") << "0.5X8" << false;
        QTest::newRow("0.5X") << "0.5X" << false;
        QTest::newRow("0.5X9a") << "0.5X9a" << false;
        QTest::newRow("0.5W12") << "0.5W12" << false;
        QTest::newRow("0.4Z") << "0.4Z" << false;
        QTest::newRow("empty") << "" << false;
    }

    void extendedResults()
    {
        QFETCH(QString, version);
        QTEST(hasExtendedResults(version), "extended");
    }
};

QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
