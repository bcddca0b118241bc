// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "base/IniStore.h"
#include "settings/LayoutVersions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using LayoutVersions::Toolbar;

namespace {

// The settings section that every toolbar version key is read from and written to.
const QString Data = QStringLiteral("Data");

// Builds the versions as they would be loaded from settings, with -1 standing for a version never
// stored. The current versions these tests expect are 18, 14, 3, 6 and 1, in argument order.
Settings::DataSection versions(int mainMenu, int main, int lfsWorld, int ranks, int global)
{
    Settings::DataSection d;
    d.toolbarVersionMainMenu = mainMenu;
    d.toolbarVersionMain = main;
    d.toolbarVersionLFSWorld = lfsWorld;
    d.toolbarVersionRanks = ranks;
    d.toolbarVersionGlobal = global;
    return d;
}

// Creates a file with minimal ini content. The tests care only that the file exists, or that it
// gets deleted.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Default]\n");
}

// Uses -1 as the default, so a key that was never written can be told apart from any version
// written.
int stored(const IniStore &ini, const char *key)
{
    return ini.readInteger(Data, QLatin1String("ToolbarVersion.") + QLatin1String(key), -1);
}

// Each test gets its own temporary folder, settings store, fake user interface and log, so no test
// sees what another left behind. The fake records every dialog and message, and answers from
// queues the test fills beforehand.
struct Fixture
{
    QTemporaryDir dir;
    // This depends on dir being declared first, since members are initialised in declaration
    // order. The trailing slash lets file names be appended directly.
    QString folder = dir.path() + QLatin1Char('/');
    IniStore ini;
    FakeUserInterface ui;
    QStringList log;

    // Passes "Tarvane" as the program name that appears in dialog captions and text, and a logger
    // that records each line as tag>text. taskDialogs chooses between a task dialog and a plain
    // message box.
    LayoutVersions::ToolbarDecision check(const Settings::DataSection &d, bool taskDialogs = true)
    {
        return LayoutVersions::checkToolbars(
            d, ini, folder, ui, QStringLiteral("Tarvane"),
            [this](const QString &tag, const QString &text) { log.append(tag + '>' + text); },
            taskDialogs);
    }
};

} // namespace

class TestLayoutVersions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstRunWritesDefaultsSilently();
    void globalResetDeletesBarsWithoutQuestion_data();
    void globalResetDeletesBarsWithoutQuestion();
    void outOfDateToolbarIsAskedFor();
    void answerDecidesReset_data();
    void answerDecidesReset();
    void everyOutOfDateToolbarIsListedInOrder();
    void oldToolbarsMoveBackInPlace();
    void currentBarsAreLoadedWithoutQuestion();
    void gridLayoutsOfOlderVersionsAreDeleted_data();
    void gridLayoutsOfOlderVersionsAreDeleted();
    void singlePlayerGridFallsBackToOldFile();
};

// With no version stored at all, nothing is asked or deleted, and the current defaults are written
// for all five toolbars. loadBars stays false because there is no saved layout to trust.
void TestLayoutVersions::firstRunWritesDefaultsSilently()
{
    Fixture f;
    const auto decision = f.check(versions(-1, -1, -1, -1, -1));
    QVERIFY(f.ui.taskDialogs.isEmpty());
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(!decision.loadBars);
    QVERIFY(decision.reset.isEmpty());
    QVERIFY(!decision.accepted.has_value());
    QCOMPARE(stored(f.ini, "MainMenu"), 18);
    QCOMPARE(stored(f.ini, "Main"), 14);
    QCOMPARE(stored(f.ini, "LFSWorld"), 3);
    QCOMPARE(stored(f.ini, "Ranks"), 6);
    QCOMPARE(stored(f.ini, "Global"), 1);
    QCOMPARE(f.log, (QStringList{QStringLiteral(": INIT>Saving default toolbar data versions..."),
                                 QStringLiteral(": INIT>Toolbar default data versions saved.")}));
}

void TestLayoutVersions::globalResetDeletesBarsWithoutQuestion_data()
{
    QTest::addColumn<bool>("taskDialogs");
    QTest::newRow("task dialog") << true;
    QTest::newRow("message box") << false;
}

