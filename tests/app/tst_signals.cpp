// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "base/IniStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// A desktop logout or Ctrl+C must run the normal shut-down, which writes the settings and closes
// the log with its last entries.
namespace {

// The desktop program, offscreen, over a data folder of its own, with the debug log on.
struct Program
{
    QTemporaryDir config;
    ProcessRunner runner = ProcessRunner::gui().withConfigHome(config.path());
    QString data = runner.dataFolder();
    std::unique_ptr<QProcess> process;

    void start() { process = runner.start({QStringLiteral("--debug")}); }

    QString logText() const
    {
        QFile log(data + QStringLiteral("LOG/debug.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }
};

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalEndsThroughShutDown_data();
    void signalEndsThroughShutDown();
    void signalAnswersAnOpenMessage();
};

void TestSignals::signalEndsThroughShutDown_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSignals::signalEndsThroughShutDown()
{
    QFETCH(int, signalNumber);
    Program run;
    if (run.runner.program().isEmpty())
        QSKIP("TARVANE_GUI is not set (run through ctest)");
    run.start();
    QVERIFY(run.process->waitForStarted());
    // Any moment of the run will do; mid start-up is the hardest.
    QTRY_VERIFY_WITH_TIMEOUT(run.logText().contains(QStringLiteral("Display settings loaded")),
                             15000);

    ::kill(pid_t(run.process->processId()), signalNumber);
    QVERIFY(run.process->waitForFinished(15000));
    QCOMPARE(run.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process->exitCode(), 0);
    QVERIFY(run.logText().contains(QStringLiteral("[---------- END SESSION ----------]")));
    IniStore settings(run.data + QStringLiteral("Tarvane.ini"));
    QVERIFY(settings.load());
    QVERIFY(settings.hasKey(QStringLiteral("Ranks"), QStringLiteral("TrackFilter")));
}

// A settings file that cannot be read opens a message at start; nobody is there to answer it.
void TestSignals::signalAnswersAnOpenMessage()
{
    Program run;
    if (run.runner.program().isEmpty())
        QSKIP("TARVANE_GUI is not set (run through ctest)");
    QVERIFY(QDir().mkpath(run.data + QStringLiteral("Tarvane.ini")));
    run.start();
    QVERIFY(run.process->waitForStarted());
    // Logged just before the message opens; give it time to be on screen.
    QTRY_VERIFY_WITH_TIMEOUT(run.logText().contains(QStringLiteral("Settings file unreadable")),
                             15000);
    QTest::qWait(500);

    ::kill(pid_t(run.process->processId()), SIGTERM);
    QVERIFY(run.process->waitForFinished(15000));
    QCOMPARE(run.process->exitStatus(), QProcess::NormalExit);
    // The settings could not be saved over the folder in their place.
    QCOMPARE(run.process->exitCode(), 1);
    QVERIFY(QFileInfo(run.data + QStringLiteral("Tarvane.ini")).isDir());
    QVERIFY(run.logText().contains(QStringLiteral("[---------- END SESSION ----------]")));
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
