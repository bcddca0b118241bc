// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "catalogue/LapCompare.h"
#include "catalogue/SprRow.h"
#include "commands/CommandEnabling.h"

#include <QHash>
#include <QTest>

using C = CommandId;

namespace {

// The commands the tab and level rules speak of, by short name.
const QHash<QString, CommandId> &observed()
{
    // Built once on first use. The keys are the words that the expected strings and verifyStates
    // use.
    static const QHash<QString, CommandId> names = {
        {QStringLiteral("DownloadWR"), C::ActReplayDownloadWRReplay},
        {QStringLiteral("HighlightLaps"), C::ActReplayHighlightLaptimeDifferences},
        {QStringLiteral("RebuildAll"), C::ActReplayRebuildList},
        {QStringLiteral("Notes"), C::ActReplayNotes},
        {QStringLiteral("RebuildSPR"), C::ActReplayRebuildSPRList},
        {QStringLiteral("RebuildMPR"), C::ActReplayRebuildMPRList},
        {QStringLiteral("Export"), C::ActGridExport},
        {QStringLiteral("Rename"), C::ActReplayRename},
        {QStringLiteral("Delete"), C::ActReplayDelete},
        {QStringLiteral("Archive"), C::ActReplayCreateArchive},
        {QStringLiteral("HighlightObsolete"), C::ActReplayHighlightObsolete},
        {QStringLiteral("DeleteObsolete"), C::ActReplayDeleteObsolete},
        {QStringLiteral("DownloadHotlap"), C::ActDownloadMyHL},
    };
    return names;
}

const QHash<QString, MenuId> &menus()
{
    // The three menus checked alongside the commands, under the same naming scheme.
    static const QHash<QString, MenuId> names = {
        {QStringLiteral("GridMenu"), MenuId::MenuGrid},
        {QStringLiteral("ChartMenu"), MenuId::MenuChart},
        {QStringLiteral("ReplayMenu"), MenuId::MenuReplay}};
    return names;
}

// Sets every observed command and menu to one state, so the following rule is tested from a known
// start.
void setAll(CommandTable &commands, bool enabled)
{
    for (CommandId id : observed())
        commands.setEnabled(id, enabled);
    for (MenuId id : menus())
        commands.setMenuEnabled(id, enabled);
}

// expected: "Name+" on, "Name-" off; a name not listed must keep its previous state.
void verifyStates(const CommandTable &commands, const QString &expected, bool before)
{
    // "Name+" maps to true and "Name-" to false, and chopped(1) drops the sign. For example,
    // "Export+ Rename-" gives Export on and Rename off.
    QHash<QString, bool> want;
    for (const QString &word : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        want.insert(word.chopped(1), word.endsWith(QLatin1Char('+')));
    for (auto it = observed().cbegin(); it != observed().cend(); ++it) {
        const bool actual = commands.isEnabledByRules(it.value());
        // A name missing from the expected string must still equal before, so the rule under test
        // must leave it untouched.
        QVERIFY2(actual == want.value(it.key(), before), qPrintable(it.key()));
    }
    for (auto it = menus().cbegin(); it != menus().cend(); ++it) {
        const bool actual = commands.isMenuEnabled(it.value());
        QVERIFY2(actual == want.value(it.key(), before), qPrintable(it.key()));
    }
}

// DeleteObsolete and DownloadHotlap are not named here. Rows append DeleteObsolete, and
// DownloadHotlap must keep its starting state on single-player tables.
const QString SprTableOn = QStringLiteral(
    "DownloadWR+ HighlightLaps+ RebuildAll+ Notes+ RebuildSPR+ RebuildMPR- Export+ Rename+ "
    "Delete+ Archive+ HighlightObsolete+ GridMenu+ ChartMenu- ReplayMenu+");
// Names all 13 commands and 3 menus, so a chart level sets every observed state.
const QString SprChart = QStringLiteral(
    "DownloadWR+ HighlightLaps- RebuildAll+ Notes- RebuildSPR+ RebuildMPR- Export- Rename- "
    "Delete- Archive- HighlightObsolete- DeleteObsolete- DownloadHotlap- GridMenu- ChartMenu+ "
    "ReplayMenu-");
// Differs from the single-player table in DownloadWR, Notes, RebuildSPR and RebuildMPR.
const QString MprTableOn = QStringLiteral(
    "DownloadWR- HighlightLaps+ RebuildAll+ Notes- RebuildSPR- RebuildMPR+ Export+ Rename+ "
    "Delete+ Archive+ HighlightObsolete+ GridMenu+ ChartMenu- ReplayMenu+");
const QString MprChart = QStringLiteral(
    "DownloadWR- HighlightLaps- RebuildAll+ Notes- RebuildSPR- RebuildMPR+ Export- Rename- "
    "Delete- Archive- HighlightObsolete- DeleteObsolete- DownloadHotlap- GridMenu- ChartMenu+ "
    "ReplayMenu-");
// DownloadWR, RebuildSPR and RebuildMPR are not named, so the Ranks tab must leave them as they
// were. Rows append DownloadHotlap.
const QString Ranks = QStringLiteral(
    "Export+ RebuildAll- Notes- Rename- Delete- Archive- HighlightObsolete- DeleteObsolete- "
    "HighlightLaps- GridMenu+ ChartMenu- ReplayMenu-");

// The user is the same for every row. Only file, car, track and blt vary.
SprRow row(const char *file, const char *car, const char *track, const char *blt)
{
    SprRow r;
    r.file = QString::fromLatin1(file);
    r.user = QStringLiteral("driver");
    r.car = QString::fromLatin1(car);
    r.track = QString::fromLatin1(track);
    r.blt = QString::fromLatin1(blt);
    return r;
}

} // namespace

class TestCommandEnabling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void levelsAndChartNames();
    void tabChange_data();
    void tabChange();
    void levelChange_data();
    void levelChange();
    void ranksAndBackRestoresDeleteObsolete();
    void chartLevelAndBackRestoresTableCommands();
    void notesSelection_data();
    void notesSelection();
    void lfsWorldRule_data();
    void lfsWorldRule();
    void lapCompareChecksSelection_data();
    void lapCompareChecksSelection();
    void lapCompareAcceptsOneCarAndTrack();
    void selectionRules_data();
    void selectionRules();
};

