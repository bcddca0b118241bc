// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CommandTable.h"

#include <QKeySequence>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Each private slot is a Qt Test case run by QTEST_GUILESS_MAIN. Every case that needs table state
// builds its own local CommandTable, so each one starts from the table's initial state.
class TestCommandTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyIdHasOneEntryFoundByItsName();
    void everyCommandIsDescribed();
    void shortcutsParseAndDoNotClash();
    void eachGroupStartsWithExactlyOneChecked();
    void initialState_data();
    void initialState();
    void stateChangeSignalsOnlyRealChanges_data();
    void stateChangeSignalsOnlyRealChanges();
    void checkingNonCheckableIsIgnored();
    void checkingGroupMemberUnchecksTheOthers();
    void triggerRunsHandlerOnlyWhenEnabled();
    void commandWithoutHandlerIsNeverEnabled();
    void busyTableRunsNothing();
    void triggerTogglesCheckableBeforeHandler();
    void triggerKeepsCheckedGroupMemberChecked();
    void hiddenEnabledCommandStillTriggers();
    void menuStateSignalsOnlyRealChanges();
};

// Walks every numeric id from 0 to commandCount - 1, so the enum must be dense. A gap shows up as
// an entry with a null name or a mismatched id.
void TestCommandTable::everyIdHasOneEntryFoundByItsName()
{
    // The static table's size must equal commandCount exactly, so an enum value without a table
    // entry, or an extra entry, fails here before the per-id checks.
    QCOMPARE(int(CommandTable::allCommands().size()), commandCount);
    QSet<QString> names;
    for (int i = 0; i < commandCount; ++i) {
        const auto id = static_cast<CommandId>(i);
        const CommandInfo &c = CommandTable::info(id);
        // A null name marks an id with no table entry. It is checked before fromLatin1 so that the
        // failure message can name the missing id.
        QVERIFY2(c.name != nullptr, qPrintable(QStringLiteral("no entry for id %1").arg(i)));
        const QString name = QString::fromLatin1(c.name);
        QCOMPARE(c.id, id);
        QVERIFY2(name.startsWith(QLatin1String("Act")), c.name);
        // The set catches two entries sharing one name, which would leave findByName with two
        // candidates for that name.
        QVERIFY2(!names.contains(name), c.name);
        names.insert(name);
        // Round trip: each name must look up back to the very id it was read from.
        QCOMPARE(CommandTable::findByName(name), std::optional<CommandId>(id));
    }
    QVERIFY(!CommandTable::findByName(QStringLiteral("ActNoSuchCommand")).has_value());
    // The all-lower-case spelling of an existing name must not match, so lookup is case-sensitive.
    QVERIFY(!CommandTable::findByName(QStringLiteral("actreplaywatch")).has_value());
}

// Checks the four descriptive fields of every entry, plus two rules tying the group and initial
// tick to checkable.
void TestCommandTable::everyCommandIsDescribed()
{
    for (const CommandInfo &c : CommandTable::allCommands()) {
        QVERIFY2(!c.caption.isEmpty(), c.name);
        QVERIFY2(!c.category.isEmpty(), c.name);
        QVERIFY2(!c.shortHint.isEmpty(), c.name);
        QVERIFY2(!c.longHint.isEmpty(), c.name);
        // Hints are scanned for the '|' character, so the hint text for any new command must avoid
        // it.
        QVERIFY2(!c.shortHint.contains(QLatin1Char('|')), c.name);
        QVERIFY2(!c.longHint.contains(QLatin1Char('|')), c.name);
        // Both group membership and starting ticked require checkable. An uncheckable command that
        // sits in a group or starts ticked fails here with its name.
        QVERIFY2(c.group.isEmpty() || c.checkable, c.name);
        QVERIFY2(!c.initiallyChecked || c.checkable, c.name);
    }
    // Lap compare shows that short and long hints may differ, while watch shows they may also be
    // identical.
    const CommandInfo &lapCompare = CommandTable::info(CommandId::ActToolsLapCompare);
    QCOMPARE(lapCompare.shortHint, QStringLiteral("Compare times"));
    QCOMPARE(lapCompare.longHint, QStringLiteral("Compare lap & split times"));
    const CommandInfo &watch = CommandTable::info(CommandId::ActReplayWatch);
    QCOMPARE(watch.shortHint, watch.longHint);
}

