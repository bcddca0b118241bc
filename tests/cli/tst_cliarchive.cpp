#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

// The archive command, run as a process with a data folder of its own.
class TestCliArchive final : public QObject
{
    Q_OBJECT

private:
    QString m_cli;
    QTemporaryDir m_dir;

    int run(const QStringList &arguments, QByteArray *err = nullptr)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        const ProcessRun run = runProcess(m_cli, arguments, env);
        if (err)
            *err = run.err;
        return run.exitCode;
    }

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
        m_cli = qEnvironmentVariable("TARVANE_CLI");
        QVERIFY2(QFileInfo(m_cli).isExecutable(), "TARVANE_CLI must name tarvane-cli");
    }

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
        QCOMPARE(zip_get_num_entries(zip, 0), 2);
        QCOMPARE(QByteArray(zip_get_name(zip, 0, 0)), QByteArray("race.mpr"));
        QCOMPARE(QByteArray(zip_get_name(zip, 1, 0)), QByteArray("lap.spr"));
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(zip, 0, 0, &stat), 0);
        QCOMPARE(int(stat.comp_method), int(ZIP_CM_STORE));
        zip_discard(zip);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing replay") << QStringList{"missing.spr"} << 1;
        QTest::newRow("level not offered") << QStringList{"--level", "5"} << 2;
        QTest::newRow("unknown option") << QStringList{"--fast"} << 2;
    }

    void refusals()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, exitCode);
        const QString spr = writeReplay(QStringLiteral("lap.spr"), "LFSSPR one");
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