// Single-player has 5 levels, and Personal Records at index 3 and Telemetry at index 4 are both
// tables. Index 7 lies outside the levels and still yields false instead of failing. The name
// "TrendsChart" shows that containing "Chart" is not enough to count as a chart level.
void TestCommandEnabling::levelsAndChartNames()
{
    QCOMPARE(CommandEnabling::levels(MainTab::SinglePlayer).size(), 5);
    // Added last, so the stored level indexes keep their meaning; a table, not a chart.
    QCOMPARE(CommandEnabling::levels(MainTab::SinglePlayer).at(3).caption,
             QStringLiteral("Personal Records"));
    QVERIFY(
        !CommandEnabling::isChartLevel(MainTab::SinglePlayer, CommandEnabling::SprPersonalRecords));
    QCOMPARE(CommandEnabling::levels(MainTab::SinglePlayer).at(4).caption,
             QStringLiteral("Telemetry"));
    QVERIFY(!CommandEnabling::isChartLevel(MainTab::SinglePlayer, CommandEnabling::SprTelemetry));
    QCOMPARE(CommandEnabling::levels(MainTab::Multiplayer).at(2).caption,
             QStringLiteral("Track Trends"));
    QCOMPARE(CommandEnabling::levels(MainTab::Ranks).at(1).caption, QStringLiteral("My Hotlaps"));
    QVERIFY(CommandEnabling::isChartLevel(QStringLiteral("ChartTrendsCarsSPR")));
    QVERIFY(!CommandEnabling::isChartLevel(QStringLiteral("GridTableSPR")));
    QVERIFY(!CommandEnabling::isChartLevel(QStringLiteral("TrendsChart")));
    QVERIFY(!CommandEnabling::isChartLevel(MainTab::Ranks, 1));
    QVERIFY(!CommandEnabling::isChartLevel(MainTab::SinglePlayer, 7));
}

