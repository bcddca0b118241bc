#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// tarvane-cli --detect-game-folder over a fake home folder.
class TestCliDetect final : public QObject
{
    Q_OBJECT

private:
    QString m_cli;

    QProcess *start(const QString &home, const QStringList &arguments)
    {
        auto *process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        process->setProcessEnvironment(environment);
        process->start(m_cli, arguments);
        return process;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = qEnvironmentVariable("TARVANE_CLI");
        if (m_cli.isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(QFileInfo(m_cli).isExecutable());
    }

    void printsOneFolderALine()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString first = createGameFolder(home + QStringLiteral("/.wine/drive_c/LFS"));
        const QString second = createGameFolder(
            home + QStringLiteral("/.local/share/bottles/bottles/lfs/drive_c/Program Files/LFS"));
        createGameFolder(home + QStringLiteral("/.wine/drive_c/NoGame"), false);

        QProcess *process = start(home, {QStringLiteral("--detect-game-folder")});
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
                 QDir::toNativeSeparators(first) + '\n' + QDir::toNativeSeparators(second) + '\n');
    }

    void saysWhenNothingIsFound()
    {
        QTemporaryDir dir;
        QProcess *process = start(dir.path(), {QStringLiteral("--detect-game-folder")});
        QVERIFY(process->waitForFinished(30000));
        QCOMPARE(process->exitCode(), 1);
        QVERIFY(process->readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliDetect)
#include "tst_clidetect.moc"
