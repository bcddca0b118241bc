// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "ops/GameLaunch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestGameLaunch : public QObject
{
    Q_OBJECT

private slots:
    void executableChoice_data();
    void executableChoice();
    void windowsPaths_data();
    void windowsPaths();
    void requests_data();
    void requests();
};

// Each row names a version key and the executable expected for it. "0.6b" is stored in lower case
// but looked up in upper case, and it still finds LFS_Z.exe. "0.7F" has no entry and falls back to
// the game folder's LFS.exe, which does not exist and is not checked. "0.5X" points at a file that
// was never made, and "0.6E" has an empty value; both give an empty result.
void TestGameLaunch::executableChoice_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected"); // "<game>" and "<z>" stand for the folders
    QTest::newRow("lower-case key") << "0.6b"
                                    << "<z>/LFS_Z.exe";
    QTest::newRow("no key: default, not checked") << "0.7F"
                                                  << "<game>LFS.exe";
    QTest::newRow("entry of a missing file") << "0.5X"
                                             << "";
    QTest::newRow("empty entry") << "0.6E"
                                 << "";
}

void TestGameLaunch::executableChoice()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // LFS_Z.exe is the only file created, so the 0.6b entry names a file that exists and the 0.5X
    // entry (gone.exe) names one that does not.
    const QString exe = dir.filePath(QStringLiteral("LFS_Z.exe"));
    QFile file(exe);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    IniStore table;
    QVERIFY(table.loadFromData(QStringLiteral("[Executables]\n0.6b=%1\n0.5X=%2\n0.6E=\n")
                                   .arg(exe, dir.filePath(QStringLiteral("gone.exe")))
                                   .toUtf8()));
    // The game folder does not exist, and it ends in a slash, so the default is built as game +
    // "LFS.exe" = "/games/lfs/LFS.exe".
    const QString game = QStringLiteral("/games/lfs/");
    // "<z>/LFS_Z.exe" becomes dir.path() + "/LFS_Z.exe", which is the same string that exe was
    // given by filePath.
    expected.replace(QStringLiteral("<game>"), game).replace(QStringLiteral("<z>"), dir.path());
    // The version is upper-cased before the lookup, so the key written as "0.6b" is searched for
    // as "0.6B".
    QCOMPARE(GameLaunch::executableFor(table, game, version.toUpper()), expected);
}

// Without a drive_c segment the prefix is empty and the whole path maps onto Z: with backslashes.
// Inside a prefix, the part after drive_c maps onto C:, and the prefix is the folder that holds
// drive_c. A space in a name is kept unchanged.
void TestGameLaunch::windowsPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("windows");
    QTest::newRow("own folder") << "/home/me/LFS/data/spr/a b.spr"
                                << ""
                                << "Z:\\home\\me\\LFS\\data\\spr\\a b.spr";
    QTest::newRow("inside a prefix") << "/home/me/Games/lfs/drive_c/LFS/data/mpr/r.mpr"
                                     << "/home/me/Games/lfs"
                                     << "C:\\LFS\\data\\mpr\\r.mpr";
}

// One path is checked both ways: the prefix it lies in and the Windows form it is given.
void TestGameLaunch::windowsPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, prefix);
    QFETCH(QString, windows);
    QCOMPARE(GameLaunch::winePrefixOf(path), prefix);
    QCOMPARE(GameLaunch::windowsPathOf(path), windows);
}

// An empty runner means a direct launch: the executable is the program and the replay is its only
// argument, unquoted even when it has spaces. With a runner, the runner is the program and the
// executable becomes the first argument. The replay then uses winepath's answer when that answer
// is non-empty; otherwise it falls back to the path from windowsPathOf, and WINEPREFIX is set to
// the game's prefix.
void TestGameLaunch::requests_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("replay");
    QTest::addColumn<QString>("runner");
    QTest::addColumn<QString>("winepathAnswer");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("direct, path with spaces unquoted")
        << "C:\\LFS\\LFS.exe"
        << "C:\\LFS\\data\\spr\\my lap.spr"
        << ""
        << ""
        << "C:\\LFS\\LFS.exe" << QStringList{"C:\\LFS\\data\\spr\\my lap.spr"} << "";
    QTest::newRow("runner, default prefix, winepath answers")
        << "/home/me/LFS/LFS.exe"
        << "/home/me/LFS/data/spr/a.spr"
        << "wine"
        << "Z:\\asked"
        << "wine" << QStringList{"/home/me/LFS/LFS.exe", "Z:\\asked"} << "";
    // Winepath is still asked here, as the count check in requests shows, but its empty answer
    // makes the launch fall back to the computed C: path.
    QTest::newRow("runner in the game's prefix, no winepath")
        << "/home/me/.local/share/bottles/lfs/drive_c/LFS/LFS.exe"
        << "/home/me/.local/share/bottles/lfs/drive_c/LFS/data/mpr/r.mpr"
        << "/usr/bin/wine"
        << ""
        << "/usr/bin/wine"
        << QStringList{"/home/me/.local/share/bottles/lfs/drive_c/LFS/LFS.exe",
                       "C:\\LFS\\data\\mpr\\r.mpr"}
        << "/home/me/.local/share/bottles/lfs";
    // Without a replay only the executable is passed, and winepath is never asked.
    QTest::newRow("runner, no replay") << "/home/me/LFS/LFS.exe"
                                       << ""
                                       << "wine"
                                       << ""
                                       << "wine" << QStringList{"/home/me/LFS/LFS.exe"} << "";
}

void TestGameLaunch::requests()
{
    QFETCH(QString, executable);
    QFETCH(QString, replay);
    QFETCH(QString, runner);
    QFETCH(QString, winepathAnswer);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, prefix);
    QStringList asked;
    // The callback stands in for winepath: it records each call as "path|prefix" and returns the
    // row's answer.
    GameLaunch::Runner how{runner, [&](const QString &path, const QString &inPrefix) {
                               asked << path + QLatin1Char('|') + inPrefix;
                               return winepathAnswer;
                           }};
    const LaunchRequest request =
        GameLaunch::request(executable, replay, QStringLiteral("/games/lfs/"), how);
    QCOMPARE(request.program, program);
    QCOMPARE(request.arguments, arguments);
    // The working folder is the one passed in, whatever the executable or runner.
    QCOMPARE(request.workingFolder, QStringLiteral("/games/lfs/"));
    // The environment is expected to be empty unless the row names a prefix; in that case it holds
    // exactly the one WINEPREFIX pair.
    QList<std::pair<QString, QString>> environment;
    if (!prefix.isEmpty())
        environment.append({QStringLiteral("WINEPREFIX"), prefix});
    QCOMPARE(request.environment, environment);
    // Winepath is asked exactly once when there is both a runner and a replay, and never in any
    // other case.
    QCOMPARE(asked.size(), !runner.isEmpty() && !replay.isEmpty() ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestGameLaunch)
#include "tst_gamelaunch.moc"