// level is an index into the tab's levels. obsolete only matters on table levels: chart rows
// expect DeleteObsolete off even when it is true.
void TestCommandEnabling::tabChange_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("obsolete");
    QTest::addColumn<QString>("expected");

    const auto sp = int(MainTab::SinglePlayer);
    const auto mp = int(MainTab::Multiplayer);
    const auto rk = int(MainTab::Ranks);
    QTest::newRow("SP replays") << sp << 0 << false << SprTableOn + " DeleteObsolete-";
    QTest::newRow("SP replays, obsolete") << sp << 0 << true << SprTableOn + " DeleteObsolete+";
    QTest::newRow("SP car trends, obsolete") << sp << 1 << true << SprChart;
    QTest::newRow("SP track trends") << sp << 2 << false << SprChart;
    QTest::newRow("MP replays") << mp << 0 << false << MprTableOn + " DeleteObsolete-";
    QTest::newRow("MP replays, obsolete") << mp << 0 << true << MprTableOn + " DeleteObsolete+";
    QTest::newRow("MP car trends, obsolete") << mp << 1 << true << MprChart;
    QTest::newRow("MP track trends") << mp << 2 << false << MprChart;
    // On Ranks, DownloadHotlap is enabled only at My Hotlaps, index 1.
    QTest::newRow("Ranks chart, obsolete") << rk << 0 << true << Ranks + " DownloadHotlap-";
    QTest::newRow("Ranks my hotlaps") << rk << 1 << false << Ranks + " DownloadHotlap+";
}

void TestCommandEnabling::tabChange()
{
    QFETCH(int, tab);
    QFETCH(int, level);
    QFETCH(bool, obsolete);
    QFETCH(QString, expected);
    // From everything on and from everything off: the rule decides alone what it names.
    for (bool before : {true, false}) {
        CommandTable commands;
        setAll(commands, before);
        CommandEnabling::applyTabChange(commands, MainTab(tab), level, obsolete);
        verifyStates(commands, expected, before);
        // A failed QVERIFY2 returns only from verifyStates, so the loop goes on. The warning tells
        // which starting state caused the failure.
        if (QTest::currentTestFailed())
            qWarning("starting from all %s", before ? "on" : "off");
    }
}

// Unlike the tab rules, these strings name only some commands. The rest must keep their starting
// state.
void TestCommandEnabling::levelChange_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("obsolete");
    QTest::addColumn<QString>("expected");

    const QString table = QStringLiteral("Export+ Rename+ Delete+ Archive+ HighlightObsolete+ "
                                         "GridMenu+ ChartMenu- ReplayMenu+");
    const QString chart = QStringLiteral("Export- Rename- Delete- Archive- HighlightObsolete- "
                                         "DeleteObsolete- GridMenu- ChartMenu+ ReplayMenu-");
    const auto sp = int(MainTab::SinglePlayer);
    const auto mp = int(MainTab::Multiplayer);
    // Single-player replays also turn HighlightLaps and Notes on, which the chart level turns off.
    QTest::newRow("SP to replays")
        << sp << 0 << false << table + " DeleteObsolete- HighlightLaps+ Notes+";
    QTest::newRow("SP to replays, obsolete")
        << sp << 0 << true << table + " DeleteObsolete+ HighlightLaps+ Notes+";
    QTest::newRow("SP to car trends") << sp << 1 << true << chart + " HighlightLaps- Notes-";
    // The multiplayer grid leaves the lap highlight and notes alone.
    QTest::newRow("MP to replays, obsolete") << mp << 0 << true << table + " DeleteObsolete+";
    QTest::newRow("MP to track trends") << mp << 2 << false << chart;
}

void TestCommandEnabling::levelChange()
{
    QFETCH(int, tab);
    QFETCH(int, level);
    QFETCH(bool, obsolete);
    QFETCH(QString, expected);
    for (bool before : {true, false}) {
        CommandTable commands;
        setAll(commands, before);
        // Only the two replay tabs have a level rule here.
        if (MainTab(tab) == MainTab::SinglePlayer)
            CommandEnabling::applySprLevelChange(commands, level, obsolete);
        else
            CommandEnabling::applyMprLevelChange(commands, level, obsolete);
        verifyStates(commands, expected, before);
    }
}

// Leaving for Ranks turns DeleteObsolete off, and coming back turns it on again. The rule derives
// it from the obsolete flag each time.
void TestCommandEnabling::ranksAndBackRestoresDeleteObsolete()
{
    CommandTable commands;
    CommandEnabling::applyTabChange(commands, MainTab::SinglePlayer, 0, true);
    QVERIFY(commands.isEnabledByRules(C::ActReplayDeleteObsolete));
    CommandEnabling::applyTabChange(commands, MainTab::Ranks, 0, true);
    QVERIFY(!commands.isEnabledByRules(C::ActReplayDeleteObsolete));
    CommandEnabling::applyTabChange(commands, MainTab::SinglePlayer, 0, true);
    QVERIFY(commands.isEnabledByRules(C::ActReplayDeleteObsolete));
}

