// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "export/ExportDocument.h"
#include "export/ListCsvExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// A strict RFC 4180 reader, written apart from the writer: a record ends with CR LF, a quoted
// field may hold commas, line breaks and doubled quotes, and anything else after a closing
// quote is an error (nullopt).
std::optional<QList<QStringList>> parseCsv(const QString &text)
{
    // records holds finished lines, while record and field build the line and the cell being read;
    // a cell is appended to record only at the comma or CR that ends it.
    QList<QStringList> records;
    QStringList record;
    QString field;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // A field that starts with a quote runs to the first lone quote, so commas, CR and LF
        // inside it are kept as text.
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt; // unterminated
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote inside a quoted field stands for one quote: "a""b" reads as
                    // a"b, and i skips both quote characters.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            // An unquoted field stops at a comma or CR. A quote or a bare LF inside it makes the
            // text invalid, so the writer must quote any value that holds one.
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return std::nullopt;
                field += text.at(i++);
            }
        }
        record.append(field);
        field.clear();
        // A comma always means another field follows. A comma at the very end of the text is
        // refused, because the last line would then lack its CR LF.
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            if (i == n)
                return std::nullopt;
            continue;
        }
        // Only CR LF closes a record: "a,b\r\n" gives one record [a, b]. An empty cell such as
        // ",\r\n" gives ["", ""].
        if (i + 1 < n && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
            i += 2;
            records.append(record);
            record.clear();
            continue;
        }
        return std::nullopt; // a bare line end or stray text after a field
    }
    // Empty text gives an empty list, not nullopt, because the loop never runs and record stays
    // empty.
    if (!record.isEmpty())
        return std::nullopt; // the last line lacks its CR LF
    return records;
}

// Builds a single-player row whose values are fixed except file, user and best lap, so each case
// changes only what it tests. The date 2024-03-07 is expected back as 07/03/2024.
SprRow sprRow(const QString &file, const QString &user, const QString &blt)
{
    SprRow row;
    row.file = file;
    row.filesize = 123456;
    row.date = QDate(2024, 3, 7);
    row.hlvc = QStringLiteral("Yes");
    row.user = user;
    row.version = QStringLiteral("0.7F");
    row.car = QStringLiteral("XF GTi");
    row.track = QStringLiteral("Blackwood GP");
    row.blt = blt;
    row.wr = QStringLiteral("1:20.000");
    return row;
}

// Builds a race row with `results` result rows. The winner's name holds a comma and quotes, so
// quoting on the race file is tested in every case.
MprRow race(const QString &file, int results)
{
    MprRow row;
    row.file = file;
    row.filesize = 2048;
    row.date = QDate(2023, 12, 31);
    row.user = QStringLiteral("Winner, \"The\" One");
    row.version = QStringLiteral("0.7F");
    row.car = QStringLiteral("FBM");
    row.track = QStringLiteral("Aston Club");
    row.wind = QStringLiteral("Low wind");
    row.starters = results;
    row.finishers = results;
    row.duration = QStringLiteral("12:03");
    row.completed = QStringLiteral("5 laps");
    row.blt = QStringLiteral("1:02.300");
    // An empty overall time is expected back as a single space in the race file.
    row.ot = QString();
    for (int i = 1; i <= results; ++i) {
        MprResultRow result;
        // The first driver gets start position 0, which the results file is expected to show as
        // "-".
        result.startPos = i == 1 ? 0 : i;
        result.position = i;
        result.user = QStringLiteral("Driver %1").arg(i);
        result.car = QStringLiteral("FBM");
        result.completed = QStringLiteral("5 laps");
        result.blt = QStringLiteral("1:02.%1").arg(i);
        result.ot = QStringLiteral("6:00.000");
        // The first driver has no difference; every other driver has "+1.000".
        result.diff = i == 1 ? QString() : QStringLiteral("+1.000");
        // Only the third driver gets a penalty. A race needs at least three results to show it in
        // the results file.
        if (i == 3) {
            result.penalty = QStringLiteral("Stop-go");
            result.penaltySeconds = 30;
        }
        row.results.push_back(result);
    }
    return row;
}

// Decodes the exported bytes as UTF-8, the encoding the tests below check for.
QString readText(const QString &path)
{
    return QString::fromUtf8(readAll(path));
}

} // namespace

