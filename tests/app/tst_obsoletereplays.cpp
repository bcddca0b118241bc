// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"
#include "app/ObsoleteReplays.h"
#include "catalogue/MprRow.h"
#include "catalogue/SprRow.h"
#include "commands/CommandTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an SprRow or MprRow with only file and version set; all other fields keep their defaults.
template <typename Row> Row row(const QString &file, const QString &version)
{
    Row r;
    r.file = file;
    r.version = version;
    return r;
}

// Lists the file names in row order, so comparisons also check that surviving rows keep their
// order.
template <typename Row> QStringList files(const std::vector<Row> &rows)
{
    QStringList names;
    for (const Row &r : rows)
        names.append(r.file);
    return names;
}

// A game folder in a temporary directory; game ends in '/', so relative paths such as
// data/spr/a.spr are appended directly.
struct GameFolder
{
    QTemporaryDir dir;
    // dir is declared first, so it already exists when game is set from its path.
    QString game = dir.path() + QLatin1Char('/');

    // put() writes into data/spr and data/mpr and does not check that open() worked, so the tests
    // depend on createGameFolder having laid out those folders.
    GameFolder() { createGameFolder(game, false); }
    // Writes a one-byte file and returns the full path QFile reports, so tests can look for it in
    // message texts.
    QString put(const QString &relative)
    {
        QFile file(game + relative);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return file.fileName();
    }
    bool has(const QString &relative) const { return QFile::exists(game + relative); }
};

} // namespace

// Checks how the obsolete-replay highlight is turned on and off, and how obsolete replays are
// deleted to the trash or for good, with the rows and commands kept in step.
class TestObsoleteReplays : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkingAsksForMinimum();
    void cancellingTurnsHighlightOff();
    void uncheckingTurnsHighlightOff();
    void deleteRemovesObsoleteFilesAndRows();
    void deleteNeedsYes_data();
    void deleteNeedsYes();
    void vanishedFileKeepsItsRow();
    void initTestCase();
    void deletedFilesGoToTheTrash();
    void fileTheTrashCannotTakeNeedsYes_data();
    void fileTheTrashCannotTakeNeedsYes();

private:
    // XDG_DATA_HOME points here, so trashed files land under m_share/Trash instead of in the
    // user's own trash.
    QTemporaryDir m_share;
};

// With the command checked, the chooser is offered each found version once, in descending order:
// 0.5X, 0.5Z28, 0.5Y, 0.5X gives 0.5Z28, 0.5Y, 0.5X. The stored minimum is the preselected choice.
void TestObsoleteReplays::checkingAsksForMinimum()
{
    CommandTable commands;
    Settings::GridSection grid;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5X");
    QStringList offered;
    QString current;
    commands.setChecked(CommandId::ActReplayHighlightObsolete, true);
    const bool active = ObsoleteReplays::highlightTriggered(
        commands, grid,
        {QStringLiteral("0.5X"), QStringLiteral("0.5Z28"), QStringLiteral("0.5Y"),
         QStringLiteral("0.5X")},
        [&](const QStringList &choices, const QString &picked) {
            offered = choices;
            current = picked;
            // The picked 0.5Y becomes the stored minimum and turns the highlight on.
            return std::optional<QString>(QStringLiteral("0.5Y"));
        });
    QVERIFY(active);
    QCOMPARE(offered, (QStringList{QStringLiteral("0.5Z28"), QStringLiteral("0.5Y"),
                                   QStringLiteral("0.5X")}));
    QCOMPARE(current, QStringLiteral("0.5X"));
    QVERIFY(grid.highlightObsoleteReplays);
    QCOMPARE(grid.obsoleteReplayMinVersion, QStringLiteral("0.5Y"));
    // Once the highlight is on, the rules enable the delete command.
    QVERIFY(commands.isEnabledByRules(CommandId::ActReplayDeleteObsolete));
    QVERIFY(commands.isChecked(CommandId::ActReplayHighlightObsolete));
}