// After chart level 1, Rename, Delete and Notes are off and the chart menu is on. Level 0 reverses
// all four.
void TestCommandEnabling::chartLevelAndBackRestoresTableCommands()
{
    CommandTable commands;
    CommandEnabling::applyTabChange(commands, MainTab::SinglePlayer, 0, false);
    CommandEnabling::applySprLevelChange(commands, 1, false);
    for (CommandId id : {C::ActReplayRename, C::ActReplayDelete, C::ActReplayNotes})
        QVERIFY(!commands.isEnabledByRules(id));
    QVERIFY(commands.isMenuEnabled(MenuId::MenuChart));
    CommandEnabling::applySprLevelChange(commands, 0, false);
    for (CommandId id : {C::ActReplayRename, C::ActReplayDelete, C::ActReplayNotes})
        QVERIFY(commands.isEnabledByRules(id));
    QVERIFY(!commands.isMenuEnabled(MenuId::MenuChart));
}

// Only a selection of exactly one row decides. Two rows or none keep the previous state.
void TestCommandEnabling::notesSelection_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hasNote");
    QTest::addColumn<bool>("after");
    QTest::newRow("one row with note") << false << 1 << true << true;
    QTest::newRow("one row without note") << true << 1 << false << false;
    QTest::newRow("two rows keep it on") << true << 2 << false << true;
    QTest::newRow("two rows keep it off") << false << 2 << true << false;
    QTest::newRow("nothing selected keeps it") << true << 0 << false << true;
}

// ActRemoveReplayNotes is not among the observed commands, so its start is set directly.
void TestCommandEnabling::notesSelection()
{
    QFETCH(bool, before);
    QFETCH(int, count);
    QFETCH(bool, hasNote);
    QFETCH(bool, after);
    CommandTable commands;
    commands.setEnabled(C::ActRemoveReplayNotes, before);
    CommandEnabling::applyNotesSelection(commands, count, hasNote);
    QCOMPARE(commands.isEnabledByRules(C::ActRemoveReplayNotes), after);
}

// Each character of expected follows the order array in lfsWorldRule. Level -1 is neither Ranks
// level, so Go, HL and MyHL keep their initial state there.
void TestCommandEnabling::lfsWorldRule_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("identKey");
    QTest::addColumn<bool>("username");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("filters");
    QTest::addColumn<bool>("initial");
    QTest::addColumn<QString>("expected"); // WR, PB, Go, HL, MyHL

    const int chart = CommandEnabling::RanksHotlapsChart;
    const int mine = CommandEnabling::RanksMyHotlaps;
    // Go needs both filters. A missing user name turns off PB only.
    QTest::newRow("chart, both filters")
        << true << true << true << chart << true << false << "11100";
    QTest::newRow("chart, a filter missing")
        << true << true << true << chart << false << true << "11000";
    QTest::newRow("chart, no user name")
        << true << true << false << chart << true << false << "10100";
    // At My Hotlaps, Go is off while HL and MyHL are on, even without a user name.
    QTest::newRow("my hotlaps") << true << true << true << mine << true << false << "11011";
    QTest::newRow("my hotlaps, no user name")
        << true << true << false << mine << true << false << "10011";
    QTest::newRow("other level keeps ranks commands on")
        << true << true << true << -1 << false << true << "11111";
    QTest::newRow("other level keeps ranks commands off")
        << true << true << true << -1 << true << false << "11000";
    // Without an ident key, or when the rule is disabled, all five are off whatever the other
    // inputs.
    QTest::newRow("no ident key") << true << false << true << mine << true << true << "00000";
    QTest::newRow("disable") << false << true << true << mine << true << true << "00000";
}