// Each slot ending in _data supplies rows for the test slot of the same name, which QFETCH reads
// one row at a time.
class TestCsvExport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singlePlayerValuesSurviveAReader_data();
    void singlePlayerValuesSurviveAReader();
    void emptySelectionWritesTheHeaderAlone();
    void multiplayerFileNames_data();
    void multiplayerFileNames();
    void threeRacesGiveTheirFilesAndResults();
    void clashingNamesAreKeptApart_data();
    void clashingNamesAreKeptApart();
    void targetThatIsNoFileIsRefused_data();
    void targetThatIsNoFileIsRefused();
    void failedWriteLeavesNoFile();
    void fullDiskKeepsTheOldFile();
    void unwritableFolderIsReported();
};

void TestCsvExport::singlePlayerValuesSurviveAReader_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("blt");

    QTest::newRow("comma in a name") << QStringLiteral("Smith, John") << QStringLiteral("1:23.45");
    QTest::newRow("quote in a name")
        << QStringLiteral("The \"Flash\"") << QStringLiteral("1:23.45");
    QTest::newRow("line break in a name")
        << QStringLiteral("two\r\nlines") << QStringLiteral("1:23.45");
    QTest::newRow("empty time cell") << QStringLiteral("Plain") << QString();
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Jürgen Ødegård Ţ") << QStringLiteral("1:23.45");
}

void TestCsvExport::singlePlayerValuesSurviveAReader()
{
    QFETCH(QString, user);
    QFETCH(QString, blt);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Tarvane_Export.csv"));
    const SprRow first = sprRow(QStringLiteral("a.spr"), user, blt);
    const SprRow second = sprRow(QStringLiteral("b.spr"), QStringLiteral("Other"), blt);

    ListCsvExport writer;
    // The export must succeed and report exactly one written path, the target itself.
    QVERIFY(writer.exportSPRList({&first, &second}, target));
    QCOMPARE(writer.written(), QStringList{target});

    const QByteArray bytes = readAll(target);
    QVERIFY(bytes.endsWith("\r\n"));
    // The file must not start with the UTF-8 byte order mark, so its first bytes are the header
    // itself.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.startsWith("File,Filesize,Date,HLVC,Username,Version,Car,Track,Best Lap Time,"
                             "World Record,Benchmark,Online PB\r\n"));
    const auto records = parseCsv(QString::fromUtf8(bytes));
    QVERIFY2(records.has_value(), bytes.constData());
    // Three records are expected: the header and one line for each of the two rows.
    QCOMPARE(records->size(), 3);
    // Time cells gain a leading space, so an empty best lap comes out as " ". Benchmark and online
    // PB are not set by sprRow and come out as " -".
    const QStringList expected{QStringLiteral("a.spr"),
                               QStringLiteral("123456"),
                               QStringLiteral("07/03/2024"),
                               QStringLiteral("Yes"),
                               user,
                               QStringLiteral("0.7F"),
                               QStringLiteral("XF GTi"),
                               QStringLiteral("Blackwood GP"),
                               QLatin1Char(' ') + blt,
                               QStringLiteral(" 1:20.000"),
                               QStringLiteral(" -"),
                               QStringLiteral(" -")};
    QCOMPARE(records->at(1), expected);
    // The second row keeps its own plain username in the Username column, index 4.
    QCOMPARE(records->at(2).at(4), QStringLiteral("Other"));
}

void TestCsvExport::emptySelectionWritesTheHeaderAlone()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("empty.csv"));
    // A file that already exists must be replaced in full, not appended to.
    QVERIFY(writeFile(target, "old contents that must go"));
    ListCsvExport writer;
    // An empty selection still succeeds and writes only the header line.
    QVERIFY(writer.exportSPRList({}, target));
    QCOMPARE(readAll(target), QByteArray("File,Filesize,Date,HLVC,Username,Version,Car,Track,"
                                         "Best Lap Time,World Record,Benchmark,Online PB\r\n"));
}

void TestCsvExport::multiplayerFileNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // QDir::separator is the native one. A folder without a trailing separator gets it added,
    // while a folder that ends in "/" is used as it is.
    const QString sep = QDir::separator();

    QTest::newRow("folder without separator")
        << QStringLiteral("/out") << QStringLiteral("race.mpr")
        << QString(QStringLiteral("/out") + sep + "race.csv");
    QTest::newRow("folder with separator")
        << QStringLiteral("/out/") << QStringLiteral("race.mpr") << QStringLiteral("/out/race.csv");
    // Only the last extension is replaced, whatever its letter case: a.b.MPR becomes a.b.csv. A
    // name without an extension simply gains .csv.
    QTest::newRow("dots in the name")
        << QStringLiteral("/out/") << QStringLiteral("a.b.MPR") << QStringLiteral("/out/a.b.csv");
    QTest::newRow("no extension") << QStringLiteral("/out/") << QStringLiteral("race")
                                  << QStringLiteral("/out/race.csv");
}

