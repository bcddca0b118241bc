// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"

#include "catalogue/MprListBuilder.h"
#include "catalogue/RowSearch.h"
#include "replay/MprHeaderReader.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// The section order fixes the order of the car usage categories and counts, which usageCounts
// checks as XFG, XRG, FZR.
const char *const carInfo = "[XFG]\nFullName=XF GTI\nCarCode=XFG\n"
                            "[XRG]\nFullName=XR GT\nCarCode=XRG\n"
                            "[FZR]\nFullName=FZ50 GTR\nCarCode=FZR\n";
// Two tracks give tracks.values its two entries, and the replays here all name the first by its
// full name.
const char *const trackInfo = "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLFSWCode=000\n"
                              "[SO1]\nFullName=South City Classic\nTrackCode=SO1\n";

// Every line shares the same overall time, best lap and zero difference, so tests change only what
// they check; the username stays empty unless one is given.
ResultLine line(const QString &player, const QString &car, int laps, const QString &username = {})
{
    ResultLine l;
    l.playerName = player;
    l.car = car;
    l.lapsCompleted = laps;
    l.overallTime = QStringLiteral("5:00.000");
    l.bestLapTime = QStringLiteral("0:59.000");
    l.username = username;
    l.difference = QStringLiteral("0:00.000");
    return l;
}

} // namespace

