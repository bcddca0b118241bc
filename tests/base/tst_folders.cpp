// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unprivileged.h"
#include "base/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Covers AppFolders: creating the per-user data folder and the chain above it, naming a folder
// that cannot be made, choosing the program data folder, recognising a game folder, and locating
// the configuration folder.
class TestFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dataFolderCreatedLevelByLevel();
    void wholeChainCreatedForOwnerOnly();
    void folderThatCannotBeMadeIsNamed_data();
    void folderThatCannotBeMadeIsNamed();
    void programDataFolderPrefersBesideExecutable();
    void gameFolderTest_data();
    void gameFolderTest();
    void appDataFollowsConfigLocation();
};

void TestFolders::dataFolderCreatedLevelByLevel()
{
    QTemporaryDir dir;
    const QString base = dir.path(); // no trailing separator on purpose
    // The result is the base plus ".vnk/Tarvane/" with a trailing separator, whether or not the
    // base ends in a slash.
    const QString dataFolder = AppFolders::createDataFolder(base);
    QCOMPARE(dataFolder, base + QStringLiteral("/.vnk/Tarvane/"));
    QVERIFY(QFileInfo(dataFolder).isDir());
    // Existing levels are kept as they are.
    QFile marker(dataFolder + QStringLiteral("keep.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // A second call on a tree that already exists returns the same path and leaves the marker file
    // in place.
    QCOMPARE(AppFolders::createDataFolder(base + QLatin1Char('/')), dataFolder);
    QVERIFY(QFile::exists(dataFolder + QStringLiteral("keep.txt")));
}

void TestFolders::wholeChainCreatedForOwnerOnly()
{
    // A fresh account: not even the configuration location exists yet.
    QTemporaryDir dir;
    const QString base = dir.filePath("home/.config");
    // problem starts non-empty to show that a successful call empties it rather than leaving it
    // untouched.
    QString problem = QStringLiteral("not emptied");
    const QString dataFolder = AppFolders::createDataFolder(base, &problem);
    QCOMPARE(problem, QString());
    QCOMPARE(dataFolder, base + QStringLiteral("/.vnk/Tarvane/"));
    // Every level from "home" down must get owner read, write and execute. The User bits are
    // masked out before comparing because QFileInfo reports them for the current user next to the
    // owner bits; no group or other bits may be set.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString &level :
         {dir.filePath("home"), base, base + "/.vnk", base + "/.vnk/Tarvane"}) {
        QVERIFY2(QFileInfo(level).isDir(), qPrintable(level));
        QCOMPARE(QFileInfo(level).permissions() &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 ownerOnly);
    }
}

void TestFolders::folderThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<bool>("fileInTheWay");
    QTest::newRow("a file in the way") << true;
    QTest::newRow("no permission") << false;
}

void TestFolders::folderThatCannotBeMadeIsNamed()
{
    QFETCH(bool, fileInTheWay);
    QTemporaryDir dir;
    const QString base = dir.filePath("config");
    // There are two ways to make creating the base fail: a plain file already at the base path, or
    // a parent folder whose write permission is removed.
    if (fileInTheWay) {
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Anyone may look into the folder, nobody but root may write to it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    }
    // Gives the temporary folder its write permission back on every exit, so QTemporaryDir can
    // remove it whichever row ran.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    });
    // The lambda returns 0 on success, or the number of the first check that failed, so the
    // comparison below shows which one it was.
    const int failedStep = runUnprivileged([&] {
        QString problem;
        AppFolders::createDataFolder(base, &problem);
        // The message must start with the base in native separators followed by ": ", must carry
        // some reason after that, and nothing below the failed level may have been created.
        if (!problem.startsWith(QDir::toNativeSeparators(base) + QStringLiteral(": ")))
            return 1;
        if (problem.size() <= base.size() + 2)
            return 2; // no reason given
        return QFileInfo(base + "/.vnk").exists() ? 3 : 0;
    });
    QCOMPARE(failedStep, 0);
}

// programDataFolder prefers bin/data, then share/tarvane/data beside bin, and names bin/data when
// neither exists; the folders are created one by one so each of the three cases is hit in turn.
void TestFolders::programDataFolderPrefersBesideExecutable()
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // Neither exists: the folder beside the executable is named.
    QCOMPARE(AppFolders::programDataFolder(bin), bin + QStringLiteral("/data/"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("share/tarvane/data"))));
    QCOMPARE(AppFolders::programDataFolder(bin),
             dir.filePath(QStringLiteral("share/tarvane/data/")));
    QVERIFY(QDir().mkpath(bin + QStringLiteral("/data")));
    QCOMPARE(AppFolders::programDataFolder(bin), bin + QStringLiteral("/data/"));
}

// A folder counts as a game folder only if it holds LFS.exe, with or without a trailing separator
// on the path; an empty path is never valid.
void TestFolders::gameFolderTest_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("createExe");
    QTest::addColumn<bool>("valid");
    QTest::newRow("with LFS.exe") << "game/" << true << true;
    QTest::newRow("without trailing separator") << "game" << true << true;
    QTest::newRow("without LFS.exe") << "game/" << false << false;
}

void TestFolders::gameFolderTest()
{
    QFETCH(QString, relative);
    QFETCH(bool, createExe);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("game"))));
    if (createExe) {
        QFile exe(dir.filePath(QStringLiteral("game/LFS.exe")));
        QVERIFY(exe.open(QIODevice::WriteOnly));
    }
    QCOMPARE(AppFolders::isValidGameFolder(dir.filePath(relative)), valid);
    QVERIFY(!AppFolders::isValidGameFolder(QString()));
}

void TestFolders::appDataFollowsConfigLocation()
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME stays set for the rest of the process; configFolder returns that path with a
    // trailing separator.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString path = AppFolders::configFolder();
    QCOMPARE(path, dir.path() + QLatin1Char('/'));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