// A chooser closed without a pick (an empty optional) turns the highlight off, unchecks the
// command and disables delete, but keeps the old minimum.
void TestObsoleteReplays::cancellingTurnsHighlightOff()
{
    CommandTable commands;
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5Y");
    commands.setEnabled(CommandId::ActReplayDeleteObsolete, true);
    commands.setChecked(CommandId::ActReplayHighlightObsolete, true);
    const bool active = ObsoleteReplays::highlightTriggered(
        commands, grid, {QStringLiteral("0.5Y")},
        [](const QStringList &, const QString &) { return std::optional<QString>(); });
    QVERIFY(!active);
    QVERIFY(!grid.highlightObsoleteReplays);
    QCOMPARE(grid.obsoleteReplayMinVersion, QStringLiteral("0.5Y"));
    QVERIFY(!commands.isChecked(CommandId::ActReplayHighlightObsolete));
    QVERIFY(!commands.isEnabledByRules(CommandId::ActReplayDeleteObsolete));
}

// The command is left unchecked, so the call must turn the highlight off without ever asking for a
// minimum.
void TestObsoleteReplays::uncheckingTurnsHighlightOff()
{
    CommandTable commands;
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5Y");
    commands.setEnabled(CommandId::ActReplayDeleteObsolete, true);
    bool asked = false;
    QVERIFY(!ObsoleteReplays::highlightTriggered(commands, grid, {},
                                                 [&](const QStringList &, const QString &) {
                                                     asked = true;
                                                     return std::optional<QString>();
                                                 }));
    QVERIFY(!asked);
    QVERIFY(!grid.highlightObsoleteReplays);
    QVERIFY(!commands.isEnabledByRules(CommandId::ActReplayDeleteObsolete));
}

// A replay counts as obsolete when its version is at or below the minimum: with 0.5Z, a, b, c, d,
// r1 and r3 go, f (0.5Z28) and r2 (0.6B) stay, and e with no version stays.
void TestObsoleteReplays::deleteRemovesObsoleteFilesAndRows()
{
    GameFolder folder;
    std::vector<SprRow> spr;
    for (const auto &[name, version] : {std::pair{"a.spr", "0.5X"},
                                        {"b.spr", "0.5Z"},
                                        {"c.spr", "0.5Y"},
                                        {"d.spr", "0.5X10"},
                                        {"e.spr", ""},
                                        {"f.spr", "0.5Z28"}}) {
        folder.put(QStringLiteral("data/spr/") + QLatin1String(name));
        spr.push_back(row<SprRow>(QLatin1String(name), QLatin1String(version)));
    }
    std::vector<MprRow> mpr;
    for (const auto &[name, version] :
         {std::pair{"r1.mpr", "0.5Y"}, {"r2.mpr", "0.6B"}, {"r3.mpr", "0.5W12"}}) {
        folder.put(QStringLiteral("data/mpr/") + QLatin1String(name));
        mpr.push_back(row<MprRow>(QLatin1String(name), QLatin1String(version)));
    }

    FakeUserInterface ui;
    CommandTable commands;
    commands.setChecked(CommandId::ActReplayHighlightObsolete, true);
    commands.setEnabled(CommandId::ActReplayDeleteObsolete, true);
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5Z");
    QStringList log;
    QStringList events;
    QStringList sprLeft;
    QStringList mprLeft;
    // The context gives the log a line per file, wraps the deletion in begin and end, and asks for
    // a rebuild after it.
    const ObsoleteReplays::DeleteContext context{ui,
                                                 commands,
                                                 grid,
                                                 folder.game,
                                                 [&](const QString &text) { log.append(text); },
                                                 [&] { events.append(QStringLiteral("begin")); },
                                                 [&] { events.append(QStringLiteral("end")); },
                                                 [&] {
                                                     // The row lists are captured at rebuild time, so
                                                     // sprLeft and mprLeft show the rows the rebuild
                                                     // works on.
                                                     events.append(QStringLiteral("rebuild"));
                                                     sprLeft = files(spr);
                                                     mprLeft = files(mpr);
                                                     // The rebuild still sees the highlight that
                                                     // picked the files.
                                                     QVERIFY(grid.highlightObsoleteReplays);
                                                 }};
    QVERIFY(ObsoleteReplays::deleteObsoleteReplays(context, spr, mpr));

    // Exactly one confirmation is asked for the whole batch, not one per file.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().kind, MessageKind::Confirmation);
    QCOMPARE(ui.messages.first().text,
             QStringLiteral("Really move the highlighted obsolete replays to the trash?"));
    // The order must be begin, end, rebuild: the rows are rebuilt only after the deletion has
    // ended.
    QCOMPARE(events, (QStringList{"begin", "end", "rebuild"}));
    const QString spr_ = folder.game + QStringLiteral("data/spr/");
    const QString mpr_ = folder.game + QStringLiteral("data/mpr/");
    // SPR files are logged before MPR files, each in row order, with their full paths.
    QCOMPARE(log, (QStringList{"Deleting obsolete replay: " + spr_ + "a.spr",
                               "Deleting obsolete replay: " + spr_ + "b.spr",
                               "Deleting obsolete replay: " + spr_ + "c.spr",
                               "Deleting obsolete replay: " + spr_ + "d.spr",
                               "Deleting obsolete replay: " + mpr_ + "r1.mpr",
                               "Deleting obsolete replay: " + mpr_ + "r3.mpr"}));
    QCOMPARE(sprLeft, (QStringList{"e.spr", "f.spr"}));
    QCOMPARE(mprLeft, (QStringList{"r2.mpr"}));
    for (const char *gone : {"data/spr/a.spr", "data/spr/d.spr", "data/mpr/r3.mpr"})
        QVERIFY2(!folder.has(QLatin1String(gone)), gone);
    for (const char *kept : {"data/spr/e.spr", "data/spr/f.spr", "data/mpr/r2.mpr"})
        QVERIFY2(folder.has(QLatin1String(kept)), kept);

    // After the deletion the highlight is off, the minimum is cleared, and both commands are back
    // to off.
    QVERIFY(!grid.highlightObsoleteReplays);
    QVERIFY(grid.obsoleteReplayMinVersion.isEmpty());
    QVERIFY(!commands.isChecked(CommandId::ActReplayHighlightObsolete));
    QVERIFY(!commands.isEnabledByRules(CommandId::ActReplayDeleteObsolete));
}