void TestCsvExport::multiplayerFileNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString name = ListCsvExport::mprFileName(folder, file);
    QCOMPARE(name, expected);
    // The results name drops the four characters of ".csv" and appends "_results.csv", so
    // /out/race.csv becomes /out/race_results.csv.
    QCOMPARE(ListCsvExport::resultsFileName(name),
             expected.left(expected.size() - 4) + QStringLiteral("_results.csv"));
}

void TestCsvExport::threeRacesGiveTheirFilesAndResults()
{
    QTemporaryDir dir;
    const QString folder = dir.path(); // without a trailing separator
    const MprRow one = race(QStringLiteral("one.mpr"), 2);
    const MprRow two = race(QStringLiteral("two.mpr"), 0);
    const MprRow three = race(QStringLiteral("three.mpr"), 3);

    ListCsvExport writer;
    // The files must come out in the order of the given pointers, not in the order of the names.
    QVERIFY(writer.exportMPRList({&three, &one, &two}, folder, DriverNameOptions{}));
    const QString base = folder + QDir::separator();
    // Each race file is followed by its results file, but a race with no results (two.mpr) gets no
    // results file at all.
    QCOMPARE(writer.written(),
             (QStringList{base + "three.csv", base + "three_results.csv", base + "one.csv",
                          base + "one_results.csv", base + "two.csv"}));
    QVERIFY(!QFile::exists(base + "two_results.csv"));

    const auto raceLines = parseCsv(readText(base + "one.csv"));
    QVERIFY(raceLines.has_value());
    // The header plus the race's single line.
    QCOMPARE(raceLines->size(), 2);
    QCOMPARE(raceLines->at(0).join(QLatin1Char('|')),
             QStringLiteral("File|Filesize|Date|Winner|Version|Car|Track|Wind|Starters|Finishers|"
                            "Duration|Completed|Best Lap Time|Overall Lap Time|Race Start"));
    // The parser undoes the quoting, so the winner's name comes back exactly as stored.
    QCOMPARE(raceLines->at(1).at(3), QStringLiteral("Winner, \"The\" One"));
    QCOMPARE(raceLines->at(1).at(12), QStringLiteral(" 1:02.300"));
    // Time cells carry a leading space, so the empty overall time from race() becomes a lone
    // space.
    QCOMPARE(raceLines->at(1).at(13), QStringLiteral(" "));
    // No race start recorded.
    QCOMPARE(raceLines->at(1).at(14), QStringLiteral("-"));

    const auto results = parseCsv(readText(base + "three_results.csv"));
    QVERIFY(results.has_value());
    // The header plus one line for each of the three results.
    QCOMPARE(results->size(), 4);
    QCOMPARE(results->at(0).join(QLatin1Char('|')),
             QStringLiteral("Started|Position|Moved|Player|Car|Completed|Pitstops|Handicap Mass|"
                            "Intake Restriction|Best Lap Time|Overall Time|Difference|Penalty|"
                            "Penalty Seconds"));
    // Driver 1 started from position 0, which shows as "-" in Started, and "-" in Moved as well.
    QCOMPARE(results->at(1).mid(0, 4), (QStringList{"-", "1", "-", "Driver 1"}));
    // With no penalty, the Penalty cell is "-" and Penalty Seconds is "0".
    QCOMPARE(results->at(1).mid(12), (QStringList{"-", "0"}));
    // The third driver's cells from Best Lap Time on, with the penalty set in race(). Its best lap
    // "1:02.%1" became "1:02.3".
    QCOMPARE(results->at(3).mid(9),
             (QStringList{" 1:02.3", " 6:00.000", " +1.000", "Stop-go", "30"}));
}

