// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "commands/CommandTable.h"
#include "commands/LookAndFeel.h"
#include "commands/ViewOptions.h"
#include "settings/RememberedViews.h"

#include <QTest>

using LookAndFeel::Appearance;

// Covers the look-and-feel value mapping, the link between grid view settings and command ticks,
// and the per-tab level remembered in the settings.
class TestViewOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookAndFeel_data();
    void lookAndFeel();
    void everyLookAndFeelCommandStandsForItsValue();
    void toggleInvertsSettingAndTick_data();
    void toggleInvertsSettingAndTick();
    void triggeredOptionStaysInStep();
    void startUpTicksFollowSettings();
    void levelChangesAreRemembered_data();
    void levelChangesAreRemembered();
    void storedLevelOutOfRangeOpensFirst();
};

// Columns are the stored integer, its Appearance, the command expected to be ticked, and what
// apply returns. For example, 1 and 2 map to Native and return 0, while the out-of-range 9 and -1
// map to Office2007Blue but are returned unchanged.
void TestViewOptions::lookAndFeel_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("appearance");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0 << int(Appearance::Native) << int(CommandId::ActLookAndFeelNative) << 0;
    QTest::newRow("1 standard") << 1 << int(Appearance::Native)
                                << int(CommandId::ActLookAndFeelNative) << 0;
    QTest::newRow("2 flat") << 2 << int(Appearance::Native) << int(CommandId::ActLookAndFeelNative)
                            << 0;
    QTest::newRow("3") << 3 << int(Appearance::UltraFlat) << int(CommandId::ActLookAndFeelUltraFlat)
                       << 3;
    QTest::newRow("4") << 4 << int(Appearance::Office2003)
                       << int(CommandId::ActLookAndFeelOffice2003) << 4;
    QTest::newRow("5") << 5 << int(Appearance::Office2007Blue)
                       << int(CommandId::ActLookAndFeelOffice2007Blue) << 5;
    QTest::newRow("6") << 6 << int(Appearance::Office2007Black)
                       << int(CommandId::ActLookAndFeelOffice2007Black) << 6;
    QTest::newRow("7") << 7 << int(Appearance::Office2007Silver)
                       << int(CommandId::ActLookAndFeelOffice2007Silver) << 7;
    QTest::newRow("9 is blue, kept") << 9 << int(Appearance::Office2007Blue)
                                     << int(CommandId::ActLookAndFeelOffice2007Blue) << 9;
    QTest::newRow("-1 is blue, kept") << -1 << int(Appearance::Office2007Blue)
                                      << int(CommandId::ActLookAndFeelOffice2007Blue) << -1;
}

void TestViewOptions::lookAndFeel()
{
    QFETCH(int, value);
    QFETCH(int, appearance);
    QFETCH(int, command);
    QFETCH(int, stored);
    QCOMPARE(int(LookAndFeel::appearanceFor(value)), appearance);
    CommandTable commands;
    // Office2003 is ticked beforehand, so every row except value 4 must move the group's tick
    // elsewhere.
    commands.setChecked(CommandId::ActLookAndFeelOffice2003, true);
    QCOMPARE(LookAndFeel::apply(commands, value), stored);
    // Counts ticked members of the LookAndFeel group. Exactly one must remain, and it must be the
    // row's command.
    int checked = 0;
    for (const CommandInfo &c : CommandTable::allCommands()) {
        if (c.group == QLatin1String("LookAndFeel") && commands.isChecked(c.id)) {
            ++checked;
            QCOMPARE(int(c.id), command);
        }
    }
    QCOMPARE(checked, 1);
}

// Compared by appearance rather than by number, because 0, 1 and 2 all mean Native and need not
// come back as the same integer.
void TestViewOptions::everyLookAndFeelCommandStandsForItsValue()
{
    for (int value = 0; value <= 7; ++value) {
        const CommandId command = LookAndFeel::commandFor(value);
        const int back = *LookAndFeel::valueOf(command);
        QCOMPARE(LookAndFeel::appearanceFor(back), LookAndFeel::appearanceFor(value));
    }
    // A command outside the look-and-feel group has no value.
    QVERIFY(!LookAndFeel::valueOf(CommandId::ActReplayWatch).has_value());
}

// One row per ViewOptions entry, named after its command, so an added option is covered without
// editing the test.
void TestViewOptions::toggleInvertsSettingAndTick_data()
{
    QTest::addColumn<int>("option");
    for (const ViewOptions::OptionInfo &o : ViewOptions::all())
        QTest::newRow(CommandTable::info(o.command).name) << int(o.option);
}

void TestViewOptions::toggleInvertsSettingAndTick()
{
    QFETCH(int, option);
    const auto o = ViewOptions::Option(option);
    const CommandId command = ViewOptions::info(o).command;
    // optionFor must be the inverse of info().command.
    QCOMPARE(ViewOptions::optionFor(command), std::optional<ViewOptions::Option>(o));
    Settings::GridSection grid;
    CommandTable commands;
    // A default GridSection supplies the starting value. toggle returns the new value and sets the
    // command's tick to match it.
    const bool initial = ViewOptions::value(grid, o);
    QCOMPARE(ViewOptions::toggle(commands, grid, o), !initial);
    QCOMPARE(ViewOptions::value(grid, o), !initial);
    QCOMPARE(commands.isChecked(command), !initial);
    ViewOptions::toggle(commands, grid, o);
    QCOMPARE(ViewOptions::value(grid, o), initial);
    QCOMPARE(commands.isChecked(command), initial);
}

