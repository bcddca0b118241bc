// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "base/IniStore.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(LFSWConversion::Status)

class TestLFSWorldConvert final : public QObject
{
    Q_OBJECT

private:
    // Shared by every test function. init() deletes the tables between tests, but trackinfo.ini,
    // written once in initTestCase, stays for all of them.
    QTemporaryDir m_dir;
    // Passed unchanged to every world-record conversion and section look-up.
    ReferenceData m_reference;
    // Each entry is "category>message", as the logger below builds it. init() empties it, so each
    // test sees only the messages of its own conversion.
    QStringList m_log;

    // Every file a test touches lives in the temporary folder, so nothing outside it is read or
    // written.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString splitsPath() const { return path(LFSWorldTables::SplitsFileName); }

    // The splits the look-up gives for a section of the tables in the folder.
    QList<qint64> storedSplits(const QString &section) const
    {
        // Both tables are read back from disk, so the result shows only what a conversion actually
        // wrote to the files.
        IniStore wr(path(QStringLiteral("wr.ini")));
        IniStore splits(splitsPath());
        wr.load();
        splits.load();
        // The record now in wr.ini is passed in, so splits come back only when they belong to that
        // record; splitsOfAnotherUpdateAreNotTaken relies on this.
        return LFSWorldTables::worldRecordSplits(splits, section,
                                                 LFSWorldTables::worldRecord(wr, section));
    }

    // On failure, the QVERIFY and QCOMPARE here return from this helper only: the test still
    // counts as failed, but the caller keeps running.
    static void writeFile(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as "<missing>", so it can never match the empty table
    // that racerWithoutPersonalBests expects.
    static QByteArray readFile(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The lambda captures this, so it is valid only while the test object lives, which covers
    // every conversion started here.
    LFSWLog logger()
    {
        return [this](const QString &category, const QString &message) {
            m_log.append(category + QLatin1Char('>') + message);
        };
    }

    // The conversion reads its answer from a file, so the answer goes to wr.tmp first. Output
    // lands in wr.ini and the splits file, with track names taken from trackinfo.ini; most tests
    // leave ui null.
    LFSWConversion convertWR(const QByteArray &answer, UserInterface *ui = nullptr)
    {
        writeFile(path(QStringLiteral("wr.tmp")), answer);
        return LFSWorldTables::convertWorldRecords(
            path(QStringLiteral("wr.tmp")), path(QStringLiteral("wr.ini")), splitsPath(), ui,
            path(QStringLiteral("trackinfo.ini")), m_reference, logger());
    }

    // Same pattern for personal bests, which need neither track names nor splits.
    LFSWConversion convertPB(const QByteArray &answer, UserInterface *ui = nullptr)
    {
        writeFile(path(QStringLiteral("pb.tmp")), answer);
        return LFSWorldTables::convertPersonalBests(path(QStringLiteral("pb.tmp")),
                                                    path(QStringLiteral("pb.ini")), ui, logger());
    }

private slots:
    // Two sections share LFSWCode 000 so the world-record test can show which one names the track.
    // SO1 has no FullName, so its track shows as "-".
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(path(QStringLiteral("trackinfo.ini")),
                  "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                  "[BL1X]\nFullName=Blackwood Copy\nTrackCode=BL1X\nLFSWCode=000\n"
                  "[SO1]\nTrackCode=SO1\nLFSWCode=100\n");
    }

    // Each test starts with no table unless it writes its own old one. Removing a file that does
    // not exist does no harm here.
    void init()
    {
        m_log.clear();
        QFile::remove(path(QStringLiteral("wr.ini")));
        QFile::remove(path(QStringLiteral("pb.ini")));
        QFile::remove(splitsPath());
    }

    // The rows fix the field rules of an answer line: only a space separates, each extra space
    // yields an empty field, and double quotes group blanks, with a doubled mark inside standing
    // for one literal mark.
    void fieldsSplit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("single blanks") << "123 000 XFG" << QStringList{"123", "000", "XFG"};
        QTest::newRow("two blanks give an empty field") << "a  b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing blank gives an empty last field")
            << "a b " << QStringList{"a", "b", ""};
        QTest::newRow("leading blank") << " a" << QStringList{"", "a"};
        QTest::newRow("empty line") << "" << QStringList{""};
        QTest::newRow("tab is no separator") << "a\tb c" << QStringList{"a\tb", "c"};
        QTest::newRow("quoted field keeps its blanks")
            << "1 \"John Doe\" x" << QStringList{"1", "John Doe", "x"};
        QTest::newRow("doubled mark inside quotes")
            << "\"say \"\"hi\"\"\" x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("empty quoted field") << "\"\" x" << QStringList{"", "x"};
        QTest::newRow("unterminated quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
        // Quotes only strip the marks: "ab" followed by cd with no space between them joins into
        // abcd.
        QTest::newRow("text after the closing mark stays")
            << "\"ab\"cd e" << QStringList{"abcd", "e"};
        QTest::newRow("mark inside an unquoted field is text")
            << "ab\"cd e" << QStringList{"ab\"cd", "e"};
    }