// Shortcuts are compared after parsing and printing back in PortableText, so two differently
// written strings for the same keys still count as a clash.
void TestCommandTable::shortcutsParseAndDoNotClash()
{
    QHash<QString, const char *> owners;
    for (const CommandInfo &c : CommandTable::allCommands()) {
        // Commands with no shortcut are skipped, so any number of them may leave it empty.
        if (c.shortcut.isEmpty())
            continue;
        const QKeySequence keys = QKeySequence::fromString(c.shortcut, QKeySequence::PortableText);
        // A string Qt cannot parse yields an empty sequence or Qt::Key_unknown as its first key.
        // Either case fails with the command's name.
        QVERIFY2(!keys.isEmpty() && keys[0] != QKeyCombination(Qt::Key_unknown), c.name);
        const QString normalised = keys.toString(QKeySequence::PortableText);
        // On a clash the message gives the normalised keys, the earlier owner, then the current
        // command.
        QVERIFY2(!owners.contains(normalised),
                 qPrintable(QStringLiteral("%1 shared by %2 and %3")
                                .arg(normalised, QLatin1String(owners.value(normalised)),
                                     QLatin1String(c.name))));
        owners.insert(normalised, c.name);
    }
}

// Tallies the initiallyChecked entries per non-empty group name. Ungrouped commands are ignored
// even when they start ticked.
void TestCommandTable::eachGroupStartsWithExactlyOneChecked()
{
    QHash<QString, int> checkedPerGroup;
    for (const CommandInfo &c : CommandTable::allCommands()) {
        if (!c.group.isEmpty())
            checkedPerGroup[c.group] += c.initiallyChecked ? 1 : 0;
    }
    // Guards against the table having no groups at all, which would let the loop below pass
    // without checking anything.
    QVERIFY(!checkedPerGroup.isEmpty());
    // Exactly one per group: both zero and two initial ticks fail, naming the group.
    for (auto it = checkedPerGroup.cbegin(); it != checkedPerGroup.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

// Rows give a fresh table's expected state for one id. "enabled" is the rules' verdict before any
// handler exists, and "visible" is the initial visibility.
void TestCommandTable::initialState_data()
{
    QTest::addColumn<CommandId>("id");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::newRow("lap compare") << CommandId::ActToolsLapCompare << false << true;
    // Update check and the standard look start enabled but hidden.
    // hiddenEnabledCommandStillTriggers relies on the update-check case.
    QTest::newRow("update check") << CommandId::ActHelpChkUpdate << true << false;
    QTest::newRow("standard look") << CommandId::ActLookAndFeelStandard << true << false;
    QTest::newRow("world records") << CommandId::ActLFSWUpdateWR << false << true;
    QTest::newRow("personal bests") << CommandId::ActLFSWUpdatePB << false << true;
    QTest::newRow("go") << CommandId::ActRanksFilterGo << false << true;
    QTest::newRow("my hotlaps") << CommandId::ActLFSWUpdateHL << false << true;
    QTest::newRow("download hotlap") << CommandId::ActDownloadMyHL << false << true;
    QTest::newRow("download wr replay") << CommandId::ActReplayDownloadWRReplay << true << true;
    QTest::newRow("launch") << CommandId::ActFileLaunchLFS << false << true;
    QTest::newRow("remove notes") << CommandId::ActRemoveReplayNotes << false << true;
    QTest::newRow("delete obsolete") << CommandId::ActReplayDeleteObsolete << false << true;
    QTest::newRow("watch") << CommandId::ActReplayWatch << true << true;
}

void TestCommandTable::initialState()
{
    QFETCH(CommandId, id);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    CommandTable commands;
    // isEnabledByRules ignores whether a handler is set, so it can be checked first. isEnabled
    // matches it only once a handler exists.
    QCOMPARE(commands.isEnabledByRules(id), enabled);
    QCOMPARE(commands.isVisible(id), visible);
    // An empty lambda is enough, since only the presence of a handler affects isEnabled.
    commands.setHandler(id, [] {});
    QCOMPARE(commands.isEnabled(id), enabled);
}

// One row per setter. ActGridAllowGrouping is checkable, so its setChecked is not ignored the way
// it would be for a plain command.
void TestCommandTable::stateChangeSignalsOnlyRealChanges_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<CommandId>("id");
    QTest::newRow("enabled") << QStringLiteral("enabled") << CommandId::ActReplayWatch;
    QTest::newRow("checked") << QStringLiteral("checked") << CommandId::ActGridAllowGrouping;
    QTest::newRow("visible") << QStringLiteral("visible") << CommandId::ActReplayRename;
}

void TestCommandTable::stateChangeSignalsOnlyRealChanges()
{
    QFETCH(QString, property);
    QFETCH(CommandId, id);
    CommandTable commands;
    // Needed by the "enabled" row: without a handler isEnabled stays false, and flipping the
    // enabled flag would change nothing observable.
    commands.setHandler(id, [] {});
    // get and set dispatch on the row's property name, so one test body drives all three setters.
    const auto get = [&] {
        if (property == QLatin1String("enabled"))
            return commands.isEnabled(id);
        if (property == QLatin1String("checked"))
            return commands.isChecked(id);
        return commands.isVisible(id);
    };
    const auto set = [&](bool value) {
        if (property == QLatin1String("enabled"))
            commands.setEnabled(id, value);
        else if (property == QLatin1String("checked"))
            commands.setChecked(id, value);
        else
            commands.setVisible(id, value);
    };
    // Sequence: same value (0 signals), flip (1), same flipped value again (still 1), flip back
    // (2). Each real change emits stateChanged once, with the id as its first argument.
    QSignalSpy spy(&commands, &CommandTable::stateChanged);
    const bool initial = get();

    set(initial);
    QCOMPARE(spy.count(), 0);

    set(!initial);
    QCOMPARE(get(), !initial);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CommandId>(), id);

    set(!initial);
    QCOMPARE(spy.count(), 1);

    set(initial);
    QCOMPARE(get(), initial);
    QCOMPARE(spy.count(), 2);
}