// The global version 0 is below the current 1, so Bars.ini is deleted and the user is only told.
// Other toolbars are out of date too, but no per-toolbar question appears, and accepted stays
// empty.
void TestLayoutVersions::globalResetDeletesBarsWithoutQuestion()
{
    QFETCH(bool, taskDialogs);
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    const auto decision = f.check(versions(17, 13, 2, 5, 0), taskDialogs);
    QVERIFY(!QFile::exists(f.folder + QStringLiteral("Bars.ini")));
    QVERIFY(!decision.loadBars);
    QVERIFY(!decision.accepted.has_value());
    const QString text = QStringLiteral("The toolbars need updating in this version.\nThis will "
                                        "reset all toolbars back to their defaults.");
    if (taskDialogs) {
        // A task dialog with no command buttons is only a notice. The caption here has no dash,
        // unlike the caption of the per-toolbar question.
        QCOMPARE(f.ui.taskDialogs.size(), 1);
        QVERIFY(f.ui.messages.isEmpty());
        const TaskDialog &d = f.ui.taskDialogs.first();
        QCOMPARE(d.caption, QStringLiteral("Tarvane Toolbar Update"));
        QCOMPARE(d.heading, QStringLiteral("Toolbars need updating"));
        QCOMPARE(d.text, text);
        QVERIFY(d.commandButtons.isEmpty());
    } else {
        QVERIFY(f.ui.taskDialogs.isEmpty());
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.first().kind, MessageKind::Information);
        // The message box text may carry something before the notice, so only its end is compared.
        QVERIFY(f.ui.messages.first().text.endsWith(text));
    }
    // The file is gone, so the defaults are written as on a first run.
    QCOMPARE(stored(f.ini, "Main"), 14);
    QCOMPARE(stored(f.ini, "Global"), 1);
}

// Only Main is behind (13 against 14), so the question lists just that toolbar in its details.
void TestLayoutVersions::outOfDateToolbarIsAskedFor()
{
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    f.check(versions(18, 13, 3, 6, 1));
    QCOMPARE(f.ui.taskDialogs.size(), 1);
    const TaskDialog &d = f.ui.taskDialogs.first();
    QCOMPARE(d.caption, QStringLiteral("Tarvane - Toolbar Update"));
    QCOMPARE(d.heading, QStringLiteral("Toolbars need updating"));
    QCOMPARE(d.text, QStringLiteral("This version of Tarvane needs to update the toolbar buttons "
                                    "and menus.\n\nUpdate these now?"));
    QCOMPARE(d.detailsCaption, QStringLiteral("Show toolbars to be updated"));
    QCOMPARE(d.details,
             QStringLiteral("The following toolbars will be updated:\n\n- Main Toolbar"));
    QCOMPARE(d.commandButtons, (QStringList{QStringLiteral("Yes, update the toolbars"),
                                            QStringLiteral("No, not at this time")}));
    // This log tag starts with a space, unlike the first-run tags, and the comparison is exact.
    QVERIFY(f.log.contains(QStringLiteral(" : INIT>Updating menus and toolbars")));
}

// Task answers are indexes into the command buttons: 0 is yes, 1 is no, and -1 (dialog closed)
// counts as no. Rows for the message box path leave the task answer at 0, where it is not used.
void TestLayoutVersions::answerDecidesReset_data()
{
    QTest::addColumn<bool>("taskDialogs");
    QTest::addColumn<int>("taskAnswer");
    QTest::addColumn<int>("messageAnswer");
    QTest::addColumn<bool>("consent");
    QTest::newRow("yes") << true << 0 << 0 << true;
    QTest::newRow("no") << true << 1 << 0 << false;
    QTest::newRow("closed") << true << -1 << 0 << false;
    QTest::newRow("message yes") << false << 0 << int(MessageButton::Yes) << true;
    QTest::newRow("message no") << false << 0 << int(MessageButton::No) << false;
}

void TestLayoutVersions::answerDecidesReset()
{
    QFETCH(bool, taskDialogs);
    QFETCH(int, taskAnswer);
    QFETCH(int, messageAnswer);
    QFETCH(bool, consent);
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    // Main is stored as 13 beforehand, so a refusal can be seen leaving that value untouched.
    f.ini.writeInteger(Data, QStringLiteral("ToolbarVersion.Main"), 13);
    // Both queues get an answer, so whichever kind of dialog the path shows finds one to use.
    f.ui.scriptedTaskAnswers.enqueue(taskAnswer);
    f.ui.scriptedAnswers.enqueue(MessageButton(messageAnswer));
    const auto decision = f.check(versions(18, 13, 3, 6, 1), taskDialogs);

    if (!taskDialogs) {
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.first().kind, MessageKind::Confirmation);
        QCOMPARE(f.ui.messages.first().buttons,
                 (MessageButtons{MessageButton::Yes, MessageButton::No}));
        // The message box puts the question and the details in one text, separated by three
        // newlines.
        QCOMPARE(f.ui.messages.first().text,
                 QStringLiteral("This version of Tarvane needs to update the toolbar buttons and "
                                "menus.\n\nUpdate these now?\n\n\nThe following toolbars will be "
                                "updated:\n\n- Main Toolbar"));
    }
    // The saved layout is loaded whether the answer is yes or no. Only the toolbars in reset are
    // replaced, and Bars.ini stays on disk either way.
    QVERIFY(decision.loadBars);
    QCOMPARE(decision.accepted, std::optional<bool>(consent));
    QCOMPARE(decision.reset, consent ? QList<Toolbar>{Toolbar::Main} : QList<Toolbar>{});
    QCOMPARE(stored(f.ini, "Main"), consent ? 14 : 13);
    QCOMPARE(stored(f.ini, "MainMenu"), -1); // up-to-date ones are not rewritten
    QVERIFY(QFile::exists(f.folder + QStringLiteral("Bars.ini")));
}

