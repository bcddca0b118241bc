// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two chart rows in the order the service sends them; the expected difference of the second is
// 94420 - 93870 = 550 ms, shown as 0:00.550.
const QByteArray Chart = "30340 67070 0 93870 513 Big Racer\n30560 67410 0 94420 4609 B\n";
// A whole header and some of the stream after it.
const QByteArray Replay = ReplayBuilder::spr().data() + "replay";

} // namespace

// Registers Answer as a metatype so it can serve as a column in the data table and be read back
// with QFETCH.
Q_DECLARE_METATYPE(LoopbackHttpServer::Answer)

// "hotlaps" and "download" against a loopback service, with the program's reference data.
class TestCliHotlaps final : public QObject
{
    Q_OBJECT

private:
    ProcessRunner m_cli = ProcessRunner::cli();

private slots:
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(QFileInfo(m_cli.program()).isExecutable());
    }

    void command_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("username");
        QTest::addColumn<LoopbackHttpServer::Answer>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // stdout on success, else the start of stderr
        QTest::addColumn<QString>("query");  // path and query asked; empty: nothing asked
        QTest::addColumn<QString>("landed"); // the replay in data/spr, or the answer file

        // Wraps a byte string as an answer with that body.
        const auto body = LoopbackHttpServer::body;
        const QString chartRows = QStringLiteral("Position\tRacer\tLap Time\tDifference\n"
                                                 "1\tBig Racer\t1:33.870\t0:00.000\n"
                                                 "2\tB\t1:34.420\t0:00.550\n");
        // bl1 and BL1 both ask for track=000 and car XFG; idk carries the key written to the
        // settings.
        const QString chartQuery = QStringLiteral("/pubstat/get_stat2.php?version=1.3&action=ch&"
                                                  "idk=K3y&track=000&car=XFG");
        QTest::newRow("chart by codes")
            << QStringList{"hotlaps", "chart", "xfg", "bl1"} << "racer" << body(Chart) << 0
            << chartRows << chartQuery << "hlchart.dat";
        // The racer name has control bytes; the expected line shows them as backslash-x escapes,
        // and a lap of 1000 ms shows as 0:01.000.
        QTest::newRow("chart: racer names are escaped")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer"
            << body("1 2 3 1000 0 Evil\x1b]0;t\x07one\n") << 0
            << QStringLiteral("Position\tRacer\tLap Time\tDifference\n"
                              "1\tEvil\\x1b]0;t\\x07one\t0:01.000\t0:00.000\n")
            << chartQuery << "hlchart.dat";
        // This row gives no user name and still succeeds, so the chart does not need one.
        QTest::newRow("chart by full names")
            << QStringList{"hotlaps", "chart", "XF GTI", "Blackwood GP Track"} << "" << body(Chart)
            << 0 << chartRows << chartQuery << "hlchart.dat";
        // When the service answers with error text, the exit code is 4 and the earlier hlchart.dat
        // stays as it was.
        QTest::newRow("chart: error text")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer" << body("Invalid Ident-Key")
            << 4
            << "tarvane-cli: The hotlap chart was not updated. LFSWorld answered: "
               "\"Invalid Ident-Key\""
            << chartQuery << "";
        QTest::newRow("chart: invalid car")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer" << body("ch: invalid car")
            << 4
            << "tarvane-cli: The hotlap chart was not updated. LFSWorld answered: "
               "\"ch: invalid car\""
            << chartQuery << "";
        // A tarpit answer gets an exit code of its own, 3.
        QTest::newRow("chart: tarpit")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer"
            << body("can't reload this page that quickly after another") << 3
            << "tarvane-cli: LFSWorld tarpit hit" << chartQuery << "";
        QTest::newRow("chart: empty answer")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer" << body("") << 4
            << "tarvane-cli: The hotlap chart was not updated: LFSWorld's answer holds no "
               "hotlap chart entry."
            << chartQuery << "";
        // A failed transfer exits with 1.
        QTest::newRow("chart: status 500")
            << QStringList{"hotlaps", "chart", "XFG", "BL1"} << "racer"
            << LoopbackHttpServer::status(500) << 1
            << "tarvane-cli: The hotlap chart was not updated: the transfer" << chartQuery << "";
        // LA1 is refused with exit code 2 before any request, so no query is expected.
        QTest::newRow("chart: track without statistics")
            << QStringList{"hotlaps", "chart", "XFG", "LA1"} << "racer" << body(Chart) << 2
            << "tarvane-cli: Invalid track code."
            << ""
            << "";
        // The answer replaces myhotlaps.dat; 45310 ms shows as 0:45.310, and 000 and XFG appear as
        // full names.
        QTest::newRow("mine")
            << QStringList{"hotlaps", "mine"} << "racer"
            << body("120027 000 XFG 15920 0 0 45310 1\n") << 0
            << "ID\tCar\tTrack\tLap Time\n120027\tXF GTI\tBlackwood GP Track\t0:45.310\n"
            << "/pubstat/get_stat2.php?version=1.3&action=hl&idk=K3y&racer=racer"
            << "myhotlaps.dat";
        QTest::newRow("mine: no racer")
            << QStringList{"hotlaps", "mine"} << "racer" << body("hl: no racer") << 4
            << "tarvane-cli: The list of your hotlaps was not updated. LFSWorld answered: "
               "\"hl: no racer\""
            << "/pubstat/get_stat2.php?version=1.3&action=hl&idk=K3y&racer=racer"
            << "";
        // The racer has none: an empty list, said on stderr.
        QTest::newRow("mine: no hotlaps found")
            << QStringList{"hotlaps", "mine"} << "racer" << body("hl: no hotlaps found") << 0
            << "ID\tCar\tTrack\tLap Time\n"
            << "/pubstat/get_stat2.php?version=1.3&action=hl&idk=K3y&racer=racer"
            << "myhotlaps.dat";
        // An answer of only whitespace counts as empty, exit code 4.
        QTest::newRow("mine: blank answer")
            << QStringList{"hotlaps", "mine"} << "racer" << body(" \r\n\n") << 4
            << "tarvane-cli: The list of your hotlaps was not updated: LFSWorld's answer holds "
               "no hotlap."
            << "/pubstat/get_stat2.php?version=1.3&action=hl&idk=K3y&racer=racer"
            << "";
        // Without a user name the exit code is 2 and nothing is asked.
        QTest::newRow("mine without user name")
            << QStringList{"hotlaps", "mine"} << "" << body(Chart) << 2
            << "tarvane-cli: no LFSWorld user name"
            << ""
            << "";
        // 120027 is in the stored hotlap list; the expected file name carries the user name, the
        // codes and the time 45310 ms written as 045310.
        QTest::newRow("hotlap") << QStringList{"download", "hotlap", "120027"} << "racer"
                                << body(Replay) << 0 << "racer_BL1_XFG_045310.spr"
                                << "/get_spr.php?file=120027"
                                << "racer_BL1_XFG_045310.spr";
        QTest::newRow("hotlap: error text")
            << QStringList{"download", "hotlap", "120027"} << "racer" << body("no output") << 4
            << "tarvane-cli: The hotlap replay was not stored: LFSWorld sent no single-player "
               "replay but \"no output\"."
            << "/get_spr.php?file=120027"
            << "";
        // A transfer cut short exits with 1 and stores nothing.
        QTest::newRow("hotlap: cut transfer")
            << QStringList{"download", "hotlap", "120027"} << "racer"
            << LoopbackHttpServer::mode(LoopbackHttpServer::Mode::Truncated) << 1
            << "tarvane-cli: The hotlap replay was not stored: the transfer"
            << "/get_spr.php?file=120027"
            << "";
        // Without a length header, the end after 100 bytes comes inside the replay header, and the
        // byte count appears in the message.
        QTest::newRow("hotlap: no length, cut inside the header")
            << QStringList{"download", "hotlap", "120027"} << "racer"
            << LoopbackHttpServer::unannounced(Replay.left(100)) << 1
            << "tarvane-cli: The hotlap replay was not stored: the download ended after 100 bytes"
            << "/get_spr.php?file=120027"
            << "";
        // Only 120027 is in the stored list, so 5 is refused with exit code 2 and nothing is
        // asked.
        QTest::newRow("hotlap not listed")
            << QStringList{"download", "hotlap", "5"} << "racer" << body(Replay) << 2
            << "tarvane-cli: hotlap 5 is not in your hotlaps"
            << ""
            << "";
        // REPLAY is replaced in command(); the record stored under 000.XFG, ID 2397, is asked for,
        // and the file name carries its user D and its time of 65020 ms written as 105020.
        QTest::newRow("world record") << QStringList{"download", "wr", "REPLAY"} << ""
                                      << body(Replay) << 0 << "D_BL1_XFG_105020.spr"
                                      << "/get_spr.php?w=1&file=2397"
                                      << "D_BL1_XFG_105020.spr";
    }

    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, username);
        QFETCH(LoopbackHttpServer::Answer, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, query);
        QFETCH(QString, landed);

        // A fresh server for each row, so the requests recorded are only this row's.
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.defaultAnswer = answer;
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // A copy, so this row's config home and environment do not reach m_cli.
        ProcessRunner cli = m_cli;
        cli.withConfigHome(config.path()).withoutVariable(QStringLiteral("TARVANE_IDENT_KEY"));
        const QString dataFolder = cli.dataFolder();
        const QString game = createGameFolder(config.filePath(QStringLiteral("game")));
        QVERIFY(QDir().mkpath(dataFolder));
        {
            // LFSRootPath points the program at this row's game folder; the URL sends every
            // request to the loopback server.
            IniStore settings(dataFolder + QStringLiteral("Tarvane.ini"));
            settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                                  Settings::CurrentVersion);
            settings.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                                 game);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"),
                                 QStringLiteral("K3y"));
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("Username"), username);
            settings.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"),
                                 server.url());
            settings.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
            QVERIFY(settings.save());
        }
        // Data from before the run: failing rows must leave these files unchanged.
        const QByteArray previousChart = "1 2 3 1000 0 previous\n";
        const QByteArray previousHotlaps = "120027 000 XFG 15920 0 0 45310 1\n";
        QVERIFY(writeFile(dataFolder + QStringLiteral("hlchart.dat"), previousChart));
        QVERIFY(writeFile(dataFolder + QStringLiteral("myhotlaps.dat"), previousHotlaps));
        // The record that download wr finds for the built replay.
        QVERIFY(writeFile(dataFolder + QStringLiteral("wr.ini"),
                          "[000.XFG]\nTime=65020\nID=2397\nUsername=D\n"));
        // The file already has the name a download of 120027 gets, so a successful download
        // replaces its content.
        const QString kept = game + QStringLiteral("data/spr/racer_BL1_XFG_045310.spr");
        QVERIFY(writeFile(kept, "LFSSPR kept"));
        // The built replay is written outside the game folder; its track and car select the wr.ini
        // record.
        const int index = int(arguments.indexOf(QStringLiteral("REPLAY")));
        if (index >= 0)
            arguments[index] = ReplayBuilder::spr()
                                   .version("0.7F")
                                   .track("Blackwood")
                                   .config(1)
                                   .car("XF GTI")
                                   .bestLap(1)
                                   .numSplits(1)
                                   .split(1, 1, 6, 0, 0)
                                   .write(config.filePath(QStringLiteral("mine.spr")));

        // The server answers from this thread's event loop, which runs while the command does.
        const ProcessRun run = cli.run(arguments);
        const QString out = QString::fromUtf8(run.out);
        const QString err = QString::fromUtf8(run.err);
        // On a wrong exit code, both outputs are printed.
        QVERIFY2(run.exitCode == exitCode, qPrintable(out + err));
        if (exitCode == 0)
            QVERIFY2(out == output || out.endsWith(output + QLatin1Char('\n')), qPrintable(out));
        else
            QVERIFY2(err.startsWith(output), qPrintable(err));

        // A request is expected exactly when a query is given, and only the first one is checked.
        QCOMPARE(server.requests.isEmpty(), query.isEmpty());
        if (!query.isEmpty()) {
            const LoopbackHttpServer::Request &request = server.requests.first();
            QCOMPARE(request.path + QLatin1Char('?') + request.query, query);
        }
        const bool replay = arguments.first() == QLatin1String("download");
        // The spr folder holds the kept file plus the landed one, a single entry when both have
        // the same name.
        if (replay) {
            QStringList files{QStringLiteral("racer_BL1_XFG_045310.spr")};
            if (!landed.isEmpty() && !files.contains(landed))
                files.append(landed);
            files.sort();
            QCOMPARE(QDir(game + QStringLiteral("data/spr")).entryList(QDir::Files), files);
            // kept holds the downloaded bytes only when the download landed on its name.
            QCOMPARE(readAll(kept),
                     kept.endsWith(QLatin1Char('/') + landed) ? Replay : QByteArray("LFSSPR kept"));
            if (!landed.isEmpty())
                QCOMPARE(readAll(game + QStringLiteral("data/spr/") + landed), Replay);
        } else if (arguments.value(1) == QLatin1String("chart")) {
            QCOMPARE(readAll(dataFolder + QStringLiteral("hlchart.dat")),
                     landed.isEmpty() ? previousChart : answer.body);
        } else {
            QCOMPARE(readAll(dataFolder + QStringLiteral("myhotlaps.dat")),
                     landed.isEmpty() ? previousHotlaps : answer.body);
        }
        // Whatever the outcome, no .tmp file may be left in the data folder.
        QCOMPARE(QDir(dataFolder).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliHotlaps)
#include "tst_clihotlaps.moc"