// ActReplayWatch is not checkable, so setChecked(true) is dropped entirely: no tick and no signal.
void TestCommandTable::checkingNonCheckableIsIgnored()
{
    CommandTable commands;
    QSignalSpy spy(&commands, &CommandTable::stateChanged);
    commands.setChecked(CommandId::ActReplayWatch, true);
    QVERIFY(!commands.isChecked(CommandId::ActReplayWatch));
    QCOMPARE(spy.count(), 0);
}

// The look-and-feel commands form one group, and Office2007Blue is its initially ticked member on
// a fresh table.
void TestCommandTable::checkingGroupMemberUnchecksTheOthers()
{
    CommandTable commands;
    QVERIFY(commands.isChecked(CommandId::ActLookAndFeelOffice2007Blue));
    QSignalSpy spy(&commands, &CommandTable::stateChanged);

    // One call yields two changes, the new member ticking and the old one unticking, with one
    // stateChanged each. Their order is not asserted, hence the comparison as a set.
    commands.setChecked(CommandId::ActLookAndFeelOffice2003, true);

    QVERIFY(commands.isChecked(CommandId::ActLookAndFeelOffice2003));
    QVERIFY(!commands.isChecked(CommandId::ActLookAndFeelOffice2007Blue));
    QCOMPARE(spy.count(), 2);
    QSet<CommandId> changed;
    for (const QList<QVariant> &args : spy)
        changed.insert(args.at(0).value<CommandId>());
    QCOMPARE(changed, (QSet<CommandId>{CommandId::ActLookAndFeelOffice2003,
                                       CommandId::ActLookAndFeelOffice2007Blue}));
    // Checking is confined to the group.
    QVERIFY(commands.isChecked(CommandId::ActGridShowLines));
}

// While disabled, trigger returns false and skips the handler. Once re-enabled, it runs the
// handler once and returns true.
void TestCommandTable::triggerRunsHandlerOnlyWhenEnabled()
{
    CommandTable commands;
    int runs = 0;
    commands.setHandler(CommandId::ActReplayWatch, [&] { ++runs; });

    commands.setEnabled(CommandId::ActReplayWatch, false);
    QVERIFY(!commands.trigger(CommandId::ActReplayWatch));
    QCOMPARE(runs, 0);

    commands.setEnabled(CommandId::ActReplayWatch, true);
    QVERIFY(commands.trigger(CommandId::ActReplayWatch));
    QCOMPARE(runs, 1);

    // ActReplayRename has no handler in this table, and trigger returns false for it.
    QVERIFY(!commands.trigger(CommandId::ActReplayRename));
}

// A fresh table per command keeps the ticks, handlers and signals of one iteration out of the
// next.
void TestCommandTable::commandWithoutHandlerIsNeverEnabled()
{
    for (const CommandInfo &c : CommandTable::allCommands()) {
        CommandTable commands;
        QSignalSpy spy(&commands, &CommandTable::stateChanged);
        const bool wasChecked = commands.isChecked(c.id);
        // The request is recorded as the rules' state, yet without a handler isEnabled stays
        // false, trigger refuses and a checkable command keeps its tick.
        commands.setEnabled(c.id, true);
        QVERIFY2(!commands.isEnabled(c.id), c.name);
        QVERIFY2(!commands.trigger(c.id), c.name);
        QCOMPARE(commands.isChecked(c.id), wasChecked);
        QCOMPARE(spy.count(), 0); // nothing the user sees has changed

        // The rules' say is kept: the handler brings the command to life at once.
        int runs = 0;
        // Setting a handler on a command the rules already enable makes it enabled at once,
        // emitting exactly one stateChanged.
        commands.setHandler(c.id, [&runs] { ++runs; });
        QVERIFY2(commands.isEnabled(c.id), c.name);
        QCOMPARE(spy.count(), 1);
        QVERIFY(commands.trigger(c.id));
        QCOMPARE(runs, 1);

        spy.clear();
        // An empty function clears the handler, which disables the command again with one signal.
        // isEnabledByRules stays true, so a later handler re-enables it.
        commands.setHandler(c.id, {});
        QVERIFY2(!commands.isEnabled(c.id), c.name);
        QCOMPARE(spy.count(), 1);
        QVERIFY(commands.isEnabledByRules(c.id));
    }
}

