// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// tarvane-cli --detect-game-folder over a fake home folder.
class TestCliDetect final : public QObject
{
    Q_OBJECT

private:
    // Never changed; each run works on a copy.
    ProcessRunner m_cli = ProcessRunner::cli();

    ProcessRun run(const QString &home, const QStringList &arguments) const
    {
        // The copy lets HOME change for one run only, while m_cli keeps its environment.
        return ProcessRunner(m_cli).withVariable(QStringLiteral("HOME"), home).run(arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(QFileInfo(m_cli.program()).isExecutable());
    }

    void printsOneFolderALine()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString first = createGameFolder(home + QStringLiteral("/.wine/drive_c/LFS"));
        const QString second = createGameFolder(
            home + QStringLiteral("/.local/share/bottles/bottles/lfs/drive_c/Program Files/LFS"));
        // A third folder, made with false, must not show up in the output.
        createGameFolder(home + QStringLiteral("/.wine/drive_c/NoGame"), false);

        const ProcessRun r = run(home, {QStringLiteral("--detect-game-folder")});
        QCOMPARE(r.exitCode, 0);
        // One folder per line, each with native separators: first the wine folder, then the
        // bottles one.
        QCOMPARE(QString::fromUtf8(r.out),
                 QDir::toNativeSeparators(first) + '\n' + QDir::toNativeSeparators(second) + '\n');
    }

    void saysWhenNothingIsFound()
    {
        QTemporaryDir dir;
        const ProcessRun r = run(dir.path(), {QStringLiteral("--detect-game-folder")});
        // When nothing is found, the exit code is 1 and nothing is printed.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliDetect)
#include "tst_clidetect.moc"
