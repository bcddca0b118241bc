// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "ops/RenamePattern.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One lap's fields shared by every test. The player carries ^1 and ^7 colour codes that names must
// drop. The lap time 1:32.665 appears in names as its digits only, 132665.
RenameFields lapFields()
{
    RenameFields fields;
    fields.user = QStringLiteral("racer");
    fields.player = QStringLiteral("^1Fast^7One");
    fields.track = QStringLiteral("BL1");
    fields.trackName = QStringLiteral("Blackwood GP Track");
    fields.car = QStringLiteral("XFG");
    fields.lap = QStringLiteral("1:32.665");
    fields.date = QDate(2024, 3, 5);
    fields.version = QStringLiteral("0.7F");
    return fields;
}

// Pairs a file name with lapFields but lets the user vary, so clash tests can build files whose
// only difference is the user.
RenamePattern::Source source(const QString &file, const QString &user = QStringLiteral("racer"))
{
    RenamePattern::Source s;
    s.file = file;
    s.fields = lapFields();
    s.fields.user = user;
    return s;
}

} // namespace

class TestRenamePattern : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("name");
        // The default pattern joins user, track, car and lap with underscores. The extension comes
        // from the old name.
        QTest::newRow("the game's own naming") << RenamePattern::DefaultPattern << "a.spr"
                                               << "racer_BL1_XFG_132665.spr";
        QTest::newRow("player without colour codes") << "{player}"
                                                     << "a.spr"
                                                     << "FastOne.spr";
        QTest::newRow("names and date") << "{trackname} {date} {version}"
                                        << "a.mpr"
                                        << "Blackwood GP Track 2024-03-05 0.7F.mpr";
        // {n} takes the counter passed to newName, which is 3 in fields().
        QTest::newRow("counter") << "lap {n}"
                                 << "a.spr"
                                 << "lap 3.spr";
        // The old name's extension is kept in its own letter case.
        QTest::newRow("extension kept as written") << "{car}"
                                                   << "A.SPR"
                                                   << "XFG.SPR";
        // Every slash, backslash, colon, star, question mark, quote, angle bracket, bar and tab
        // becomes an underscore.
        QTest::newRow("characters no name holds") << "a/b\\c:d*e?f\"g<h>i|j\tk"
                                                  << "x.spr"
                                                  << "a_b_c_d_e_f_g_h_i_j_k.spr";
        // A closing brace with no opening one is plain text and stays in the name.
        QTest::newRow("text around fields, a lone brace") << "best } {lap}"
                                                          << "x.spr"
                                                          << "best } 132665.spr";
        // A name made only of dots is replaced with an underscore, so it cannot refer to the
        // current or parent folder.
        QTest::newRow("dots alone are no name") << ".."
                                                << "x.spr"
                                                << "_.spr";
    }

    void fields()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, oldName);
        // Each row's pattern must pass problem() first, so newName is only run on patterns that
        // validate.
        QVERIFY(RenamePattern::problem(pattern).isEmpty());
        QTEST(RenamePattern::newName(pattern, lapFields(), 3, oldName), "name");
    }

    void missingValues_data()
    {
        QTest::addColumn<QString>("lap");
        QTest::addColumn<QString>("name");
        // A lap of "-" passes through unchanged, and the invalid date becomes "-" as well.
        QTest::newRow("no lap") << "-"
                                << "racer_-_-.spr";
        // A lap of 61:02.003 keeps all of its minute digits, giving 6102003.
        QTest::newRow("an hour and more") << "61:02.003"
                                          << "racer_6102003_-.spr";
    }

    void missingValues()
    {
        QFETCH(QString, lap);
        RenameFields fields = lapFields();
        fields.lap = lap;
        fields.date = QDate();
        QTEST(RenamePattern::newName(QStringLiteral("{user}_{lap}_{date}"), fields, 1,
                                     QStringLiteral("x.spr")),
              "name");
    }

    void problems_data()
    {
        QTest::addColumn<QString>("pattern");
        // The expected problem is a fragment that must appear in the message, not the whole
        // message.
        QTest::addColumn<QString>("problem"); // a part of it
        QTest::newRow("unknown field named") << "{user}_{laptime}"
                                             << "{laptime}";
        // Field names are case-sensitive: {User} is reported as unknown.
        QTest::newRow("letter case counts") << "{User}"
                                            << "{User}";
        QTest::newRow("unclosed") << "{user"
                                  << "without";
        QTest::newRow("blank") << "  "
                               << "empty";
    }

    void problems()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, problem);
        const QString said = RenamePattern::problem(pattern);
        QVERIFY2(said.contains(problem), qPrintable(said));
        // A pattern with a problem makes preview return no steps at all, so the folder, which does
        // not exist, is never read.
        QVERIFY(RenamePattern::preview(pattern, QStringLiteral("/nonexistent/"),
                                       {source(QStringLiteral("a.spr"))})
                    .isEmpty());
    }

    // A name on disk or earlier in the batch gets a counter; a file may keep its own name.
    void clashesGetCounters()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        for (const char *name :
             {"racer_BL1_XFG_132665.spr", "a.spr", "b.spr", "c.spr", "ann_BL1_XFG_132665.spr"})
            QVERIFY(writeFile(folder + QLatin1String(name), name));
        // Trace: a.spr would become racer_BL1_XFG_132665.spr, which is already on disk, so it gets
        // (2). b.spr, with user RACER, clashes with that name in a different letter case, and (2)
        // is already taken in the batch, so it gets (3). The ann file already has the name it
        // would be given, so it keeps it. c.spr then clashes with that name and gets (2).
        const QList<RenamePattern::Step> steps = RenamePattern::preview(
            RenamePattern::DefaultPattern, folder,
            {source(QStringLiteral("a.spr")),
             source(QStringLiteral("b.spr"), QStringLiteral("RACER")),
             source(QStringLiteral("ann_BL1_XFG_132665.spr"), QStringLiteral("ann")),
             source(QStringLiteral("c.spr"), QStringLiteral("ann"))});
        QStringList names;
        for (const RenamePattern::Step &step : steps)
            names << step.oldName + QStringLiteral(" → ") + step.newName;
        // Each step keeps both names, so the preview can be shown before anything is renamed.
        QCOMPARE(names, (QStringList{"a.spr → racer_BL1_XFG_132665 (2).spr",
                                     "b.spr → RACER_BL1_XFG_132665 (3).spr",
                                     "ann_BL1_XFG_132665.spr → ann_BL1_XFG_132665.spr",
                                     "c.spr → ann_BL1_XFG_132665 (2).spr"}));
        // Nothing moved for the preview.
        QCOMPARE(readAll(folder + QStringLiteral("a.spr")), QByteArray("a.spr"));
    }

    // A name taken between the preview and the rename moves on; no file is ever replaced.
    void applyNeverReplaces()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(writeFile(folder + QStringLiteral("a.spr"), "a"));
        QVERIFY(writeFile(folder + QStringLiteral("b.spr"), "b"));
        const QList<RenamePattern::Step> steps = RenamePattern::preview(
            QStringLiteral("{car}"), folder,
            {source(QStringLiteral("a.spr")), source(QStringLiteral("b.spr")),
             source(QStringLiteral("gone.spr"))});
        // The preview chose XFG.spr. That name is then taken on disk before apply runs.
        QCOMPARE(steps.at(0).newName, QStringLiteral("XFG.spr"));
        QVERIFY(writeFile(folder + QStringLiteral("XFG.spr"), "came meanwhile"));

        // apply returns one outcome per step, in the same order, including the step for gone.spr,
        // whose file never existed.
        const QList<RenamePattern::Outcome> outcomes = RenamePattern::apply(folder, steps);
        QCOMPARE(outcomes.size(), 3);
        QVERIFY(outcomes.at(0).renamed);
        // The outcome's step holds the name actually used, which can differ from the preview's.
        QCOMPARE(outcomes.at(0).step.newName, QStringLiteral("XFG (2).spr"));
        QCOMPARE(readAll(folder + QStringLiteral("XFG.spr")), QByteArray("came meanwhile"));
        QCOMPARE(readAll(folder + QStringLiteral("XFG (2).spr")), QByteArray("a"));
        QVERIFY(outcomes.at(1).renamed);
        // b's final name is read from its outcome, because it depends on the names taken before
        // it.
        QCOMPARE(readAll(folder + outcomes.at(1).step.newName), QByteArray("b"));
        QVERIFY(!outcomes.at(2).renamed);
        // A step that cannot be renamed is not counted as renamed and carries a non-empty reason.
        QVERIFY(!outcomes.at(2).reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRenamePattern)
#include "tst_renamepattern.moc"
