#include "app/SingleInstance.h"

#include <QDir>
#include <QProcess>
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
};

void TestSingleInstance::secondCopyActivatesFirstAndLeaves()
{
    const QString gui = qEnvironmentVariable("TARVANE_GUI");
    if (gui.isEmpty())
        QSKIP("TARVANE_GUI is not set (run through ctest)");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    SingleInstance first;
    QVERIFY(first.tryToBecomePrimary());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(gui, {});
    QVERIFY(second.waitForStarted());
    // The second copy waits for the answer, so serve the event loop while it runs.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(activations.count(), 1);
    QVERIFY(QDir(config.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .isEmpty());
}

void TestSingleInstance::lockIsReleasedWithTheInstance()
{
    const QString key = QStringLiteral("tarvane-test-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance first(key);
        QVERIFY(first.tryToBecomePrimary());
        SingleInstance second(key);
        QVERIFY(!second.tryToBecomePrimary());
    }
    SingleInstance again(key);
    QVERIFY(again.tryToBecomePrimary());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
