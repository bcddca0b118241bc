// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <csignal>

// The archive command, run as a process with a data folder of its own.
class TestCliArchive final : public QObject
{
    Q_OBJECT

private:
    // Holds the config home and every replay and target the tests write; QTemporaryDir removes it
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Members start in declaration order, so m_dir already exists when its path is taken here;
    // every run shares this config home.
    ProcessRunner m_cli =
        ProcessRunner::cli().withConfigHome(m_dir.filePath(QStringLiteral("config")));

    // Returns only the exit code; stderr is copied out only when a pointer is given, and stdout is
    // dropped.
    int run(const QStringList &arguments, QByteArray *err = nullptr)
    {
        const ProcessRun run = m_cli.run(arguments);
        if (err)
            *err = run.err;
        return run.exitCode;
    }

    // Creates any missing parent folders first; a failed open is not reported, and the path is
    // returned either way.
    QString writeReplay(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(m_cli.program()).isExecutable(), "TARVANE_CLI must name tarvane-cli");
    }

    // The replays are passed mpr first, then spr, with level 0.
    void archivesInOrderWithBareNames()
    {
        const QString spr = writeReplay(QStringLiteral("game/data/spr/lap.spr"), "LFSSPR one");
        const QString mpr = writeReplay(QStringLiteral("game/data/mpr/race.mpr"), "LFSMPR two");
        const QString target = m_dir.filePath(QStringLiteral("out.zip"));
        QCOMPARE(run({QStringLiteral("archive"), target, mpr, spr, QStringLiteral("--level"),
                      QStringLiteral("0")}),
                 0);
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY, &error);
        QVERIFY(zip);
        // Two entries: they keep the command-line order, not an alphabetical one, and they carry
        // bare file names without their folders.
        QCOMPARE(zip_get_num_entries(zip, 0), 2);
        QCOMPARE(QByteArray(zip_get_name(zip, 0, 0)), QByteArray("race.mpr"));
        QCOMPARE(QByteArray(zip_get_name(zip, 1, 0)), QByteArray("lap.spr"));
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(zip, 0, 0, &stat), 0);
        // Level 0 must give stored, uncompressed entries.
        QCOMPARE(int(stat.comp_method), int(ZIP_CM_STORE));
        // The archive was opened read-only, so it is closed without writing anything back.
        zip_discard(zip);
    }

    void signalLeavesNoPartialFile_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("Ctrl+C") << true;
    }

    // Each run gets its own work folder, so a file left by a failed row cannot mislead the next
    // row.
    void signalLeavesNoPartialFile()
    {
        QFETCH(bool, interrupt);
        // Large sparse replays of zeros: cheap to make, yet the archive takes a while to write.
        QTemporaryDir work;
        QStringList arguments{QStringLiteral("archive"),
                              work.filePath(QStringLiteral("out/big.zip"))};
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("out"))));
        for (int i = 0; i < 2; ++i) {
            QFile replay(work.filePath(QStringLiteral("big%1.spr").arg(i)));
            QVERIFY(replay.open(QIODevice::WriteOnly));
            replay.write("LFSSPR");
            // Each replay grows to 1 << 30 bytes (1 GiB) after its 6 written bytes, and the added
            // part reads as zeros.
            QVERIFY(replay.resize(qint64(1) << 30));
            arguments << replay.fileName();
        }
        // Level 9 keeps the writer busy long enough to be stopped partway through.
        arguments << QStringLiteral("--level") << QStringLiteral("9");
        const std::unique_ptr<QProcess> started = m_cli.start(arguments);
        QProcess &cli = *started;
        QVERIFY(cli.waitForStarted());
        const QDir out(work.filePath(QStringLiteral("out")));
        // Hidden and system entries are listed as well, so a temporary file with a dot prefix
        // still counts.
        const auto beside = [&out] {
            return out.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                 QDir::System);
        };
        // The name reserved beside the target and libzip's temporary file: it is being written.
        QTRY_VERIFY_WITH_TIMEOUT(beside().size() >= 2 || cli.state() == QProcess::NotRunning,
                                 60000);
        // If the process ends before the two names appear, stopping it can no longer be tested, so
        // the row is skipped rather than failed.
        if (cli.state() == QProcess::NotRunning)
            QSKIP("the archive was complete before it could be stopped");
        // Ctrl+C is imitated by sending SIGINT directly; QProcess::terminate sends SIGTERM on
        // Unix.
        if (interrupt)
            ::kill(pid_t(cli.processId()), SIGINT);
        else
            cli.terminate();
        QVERIFY(cli.waitForFinished(60000));
        // Ended by the signal, as without the clean-up, and nothing is left beside the target.
        QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
        QCOMPARE(beside(), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        // A missing replay exits with 1, and a rejected option exits with 2.
        QTest::newRow("missing replay") << QStringList{"missing.spr"} << 1;
        QTest::newRow("level not offered") << QStringList{"--level", "5"} << 2;
        QTest::newRow("unknown option") << QStringList{"--fast"} << 2;
    }

    void refusals()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        const QString spr = writeReplay(QStringLiteral("lap.spr"), "LFSSPR one");
        // The target already holds user content; each refusal must leave it byte for byte as it
        // was.
        const QString target = writeReplay(QStringLiteral("keep.zip"), "the user's file");
        QByteArray err;
        QCOMPARE(run(QStringList{QStringLiteral("archive"), target, spr} + extra, &err), exitCode);
        QVERIFY(err.startsWith("tarvane-cli: "));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's file"));
    }
};

QTEST_GUILESS_MAIN(TestCliArchive)
#include "tst_cliarchive.moc"
