// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// The data lines' first cells of a CSV file.
QStringList firstCells(const QString &path)
{
    QStringList cells;
    const QList<QByteArray> lines = readAll(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            cells << QString::fromUtf8(lines.at(i).split(',').first()).remove(QLatin1Char('"'));
    }
    return cells;
}

} // namespace

// The export command, run as a process on a game folder of its own.
class TestCliExport final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared after m_dir so that its path exists here; the C locale keeps the exported text
    // fixed.
    ProcessRunner m_cli =
        ProcessRunner::cli().withConfigHome(m_dir.filePath(QStringLiteral("config"))).withCLocale();
    QString m_game;

    // The arguments are taken by value, so the game folder and --no-cache are appended to a copy.
    ProcessRun run(QStringList arguments)
    {
        arguments << QStringLiteral("--game-folder") << m_game << QStringLiteral("--no-cache");
        return m_cli.run(arguments);
    }
    // Paths under out/; out(QString()) names the folder itself.
    QString out(const QString &name) const { return m_dir.filePath(QStringLiteral("out/") + name); }

private slots:
    void initTestCase()
    {
        if (m_cli.program().isEmpty())
            QSKIP("TARVANE_CLI is not set; run through ctest");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(out(QString())));
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")), false);
        // Three replays of the same car and track that differ only by file name.
        for (const char *name : {"a", "b", "c"}) {
            ReplayBuilder::spr()
                .version("0.7F")
                .track("Blackwood")
                .car("XF GTI")
                .write(m_game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
        }
        ReplayBuilder::MprEntry winner;
        // The quotes and the comma exercise CSV quoting: multiplayerCsvIntoAFolder expects the
        // quotes doubled and the whole field wrapped in quotes.
        winner.playerName = "Ann \"Quick\", Jr.";
        winner.username = ""; // the player name is shown then
        winner.car = "XFG";
        winner.lapsCompleted = 3;
        winner.overallTime = ReplayBuilder::msTime(200000);
        ReplayBuilder::mpr()
            .version("0.7F")
            .track("Blackwood")
            .laps(3)
            .starters(1)
            .addEntry(winner)
            .write(m_game + QStringLiteral("data/mpr/race.mpr"));
        // A race without entries is still exported as a file of its own.
        ReplayBuilder::mpr()
            .version("0.7F")
            .track("Blackwood")
            .laps(3)
            .write(m_game + QStringLiteral("data/mpr/empty.mpr"));
    }

    void singlePlayerCsvOfChosenFiles()
    {
        const QString file = out(QStringLiteral("spr.csv"));
        // --only accepts a full path and a bare name alike.
        const ProcessRun result = run({"export", "spr", "--format", "csv", "--out", file, "--only",
                                       m_game + QStringLiteral("data/spr/c.spr"), "a.spr"});
        QCOMPARE(result.exitCode, 0);
        QStringList cells = firstCells(file);
        // Sorted because the order of the rows is not what is checked.
        std::sort(cells.begin(), cells.end());
        QCOMPARE(cells, (QStringList{"a.spr", "c.spr"}));
        // Rows end in CRLF, as the last line shows.
        QVERIFY(readAll(file).endsWith("\r\n"));
    }

    void multiplayerCsvIntoAFolder()
    {
        const QString folder = out(QStringLiteral("races"));
        QVERIFY(QDir().mkpath(folder));
        // Into a folder, every race gets its own file and race.mpr also gets a _results file;
        // empty.mpr, which has no entries, gets only empty.csv.
        const ProcessRun result = run({"export", "mpr", "--format", "csv", "--out", folder});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"empty.csv", "race.csv", "race_results.csv"}));
        QVERIFY(readAll(folder + QStringLiteral("/race_results.csv"))
                    .contains("\"Ann \"\"Quick\"\", Jr.\""));
    }

    void markupFilesParse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("rowElement");
        QTest::addColumn<int>("rows");
        QTest::newRow("spr html") << "spr"
                                  << "html"
                                  << "tr" << 4; // header row + 3
        // mpr gives 2 rows, one for each race; results gives 1, the single entry of race.mpr.
        QTest::newRow("mpr xml") << "mpr"
                                 << "xml"
                                 << "row" << 2;
        QTest::newRow("results xml") << "results"
                                     << "xml"
                                     << "row" << 1;
    }

    void markupFilesParse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(QString, rowElement);
        QFETCH(int, rows);
        const QString file = out(kind + QLatin1Char('.') + format);
        QCOMPARE(run({"export", kind, "--format", format, "--out", file}).exitCode, 0);
        // The html is read as XML too, so it has to be well-formed.
        QXmlStreamReader xml(readAll(file));
        int found = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == rowElement)
                ++found;
        }
        // On a parse error atEnd turns true early, so the error is checked before the count is
        // trusted.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(found, rows);
    }

    void clashingFilesAreNamedApart()
    {
        // race_results.mpr's own file would be race.mpr's results file.
        const QString clash = m_game + QStringLiteral("data/mpr/race_results.mpr");
        // The copy is a second race whose own csv would take the name of race.mpr's results file.
        QVERIFY(QFile::copy(m_game + QStringLiteral("data/mpr/race.mpr"), clash));
        const QString folder = out(QStringLiteral("clash"));
        QVERIFY(QDir().mkpath(folder));
        const ProcessRun result = run({"export", "mpr", "--format", "csv", "--out", folder,
                                       "--only", "race.mpr", "race_results.mpr"});
        // Removed before any check, since a failing QCOMPARE returns at once and would leave the
        // copy behind for later tests.
        QFile::remove(clash);
        QCOMPARE(result.exitCode, 0);
        // Whichever the list shows first keeps race_results.csv; the other is named apart.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
        QVERIFY2(result.err.contains(" is another file of this export; written as "
                                     "race_results (2).csv"),
                 result.err.constData());
        // race.csv must hold race.mpr's row alone, so it was not swapped with the other file.
        QCOMPARE(firstCells(folder + QStringLiteral("/race.csv")), QStringList{"race.mpr"});
    }

    void outputThatIsNoFileIsRefused()
    {
        const QString fifo = out(QStringLiteral("fifo.html"));
        // If the FIFO cannot be made here, the row is skipped rather than failed.
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0666) != 0)
            QSKIP("this system does not let the test make a FIFO");
        const ProcessRun result = run({"export", "spr", "--format", "html", "--out", fifo});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(("Could not write " + fifo + ": not a regular file").toUtf8()),
                 result.err.constData());
        // The FIFO must still exist and must not have been replaced by a regular file.
        QVERIFY(!QFileInfo(fifo).isFile());
        QVERIFY(QFileInfo(fifo).exists());
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // This path is never created; failuresAreReported checks that it is still absent after
        // every row.
        const QString missing = m_dir.filePath(QStringLiteral("missing"));

        // Only the start of the message is checked; the system's reason follows it.
        QTest::newRow("missing folder")
            << QStringList{"export", "spr", "--format", "csv", "--out", missing + "/x.csv"} << 1
            << "Could not write " + missing + "/x.csv: ";
        // A CSV export of races needs a folder that already exists.
        QTest::newRow("csv of races needs a folder")
            << QStringList{"export", "mpr", "--format", "csv", "--out", missing} << 1
            << missing + ": no such folder";
        QTest::newRow("unknown replay")
            << QStringList{"export",         "spr",    "--format", "xml", "--out",
                           missing + ".xml", "--only", "nope.spr"}
            << 1 << "no replay named \"nope.spr\"";
        // Usage errors exit with 2, and other failures with 1.
        QTest::newRow("unknown format")
            << QStringList{"export", "spr", "--format", "pdf", "--out", missing} << 2
            << "--format takes csv, html or xml";
        QTest::newRow("no output")
            << QStringList{"export", "mpr", "--format", "xml"} << 2 << "needs --format and --out";
    }

    void failuresAreReported()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ProcessRun result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        // No failing row may create either of the missing paths.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.xml"))));
    }
};

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cliexport.moc"