class TestMprList : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_gameFolder;
    ReferenceData m_reference;
    QHash<QString, QString> m_results; // file name -> result text

    // Points at the ini files written in initTestCase, so it is valid only after that has run.
    ListBuildOptions options() const
    {
        ListBuildOptions o;
        o.gameFolder = m_gameFolder;
        o.carInfoPath = m_dir.filePath(QStringLiteral("carinfo.ini"));
        o.trackInfoPath = m_dir.filePath(QStringLiteral("trackinfo.ini"));
        return o;
    }

    // A replay whose result lines the build reads from memory.
    QString replay(const QString &file, const QList<ResultLine> &lines, int laps = 5,
                   const QString &version = QStringLiteral("0.6B"), int finishers = -1)
    {
        // The text is stored under the bare file name, which is all the lambda in build looks up;
        // a second replay with the same name replaces it.
        m_results.insert(file, ResultLine::joinLines(lines));
        MprRecord r;
        r.fileName = ReplayFolder::mprFolder(m_gameFolder) + file;
        r.numLapsHours = laps;
        // Wind 1 is shown as "Weak", as winner checks.
        r.wind = 1;
        r.numRaceStarters = 12;
        r.gameVersion = version;
        // By default every line counts as a finisher, and passing 0 gives a race with no
        // finishers.
        r.numRaceFinishers = finishers < 0 ? int(lines.size()) : finishers;
        r.trackFullName = QStringLiteral("Blackwood GP Track");
        return r.toText();
    }

    MprList build(const QStringList &records, const ListBuildOptions &o,
                  UserInterface *ui = nullptr)
    {
        // The builder gets result text from m_results by file name instead of reading a file, and
        // an unknown name yields an empty string, which leaves that race without results.
        MprListBuilder builder(m_reference, o, ui, nullptr, [this](const QString &path) {
            return m_results.value(QFileInfo(path).fileName());
        });
        return builder.buildMPRList(records);
    }

    MprList build(const QStringList &records) { return build(records, options()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_gameFolder = m_dir.filePath(QStringLiteral("game")) + QLatin1Char('/');
        // The replay folder is created so the paths built from it are real, even though the
        // results come from memory.
        QVERIFY(QDir().mkpath(ReplayFolder::mprFolder(m_gameFolder)));
        writeFile(m_dir.filePath(QStringLiteral("carinfo.ini")), carInfo);
        writeFile(m_dir.filePath(QStringLiteral("trackinfo.ini")), trackInfo);
    }

    // The results are made on first use, yet their drivers are found from the build on.
    void searchFindsTheDriversOfTheResult_data()
    {
        // Each query is run over the two rows built below, and the expected list holds the indices
        // of the rows that match.
        QTest::addColumn<QString>("query");
        QTest::addColumn<std::vector<int>>("rows");

        QTest::newRow("winner") << "ann" << std::vector<int>{0};
        // This matches "^2Čeřovský": the colour code is dropped and the accents fold to plain
        // letters.
        QTest::newRow("second place, accents aside") << "cerovsky" << std::vector<int>{0};
        // User names match regardless of case, even for a driver behind the winner.
        QTest::newRow("user name of a later place") << "JIRI" << std::vector<int>{0};
        // The colour code's digit is not part of the searchable name.
        QTest::newRow("player name without colour codes") << "2cerovsky" << std::vector<int>{};
        // All the words must match in one row, and Ann and Bob raced in different replays.
        QTest::newRow("two races' drivers") << "ann bob" << std::vector<int>{};
        // The car is found by its full name from carinfo, here the car of the second race's
        // winner.
        QTest::newRow("winner's car") << "xr gt" << std::vector<int>{1};
        QTest::newRow("track") << "blackwood" << std::vector<int>{0, 1};
        QTest::newRow("file") << "second.mpr" << std::vector<int>{1};
    }

    void searchFindsTheDriversOfTheResult()
    {
        QFETCH(QString, query);
        const MprList list =
            build({replay(QStringLiteral("first.mpr"),
                          {line(QStringLiteral("Ann"), QStringLiteral("XFG"), 5),
                           line(QStringLiteral("^2Čeřovský"), QStringLiteral("XFG"), 5,
                                QStringLiteral("jiri"))}),
                   replay(QStringLiteral("second.mpr"),
                          {line(QStringLiteral("Bob"), QStringLiteral("XRG"), 5)})});
        QCOMPARE(list.rows.size(), size_t(2));
        QTEST(RowSearch::matchingRows(list.rows, query), "rows");
    }

    void completedUnitWords_data()
    {
        // raceLength is passed as the record's numLapsHours.
        QTest::addColumn<int>("raceLength");
        QTest::addColumn<int>("laps");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("duration");

        QTest::newRow("5 of 5 laps") << 5 << 5 << "5 laps"
                                     << "5 laps";
        QTest::newRow("1 of 1 lap") << 1 << 1 << "1 lap"
                                    << "1 lap";
        // The unit word follows the race length, not the count, so 0 laps in a 1-lap race reads "0
        // lap".
        QTest::newRow("0 of 1 lap") << 1 << 0 << "0 lap"
                                    << "1 lap";
        // 191 and 192 are shown as 1- and 2-hour races, and the laps done then take the hour word
        // in singular or plural by the race's hours, so 23 laps read "23 hour".
        QTest::newRow("1-hour race") << 191 << 23 << "23 hour"
                                     << "1 hour";
        QTest::newRow("2-hour race") << 192 << 23 << "23 hours"
                                     << "2 hours";
        // Length 0 is shown as a practice, while the laps done keep the lap word.
        QTest::newRow("practice") << 0 << 3 << "3 laps"
                                  << "Practice";
    }

    void completedUnitWords()
    {
        QFETCH(int, raceLength);
        QFETCH(int, laps);
        const MprList list =
            build({replay(QStringLiteral("r.mpr"),
                          {line(QStringLiteral("Ann"), QStringLiteral("XFG"), laps),
                           line(QStringLiteral("Bob"), QStringLiteral("XRG"), laps)},
                          raceLength)});
        QCOMPARE(list.rows.size(), size_t(1));
        QTEST(list.rows[0].completed, "completed");
        QTEST(list.rows[0].duration, "duration");
        // A result row below the winner uses the same wording as the race row.
        QTEST(list.rows[0].results[1].completed, "completed");
    }

    void winner()
    {
        // The username comes with spaces around it, and the player name with a colour code.
        ResultLine first =
            line(QStringLiteral("^1Ann"), QStringLiteral("XRG"), 2, QStringLiteral(" ann "));
        ResultLine second = line(QStringLiteral("Bob"), QStringLiteral("ZZZ"), 1);
        const MprList list = build({replay(QStringLiteral("r.mpr"), {first, second})});
        const MprRow &row = list.rows.at(0);
        QVERIFY(row.hasWinner);
        // The spaces are trimmed, and the username is shown instead of the player name "Ann".
        QCOMPARE(row.user, QStringLiteral("ann"));
        QCOMPARE(row.username, QStringLiteral("ann"));
        QCOMPARE(row.playerName, QStringLiteral("^1Ann"));
        QCOMPARE(row.car, QStringLiteral("XR GT"));
        QCOMPARE(row.blt, QStringLiteral("0:59.000"));
        QCOMPARE(row.ot, QStringLiteral("5:00.000"));
        QCOMPARE(row.wind, QStringLiteral("Weak"));
        // The starters come from the record (12), while the finishers default to the two lines.
        QCOMPARE(row.starters, 12);
        QCOMPARE(row.finishers, 2);
        QCOMPARE(row.version, QStringLiteral("0.6B"));
        QCOMPARE(row.track, QStringLiteral("Blackwood GP Track"));

        // One lap gives no best lap and no race time; an unknown car code shows "-".
        const MprResultRow &bob = row.results.at(1);
        QCOMPARE(bob.blt, QStringLiteral("-"));
        QCOMPARE(bob.ot, QStringLiteral("-"));
        QCOMPARE(bob.car, QStringLiteral("-"));

        // In a 1-lap race with one lap done, the winner also gets no best lap and no race time.
        const MprList oneLap = build({replay(
            QStringLiteral("s.mpr"), {line(QStringLiteral("Cy"), QStringLiteral("XFG"), 1)}, 1)});
        QCOMPARE(oneLap.rows.at(0).blt, QStringLiteral("-"));
        QCOMPARE(oneLap.rows.at(0).ot, QStringLiteral("-"));
        QCOMPARE(oneLap.rows.at(0).completed, QStringLiteral("1 lap"));
    }

    void driverNameFollowsTheSettingsWhenShown()
    {
        const MprList list = build(
            {replay(QStringLiteral("r.mpr"),
                    {line(QStringLiteral("^1Ann"), QStringLiteral("XFG"), 3, QStringLiteral("ann")),
                     line(QStringLiteral("^2Bob"), QStringLiteral("XFG"), 3)})});
        const MprRow &row = list.rows.at(0);
        DriverNameOptions names;
        // The default options show the username, or, without one, the player name with colour
        // codes stripped.
        QCOMPARE(row.shownUser(names), QStringLiteral("ann"));
        QCOMPARE(row.results[1].shownUser(names), QStringLiteral("Bob")); // no user name
        names.useLocalPlrName = true;
        // With local names on, the player name is shown even where a username exists, still
        // stripped.
        QCOMPARE(row.shownUser(names), QStringLiteral("Ann"));
        names.stripPlrColourCodes = false;
        QCOMPARE(row.results[0].shownUser(names), QStringLiteral("^1Ann"));
    }

    void noFinishers()
    {
        QList<ResultLine> lines{line(QStringLiteral("Ann"), QStringLiteral("XFG"), 4),
                                line(QStringLiteral("Bob"), QStringLiteral("XFG"), 4),
                                line(QStringLiteral("Cy"), QStringLiteral("XRG"), 4)};
        // Only the third line's difference changes, so the check can show it survives the
        // no-finishers handling.
        lines[2].difference = QStringLiteral("0:03.100");
        const MprList list =
            build({replay(QStringLiteral("r.mpr"), lines, 5, QStringLiteral("0.6B"), 0)});
        const MprRow &row = list.rows.at(0);
        QVERIFY(!row.hasWinner);
        QCOMPARE(row.user, QStringLiteral("No finishers"));
        // Even with both name options set true, the label is not replaced by a driver's name.
        QCOMPARE(row.shownUser(DriverNameOptions{true, true}), QStringLiteral("No finishers"));
        QCOMPARE(row.car, QStringLiteral("-"));
        QCOMPARE(row.completed, QString());
        QCOMPARE(row.blt, QStringLiteral("-"));
        QCOMPARE(row.results.size(), size_t(3));
        // Each place keeps its position but loses its award, car and laps.
        for (int j = 0; j < 3; ++j) {
            const MprResultRow &result = row.results[size_t(j)];
            QCOMPARE(result.user, QStringLiteral("No finishers"));
            QCOMPARE(result.position, j + 1);
            QCOMPARE(result.award, 0);
            QCOMPARE(result.car, QStringLiteral("-"));
            QCOMPARE(result.completed, QStringLiteral("-"));
        }
        QCOMPARE(row.results[2].diff, QStringLiteral("0:03.100"));
        QCOMPARE(row.results[2].playerName, QStringLiteral("Cy"));
        // A race with no finishers adds to neither the car counts nor the track counts.
        QCOMPARE(list.usage.cars.values, QList<int>({0, 0, 0}));
        QCOMPARE(list.usage.tracks.values, QList<int>({0, 0}));
    }

    void awardsAndMoved_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QList<int>>("startPos");
        QTest::addColumn<QList<int>>("moved");
        QTest::addColumn<QList<int>>("mass");

        // Start positions 3, 12, 0, 1 against places 1 to 4 give moved = start − place, which is
        // 2, 10, -3, and 0 where the start is 0.
        QTest::newRow("extended") << "0.5X10" << QList<int>{3, 12, 0, 1} << QList<int>{2, 10, 0, -3}
                                  << QList<int>{10, 20, 30, 40};
        QTest::newRow("0.7 extended") << "0.7F" << QList<int>{3, 12, 0, 1}
                                      << QList<int>{2, 10, 0, -3} << QList<int>{10, 20, 30, 40};
        // A 0.5X8 record reads 0 for grid, moved and mass, while the awards and pit stops checked
        // below are still set.
        QTest::newRow("before 0.5X9") << "0.5X8" << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0}
                                      << QList<int>{0, 0, 0, 0};
    }

    void awardsAndMoved()
    {
        QFETCH(QString, version);
        QList<ResultLine> lines;
        const int grid[] = {3, 12, 0, 1};
        for (int j = 0; j < 4; ++j) {
            ResultLine l = line(QStringLiteral("P%1").arg(j), QStringLiteral("XFG"), 5);
            l.startPosition = grid[j];
            // The masses are 10, 20, 30 and 40 by place.
            l.handicapMass = 10 * (j + 1);
            l.intakeRestriction = j;
            l.pitStops = j;
            lines << l;
        }
        const MprList list = build({replay(QStringLiteral("r.mpr"), lines, 5, version)});
        QList<int> startPos, moved, mass, awards, pitStops;
        for (const MprResultRow &result : list.rows.at(0).results) {
            startPos << result.startPos;
            moved << result.moved;
            mass << result.handicapMass;
            awards << result.award;
            pitStops << result.pitStops;
        }
        QTEST(startPos, "startPos");
        QTEST(moved, "moved");
        QTEST(mass, "mass");
        // Awards 1 to 3 go to the first three places for every version in the table.
        QCOMPARE(awards, QList<int>({1, 2, 3, 0}));
        QCOMPARE(pitStops, QList<int>({0, 1, 2, 3}));
    }

    void damagedFirstLineDropsOnlyThatReplay()
    {
        // Both replays are stored whole first, and then the stored text of b.mpr is cut.
        const QString good = replay(QStringLiteral("a.mpr"),
                                    {line(QStringLiteral("Ann"), QStringLiteral("XFG"), 3)});
        const QString damaged = replay(QStringLiteral("b.mpr"),
                                       {line(QStringLiteral("Bob"), QStringLiteral("XRG"), 3)});
        QString text = m_results.value(QStringLiteral("b.mpr"));
        // One field short.
        text = text.left(text.lastIndexOf(QLatin1Char('\t'))) + QStringLiteral("\r\n");
        m_results.insert(QStringLiteral("b.mpr"), text);
        // This record announces two finishers but has no stored results, so the lambda returns
        // empty text for c.mpr.
        const QString unreadable = [this] {
            MprRecord r;
            r.fileName = ReplayFolder::mprFolder(m_gameFolder) + QStringLiteral("c.mpr");
            r.numRaceFinishers = 2;
            r.trackFullName = QStringLiteral("Blackwood GP Track");
            return r.toText();
        }();

        FakeUserInterface ui;
        ui.startProgress(10); // the caller starts the bar
        // The four inputs are a good record, one with a damaged first result line, an empty string
        // and one without results.
        const MprList list = build({good, damaged, QString(), unreadable}, options(), &ui);
        // The damaged replay and the empty entry are dropped, while the one without results is
        // kept.
        QCOMPARE(list.rows.size(), size_t(2));
        QCOMPARE(list.rows[0].file, QStringLiteral("a.mpr"));
        const MprRow &noResults = list.rows[1];
        QCOMPARE(noResults.file, QStringLiteral("c.mpr"));
        QCOMPARE(noResults.user, QStringLiteral("No winner"));
        QCOMPARE(noResults.car, QStringLiteral("-"));
        QCOMPARE(noResults.completed, QStringLiteral("-"));
        QVERIFY(noResults.results.empty());
        // The bar ends at 4, one step for each input, the dropped ones included.
        QCOMPARE(ui.progressPosition, 4);
        // Only the good replay is counted: XFG once, BL1 once.
        QCOMPARE(list.usage.cars.values, QList<int>({1, 0, 0}));
        QCOMPARE(list.usage.tracks.values, QList<int>({1, 0}));
    }

    void damagedLaterLineKeepsItsPlaceUncounted()
    {
        const QString race =
            replay(QStringLiteral("d.mpr"), {line(QStringLiteral("Ann"), QStringLiteral("XFG"), 3),
                                             line(QStringLiteral("Bob"), QStringLiteral("XRG"), 3),
                                             line(QStringLiteral("Cy"), QStringLiteral("FZR"), 3)});
        QString text = m_results.value(QStringLiteral("d.mpr"));
        // Only Bob's line gets the extra field.
        text.replace(QStringLiteral("Bob\t"), QStringLiteral("Bob\tx\t")); // one field too many
        m_results.insert(QStringLiteral("d.mpr"), text);

        const MprList list = build({race});
        const MprResults &results = list.rows.at(0).results;
        // The damaged line keeps place 2 but shows "-", and the lines after it are still read.
        QCOMPARE(results.size(), size_t(3));
        QCOMPARE(results[1].position, 2);
        QCOMPARE(results[1].user, QStringLiteral("-"));
        QCOMPARE(results[1].diff, QStringLiteral("-"));
        QCOMPARE(results[2].car, QStringLiteral("FZ50 GTR"));
        // XFG and FZR are counted once each, while the damaged line's XRG is left out.
        QCOMPARE(list.usage.cars.values, QList<int>({1, 0, 1}));
    }

    // The result table is made once, when first asked for, after the build is gone; copies of a
    // race share it, and a row added to one copy stays out of the others.
    void resultTableMadeOnFirstUse()
    {
        MprList list = build({replay(QStringLiteral("m.mpr"),
                                     {line(QStringLiteral("Ann"), QStringLiteral("XRG"), 4),
                                      line(QStringLiteral("Bob"), QStringLiteral("XFG"), 4)})});
        // This copy is made before the table exists.
        const MprRow copy = list.rows.at(0);
        const std::vector<MprResultRow> *made[2] = {};
        // Two threads ask for the table at once, and getting the same address from both shows it
        // was made once and shared.
        std::thread other([&] { made[0] = &copy.results.rows(); });
        made[1] = &list.rows.at(0).results.rows();
        other.join();
        QCOMPARE(made[0], made[1]);
        // Car codes are turned into full names when the table is made, after build() and its
        // builder have returned.
        QCOMPARE(copy.results[1].car, QStringLiteral("XF GTI"));

        // Changing one copy gives it a table of its own, so the other keeps two rows and the
        // entries stay in order.
        list.rows.at(0).results.push_back(MprResultRow());
        QCOMPARE(list.rows.at(0).results.size(), size_t(3));
        QCOMPARE(copy.results.size(), size_t(2));
        QCOMPARE(list.rows.at(0).results[0].user, QStringLiteral("Ann"));
    }

    void usageCounts_data()
    {
        QTest::addColumn<bool>("onlyMe");
        QTest::addColumn<QList<int>>("cars"); // XFG XRG FZR
        QTest::addColumn<int>("bl1");

        // The eight cars written as "xfg " still count as XFG, which with the other race's one
        // makes 9; there are four XRG, and both races are on BL1.
        QTest::newRow("every race") << false << QList<int>{8 + 1, 4, 0} << 2;
        // Only the race the user drove in, and only the user's car in it.
        QTest::newRow("only mine") << true << QList<int>{0, 1, 0} << 1;
    }

    void usageCounts()
    {
        QFETCH(bool, onlyMe);
        QList<ResultLine> big;
        for (int j = 0; j < 12; ++j)
            big << line(QStringLiteral("P%1").arg(j),
                        j < 8 ? QStringLiteral("xfg ") : QStringLiteral("XRG"), 5);
        // The tenth driver, in an XRG, is the user, and the options name the user "ME", so the
        // match ignores case.
        big[9].username = QStringLiteral("Me");
        const QList<ResultLine> other{line(QStringLiteral("Q"), QStringLiteral("XFG"), 5)};

        ListBuildOptions o = options();
        o.calculateOnlyMe = onlyMe;
        o.lfswUsername = QStringLiteral("ME");
        const MprList list = build(
            {replay(QStringLiteral("big.mpr"), big), replay(QStringLiteral("o.mpr"), other)}, o);
        QCOMPARE(list.usage.cars.categories, QStringList({"XFG", "XRG", "FZR"}));
        QTEST(list.usage.cars.values, "cars");
        QTEST(list.usage.tracks.values.at(0), "bl1");
    }

    void readsTheReplayFile()
    {
        ReplayBuilder::MprEntry winner;
        winner.playerName = "Ann";
        winner.car = "XFG";
        winner.username = "ann";
        winner.lapsCompleted = 5;
        winner.overallTime = ReplayBuilder::msTime(300000);
        winner.bestLapTime = ReplayBuilder::msTime(59000);
        winner.startPosition = 4;
        ReplayBuilder::MprEntry second = winner;
        second.playerName = "Bob";
        second.username = "bob";
        second.overallTime = ReplayBuilder::msTime(301500);
        second.startPosition = 1;
        // This replay is written to disk and read back by the header reader, unlike the in-memory
        // replays above.
        const QString path =
            ReplayBuilder::mpr()
                .version("0.5Z28")
                .track("BL")
                .laps(5)
                .starters(2)
                .addEntry(winner)
                .addEntry(second)
                .write(ReplayFolder::mprFolder(m_gameFolder) + QStringLiteral("file.mpr"));
        const MprFileRead read = MprHeaderReader(m_reference, options().trackInfoPath).read(path);
        QCOMPARE(read.status, ReplayReadStatus::Ok);

        // The builder is made without the reading lambda and gets the record the header reader
        // produced.
        MprListBuilder builder(m_reference, options());
        const MprList list = builder.buildMPRList({read.record});
        const MprRow &row = list.rows.at(0);
        // The size and date come from the file on disk, the date being its modification date in
        // UTC.
        QCOMPARE(row.filesize, QFileInfo(path).size());
        QCOMPARE(row.date, QFileInfo(path).lastModified().toUTC().date());
        QCOMPARE(row.user, QStringLiteral("ann"));
        QCOMPARE(row.ot, QStringLiteral("5:00.000"));
        QCOMPARE(row.results.size(), size_t(2));
        // 301.500 s − 300.000 s = 0:01.500 behind the winner.
        QCOMPARE(row.results[1].diff, QStringLiteral("0:01.500"));
        // Moved is start minus place: 4 − 1 = 3 for the winner and 1 − 2 = -1 for the second.
        QCOMPARE(row.results[0].moved, 3);
        QCOMPARE(row.results[1].moved, -1);
        QVERIFY(!row.cutShort());
        // No race start was set, so it is 0 and shown as "-".
        QCOMPARE(row.raceStart, 0);
        QCOMPARE(row.raceStartText(), QStringLiteral("-"));
    }

    // A file shorter than its header and the entries it announces is listed with the finishers
    // it holds and marked, whether its record was just read or came from the cache.
    void cutFileIsMarked_data()
    {
        QTest::addColumn<int>("truncateTo"); // -1: whole
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("finishersListed");
        QTest::addColumn<qint64>("held");
        QTest::addColumn<QString>("mark"); // empty: not cut short
        // The marks show an 80-byte header and 80 bytes per entry, so a whole file is 80 + 3 × 80
        // = 320 bytes and 160 bytes hold the header and one entry.
        QTest::newRow("whole") << -1 << false << 3 << qint64(320) << QString();
        QTest::newRow("one of three entries")
            << 160 << false << 1 << qint64(160) << "cut short (160 of 320 header bytes)";
        QTest::newRow("from the cache")
            << 160 << true << 1 << qint64(160) << "cut short (160 of 320 header bytes)";
        // 200 bytes hold one full entry and part of the second, and only the full one is listed.
        QTest::newRow("inside the second entry")
            << 200 << false << 1 << qint64(200) << "cut short (200 of 320 header bytes)";
        // A cut inside the header lists no entry, and 80, the header alone, becomes the expected
        // size.
        QTest::newRow("inside the header")
            << 60 << false << 0 << qint64(60) << "cut short (60 of 80 header bytes)";
    }
    void cutFileIsMarked()
    {
        QFETCH(int, truncateTo);
        QFETCH(bool, cached);
        ReplayBuilder b = ReplayBuilder::mpr().version("0.6B").raceStart(1700000000);
        for (const char *name : {"Ann", "Bob", "Cy"}) {
            ReplayBuilder::MprEntry e;
            e.playerName = name;
            e.car = "XFG";
            e.lapsCompleted = 5;
            // Every entry gets the same penalty fields, which each listed result is checked for
            // below.
            e.value64 = 8;
            e.penaltySeconds = 12;
            b.addEntry(e);
        }
        // A value of -1 leaves the written file whole.
        if (truncateTo >= 0)
            b.truncate(truncateTo);
        const QString path =
            b.write(ReplayFolder::mprFolder(m_gameFolder) + QStringLiteral("cut.mpr"));
        const MprFileRead read = MprHeaderReader(m_reference, options().trackInfoPath).read(path);
        QCOMPARE(read.status, ReplayReadStatus::Ok);
        std::optional<MprRecord> record = MprRecord::fromText(read.record);
        QVERIFY(record);
        // A cached record takes its size from the read stamp and a fixed date, and the cut mark
        // must come out the same as for a freshly read record.
        if (cached) {
            record->fromCache = true;
            record->fileSize = read.stamp.size;
            record->date = QStringLiteral("2024-3-1");
        }

        MprListBuilder builder(m_reference, options());
        const MprList list = builder.buildMPRList({record->toText()});
        QCOMPARE(list.rows.size(), size_t(1));
        const MprRow &row = list.rows.at(0);
        QTEST(int(row.results.size()), "finishersListed");
        // held is the number of bytes the file actually has.
        QTEST(row.header.held, "held");
        QFETCH(QString, mark);
        QCOMPARE(row.cutShort(), !mark.isEmpty());
        if (!mark.isEmpty())
            QCOMPARE(row.header.text(), mark);
        for (const MprResultRow &result : row.results) {
            QCOMPARE(result.penalty, QStringLiteral("Stop-go"));
            QCOMPARE(result.penaltySeconds, 12);
        }
        // With 40 or more bytes present, the race start set on the builder is read back.
        if (truncateTo < 0 || truncateTo >= 40)
            QCOMPARE(row.raceStart, 1700000000);
        else
            QCOMPARE(row.raceStartText(), QStringLiteral("-"));
    }
};

QTEST_GUILESS_MAIN(TestMprList)
#include "tst_mprlist.moc"
