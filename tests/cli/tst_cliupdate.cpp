// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "LoopbackHttpServer.h"
#include "ProcessRun.h"
#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two lines, two records, matching the "Stored 2 world records" the tests expect on success.
const QByteArray WorldRecords = "2397 000 XFG 30100 66480 0 92900 1 manolix\n"
                                "77 000 FBM 0 0 0 60000 0 someone\n";
// The table present before each run. A failed run must leave these bytes as they are, and a
// successful one must change the Time value.
const QByteArray PreviousTable = "[000.XFG]\nTime=99999\n";

} // namespace

// Registered so that an answer can be used as a QTest data column.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

class TestCliUpdate final : public QObject
{
    Q_OBJECT

private:
    ProcessRunner m_cli = ProcessRunner::cli();

private slots:
    // Unlike the track-map tests, a missing program variable skips this class instead of failing
    // it.
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(QFileInfo(m_cli.program()).isExecutable());
    }

    // The table is stored, but the time of the update cannot be: like a full disk, a file-size
    // limit the command inherits stops the settings (padded past it) while the table fits.
    void updateTimeThatCannotBeSavedIsReported()
    {
#ifdef Q_OS_UNIX
        // The server gives the same two-record answer to every request.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = LoopbackHttpServer::body(WorldRecords);
        QTemporaryDir config;
        ProcessRunner cli = m_cli;
        // The key variable is removed from the environment, so the stored key is the one used.
        cli.withConfigHome(config.path()).withoutVariable(QStringLiteral("TARVANE_IDENT_KEY"));
        // The path is joined straight to "Tarvane.ini", so it ends in a separator.
        const QString dataFolder = cli.dataFolder();
        QVERIFY(QDir().mkpath(dataFolder));
        const QString settingsPath = dataFolder + QStringLiteral("Tarvane.ini");
        {
            // Scoped so the store is finished with before the file is read back below.
            IniStore settings(settingsPath);
            settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                                  Settings::CurrentVersion);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                                 QStringLiteral("StoredK3y"));
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"),
                                 server.url());
            settings.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
            // 8192 characters of padding keep the settings file above the 4096-byte limit. Saving
            // the settings then fails, while the two-record table stays under the limit.
            settings.writeString(QStringLiteral("Ranks"), QStringLiteral("CarFilter"),
                                 QString(8192, QLatin1Char('c')));
            QVERIFY(settings.save());
        }
        // The settings bytes before the run, compared at the end to prove a failed save changed
        // nothing.
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // Declared outside the scope below, so the process outlives the limit.
        std::unique_ptr<QProcess> process;
        {
            // Only the command inherits the limit: it is lifted once the command has started.
            const FileSizeLimit limit(4096);
            // Without the limit the settings would save and the test would prove nothing.
            QVERIFY(limit.isSet());
            process = cli.start({QStringLiteral("update"), QStringLiteral("wr")});
            // Waiting here, inside the limit's scope, ensures the child has started under the
            // limit before the destructor lifts it. The wait allows up to 10000 ms.
            QVERIFY(process->waitForStarted(10000));
        }
        const ProcessRun run = cli.finish(*process);
        const QString err = QString::fromUtf8(run.err);
        const QString out = QString::fromUtf8(run.out);
        // The failed save of the update time makes the whole run exit 1.
        QVERIFY2(run.exitCode == 1, qPrintable(out + err));
        // The error names the settings file the time could not be written to.
        QVERIFY2(
            err.contains(QStringLiteral("the update time could not be saved to ") + settingsPath),
            qPrintable(err));
        // The table itself is stored despite the failure.
        QVERIFY(out.contains(QStringLiteral("Stored 2 world records")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The settings file is byte-identical, so the failed save neither cut it short nor wrote
        // part of it.
        QCOMPARE(file.readAll(), before);
#else
        // On other systems the file-size limit is not available.
        QSKIP("needs a file size limit");
#endif
    }

    // The exit codes follow from the rows. 0 is success. 1 is a transfer or server failure. 2 is a
    // missing key, user name or table name, refused before any request. 3 is the tarpit. 4 is an
    // answer refused as invalid or too large.
    void update_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("environmentKey"); // null: unset
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // stdout on success, else stderr

        const QStringList wr{"update", "wr"};
        const QStringList pb{"update", "pb"};
        // Shorthand for building an answer that returns the given body.
        const auto body = LoopbackHttpServer::body;
        QTest::newRow("stored") << wr << "StoredK3y"
                                << "racer" << QString() << body(WorldRecords) << 0
                                << "Stored 2 world records in ";
        QTest::newRow("personal bests") << pb << "StoredK3y"
                                        << "racer" << QString() << body("000 XFG 61234 3\n") << 0
                                        << "Stored 1 personal best in ";
        // The key from the environment must be the one sent; update() checks the idk query value.
        QTest::newRow("environment key replaces the stored one")
            << wr << "StoredK3y"
            << "racer"
            << "EnvK3y" << body(WorldRecords) << 0 << "Stored 2";
        // update() expects this row, alone among failures, to leave wr.tmp in the data folder.
        QTest::newRow("tarpit") << wr << "StoredK3y"
                                << "racer" << QString()
                                << body("can't reload this page that quickly after another") << 3
                                << "LFSWorld tarpit hit";
        QTest::newRow("invalid ident key")
            << wr << "StoredK3y"
            << "racer" << QString() << body("Invalid Ident-Key") << 4 << "\"Invalid Ident-Key\"";
        // The racer's own answer: an empty table of theirs.
        QTest::newRow("racer has no pbs") << pb << "StoredK3y"
                                          << "racer" << QString() << body("pb: racer has no pbs")
                                          << 0 << "Stored 0 personal bests in ";
        // A status error is a failed transfer and exits 1, not 4.
        QTest::newRow("status 500")
            << wr << "StoredK3y"
            << "racer" << QString() << LoopbackHttpServer::status(500) << 1 << "status 500";
        QTest::newRow("connection closed")
            << wr << "StoredK3y"
            << "racer" << QString() << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Close)
            << 1
            << "The world records were not updated: the transfer from LFSWorld failed: the "
               "server closed the connection.";
        // Both an empty body and one made only of blank lines count as holding no record.
        QTest::newRow("empty answer")
            << wr << "StoredK3y"
            << "racer" << QString() << body("") << 4
            << "The world records were not updated: LFSWorld's answer holds no world record.";
        QTest::newRow("blank lines")
            << pb << "StoredK3y"
            << "racer" << QString() << body("\r\n\n") << 4
            << "The personal bests were not updated: LFSWorld's answer holds no personal best.";
        // Both this row and the next expect the same refusal: one through 60000 record lines, the
        // other through 5 MiB of bytes with no line break.
        QTest::newRow("too many records")
            << wr << "StoredK3y"
            << "racer" << QString() << body(QByteArray("1 000 XFG 0 0 0 1 0 n\n").repeated(60000))
            << 4 << "LFSWorld's answer is larger than any table of world records";
        QTest::newRow("too many bytes")
            << wr << "StoredK3y"
            << "racer" << QString() << body(QByteArray(5 * 1024 * 1024, '1')) << 4
            << "LFSWorld's answer is larger than any table of world records";
        // A stored key that is only a space counts as no key. Exit 2 means no request is made.
        QTest::newRow("no ident key")
            << wr << " "
            << "racer" << QString() << body(WorldRecords) << 2 << "ident key";
        // The stored key is empty, and the environment's blank key replaces it; blank still counts
        // as missing.
        QTest::newRow("blank environment key") << wr << ""
                                               << "racer"
                                               << "  " << body(WorldRecords) << 2 << "ident key";
        // The personal-bests table needs a user name, and an empty one is refused before any
        // request.
        QTest::newRow("personal bests without user name")
            << pb << "StoredK3y"
            << "" << QString() << body(WorldRecords) << 2 << "user name";
        // Without "wr" or "pb" the update does not start.
        QTest::newRow("no table named")
            << QStringList{"update"} << "StoredK3y"
            << "racer" << QString() << body(WorldRecords) << 2 << "\"wr\" or \"pb\"";
    }

    void update()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, storedKey);
        QFETCH(QString, username);
        QFETCH(QString, environmentKey);
        QFETCH(LoopbackHttpServer::Answer, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, output);

        // A fresh server per row, so server.requests holds only this run's requests.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = answer;
        QTemporaryDir config;
        QVERIFY(config.isValid());
        ProcessRunner cli = m_cli;
        // A null environmentKey leaves the variable removed. Any non-null value, even a blank one,
        // is set.
        cli.withConfigHome(config.path()).withoutVariable(QStringLiteral("TARVANE_IDENT_KEY"));
        if (!environmentKey.isNull())
            cli.withVariable(QStringLiteral("TARVANE_IDENT_KEY"), environmentKey);
        const QString dataFolder = cli.dataFolder();
        QVERIFY(QDir().mkpath(dataFolder));
        const QString settingsPath = dataFolder + QStringLiteral("Tarvane.ini");
        {
            IniStore settings(settingsPath);
            settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                                  Settings::CurrentVersion);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"), storedKey);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("Username"), username);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"),
                                 server.url());
            settings.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
            // The seeded times 1000 and 2000 show whether the run touched them. A failure must
            // keep them, and a success must store a value above 2000.
            settings.writeInteger(QStringLiteral("Application"), QStringLiteral("WRLastUpdated"),
                                  1000);
            settings.writeInteger(QStringLiteral("Application"), QStringLiteral("PBLastUpdated"),
                                  2000);
            QVERIFY(settings.save());
        }
        // value(1) gives an empty string for the bare "update" row, so that row is treated as a
        // world-records run.
        const bool personalBests = arguments.value(1) == QLatin1String("pb");
        // The table file the command writes, wr.ini or pb.ini in the data folder.
        const QString table = dataFolder + (personalBests ? "pb.ini" : "wr.ini");
        // The previous table is written before the run so its survival or replacement can be
        // checked.
        QFile previous(table);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write(PreviousTable);
        previous.close();

        // The server answers from this thread's event loop, which runs while the command does.
        const ProcessRun run = cli.run(arguments);

        const QString out = QString::fromUtf8(run.out);
        const QString err = QString::fromUtf8(run.err);
        // The row's text is looked for in stdout on success and in stderr otherwise.
        QVERIFY2(run.exitCode == exitCode, qPrintable(out + err));
        QVERIFY2((exitCode == 0 ? out : err).contains(output), qPrintable(out + err));

        QFile result(table);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // The settings are read again after the run to see whether the update time changed.
        IniStore settings(settingsPath);
        QVERIFY(settings.load());
        const qint64 updated = settings.readInteger64(
            QStringLiteral("Application"),
            personalBests ? QStringLiteral("PBLastUpdated") : QStringLiteral("WRLastUpdated"), 0);
        if (exitCode != 0) {
            QCOMPARE(result.readAll(), PreviousTable);
            // No request was made exactly when the exit code is 2. Every other failure reached the
            // server.
            QCOMPARE(server.requests.isEmpty(), exitCode == 2);
            QCOMPARE(updated, personalBests ? qint64(2000) : qint64(1000));
            // Neither a refused answer is left behind nor is the message given twice.
            QCOMPARE(QDir(dataFolder).entryList({QStringLiteral("*.tmp")}, QDir::Files),
                     exitCode == 3 ? QStringList{QStringLiteral("wr.tmp")} : QStringList());
            // The "not updated" message may appear at most once.
            QVERIFY2(err.count(QStringLiteral("not updated")) <= 1, qPrintable(err));
            return;
        }
        IniStore stored(table);
        QVERIFY(stored.load());
        // Any stored Time other than the seeded 99999 proves the table was rewritten, including
        // for the empty personal-best table.
        QVERIFY(stored.readString(QStringLiteral("000.XFG"), QStringLiteral("Time")) !=
                QStringLiteral("99999"));
        // One successful update makes exactly one request.
        QCOMPARE(server.requests.size(), 1);
        // The idk query carries the environment key when one was set, and the stored key
        // otherwise.
        QCOMPARE(server.requests.first().queryValue(QStringLiteral("idk")),
                 environmentKey.isNull() ? storedKey : environmentKey);
        // The key that was sent must not appear in either output stream.
        QVERIFY(!(out + err).contains(server.requests.first().queryValue(QStringLiteral("idk"))));
        // Above 2000 holds for both tables, since the seeds were 1000 and 2000.
        QVERIFY(updated > 2000);
    }
};

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cliupdate.moc"
