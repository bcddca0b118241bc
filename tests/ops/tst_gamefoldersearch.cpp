// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "ops/GameFolderSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A fake home folder with the places players keep the game; the search must find the copies in
// Wine prefixes and nothing that only looks like one.
class TestGameFolderSearch final : public QObject
{
    Q_OBJECT

private:
    // Adds a trailing slash when one is missing, then switches to the platform's separators, so an
    // expected path has the same form as the found paths it is compared with. For example,
    // "/t/home/.wine/drive_c/LFS" becomes "/t/home/.wine/drive_c/LFS/" on Linux and gets
    // backslashes on Windows. The check for a slash is needed because createGameFolder's result
    // already ends in one: the nested copy below is built as wine + "data/spr/copy" with no slash
    // between them.
    static QString native(const QString &path)
    {
        return QDir::toNativeSeparators(path.endsWith(QLatin1Char('/')) ? path : path + '/');
    }

private Q_SLOTS:
    // The QStringList comparison is order-sensitive, so it also fixes the order of the results:
    // the .wine copy first, then the Lutris copy. The copy made inside the first game's data
    // folder must not appear at all.
    void findsGamesInWinePrefixes()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString wine = createGameFolder(home + QStringLiteral("/.wine/drive_c/LFS"));
        // A Lutris prefix, deeper and with blanks in its names.
        const QString lutris = createGameFolder(
            home + QStringLiteral("/Games/live-for-speed/drive_c/Program Files/Live for Speed"));
        // The game's own data folders are not searched for further copies.
        createGameFolder(wine + QStringLiteral("data/spr/copy"));

        // Both empty arguments leave the search to home alone; searchesTheExtraRoots shows that
        // the third one takes extra folders to search.
        const QStringList found = GameFolderSearch::find(home, {}, {});
        QCOMPARE(found, (QStringList{native(wine), native(lutris)}));
    }

    // Each row builds one near-miss in its own fake home, and passesOver expects an empty result
    // for every row.
    void passesOver_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("withExe");
        QTest::addColumn<bool>("withDataFolders");
        QTest::addColumn<bool>("behindLinkOutOfHome");

        QTest::newRow("folder without LFS.exe") << ".wine/drive_c/LFS" << false << true << false;
        QTest::newRow("LFS.exe without replay folders")
            << ".wine/drive_c/LFS" << true << false << false;
        // The game folder sits ten levels below home (a to i, then LFS), while the Lutris copy in
        // findsGamesInWinePrefixes sits five levels down and is found. The depth limit therefore
        // lies between those two depths.
        QTest::newRow("below the depth limit") << "a/b/c/d/e/f/g/h/i/LFS" << true << true << false;
        // The row leaves "where" empty because this branch builds its own folders outside home.
        QTest::newRow("behind a link out of home") << "" << true << true << true;
    }

    void passesOver()
    {
        QFETCH(QString, where);
        QFETCH(bool, withExe);
        QFETCH(bool, withDataFolders);
        QFETCH(bool, behindLinkOutOfHome);

        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        // Home must exist before a link can be placed in it, and so that the search has a root
        // even when the row puts nothing inside home.
        QVERIFY(QDir().mkpath(home));
        if (behindLinkOutOfHome) {
            // The game is made in a sibling of home and is reachable only through home/linked. The
            // empty result shows that a link leading out of home is not followed.
            createGameFolder(dir.filePath(QStringLiteral("elsewhere/LFS")));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                                home + QStringLiteral("/linked")));
        } else if (withDataFolders) {
            createGameFolder(home + '/' + where, withExe);
        } else {
            // LFS.exe with only data/smx beside it. The row's name says the missing replay folders
            // are what disqualifies the folder, so an executable alone is not enough.
            QVERIFY(writeFile(home + '/' + where + QStringLiteral("/LFS.exe"), {}));
            QVERIFY(QDir().mkpath(home + '/' + where + QStringLiteral("/data/smx")));
        }

        QCOMPARE(GameFolderSearch::find(home, {}, {}), QStringList());
    }

    // Two links make the same game reachable several times: dosdevices_c leads back into drive_c,
    // and drive_c/home leads back to home, which forms a cycle.
    void followsLinksInsideHomeOnce()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString game = createGameFolder(home + QStringLiteral("/.wine/drive_c/LFS"));
        // Wine's drive letters link back into the prefix, and a link may loop.
        QVERIFY(QFile::link(home + QStringLiteral("/.wine/drive_c"),
                            home + QStringLiteral("/.wine/dosdevices_c")));
        // A search that followed this link without remembering the folders it had already visited
        // would loop through home again and again.
        QVERIFY(QFile::link(home, home + QStringLiteral("/.wine/drive_c/home")));

        // Exactly one entry is expected, under the game's real path and not a path through
        // dosdevices_c or the looping link.
        QCOMPARE(GameFolderSearch::find(home, {}, {}), QStringList{native(game)});
    }

    void searchesTheExtraRoots()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        // Home is created but left empty, so the only match can come from the extra root passed in
        // the third argument.
        QVERIFY(QDir().mkpath(home));
        const QString programs = dir.filePath(QStringLiteral("Program Files"));
        // The root's name contains a space, and the game lies directly in it, outside home.
        const QString game = createGameFolder(programs + QStringLiteral("/LFS"));

        QCOMPARE(GameFolderSearch::find(home, {}, {programs}), QStringList{native(game)});
    }
};

QTEST_GUILESS_MAIN(TestGameFolderSearch)
#include "tst_gamefoldersearch.moc"