void TestViewOptions::triggeredOptionStaysInStep()
{
    // As the menu runs it: the table ticks first, then the handler toggles the setting.
    Settings::GridSection grid;
    CommandTable commands;
    // The table flips the tick before this handler runs, then ViewOptions::toggle sets it from the
    // setting. The asserts show the two end in agreement rather than double-flipped.
    commands.setHandler(CommandId::ActGridShowLines, [&] {
        ViewOptions::toggle(commands, grid, ViewOptions::Option::ShowLines);
    });
    // showLines is true in a default GridSection, so the first trigger turns it off.
    QVERIFY(grid.showLines);
    commands.trigger(CommandId::ActGridShowLines);
    QVERIFY(!grid.showLines);
    QVERIFY(!commands.isChecked(CommandId::ActGridShowLines));
    commands.trigger(CommandId::ActGridShowLines);
    QVERIFY(grid.showLines);
    QVERIFY(commands.isChecked(CommandId::ActGridShowLines));
}

void TestViewOptions::startUpTicksFollowSettings()
{
    Settings::GridSection grid;
    grid.allowGrouping = true;
    grid.showLines = false;
    grid.highlightBenchmarkComparison = false;
    CommandTable commands;
    // checkCommands copies each setting onto its command's tick. showNavigator keeps its default,
    // which the test expects to be ticked.
    ViewOptions::checkCommands(commands, grid);
    QVERIFY(commands.isChecked(CommandId::ActGridAllowGrouping));
    QVERIFY(!commands.isChecked(CommandId::ActGridShowLines));
    QVERIFY(commands.isChecked(CommandId::ActGridShowNavigator));
    QVERIFY(!commands.isChecked(CommandId::ActReplayHighlightLaptimeDifferences));
    // Each option carries flags for the views it applies to: AllowGrouping includes MyHotlaps,
    // while FitInWindow excludes HotlapChart.
    QVERIFY(ViewOptions::info(ViewOptions::Option::AllowGrouping)
                .views.testFlag(ViewOptions::View::MyHotlaps));
    QVERIFY(!ViewOptions::info(ViewOptions::Option::FitInWindow)
                 .views.testFlag(ViewOptions::View::HotlapChart));
}

// Columns are the main tab, the expected activeView afterwards, and the expected stored index for
// the single-player, multiplayer and ranks tabs.
void TestViewOptions::levelChangesAreRemembered_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("activeView");
    QTest::addColumn<int>("spr");
    QTest::addColumn<int>("mpr");
    QTest::addColumn<int>("ranks");
    QTest::newRow("single player") << int(MainTab::SinglePlayer) << "Car Trends" << 1 << 0 << 0;
    QTest::newRow("multiplayer") << int(MainTab::Multiplayer) << "Car Trends" << 0 << 1 << 0;
    // The ranks grid keeps its index only; the caption stays the last list's.
    QTest::newRow("ranks") << int(MainTab::Ranks) << "Before" << 0 << 0 << 1;
}

void TestViewOptions::levelChangesAreRemembered()
{
    QFETCH(int, tab);
    QFETCH(QString, activeView);
    QFETCH(int, spr);
    QFETCH(int, mpr);
    QFETCH(int, ranks);
    IniStore store;
    // Settings over a fresh IniStore, so every field starts at its default before the test sets
    // activeView.
    Settings settings(store, QString(), QString());
    settings.grid.activeView = QStringLiteral("Before");
    // Records level 1 with caption "Car Trends" for the row's tab. Only that tab's index becomes
    // 1.
    RememberedViews::levelChanged(settings, MainTab(tab), 1, QStringLiteral("Car Trends"));
    QCOMPARE(settings.grid.activeView, activeView);
    QCOMPARE(settings.application.activeSPRTab, spr);
    QCOMPARE(settings.application.activeMPRTab, mpr);
    QCOMPARE(settings.application.activeRanksTab, ranks);
}

// The stored index is kept only when it lies in 0 to count - 1; otherwise 0 is returned. SPR 2 of
// 3 is kept, while MPR 3 of 3 and ranks -1 fall back to 0.
void TestViewOptions::storedLevelOutOfRangeOpensFirst()
{
    IniStore store;
    Settings settings(store, QString(), QString());
    settings.application.activeSPRTab = 2;
    settings.application.activeMPRTab = 3;
    settings.application.activeRanksTab = -1;
    QCOMPARE(RememberedViews::levelToRestore(settings, MainTab::SinglePlayer, 3), 2);
    QCOMPARE(RememberedViews::levelToRestore(settings, MainTab::Multiplayer, 3), 0);
    QCOMPARE(RememberedViews::levelToRestore(settings, MainTab::Ranks, 2), 0);
}

// Same GUI-less runner as the command table test: only a QCoreApplication is created.
QTEST_GUILESS_MAIN(TestViewOptions)
#include "tst_viewoptions.moc"
