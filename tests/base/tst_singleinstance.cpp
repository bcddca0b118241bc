// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "base/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A second copy of the program, started while this process holds the lock, must bring the
// first forward and end without creating anything.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondCopyActivatesFirstAndLeaves();
    void lockIsReleasedWithTheInstance();
    void lockLivesInRuntimeFolder();
    void unreachableCopyIsExplained_data();
    void unreachableCopyIsExplained();
};

// The second copy is the real program started as a separate process, so the handover is checked
// across processes: by its exit code, by the number of activations and by an empty config folder.
void TestSingleInstance::secondCopyActivatesFirstAndLeaves()
{
    // Without a program path there is no second copy to start, so the test is skipped rather than
    // failed.
    ProcessRunner second = ProcessRunner::gui();
    if (second.program().isEmpty())
        QSKIP("TARVANE_GUI is not set (run through ctest)");
    QTemporaryDir config;
    // The config folder starts empty and is handed to the second copy below, so the last check can
    // show the copy wrote nothing before it left.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    // This process must hold the lock before the copy starts, or the copy would find the lock free
    // and stay as the primary.
    SingleInstance first;
    QVERIFY(first.tryToBecomePrimary());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    // The second copy waits for the answer, which comes from this thread's event loop.
    const ProcessRun run = second.withConfigHome(config.path()).run({});
    // Exit code 0 marks a normal exit after the handover, and one activation shows the request
    // arrived exactly once.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(activations.count(), 1);
    // Hidden is included so that dot files also count as something created.
    QVERIFY(QDir(config.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .isEmpty());
}

void TestSingleInstance::lockIsReleasedWithTheInstance()
{
    // The process id keeps this key apart from other runs of the test.
    const QString key = QStringLiteral("tarvane-test-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(key);
        QVERIFY(first.tryToBecomePrimary());
        // While first is alive the key cannot be taken again, even by another object in the same
        // process.
        SingleInstance second(key);
        QVERIFY(!second.tryToBecomePrimary());
    }
    // Both objects are gone when the block ends, so the lock must be free again for a new
    // instance.
    SingleInstance again(key);
    QVERIFY(again.tryToBecomePrimary());
}

void TestSingleInstance::lockLivesInRuntimeFolder()
{
    QTemporaryDir runtime; // made for the owner only, as a runtime folder must be
    // The old value is put back before any check, since a failing QCOMPARE returns at once and
    // would leave the variable changed; a null value is restored by unsetting it.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString folder = SingleInstance::defaultLockFolder();
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(folder, runtime.path());

    const QString key = QStringLiteral("tarvane-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance instance(key, folder);
    QVERIFY(instance.tryToBecomePrimary());
    QCOMPARE(instance.lockPath(), runtime.filePath(key + QStringLiteral(".lock")));
    QVERIFY(QFile::exists(instance.lockPath()));
}

void TestSingleInstance::unreachableCopyIsExplained_data()
{
    // With false the lock folder sits under a regular file, so no lock can be made; with true the
    // lock is taken here, with nothing listening.
    QTest::addColumn<bool>("lockFolderUsable");
    QTest::newRow("lock cannot be made") << false;
    QTest::newRow("lock held, no answer") << true;
}

void TestSingleInstance::unreachableCopyIsExplained()
{
    QFETCH(bool, lockFolderUsable);
    QTemporaryDir dir;
    const QString key =
        QStringLiteral("tarvane-test-mute-%1").arg(QCoreApplication::applicationPid());
    QString folder = dir.path();
    // This is the path the instance will use: folder, key and ".lock".
    QLockFile heldElsewhere(folder + QLatin1Char('/') + key + QStringLiteral(".lock"));
    if (lockFolderUsable) {
        // A copy that holds the lock but does not listen.
        QVERIFY(heldElsewhere.tryLock(0));
    } else {
        // A path beneath a plain file can never become a directory, so making the lock fails.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = blocker.fileName() + QStringLiteral("/runtime");
    }
    SingleInstance instance(key, folder);
    QVERIFY(!instance.tryToBecomePrimary());
    // Nothing answers in either case, so asking the running copy to come forward fails.
    QVERIFY(!instance.activateRunningCopy(200));
    // A lock problem is recorded only when the lock could not be made, not when it is just held.
    QCOMPARE(instance.lockProblem().isEmpty(), lockFolderUsable);
    const QString text = instance.unreachableText();
    // Either way the message names the lock path with native separators, and QVERIFY2 prints the
    // text on failure.
    QVERIFY2(text.contains(QDir::toNativeSeparators(instance.lockPath())), qPrintable(text));
    QVERIFY(lockFolderUsable ? text.contains(QStringLiteral("did not answer"))
                             : text.contains(instance.lockProblem()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