    void fieldsSplit()
    {
        QFETCH(QString, line);
        QTEST(LFSWorldTables::splitFields(line), "fields");
    }

    // All six lines are counted, the blank one too, but only four records result: the blank line
    // gives none, and the fifth line replaces the first because both are 000 XFG.
    void worldRecords()
    {
        FakeUserInterface ui;
        // CR LF endings, a blank line, an unknown code, names with blanks and a later line for
        // the same track and car.
        const LFSWConversion result = convertWR("2397 000 XFG 30100 66480 0 92900 1 manolix\r\n"
                                                "123 BL1 XFG 0 0 0 83456 0 John Doe\r\n"
                                                "\r\n"
                                                "77 100 FBM 0 0 0 60000 4 \"Jo Bloggs\"\r\n"
                                                "2400 000 XFG 0 0 0 92000 3 later\r\n"
                                                "5 100 XRT 0 0 0 60000 0 Big  Racer x\r\n",
                                                &ui);
        QCOMPARE(result.status, LFSWConversion::Status::Converted);
        QCOMPARE(result.lines, 6);
        QCOMPARE(result.records, 4);
        // The progress maximum is the line count, and the bar is hidden again once conversion
        // ends.
        QCOMPARE(ui.progressMaximum, 6);
        QVERIFY(!ui.progressVisible);

        IniStore ini(path(QStringLiteral("wr.ini")));
        QVERIFY(ini.load());
        // Sections keep the order in which each first appeared, so 000.XFG stays first although
        // its values come from the fifth line.
        QCOMPARE(ini.sections(), (QStringList{"000.XFG", "BL1.XFG", "100.FBM", "100.XRT"}));
        const QStringList order{"ID", "Track", "Car", "Time", "Flags", "Username", "Benchmark"};
        for (const QString &section : ini.sections())
            QCOMPARE(ini.keys(section), order);

        const auto value = [&ini](const char *section, const char *key) {
            return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key));
        };
        QCOMPARE(value("BL1.XFG", "ID"), QStringLiteral("123"));
        QCOMPARE(value("BL1.XFG", "Track"), QString()); // no trackinfo section has LFSWCode BL1
        QCOMPARE(value("BL1.XFG", "Time"), QStringLiteral("83456"));
        // 83456 / 100 truncates to 834, and 834 × 3 = 2502, so the benchmark is 85958 ms, shown as
        // 1:25.958.
        QCOMPARE(value("BL1.XFG", "Benchmark"), QStringLiteral("1:25.958"));
        // The name is the last field and may hold blanks: all of it is the holder's.
        QCOMPARE(value("BL1.XFG", "Username"), QStringLiteral("John Doe"));
        // Everything after the eighth field is the name, so the doubled blank between the words
        // survives.
        QCOMPARE(value("100.XRT", "Username"), QStringLiteral("Big  Racer x"));
        // The first trackinfo section with the code wins; the later line wins in wr.ini.
        QCOMPARE(value("000.XFG", "Track"), QStringLiteral("Blackwood GP Track"));
        QCOMPARE(value("000.XFG", "ID"), QStringLiteral("2400"));
        QCOMPARE(value("000.XFG", "Time"), QStringLiteral("92000"));
        QCOMPARE(value("000.XFG", "Flags"), QStringLiteral("3"));
        QCOMPARE(value("000.XFG", "Username"), QStringLiteral("later"));
        // 92000 / 100 = 920, and 920 × 3 = 2760, so the benchmark is 94760 ms.
        QCOMPARE(value("000.XFG", "Benchmark"), LFSWorldTables::formatTimeMs(92000 + 3 * 920));
        QCOMPARE(value("100.FBM", "Track"), QStringLiteral("-")); // section without FullName
        // The quotes around the name are removed.
        QCOMPARE(value("100.FBM", "Username"), QStringLiteral("Jo Bloggs"));

        // The four messages must come exactly in this order, so an added or reordered log line
        // breaks this test.
        const QString category = QStringLiteral("KxLFSWorld: WRDOWNLOAD>");
        QCOMPARE(m_log, (QStringList{
                            category + "Loading wr.tmp (" + path("wr.tmp") + ")...",
                            category + "wr.tmp loaded. (6 lines)",
                            category + "Updating INI file...",
                            category + "INI file written.",
                        }));
    }

    // Fields four to six are the split times and field seven is the lap time. The stored splits
    // stop at the first 0 or the first field that is no number.
    void worldRecordSplits_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<qint64>>("splits");

        // As LFSWorld sent it, with the timestamp of a later layout that is not read.
        QTest::newRow("recorded answer, two split points")
            << QByteArray("2397 000 XFG 30100 66480 0 92900 1 manolixsvouros 1751243059\n")
            << QList<qint64>{30100, 66480};
        QTest::newRow("three split points") << QByteArray("1 000 XFG 20000 40000 60000 80000 0 n\n")
                                            << QList<qint64>{20000, 40000, 60000};
        QTest::newRow("record without splits")
            << QByteArray("1 000 XFG 0 0 0 80000 0 n\n") << QList<qint64>{};
        // The later line replaces the whole record, splits included, so nothing is carried over
        // from the first one.
        QTest::newRow("later record without splits")
            << QByteArray("1 000 XFG 20000 40000 0 80000 0 n\n2 000 XFG 0 0 0 79000 0 m\n")
            << QList<qint64>{};
        QTest::newRow("later record with other splits")
            << QByteArray("1 000 XFG 20000 40000 0 80000 0 n\n2 000 XFG 21000 0 0 79000 0 m\n")
            << QList<qint64>{21000};
        QTest::newRow("a 0 ends the splits")
            << QByteArray("1 000 XFG 20000 0 50000 80000 0 n\n") << QList<qint64>{20000};
        QTest::newRow("a split that is no number ends them")
            << QByteArray("1 000 XFG 20000 x 50000 80000 0 n\n") << QList<qint64>{20000};
        // Kept as sent: the comparison says why it leaves them out.
        QTest::newRow("splits not increasing")
            << QByteArray("1 000 XFG 40000 30000 0 80000 0 n\n") << QList<qint64>{40000, 30000};
    }

    // The last check shows that the splits file holds a section only when there are splits to
    // give; a record without them leaves no empty section.
    void worldRecordSplits()
    {
        QFETCH(QByteArray, answer);
        QVERIFY(convertWR(answer).converted());
        QTEST(storedSplits(QStringLiteral("000.XFG")), "splits");
        IniStore splits(splitsPath());
        QVERIFY(splits.load());
        QCOMPARE(splits.hasSection(QStringLiteral("000.XFG")), !storedSplits("000.XFG").isEmpty());
    }

    // The splits are written before wr.ini: when wr.ini then cannot be written, the old
    // records it keeps take no splits of the new answer.
    void splitsOfAnotherUpdateAreNotTaken()
    {
        // The old table holds record ID 1 with time 92000, while the answer brings ID 2 with time
        // 91000 and its own splits.
        writeFile(path(QStringLiteral("wr.ini")), "[000.XFG]\nID=1\nTime=92000\n");
        writeFile(path(QStringLiteral("wr.tmp")), "2 000 XFG 30100 66480 0 91000 1 n\n");
        // The target folder does not exist, so writing wr.ini fails after the splits file has been
        // written. The empty logger records nothing.
        const LFSWConversion result = LFSWorldTables::convertWorldRecords(
            path(QStringLiteral("wr.tmp")), path(QStringLiteral("no/such/folder/wr.ini")),
            splitsPath(), nullptr, path(QStringLiteral("trackinfo.ini")), m_reference, {});
        QCOMPARE(result.status, LFSWConversion::Status::WriteFailed);
        QCOMPARE(result.failedPath, path(QStringLiteral("no/such/folder/wr.ini")));
        QVERIFY(QFile::exists(splitsPath()));
        // The splits file exists, yet the look-up against the unchanged record in wr.ini gives
        // none of the new splits.
        QCOMPARE(storedSplits(QStringLiteral("000.XFG")), QList<qint64>{});
    }

    // Both tables or neither: splits that cannot be written leave wr.ini as it was.
    void unwritableSplitsKeepTheTable()
    {
        const QByteArray previous = "[000.XFG]\nTime=90000\n";
        writeFile(path(QStringLiteral("wr.ini")), previous);
        // A folder with the splits file's name makes that file impossible to write.
        QVERIFY(QDir(m_dir.path()).mkdir(LFSWorldTables::SplitsFileName));
        const LFSWConversion result = convertWR("2 000 XFG 30100 66480 0 91000 1 n\n");
        // The folder is removed straight after the conversion, before any check. A failing check
        // therefore cannot leave it behind for later tests, where init() could not delete it with
        // QFile::remove.
        QVERIFY(QDir(m_dir.path()).rmdir(LFSWorldTables::SplitsFileName));
        QCOMPARE(result.status, LFSWConversion::Status::WriteFailed);
        QCOMPARE(result.failedPath, splitsPath());
        // The comparison is byte for byte, so even a rewrite with the same values in another
        // layout would fail.
        QCOMPARE(readFile(path(QStringLiteral("wr.ini"))), previous);
    }

    // A personal-best line carries track, car, time and laps, and fields past the fourth are
    // ignored. The second 100 XFG line replaces the first, so four lines give three records.
    void personalBests()
    {
        const LFSWConversion result =
            convertPB("000 XFG 0 17\n000 FBM 61234 3 extra fields\n100 XFG 70000 1\n"
                      "100 XFG 69000 2\n");
        QCOMPARE(result.status, LFSWConversion::Status::Converted);
        QCOMPARE(result.records, 3);
        IniStore ini(path(QStringLiteral("pb.ini")));
        QVERIFY(ini.load());
        QCOMPARE(ini.sections(), (QStringList{"000.XFG", "000.FBM", "100.XFG"}));
        QCOMPARE(ini.keys(QStringLiteral("000.XFG")),
                 (QStringList{"Track", "Car", "Time", "Laps"}));
        QCOMPARE(ini.readString("000.XFG", "Time"), QStringLiteral("0")); // stored as sent
        // The track stays as the code that was sent; no names are looked up for personal bests.
        QCOMPARE(ini.readString("000.XFG", "Track"), QStringLiteral("000"));
        QCOMPARE(ini.readString("000.FBM", "Laps"), QStringLiteral("3"));
        QCOMPARE(ini.readString("100.XFG", "Time"), QStringLiteral("69000"));
        // A stored time of 0 reads back as "-", meaning there is no personal best.
        QCOMPARE(LFSWorldTables::personalBest(ini, QStringLiteral("000.XFG")), QStringLiteral("-"));
        QVERIFY(
            m_log.contains("KxLFSWorld: PBDATACONVERT>Loading pb.tmp (" + path("pb.tmp") + ")..."));
    }

    // Answers that hold no table, or far more than any real one: refused, the old table kept.
    void refusedAnswersKeepTheTable_data()
    {
        QTest::addColumn<bool>("worldRecords");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<LFSWConversion::Status>("status");

        const QByteArray record = "1 000 XFG 0 0 0 83456 0 n\n";
        const QByteArray personalBest = "000 XFG 61234 3\n";
        const auto none = LFSWConversion::Status::NoRecords;
        const auto tooLarge = LFSWConversion::Status::TooLarge;
        QTest::newRow("wr: no bytes") << true << QByteArray() << none;
        QTest::newRow("wr: one line end") << true << QByteArray("\n") << none;
        // Lines holding only blanks, tabs or a CR count as empty, so this answer holds no record.
        QTest::newRow("wr: blank lines") << true << QByteArray("\r\n\n  \n\t\r\n") << none;
        QTest::newRow("pb: no bytes") << false << QByteArray() << none;
        QTest::newRow("pb: blank lines") << false << QByteArray("\n\n") << none;
        // MaximumRecords + 1 identical lines are refused although they would collapse into one
        // section. The limit therefore counts lines in the answer, not distinct tables.
        QTest::newRow("wr: one record past the limit")
            << true << record.repeated(LFSWorldTables::MaximumRecords + 1) << tooLarge;
        QTest::newRow("pb: one record past the limit")
            << false << personalBest.repeated(LFSWorldTables::MaximumRecords + 1) << tooLarge;
        // chopped(1) drops the line end, then MaximumAnswerBytes - size + 2 'n' bytes are added.
        // The total is size - 1 + MaximumAnswerBytes - size + 2, exactly MaximumAnswerBytes + 1.
        QTest::newRow("wr: one byte past the limit")
            << true
            << record.chopped(1) +
                   QByteArray(int(LFSWorldTables::MaximumAnswerBytes) - record.size() + 2, 'n')
            << tooLarge;
    }

    void refusedAnswersKeepTheTable()
    {
        QFETCH(bool, worldRecords);
        QFETCH(QByteArray, answer);
        QFETCH(LFSWConversion::Status, status);

        FakeUserInterface ui;
        // World records and personal bests each keep their old table in their own file.
        const QString iniPath = path(worldRecords ? "wr.ini" : "pb.ini");
        const QByteArray previous = "[old.XFG]\nTime=1\n";
        writeFile(iniPath, previous);
        const LFSWConversion result =
            worldRecords ? convertWR(answer, &ui) : convertPB(answer, &ui);
        QCOMPARE(result.status, status);
        QVERIFY(!result.converted());
        QCOMPARE(result.records, 0);
        QCOMPARE(readFile(iniPath), previous);
        // Refused before any line was converted.
        QCOMPARE(ui.progressMaximum, 0);
    }

    // Exactly MaximumRecords lines still convert. Because every line has the same track and car,
    // they end as one record.
    void recordsUpToTheLimitConvert()
    {
        const LFSWConversion result = convertWR(
            QByteArray("1 000 XFG 0 0 0 83456 0 n\n").repeated(LFSWorldTables::MaximumRecords));
        QCOMPARE(result.status, LFSWConversion::Status::Converted);
        QCOMPARE(result.records, 1);
    }

    void notDataKeepsTheTable_data()
    {
        QTest::addColumn<bool>("worldRecords");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("badLine");

        // Text replies are caught on the first line; the bad line is counted from 1.
        QTest::newRow("wr: invalid ident key") << true << QByteArray("Invalid Ident-Key") << 1;
        QTest::newRow("wr: not authed") << true << QByteArray("not authed (invalid identkey)") << 1;
        QTest::newRow("wr: identification required")
            << true
            << QByteArray(
                   "Identification is required - http://www.lfsforum.net/showthread.php?t=14480")
            << 1;
        QTest::newRow("wr: flood lock-out")
            << true
            << QByteArray("You shouldn't flood me! You're locked out for 15 minutes now. DO NOT "
                          "make your program do its requests as fast as it can, until the tarpit "
                          "is over...")
            << 1;
        QTest::newRow("wr: time not a number")
            << true << QByteArray("1 000 XFG 0 0 0 1:23.456 0 name\n") << 1;
        // Without a ninth field there is no name, and the line is refused.
        QTest::newRow("wr: eight fields") << true << QByteArray("1 000 XFG 0 0 0 83456 0") << 1;
        QTest::newRow("wr: negative time") << true << QByteArray("1 000 XFG 0 0 0 -5 0 n") << 1;
        // A ] in the code would break the section header, so the line is refused.
        QTest::newRow("wr: section-breaking code")
            << true << QByteArray("1 00]0 XFG 0 0 0 83456 0 n") << 1;
        // Two good lines do not save the answer: the whole table is refused and the third line is
        // reported.
        QTest::newRow("wr: garbage after good lines")
            << true << QByteArray("1 000 XFG 0 0 0 83456 0 n\n2 000 FBM 0 0 0 1 0 n\n<html>") << 3;
        // The no-personal-bests message is accepted only when it is the answer's only non-blank
        // line; followed by a record, it is not data.
        QTest::newRow("pb: racer has no pbs, then a record")
            << false << QByteArray("pb: racer has no pbs\n000 XFG 61234 3\n") << 1;
        QTest::newRow("pb: other pb: text") << false << QByteArray("pb: no racer") << 1;
        // The same message in a world-record answer is not data either.
        QTest::newRow("wr: racer has no pbs") << true << QByteArray("pb: racer has no pbs") << 1;
        QTest::newRow("pb: not authed (ip)") << false << QByteArray("not authed (ip)") << 1;
        QTest::newRow("pb: three fields") << false << QByteArray("000 XFG 61234\n") << 1;
        QTest::newRow("pb: truncated second line")
            << false << QByteArray("000 XFG 61234 3\n000 FB") << 2;
    }

    void notDataKeepsTheTable()
    {
        QFETCH(bool, worldRecords);
        QFETCH(QByteArray, answer);
        QFETCH(int, badLine);

        const QString iniPath = path(worldRecords ? "wr.ini" : "pb.ini");
        const QByteArray previous = "[000.XFG]\nTime=90000\n";
        writeFile(iniPath, previous);
        const LFSWConversion result = worldRecords ? convertWR(answer) : convertPB(answer);
        QCOMPARE(result.status, LFSWConversion::Status::NotData);
        QCOMPARE(result.badLine, badLine);
        // The bad text is the line as it was sent. These answers contain no CR, so splitting on \n
        // alone gives that line exactly.
        QCOMPARE(result.badText.toLatin1(), answer.split('\n').at(badLine - 1));
        QCOMPARE(readFile(iniPath), previous);
        // The pattern also matches names with more text after .ini, and Hidden brings in dot-named
        // files, so any such table file left in the folder is counted.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.ini*"}, QDir::Files | QDir::Hidden).size(),
                 2); // trackinfo.ini and the table: no temporary file left
    }

    // The racer's own answer: the table becomes theirs, empty, instead of keeping the times of
    // whoever was asked for before.
    void racerWithoutPersonalBests_data()
    {
        // In each form, the message is the only non-blank line.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("as sent") << QByteArray("pb: racer has no pbs");
        QTest::newRow("line end") << QByteArray("pb: racer has no pbs\r\n");
        QTest::newRow("blank lines around") << QByteArray("\npb: racer has no pbs\n\n");
    }

    void racerWithoutPersonalBests()
    {
        QFETCH(QByteArray, answer);
        writeFile(path(QStringLiteral("pb.ini")), "[000.XFG]\nTime=90000\n");
        const LFSWConversion result = convertPB(answer);
        QCOMPARE(result.status, LFSWConversion::Status::Converted);
        QCOMPARE(result.records, 0);
        // The result is an empty file, not "<missing>": the table exists and holds nothing.
        QCOMPARE(readFile(path(QStringLiteral("pb.ini"))), QByteArray());
    }

    void unreadableOrUnwritable()
    {
        // An input file that does not exist fails before anything is written, so no pb.ini
        // appears.
        const LFSWConversion missing = LFSWorldTables::convertPersonalBests(
            path(QStringLiteral("absent.tmp")), path(QStringLiteral("pb.ini")), nullptr, {});
        QCOMPARE(missing.status, LFSWConversion::Status::ReadFailed);
        QVERIFY(!QFile::exists(path(QStringLiteral("pb.ini"))));

        writeFile(path(QStringLiteral("pb.tmp")), "000 XFG 61234 3\n");
        // A good answer still fails when the table's folder does not exist.
        const LFSWConversion unwritable = LFSWorldTables::convertPersonalBests(
            path(QStringLiteral("pb.tmp")), path(QStringLiteral("no/such/folder/pb.ini")), nullptr,
            {});
        QCOMPARE(unwritable.status, LFSWConversion::Status::WriteFailed);
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestLFSWorldConvert)
#include "tst_lfsworldconvert.moc"