// Both a No and a closed dialog (None) must cancel the deletion.
void TestObsoleteReplays::deleteNeedsYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(MessageButton::No);
    QTest::newRow("closed") << int(MessageButton::None);
}

void TestObsoleteReplays::deleteNeedsYes()
{
    QFETCH(int, answer);
    GameFolder folder;
    folder.put(QStringLiteral("data/spr/a.spr"));
    std::vector<SprRow> spr = {row<SprRow>(QStringLiteral("a.spr"), QStringLiteral("0.5X"))};
    std::vector<MprRow> mpr;
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(MessageButton(answer));
    CommandTable commands;
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5Z");
    bool rebuilt = false;
    // Log, begin and end are left empty; only the rebuild is watched.
    const ObsoleteReplays::DeleteContext context{ui, commands, grid, folder.game,
                                                 {}, {},       {},   [&] { rebuilt = true; }};
    // A cancelled delete returns false and changes nothing: the file, its row and the highlight
    // stay, and no rebuild runs.
    QVERIFY(!ObsoleteReplays::deleteObsoleteReplays(context, spr, mpr));
    QVERIFY(folder.has(QStringLiteral("data/spr/a.spr")));
    QCOMPARE(spr.size(), size_t(1));
    QVERIFY(!rebuilt);
    QVERIFY(grid.highlightObsoleteReplays);
}

// a.spr has a row but no file, so only b.spr is deleted; a's row must stay so the list still
// matches the disk.
void TestObsoleteReplays::vanishedFileKeepsItsRow()
{
    GameFolder folder;
    folder.put(QStringLiteral("data/spr/b.spr"));
    std::vector<SprRow> spr = {row<SprRow>(QStringLiteral("a.spr"), QStringLiteral("0.5X")),
                               row<SprRow>(QStringLiteral("b.spr"), QStringLiteral("0.5X"))};
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5X");
    QStringList log;
    FakeUserInterface ui;
    // deleteObsoleteFiles returns how many files it removed: here 1 out of 2 obsolete rows.
    QCOMPARE(ObsoleteReplays::deleteObsoleteFiles(ui, spr, folder.game, grid,
                                                  [&](const QString &path) { log.append(path); }),
             1);
    QCOMPARE(files(spr), QStringList{QStringLiteral("a.spr")});
    QCOMPARE(log.size(), 1);
    // An inactive highlight marks nothing, whatever the minimum.
    grid.highlightObsoleteReplays = false;
    // Now a.spr exists and is still below the minimum, but the highlight is off, so nothing is
    // deleted and no message is shown.
    folder.put(QStringLiteral("data/spr/a.spr"));
    QCOMPARE(ObsoleteReplays::deleteObsoleteFiles(ui, spr, folder.game, grid, {}), 0);
    QVERIFY(ui.messages.isEmpty());
}