void TestCsvExport::clashingNamesAreKeptApart_data()
{
    // Columns: the replay names in order, whether only results files are written, the expected
    // file names in write order, and how many files had to be renamed.
    QTest::addColumn<QStringList>("replays"); // each with one result row
    QTest::addColumn<bool>("resultsOnly");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("renamed");
    // x.mpr takes x.csv and x_results.csv. x_results.mpr would then need x_results.csv, which is
    // taken, so it becomes x_results (2).csv with its own results file beside it.
    QTest::newRow("a race named like another's results")
        << QStringList{"x.mpr", "x_results.mpr"} << false
        << QStringList{"x.csv", "x_results.csv", "x_results (2).csv", "x_results (2)_results.csv"}
        << 1;
    QTest::newRow("results first, then the race of that name")
        << QStringList{"x_results.mpr", "x.mpr"} << false
        << QStringList{"x_results.csv", "x_results_results.csv", "x.csv", "x_results (2).csv"} << 1;
    // Names that differ only in case still clash: y.MPR cannot take y.csv and becomes y (2).csv.
    QTest::newRow("letter case") << QStringList{"y.mpr", "y.MPR"} << false
                                 << QStringList{"y.csv", "y_results.csv", "y (2).csv",
                                                "y (2)_results.csv"}
                                 << 1;
    // a (2).mpr would need a (2).csv, but A.mpr had already been renamed to A (2).csv without
    // regard to case, so a second suffix gives a (2) (2).csv.
    QTest::newRow("the apart name taken too")
        << QStringList{"a.mpr", "A.mpr", "a (2).mpr"} << false
        << QStringList{"a.csv",         "a_results.csv",        "A (2).csv", "A (2)_results.csv",
                       "a (2) (2).csv", "a (2) (2)_results.csv"}
        << 2;
    // With results files alone, only the second name is renamed, to z_results (2).csv.
    QTest::newRow("results files alone") << QStringList{"Z.mpr", "z.mpr"} << true
                                         << QStringList{"Z_results.csv", "z_results (2).csv"} << 1;
}

void TestCsvExport::clashingNamesAreKeptApart()
{
    QFETCH(QStringList, replays);
    QFETCH(bool, resultsOnly);
    QFETCH(QStringList, written);
    QFETCH(int, renamed);
    QTemporaryDir dir;
    std::vector<MprRow> races;
    for (const QString &file : replays)
        races.push_back(race(file, 1));
    // The pointers are taken only once the vector has stopped growing, because push_back may move
    // its elements.
    QList<const MprRow *> rows;
    for (const MprRow &row : races)
        rows.append(&row);

    ListCsvExport writer;
    QVERIFY(resultsOnly ? writer.exportResultsFiles(rows, dir.path(), DriverNameOptions{})
                        : writer.exportMPRList(rows, dir.path(), DriverNameOptions{}));
    QStringList paths;
    for (const QString &name : written)
        paths << dir.path() + QDir::separator() + name;
    QCOMPARE(writer.written(), paths);
    QCOMPARE(writer.renamed().size(), renamed);
    // Nothing was written over: every file is still there, each race file naming its replay.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), written.size());
    // With one result for each race, the written list alternates race file and results file, so
    // the race file of replay i sits at index 2 * i.
    for (qsizetype i = 0; !resultsOnly && i < replays.size(); ++i)
        QCOMPARE(parseCsv(readText(paths.at(2 * i)))->at(1).first(), replays.at(i));
}

void TestCsvExport::targetThatIsNoFileIsRefused_data()
{
    // writer picks spr, mpr, html or xml. device chooses a character device node over a FIFO at
    // the target path.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("device");
    QTest::newRow("single-player CSV onto a FIFO") << "spr" << false;
    QTest::newRow("race CSV onto a device") << "mpr" << true;
    QTest::newRow("HTML onto a FIFO") << "html" << false;
    QTest::newRow("XML onto a device") << "xml" << true;
}