void TestLayoutVersions::everyOutOfDateToolbarIsListedInOrder()
{
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    // Main is current here (14) and the other three are behind. reset follows the fixed order Main
    // Menu, LFSWorld, Ranks, and only their stored versions are raised.
    const auto decision = f.check(versions(17, 14, 2, 5, 1));
    QCOMPARE(f.ui.taskDialogs.first().details,
             QStringLiteral("The following toolbars will be updated:\n\n- Main Menu\n- LFSWorld "
                            "Toolbar\n- Ranks Toolbar"));
    QCOMPARE(decision.reset,
             (QList<Toolbar>{Toolbar::MainMenu, Toolbar::LFSWorld, Toolbar::Ranks}));
    QCOMPARE(stored(f.ini, "MainMenu"), 18);
    QCOMPARE(stored(f.ini, "LFSWorld"), 3);
    QCOMPARE(stored(f.ini, "Ranks"), 6);
    // LFSWorld at 2 and Ranks at 5 are behind but do not set the move flags, which the next test
    // sets with lower versions.
    QVERIFY(!decision.lfsWorldOnNewRow);
    QVERIFY(!decision.ranksBackInDock);
}

void TestLayoutVersions::oldToolbarsMoveBackInPlace()
{
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    // LFSWorld at 0 and Ranks with no stored version are both reset and both moved. Unlike the
    // first run, an absent Ranks version counts as out of date here, because Bars.ini exists.
    const auto decision = f.check(versions(18, 14, 0, -1, 1));
    QCOMPARE(decision.reset, (QList<Toolbar>{Toolbar::LFSWorld, Toolbar::Ranks}));
    QVERIFY(decision.lfsWorldOnNewRow);
    QVERIFY(decision.ranksBackInDock);
}

// With every version current, nothing is asked, nothing is logged, and the saved layout is loaded
// as it is.
void TestLayoutVersions::currentBarsAreLoadedWithoutQuestion()
{
    Fixture f;
    touch(f.folder + QStringLiteral("Bars.ini"));
    const auto decision = f.check(versions(18, 14, 3, 6, 1));
    QVERIFY(decision.loadBars);
    QVERIFY(decision.reset.isEmpty());
    QVERIFY(f.ui.taskDialogs.isEmpty());
    QVERIFY(f.log.isEmpty());
}

// An absent grid version counts as old. The rows place the boundary at 20: 19 deletes and 20
// keeps.
void TestLayoutVersions::gridLayoutsOfOlderVersionsAreDeleted_data()
{
    QTest::addColumn<int>("gridVersion");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("absent") << -1 << true;
    QTest::newRow("19") << 19 << true;
    QTest::newRow("20") << 20 << false;
}

void TestLayoutVersions::gridLayoutsOfOlderVersionsAreDeleted()
{
    QFETCH(int, gridVersion);
    QFETCH(bool, deleted);
    Fixture f;
    const QStringList lists = {QStringLiteral("GridSPR.ini"), QStringLiteral("GridMPR.ini"),
                               QStringLiteral("GridMPRResults.ini")};
    const QStringList kept = {QStringLiteral("ChartTrendsCars.ini"),
                              QStringLiteral("ChartTrendsTracks.ini"), QStringLiteral("Grid.ini"),
                              QStringLiteral("Bars.ini")};
    // Creates the three grid list files that may be deleted and four other files that must survive
    // whatever the version.
    for (const QString &name : lists + kept)
        touch(f.folder + name);
    // The return value must match whether the files were deleted, and a deletion writes one log
    // line.
    QCOMPARE(LayoutVersions::updateGridLayouts(
                 gridVersion, f.folder,
                 [&f](const QString &tag, const QString &text) { f.log.append(tag + '>' + text); }),
             deleted);
    for (const QString &name : lists)
        QCOMPARE(QFile::exists(f.folder + name), !deleted);
    for (const QString &name : kept)
        QVERIFY(QFile::exists(f.folder + name));
    QCOMPARE(f.log,
             deleted ? QStringList{QStringLiteral(": INIT>Updating Grid Data")} : QStringList{});
}

// Gives an empty string when neither file exists and falls back to Grid.ini, but prefers
// GridSPR.ini as soon as it exists.
void TestLayoutVersions::singlePlayerGridFallsBackToOldFile()
{
    Fixture f;
    QVERIFY(LayoutVersions::singlePlayerGridSource(f.folder).isEmpty());
    touch(f.folder + QStringLiteral("Grid.ini"));
    QCOMPARE(LayoutVersions::singlePlayerGridSource(f.folder), f.folder + "Grid.ini");
    touch(f.folder + QStringLiteral("GridSPR.ini"));
    QCOMPARE(LayoutVersions::singlePlayerGridSource(f.folder), f.folder + "GridSPR.ini");
}

// Runs the slots with a QCoreApplication and no GUI. The fake user interface shows nothing on
// screen.
QTEST_GUILESS_MAIN(TestLayoutVersions)
#include "tst_layoutversions.moc"