void TestObsoleteReplays::initTestCase()
{
    // The trash of a test of its own.
    QVERIFY(m_share.isValid());
    // Set before any test runs, so each deletion to the trash goes under m_share.
    qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
}

// The deleted files are in the trash, whence a file manager restores them.
void TestObsoleteReplays::deletedFilesGoToTheTrash()
{
    // The trash keeps the file under Trash/files and a matching .trashinfo under Trash/info, which
    // is what lets it be restored.
    GameFolder folder;
    folder.put(QStringLiteral("data/spr/old.spr"));
    std::vector<SprRow> spr = {row<SprRow>(QStringLiteral("old.spr"), QStringLiteral("0.5X"))};
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5X");
    FakeUserInterface ui;
    // Called directly, deleteObsoleteFiles asks for no confirmation; the one row goes and the list
    // is left empty.
    QCOMPARE(ObsoleteReplays::deleteObsoleteFiles(ui, spr, folder.game, grid, {}), 1);
    QVERIFY(spr.empty());
    QVERIFY(!folder.has(QStringLiteral("data/spr/old.spr")));
    QVERIFY(QFile::exists(m_share.filePath(QStringLiteral("Trash/files/old.spr"))));
    QVERIFY(QFile::exists(m_share.filePath(QStringLiteral("Trash/info/old.spr.trashinfo"))));
}

// Where the trash cannot take a file, it is deleted only when the user says so; otherwise the
// file and its row stay.
void TestObsoleteReplays::fileTheTrashCannotTakeNeedsYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << int(MessageButton::Yes) << true;
    QTest::newRow("no") << int(MessageButton::No) << false;
    QTest::newRow("closed") << int(MessageButton::None) << false;
}

// The trash root points at a plain file, so moving to the trash fails, and the one message naming
// the path then decides: Yes deletes for good, No or a closed dialog keeps the file.
void TestObsoleteReplays::fileTheTrashCannotTakeNeedsYes()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    GameFolder folder;
    const QString path = folder.put(QStringLiteral("data/mpr/old.mpr"));
    // new.mpr (0.7F) is above the minimum and has no file; it must keep its row and its place
    // whatever the answer.
    std::vector<MprRow> mpr = {row<MprRow>(QStringLiteral("old.mpr"), QStringLiteral("0.5X")),
                               row<MprRow>(QStringLiteral("new.mpr"), QStringLiteral("0.7F"))};
    Settings::GridSection grid;
    grid.highlightObsoleteReplays = true;
    grid.obsoleteReplayMinVersion = QStringLiteral("0.5X");
    // No trash can be made under a file.
    const QString blocked = folder.put(QStringLiteral("blocked"));
    // XDG_DATA_HOME now points at a file, so no Trash folder can be made under it.
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(MessageButton(answer));
    const int count = ObsoleteReplays::deleteObsoleteFiles(ui, mpr, folder.game, grid, {});
    // Restored before the checks, so that a failing check cannot leave later tests with a trash
    // that does not work.
    qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
    QCOMPARE(count, deleted ? 1 : 0);
    QCOMPARE(folder.has(QStringLiteral("data/mpr/old.mpr")), !deleted);
    const QStringList left = deleted ? QStringList{"new.mpr"} : QStringList{"old.mpr", "new.mpr"};
    QCOMPARE(files(mpr), left);
    QCOMPARE(ui.messages.size(), 1);
    // The message starts with the full path followed by ": ", so the user can see which file is at
    // stake.
    QVERIFY(ui.messages.first().text.contains(path + QStringLiteral(": ")));
    QVERIFY(ui.messages.first().text.contains(QStringLiteral("cannot be moved to the trash")));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestObsoleteReplays)
#include "tst_obsoletereplays.moc"