void TestCsvExport::targetThatIsNoFileIsRefused()
{
    QFETCH(QString, writer);
    QFETCH(bool, device);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("race.csv"));
    // POSIX calls take the locally encoded bytes of the path, not a QString.
    const QByteArray native = QFile::encodeName(target);
    // A null device of its own: whoever runs the test, the real ones are not at stake.
    const int made = device ? ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3))
                            : ::mkfifo(native.constData(), 0666);
    // Making a device node usually needs privileges, so the test is skipped rather than failed
    // when mknod or mkfifo is refused.
    if (made != 0)
        QSKIP("this system does not let the test make the node");
    const MprRow one = race(QStringLiteral("race.mpr"), 1);
    ListCsvExport csv;
    QString reason;
    bool written = true;
    if (writer == QLatin1String("spr")) {
        written = csv.exportSPRList({}, target);
        reason = csv.failure().text();
    } else if (writer == QLatin1String("mpr")) {
        // The race export writes into the folder, and race.mpr maps onto race.csv, which is the
        // node.
        written = csv.exportMPRList({&one}, dir.path(), DriverNameOptions{});
        reason = csv.failure().text();
    } else {
        const ExportFormat format =
            writer == QLatin1String("html") ? ExportFormat::Html : ExportFormat::Xml;
        written = ExportDocument::write(ListCsvExport::mprTable({&one}, DriverNameOptions{}),
                                        format, target, &reason);
        // The document writer's reason is wrapped in a Failure so that all four cases check the
        // same message form.
        reason = ListCsvExport::Failure{target, reason}.text();
    }
    QVERIFY(!written);
    QVERIFY2(reason.startsWith(QStringLiteral("Could not write ") +
                               QDir::toNativeSeparators(target) +
                               QStringLiteral(": not a regular file")),
             qPrintable(reason));
    struct stat info = {};
    // lstat checks the node itself: it must still exist with its own type, not be replaced by a
    // regular file.
    QCOMPARE(::lstat(native.constData(), &info), 0);
    QVERIFY(device ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
    // Hidden and system entries are listed too, so a leftover temporary file would also fail the
    // test.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
             QStringList{"race.csv"});
}

void TestCsvExport::failedWriteLeavesNoFile()
{
    QTemporaryDir dir;
    // The folder "gone" is never created, so writing into it must fail.
    const QString missing = dir.filePath(QStringLiteral("gone"));
    const MprRow one = race(QStringLiteral("one.mpr"), 1);
    ListCsvExport writer;
    QVERIFY(!writer.exportMPRList({&one}, missing, DriverNameOptions{}));
    // The failure names the race file it tried to write, built the same way mprFileName builds it.
    QCOMPARE(writer.failure().path, ListCsvExport::mprFileName(missing, one.file));
    QVERIFY(!writer.failure().reason.isEmpty());
    QVERIFY(writer.failure().text().contains(QDir::toNativeSeparators(writer.failure().path)));
    QVERIFY(writer.written().isEmpty());
    // A failed export must not create the missing folder.
    QVERIFY(!QFileInfo::exists(missing));
}

void TestCsvExport::fullDiskKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.csv"));
    QVERIFY(writeFile(target, "the user's earlier export"));
    QList<SprRow> rows;
    // Two hundred rows make the CSV larger than the 4096 bytes set below, so the write fails
    // partway through.
    for (int i = 0; i < 200; ++i)
        rows.append(sprRow(QStringLiteral("replay%1.spr").arg(i), QStringLiteral("Driver"),
                           QStringLiteral("1:00.00")));
    QList<const SprRow *> pointers;
    for (const SprRow &row : rows)
        pointers.append(&row);

    ListCsvExport writer;
    bool written = true;
    {
        // The limit object exists only inside this block, so it is gone before the file is read
        // back and checked.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        written = writer.exportSPRList(pointers, target);
    }
    QVERIFY(!written);
    QVERIFY(!writer.failure().reason.isEmpty());
    // The earlier contents must be intact, byte for byte, after the failed write.
    QCOMPARE(readAll(target), QByteArray("the user's earlier export"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("list.csv")});
#else
    QSKIP("needs a file-size limit");
#endif
}

void TestCsvExport::unwritableFolderIsReported()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    // The folder allows reading and entering but not writing, for its owner and for others.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther));
    // The parent must be readable and enterable by others, or an unprivileged user could not even
    // reach the folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) |
                                                  QFileDevice::ExeOther | QFileDevice::ReadOther));
    const QString target = folder + QStringLiteral("/list.csv");
    // The lambda returns a code for the parent to check: 1 means the export succeeded, 2 means a
    // wrong failure path or an empty reason, 3 means a file was left behind, and 0 means all is as
    // expected.
    const int result = runUnprivileged([&target] {
        ListCsvExport writer;
        if (writer.exportSPRList({}, target))
            return 1;
        if (writer.failure().path != target || writer.failure().reason.isEmpty())
            return 2;
        return QFileInfo::exists(target) ? 3 : 0;
    });
    QCOMPARE(result, 0);
#else
    QSKIP("permissions are Unix ones here");
#endif
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