void TestCommandEnabling::lfsWorldRule()
{
    QFETCH(bool, enable);
    QFETCH(bool, identKey);
    QFETCH(bool, username);
    QFETCH(int, level);
    QFETCH(bool, filters);
    QFETCH(bool, initial);

    const CommandId order[] = {C::ActLFSWUpdateWR, C::ActLFSWUpdatePB, C::ActRanksFilterGo,
                               C::ActLFSWUpdateHL, C::ActDownloadMyHL};
    CommandTable commands;
    for (CommandId id : order)
        commands.setEnabled(id, initial);
    // The braces fill the rule's input by position in this order, so reordering them changes which
    // flag is which.
    CommandEnabling::applyLFSWorldRule(commands, enable, {identKey, username, level, filters});
    QString states;
    for (CommandId id : order)
        states += commands.isEnabledByRules(id) ? QLatin1Char('1') : QLatin1Char('0');
    // Compares the built string against the row's "expected" column.
    QTEST(states, "expected");
}

// selection indexes the four rows built in lapCompareChecksSelection. Rows 0 and 2 differ in car,
// and rows 1 and 3 differ in track. Fewer than two gives Information, and a mismatch gives Error.
void TestCommandEnabling::lapCompareChecksSelection_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString tooFew = QStringLiteral("Please select at least 2 replays to compare.");
    const QString mixed =
        QStringLiteral("Please select replays with the same car and track for comparison.");
    QTest::newRow("none") << QList<int>{} << int(MessageKind::Information) << tooFew;
    QTest::newRow("one") << QList<int>{0} << int(MessageKind::Information) << tooFew;
    QTest::newRow("other car") << QList<int>{0, 2} << int(MessageKind::Error) << mixed;
    QTest::newRow("other track") << QList<int>{1, 3} << int(MessageKind::Error) << mixed;
}

void TestCommandEnabling::lapCompareChecksSelection()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, kind);
    QFETCH(QString, message);
    const std::vector<SprRow> rows = {row("a.spr", "XF GTI", "Blackwood GP", "1:30.00"),
                                      row("b.spr", "XF GTI", "Blackwood GP", "1:29.00"),
                                      row("c.spr", "FXO Turbo", "Blackwood GP", "1:20.00"),
                                      row("d.spr", "XF GTI", "Fern Bay Club", "1:10.00")};
    FakeUserInterface ui;
    // A refused comparison returns false and shows exactly one message.
    QVERIFY(!lapCompare(ui, rows, selection));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(int(ui.messages.first().kind), kind);
    QCOMPARE(ui.messages.first().text, message);
}

void TestCommandEnabling::lapCompareAcceptsOneCarAndTrack()
{
    const std::vector<SprRow> rows = {row("a.spr", "XF GTI", "Blackwood GP", "1:30.00"),
                                      row("b.spr", "XF GTI", "Blackwood GP", "1:29.00")};
    FakeUserInterface ui;
    // Order does not matter: {1, 0} is accepted without any message.
    QVERIFY(lapCompare(ui, rows, {1, 0}));
    QVERIFY(ui.messages.isEmpty());
}

// What the selected single-player replays (or records) offer: a comparison of two or more, the
// progress chart of exactly one, and neither while a chart level hides them.
void TestCommandEnabling::selectionRules_data()
{
    // tableShown false stands for a chart level hiding the table.
    QTest::addColumn<bool>("tableShown");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("lapCompare");
    QTest::addColumn<bool>("progress");
    QTest::newRow("none") << true << 0 << false << false;
    QTest::newRow("one") << true << 1 << false << true;
    QTest::newRow("two") << true << 2 << true << false;
    QTest::newRow("one behind a chart") << false << 1 << false << false;
    QTest::newRow("two behind a chart") << false << 2 << false << false;
}

void TestCommandEnabling::selectionRules()
{
    QFETCH(bool, tableShown);
    QFETCH(int, selected);
    QFETCH(bool, lapCompare);
    QFETCH(bool, progress);
    CommandTable commands;
    // From the opposite state, so that each rule must set its command either way.
    commands.setEnabled({C::ActToolsLapCompare, C::ActReplayProgress}, true);
    // Both rules start from enabled, so each row's false result proves the rule turned its command
    // off.
    CommandEnabling::applyLapCompareRule(commands, tableShown, selected);
    CommandEnabling::applyProgressRule(commands, tableShown, selected);
    QCOMPARE(commands.isEnabledByRules(C::ActToolsLapCompare), lapCompare);
    QCOMPARE(commands.isEnabledByRules(C::ActReplayProgress), progress);
}

QTEST_GUILESS_MAIN(TestCommandEnabling)
#include "tst_commandenabling.moc"