void TestCommandTable::busyTableRunsNothing()
{
    CommandTable commands;
    int runs = 0;
    // A checkable command is used so the test can show that busy also suppresses the tick toggle.
    const CommandId id = CommandId::ActReplayCacheSPRFiles;
    commands.setHandler(id, [&runs] { ++runs; });
    const bool checked = commands.isChecked(id);

    // While busy, trigger returns false, skips the handler and leaves the tick alone.
    commands.setBusy(true);
    QVERIFY(!commands.trigger(id));
    QCOMPARE(runs, 0);
    QCOMPARE(commands.isChecked(id), checked);
    // Busy is not disabled: the rules' state and what the bars show stay as they are.
    QVERIFY(commands.isEnabled(id));

    // Clearing busy restores normal triggering, toggle included, so checked becomes !checked.
    commands.setBusy(false);
    QVERIFY(commands.trigger(id));
    QCOMPARE(runs, 1);
    QCOMPARE(commands.isChecked(id), !checked);
}

// The handler records isChecked at call time. Seeing !initial on the first run and initial on the
// second proves the tick flips before the handler runs.
void TestCommandTable::triggerTogglesCheckableBeforeHandler()
{
    CommandTable commands;
    const CommandId id = CommandId::ActReplayCacheSPRFiles;
    QList<bool> seenByHandler;
    commands.setHandler(id, [&] { seenByHandler.append(commands.isChecked(id)); });
    const bool initial = commands.isChecked(id);

    QVERIFY(commands.trigger(id));
    QVERIFY(commands.trigger(id));
    QCOMPARE(seenByHandler, (QList<bool>{!initial, initial}));

    // A disabled trigger neither runs the handler nor toggles the tick. After two successful
    // toggles, the tick is back at initial.
    commands.setEnabled(id, false);
    QVERIFY(!commands.trigger(id));
    QCOMPARE(commands.isChecked(id), initial);
}

// Triggering a group member ticks it, and triggering it again does not untick it, so the group is
// not left with nothing ticked. The handler still runs both times.
void TestCommandTable::triggerKeepsCheckedGroupMemberChecked()
{
    CommandTable commands;
    int runs = 0;
    commands.setHandler(CommandId::ActLookAndFeelNative, [&] { ++runs; });

    QVERIFY(commands.trigger(CommandId::ActLookAndFeelNative));
    QVERIFY(commands.trigger(CommandId::ActLookAndFeelNative));

    QCOMPARE(runs, 2);
    QVERIFY(commands.isChecked(CommandId::ActLookAndFeelNative));
    QVERIFY(!commands.isChecked(CommandId::ActLookAndFeelOffice2007Blue));
}

// Visibility does not gate trigger: ActHelpChkUpdate starts hidden yet enabled, and its handler
// runs.
void TestCommandTable::hiddenEnabledCommandStillTriggers()
{
    CommandTable commands;
    bool ran = false;
    commands.setHandler(CommandId::ActHelpChkUpdate, [&] { ran = true; });
    QVERIFY(!commands.isVisible(CommandId::ActHelpChkUpdate));
    QVERIFY(commands.trigger(CommandId::ActHelpChkUpdate));
    QVERIFY(ran);
}

// Menus keep their own enabled flags and their own signal. Repeating a value emits nothing, the
// one real change carries the menu id, and other menus such as MenuGrid are untouched.
void TestCommandTable::menuStateSignalsOnlyRealChanges()
{
    CommandTable commands;
    QSignalSpy spy(&commands, &CommandTable::menuStateChanged);
    QVERIFY(commands.isMenuEnabled(MenuId::MenuChart));

    commands.setMenuEnabled(MenuId::MenuChart, true);
    QCOMPARE(spy.count(), 0);
    commands.setMenuEnabled(MenuId::MenuChart, false);
    commands.setMenuEnabled(MenuId::MenuChart, false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<MenuId>(), MenuId::MenuChart);
    QVERIFY(!commands.isMenuEnabled(MenuId::MenuChart));
    QVERIFY(commands.isMenuEnabled(MenuId::MenuGrid));
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
