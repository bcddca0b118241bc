// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RowSearch.h"
#include "catalogue/SprRow.h"

#include <QTest>

namespace {

// Fixture row whose shown texts carry accents, a colour-coded player name and a file name. Its md5
// is filled too, so the last data row can check that the md5 is left out of the search.
SprRow lapRow()
{
    SprRow row;
    row.md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    row.file = QStringLiteral("Hotlap_BL1_XFG.spr");
    row.user = QStringLiteral("JIŘÍ Čeřovský");
    row.username = QStringLiteral("jiri_c");
    row.playerName = QStringLiteral("^1Red^7Driver");
    row.car = QStringLiteral("XF GTI");
    row.track = QStringLiteral("Blackwood GP Track");
    row.version = QStringLiteral("0.7F");
    return row;
}

} // namespace

class TestRowSearch : public QObject
{
    Q_OBJECT

private slots:
    void wordsFoundInShownTexts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");

        QTest::newRow("blank query keeps every row") << "  " << true;
        // Accents are folded away on both sides: "cerovsky" finds "Čeřovský", and the accented
        // query two rows down finds the same user text.
        QTest::newRow("accents aside") << "cerovsky" << true;
        QTest::newRow("upper-case accents aside") << "JIRI" << true;
        QTest::newRow("query with accents finds them") << "Čeřovský" << true;
        QTest::newRow("part of a word") << "wood" << true;
        QTest::newRow("every word, any order") << "gti blackwood" << true;
        QTest::newRow("one word missing") << "gti aston" << false;
        QTest::newRow("user name") << "JIRI_C" << true;
        // The player name "^1Red^7Driver" is searched as "RedDriver", so its colour codes neither
        // help nor block a match.
        QTest::newRow("player name without colour codes") << "reddriver" << true;
        QTest::newRow("colour code is no text") << "^1red" << false;
        QTest::newRow("file name") << "hotlap_bl1" << true;
        QTest::newRow("version") << "0.7f" << true;
        QTest::newRow("the note") << "kerb" << true;
        // The note is given as "First lap:\nlate\nKerb at turn 3", and "late" and "kerb" are found
        // across its line break.
        QTest::newRow("note line break is a blank") << "late kerb" << true;
        // "gti" lies in the car and "blackwood" in the track. A single query word must lie inside
        // one text, so the joined word finds nothing, while separate words may come from different
        // cells.
        QTest::newRow("never across two texts") << "gtiblackwood" << false;
        QTest::newRow("a word across two cells") << "track 0.7f" << true;
        QTest::newRow("joined cells are not one text") << "track0.7f" << false;
        QTest::newRow("the fingerprint is not shown") << "0123456789abcdef" << false;
        // The ligature "ﬁ" folds to "fi" and so matches "First" in the note.
        QTest::newRow("compatibility forms: ligature") << "ﬁrst" << true;
    }

    void wordsFoundInShownTexts()
    {
        QFETCH(QString, query);
        const std::vector<SprRow> rows{lapRow()};
        std::vector<SprRow> found = rows;
        // The search text, built from the row and its note, is stored on the copy given to
        // matchingRows. With one row, a result of size 1 means the row matched.
        found[0].searchText =
            RowSearch::sprText(rows[0], QStringLiteral("First lap:\nlate\nKerb at turn 3"));
        QTEST(RowSearch::matchingRows(found, query).size() == 1, "found");
    }

    // A renamed row is found by its new name only; its other texts stay.
    void renameChangesOnlyTheFileName()
    {
        SprRow row = lapRow();
        // withFile swaps only the file name inside an existing search text: the old "hotlap" is no
        // longer found, while the note and the user text still are.
        row.searchText = RowSearch::withFile(RowSearch::sprText(row, QStringLiteral("Ölspur")),
                                             QStringLiteral("Best_BL1.spr"));
        QVERIFY(RowSearch::matches(row.searchText, RowSearch::queryWords(u"best_bl1")));
        QVERIFY(!RowSearch::matches(row.searchText, RowSearch::queryWords(u"hotlap")));
        QVERIFY(RowSearch::matches(row.searchText, RowSearch::queryWords(u"olspur cerovsky")));
    }

    void queryWordsAreFoldedAndUnique()
    {
        // Words are split on blanks and tabs and folded in case and accents. A word already seen
        // ("ETE" after "Été") is dropped, and first-seen order is kept.
        QCOMPARE(RowSearch::queryWords(u"  Été\tETE  x "),
                 (QStringList{QStringLiteral("ete"), QStringLiteral("x")}));
        // A blank query gives no words, which is why a blank query keeps every row.
        QVERIFY(RowSearch::queryWords(u" \t ").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRowSearch)
#include "tst_rowsearch.moc"
