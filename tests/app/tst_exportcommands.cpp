// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "app/ExportController.h"
#include "app/ReplayInfoController.h"
#include "commands/CommandTable.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

// Writes a three-lap multiplayer replay at path. With withResults set, it also records one
// starter, one finisher and one entry that completed all three laps, with an overall time made by
// msTime from 300000. That entry is what later gives the race a results table; the race written
// without it is the one the multiplayer CSV test expects no "_results.csv" for.
void writeRace(const QString &path, bool withResults)
{
    ReplayBuilder race = ReplayBuilder::mpr().version("0.7F").track("South City").laps(3);
    if (withResults) {
        ReplayBuilder::MprEntry winner;
        winner.playerName = "Winner";
        winner.username = "winner";
        winner.car = "FBM";
        winner.lapsCompleted = 3;
        winner.overallTime = ReplayBuilder::msTime(300000);
        // starters and finishers are set to match the single added entry.
        race.starters(1).finishers(1).addEntry(winner);
    }
    race.write(path);
}

// Encodes a small picture as PNG bytes entirely in memory through a QBuffer over the returned
// array. Nothing touches the disk.
QByteArray smallPng()
{
    // The 4×3 size is what chartPageRefersToItsPicture checks the written picture against, so the
    // two must change together.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An application root with three replays of each kind, the window lent by a stand-in that shows the
// lists in reversed core order and records what was asked of it.
struct ExportRun : AppRootRun
{
    // Arguments of one gridTable call, recorded so quickExportsPassTheirRowChoice can check which
    // tab and row choice each quick export asked for.
    struct GridCall
    {
        MainTab tab;
        bool onlySelected;
        bool expandGroups;
    };
    QList<GridCall> gridCalls;
    // Counts showExportWindow calls. It stays 0 when a command refuses before the options window
    // would appear, as multiplayerNeedsASelection checks.
    int exportWindows = 0;
    // What the Export window's user does: change the options, then press "Export" (true).
    std::function<bool(GridExportOptions &)> user = [](GridExportOptions &) { return true; };
    // Set only when user returns true, to whatever the export run returned. If the window is
    // dismissed it keeps its last value.
    bool exportResult = false;

    // The game folder gets three identical single-player replays (a, b, c) and three races, of
    // which "one" and "three" carry results.
    ExportRun()
        : AppRootRun([](const QString &game) {
              for (const char *name : {"a", "b", "c"}) {
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("Blackwood")
                      .car("XF GTI")
                      .write(game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
              }
              writeRace(game + QStringLiteral("data/mpr/one.mpr"), true);
              writeRace(game + QStringLiteral("data/mpr/two.mpr"), false);
              writeRace(game + QStringLiteral("data/mpr/three.mpr"), true);
          })
    {
        // The window set below is what gives the grid export commands a handler: a bare root has
        // none, as commandsNeedTheWindow checks.
        buildLists();
        ExportController::Window window;
        // Whatever tab or row choice is asked for, the table is the same one-column, one-row
        // table. This is why the quick CSV export's expected bytes are exactly a quoted "File"
        // caption and "x.spr".
        window.gridTable = [this](MainTab tab, bool onlySelected, bool expandGroups) {
            gridCalls.append({tab, onlySelected, expandGroups});
            ExportTable table;
            // The title holds '&' and '<', characters an HTML or XML export has to escape.
            table.title = QStringLiteral("Grid & <more>");
            table.captions = {QStringLiteral("File")};
            table.rows.append(ExportRow::dataRow({QStringLiteral("x.spr")}));
            return table;
        };
        // Lists every row of the asked list from last to first. With three rows it returns {2, 1,
        // 0}. This reversal is why the CSV tests build their expectations by walking the core rows
        // with rbegin.
        window.shownRows = [this](ListId list) {
            const int count = list == ListId::SinglePlayer
                                  ? int(appRoot->windowServices().lists.sprList().rows.size())
                                  : int(appRoot->windowServices().lists.mprList().rows.size());
            QList<int> rows;
            for (int row = count - 1; row >= 0; --row)
                rows.append(row);
            return rows;
        };
        // No tab is ever grouped.
        window.isGrouped = [](MainTab) { return false; };
        // The chart's table is fixed. Its single "XFG" row is what the chart page test looks for
        // as a table cell.
        window.chartTable = [](MainTab) {
            ExportTable table;
            table.title = QStringLiteral("Car Trends");
            table.captions = {QStringLiteral("Car"), QStringLiteral("Replays")};
            table.rows.append(ExportRow::dataRow({QStringLiteral("XFG"), QStringLiteral("3")}));
            return table;
        };
        window.chartPicture = [](MainTab) { return smallPng(); };
        // Plays the options window. It counts the showing, lets user edit the options, and only
        // when user returns true runs the export and keeps its result.
        window.showExportWindow = [this](GridExportOptions &options,
                                         const ExportController::RunExport &run) {
            ++exportWindows;
            if (user(options))
                exportResult = run(options);
        };
        // Assigns the window members built above through setWindow.
        appRoot->windowServices().exports.setWindow(window);
    }

    // Turns file names into core row indexes and makes them the single-player selection. An empty
    // list yields an empty selection rather than none, and insert replaces any earlier selection.
    void selectSpr(const QStringList &files)
    {
        QList<int> rows;
        for (const QString &file : files)
            rows << sprRowOf(file);
        view.selections.insert(int(ListId::SinglePlayer), rows);
    }
    void selectMpr(const QStringList &files)
    {
        QList<int> rows;
        for (const QString &file : files)
            rows << mprRowOf(file);
        view.selections.insert(int(ListId::Multiplayer), rows);
    }
    // A path under "out/" in the run's folder. out(QString()) is that folder with its trailing
    // '/', which is why the multiplayer test chops one character to drop the separator.
    QString out(const QString &name) const { return dir.filePath(QStringLiteral("out/") + name); }
    // Returns what the command table reports for the trigger. The tests expect true even when the
    // command ends in a refusal message.
    bool trigger(CommandId id) { return appRoot->commands().trigger(id); }
};

// The "File" cells of a CSV file's data lines.
QStringList csvFiles(const QString &path)
{
    QStringList files;
    const QList<QByteArray> lines = readAll(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            files << QString::fromUtf8(lines.at(i).split(',').first()).remove(QLatin1Char('"'));
    }
    return files;
}

} // namespace

class TestExportCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandsNeedTheWindow();
    void singlePlayerCsvFollowsTheShownOrder_data();
    void singlePlayerCsvFollowsTheShownOrder();
    void multiplayerCsvWritesAndOpensPairs();
    void multiplayerNeedsASelection();
    void failedWriteKeepsTheWindowOpen();
    void quickExportsPassTheirRowChoice_data();
    void quickExportsPassTheirRowChoice();
    void chartPageRefersToItsPicture();
    void picturesLandWholeOrSayWhy_data();
    void picturesLandWholeOrSayWhy();
    void chartExportOnlyOnChartLevels();
    void replayInfoPageAndTheQuestion_data();
    void replayInfoPageAndTheQuestion();
};

// Checks that the grid export commands only get handlers once a window is lent, while the replay
// info export has one either way.
void TestExportCommands::commandsNeedTheWindow()
{
    // A root whose game folder setup writes nothing, and that never sets a window.
    AppRootRun bare([](const QString &) {});
    CommandTable &commands = bare.appRoot->commands();
    for (CommandId id : {CommandId::ActGridExportCSV, CommandId::ActGridExportHTML,
                         CommandId::ActGridExportXML, CommandId::ActGridExport}) {
        QVERIFY2(!commands.hasHandler(id), CommandTable::info(id).name);
    }
    // The info panel's export needs nothing of the window.
    QVERIFY(commands.hasHandler(CommandId::ActReplayInfoExportHTML));

    // With the window set, the chart export is handled too, besides the four grid exports.
    ExportRun run;
    for (CommandId id :
         {CommandId::ActGridExportCSV, CommandId::ActGridExportHTML, CommandId::ActGridExportXML,
          CommandId::ActGridExport, CommandId::ActChartExportHTML})
        QVERIFY2(run.appRoot->commands().hasHandler(id), CommandTable::info(id).name);
}

// Each row pairs the files selected, the Only-selected option, and the files the CSV must list.
void TestExportCommands::singlePlayerCsvFollowsTheShownOrder_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("onlySelected");
    QTest::addColumn<QStringList>("written"); // empty: every row

    // Only a and c are written, in shown order, not in the order given here.
    QTest::newRow("selection in shown order")
        << QStringList{"a.spr", "c.spr"} << true << QStringList{"a.spr", "c.spr"};
    // b is selected, but with the option cleared all three shown rows are written.
    QTest::newRow("option cleared: every shown row")
        << QStringList{"b.spr"} << false << QStringList{};
    QTest::newRow("no selection: every shown row") << QStringList{} << true << QStringList{};
}

// Runs the full export through the options window as CSV into out/, then compares the written file
// list against the core rows reversed and filtered by written.
void TestExportCommands::singlePlayerCsvFollowsTheShownOrder()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, onlySelected);
    QFETCH(QStringList, written);
    ExportRun run;
    run.selectSpr(selected);
    // The output folder must exist beforehand: failedWriteKeepsTheWindowOpen shows a missing
    // folder makes the write fail.
    QVERIFY(QDir().mkpath(run.out(QString())));
    run.user = [&run, onlySelected](GridExportOptions &options) {
        options.setType(GridExportOptions::Type::Csv);
        options.setChecked(GridExportOptions::OnlySelected, onlySelected);
        options.setFolder(run.out(QString()));
        return true;
    };
    QVERIFY(run.trigger(CommandId::ActGridExport));
    QVERIFY(run.exportResult);
    // The shown order is the reverse of the core's, whatever order the scan gave.
    QStringList expected;
    const std::vector<SprRow> &rows = run.appRoot->windowServices().lists.sprList().rows;
    // Walking backwards reproduces the shown order that shownRows reports.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (written.isEmpty() || written.contains(it->file))
            expected << it->file;
    }
    // The full export writes under a fixed file name in the chosen folder.
    const QString file = run.out(QStringLiteral("Tarvane_Export.csv"));
    QCOMPARE(csvFiles(file), expected);
    // Exactly the written file is opened, and no message is shown.
    QCOMPARE(run.ui.opened, QStringList{file});
    QVERIFY(run.ui.messages.isEmpty());
}

// In the multiplayer tab each selected race yields its own CSV, and a "_results" CSV when the race
// has results. All are opened in shown order, each race's file followed by its results file.
void TestExportCommands::multiplayerCsvWritesAndOpensPairs()
{
    ExportRun run;
    run.view.tab = MainTab::Multiplayer;
    run.selectMpr(
        {QStringLiteral("one.mpr"), QStringLiteral("two.mpr"), QStringLiteral("three.mpr")});
    QVERIFY(QDir().mkpath(run.out(QString())));
    run.user = [&run](GridExportOptions &options) {
        options.setType(GridExportOptions::Type::Csv);
        // Passing the folder without its separator checks that the export adds one itself between
        // folder and file name.
        options.setFolder(run.out(QString()).chopped(1)); // without the separator
        return true;
    };
    QVERIFY(run.trigger(CommandId::ActGridExport));
    QVERIFY(run.exportResult);
    // The shown order is the reverse of the core's, whatever order the scan gave.
    QStringList expected;
    const std::vector<MprRow> &rows = run.appRoot->windowServices().lists.mprList().rows;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // chopped(4) removes ".mpr", so "one.mpr" becomes out/one.
        const QString base = run.out(it->file.chopped(4));
        expected << base + QStringLiteral(".csv");
        if (!it->results.empty())
            expected << base + QStringLiteral("_results.csv");
    }
    // Three races, two with results: 3 + 2 = 5 files.
    QCOMPARE(expected.size(), 5);
    QCOMPARE(run.ui.opened, expected);
    for (const QString &file : expected)
        QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(!QFile::exists(run.out(QStringLiteral("two_results.csv"))));
}

// In the multiplayer tab an empty selection is refused before the options window is shown. The
// trigger still reports true.
void TestExportCommands::multiplayerNeedsASelection()
{
    ExportRun run;
    run.view.tab = MainTab::Multiplayer;
    QVERIFY(run.trigger(CommandId::ActGridExport));
    QCOMPARE(run.exportWindows, 0);
    QCOMPARE(run.ui.messageTexts(),
             QStringList{QStringLiteral("Please select at least 1 replay to export.")});
}

// With the folder pointed at a directory that does not exist, the export reports failure, and only
// one error message naming the full target path is shown. Nothing is opened.
void TestExportCommands::failedWriteKeepsTheWindowOpen()
{
    ExportRun run;
    const QString missing = run.out(QStringLiteral("missing"));
    // The type is left untouched, and the expected ".html" name shows HTML is what the options
    // hold by default.
    run.user = [&missing](GridExportOptions &options) {
        options.setFolder(missing);
        return true;
    };
    QVERIFY(run.trigger(CommandId::ActGridExport));
    QVERIFY(!run.exportResult);
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    // The path in the message uses the platform's native separators.
    QVERIFY(run.ui.messages.first().text.startsWith(
        QStringLiteral("Could not write ") +
        QDir::toNativeSeparators(missing + QStringLiteral("/Tarvane_Export.html"))));
    QVERIFY(run.ui.opened.isEmpty());
}

// Each quick export command with its file name, the row choice it should pass to gridTable, and
// how the written file must begin.
void TestExportCommands::quickExportsPassTheirRowChoice_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onlySelected");
    QTest::addColumn<QByteArray>("start");

    // CSV asks only for the selected rows and writes quoted fields with CRLF line ends; HTML and
    // XML ask for every row.
    QTest::newRow("csv") << int(CommandId::ActGridExportCSV) << "grid.csv" << true
                         << QByteArray("\"File\"\r\n\"x.spr\"\r\n");
    QTest::newRow("html") << int(CommandId::ActGridExportHTML) << "grid.html" << false
                          << QByteArray("<!DOCTYPE html>");
    QTest::newRow("xml") << int(CommandId::ActGridExportXML) << "grid.xml" << false
                         << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// A quick export asks for a file name first, builds the grid table once for the current tab
// without expanding groups, and writes it.
void TestExportCommands::quickExportsPassTheirRowChoice()
{
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(bool, onlySelected);
    QFETCH(QByteArray, start);
    ExportRun run;
    // Ranks is used so the recorded tab shows the current tab is the one passed on.
    run.view.tab = MainTab::Ranks;
    const QString target = run.dir.filePath(name);
    run.ui.scriptedFileNames.enqueue(target);
    QVERIFY(run.trigger(CommandId(command)));
    QCOMPARE(run.gridCalls.size(), 1);
    QCOMPARE(run.gridCalls.first().tab, MainTab::Ranks);
    QCOMPARE(run.gridCalls.first().onlySelected, onlySelected);
    QVERIFY(!run.gridCalls.first().expandGroups);
    QVERIFY(readAll(target).startsWith(start));

    // Cancelled: nothing is asked of the grid.
    run.ui.scriptedFileNames.enqueue(QString());
    // An empty scripted name stands for a cancelled dialog. The unchanged call count shows the
    // table is only built after a name is chosen.
    QVERIFY(run.trigger(CommandId(command)));
    QCOMPARE(run.gridCalls.size(), 1);
}

// A chart export writes the HTML page and beside it a folder named after the page holding the
// chart picture, which the page refers to by a relative path.
void TestExportCommands::chartPageRefersToItsPicture()
{
    ExportRun run;
    // Setting the single-player tab to level 1 makes it a chart level. applyStartupEnabling then
    // brings the commands' enabling up to date with that.
    run.view.levels.insert(int(MainTab::SinglePlayer), 1);
    run.appRoot->applyStartupEnabling();
    const QString target = run.dir.filePath(QStringLiteral("trends.html"));
    run.ui.scriptedFileNames.enqueue(target);
    QVERIFY(run.trigger(CommandId::ActChartExportHTML));
    QVERIFY(run.ui.messages.isEmpty());
    // For trends.html the picture lands at trends.images/trends_0.png, next to the page.
    const QString picture = run.dir.filePath(QStringLiteral("trends.images/trends_0.png"));
    QCOMPARE(QImage(picture).size(), QSize(4, 3));
    QVERIFY(readAll(target).contains("<img src=\"trends.images/trends_0.png\""));
    QVERIFY(readAll(target).contains("<td>XFG</td>"));
}

// Another window's picture (PNG) or drawing (SVG): written as given under the chosen name, or the
// path and the reason told.
void TestExportCommands::picturesLandWholeOrSayWhy_data()
{
    // drawing selects exportDrawing (SVG) over exportPicture (PNG); bytes are what the other
    // window hands over.
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name"); // in the run's folder
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason"); // when not written; empty: any

    const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    QTest::newRow("drawing") << true << svg << "chart.svg" << true << QString();
    QTest::newRow("picture") << false << smallPng() << "chart.png" << true << QString();
    // Empty bytes stand for a drawing that could not be produced; the message must then give this
    // reason.
    QTest::newRow("drawing not drawn")
        << true << QByteArray() << "chart.svg" << false << "the picture could not be drawn";
    // The missing subfolder is not created, so the write fails; any reason text is accepted.
    QTest::newRow("drawing into a missing folder")
        << true << svg << "missing/chart.svg" << false << QString();
}

// Calls the controller directly, answers its save dialog with target, and checks either the exact
// bytes on disk or a single error whose text begins with the native path and the expected reason.
void TestExportCommands::picturesLandWholeOrSayWhy()
{
    QFETCH(bool, drawing);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    ExportRun run;
    const QString target = run.dir.filePath(name);
    run.ui.scriptedFileNames.enqueue(target);
    ExportController &exports = run.appRoot->windowServices().exports;
    if (drawing)
        exports.exportDrawing(bytes);
    else
        exports.exportPicture(bytes);
    // The name is taken even for empty bytes, so the dialog comes before the bytes are judged.
    QCOMPARE(run.ui.scriptedFileNames.size(), 0); // the file was asked for
    QCOMPARE(QFile::exists(target), written);
    if (written) {
        QVERIFY(run.ui.messages.isEmpty());
        QCOMPARE(readAll(target), bytes);
        return;
    }
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.messages.first().kind, MessageKind::Error);
    // Failure text has the form "Could not write <native path>: <reason>".
    const QString prefix = QStringLiteral("Could not write ") + QDir::toNativeSeparators(target) +
                           QStringLiteral(": ");
    QVERIFY2(run.ui.messages.first().text.startsWith(prefix + reason),
             qPrintable(run.ui.messages.first().text));
}

// Outside a chart level the chart export shows no dialog and writes nothing, on the Ranks tab and
// on the single-player tab at its default level.
void TestExportCommands::chartExportOnlyOnChartLevels()
{
    ExportRun run;
    for (MainTab tab : {MainTab::Ranks, MainTab::SinglePlayer}) {
        run.view.tab = tab;
        run.ui.scriptedFileNames.enqueue(run.dir.filePath(QStringLiteral("chart.html")));
        run.appRoot->windowServices().exports.actChartExportHTML();
        QVERIFY(!QFile::exists(run.dir.filePath(QStringLiteral("chart.html"))));
        // The queued name is still there, so no file dialog consumed it.
        QCOMPARE(run.ui.scriptedFileNames.size(), 1); // no dialog was shown
        // Cleared so each pass starts with exactly one queued name.
        run.ui.scriptedFileNames.clear();
    }
}

// The answer given to the open-in-browser question, and whether the page must then be opened.
void TestExportCommands::replayInfoPageAndTheQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("yes opens") << int(MessageButton::Yes) << true;
    QTest::newRow("no leaves it") << int(MessageButton::No) << false;
}

// Exports the info page of replay b and checks the question asked afterwards: Yes opens the
// written page, No opens nothing.
void TestExportCommands::replayInfoPageAndTheQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    ExportRun run;
    run.appRoot->windowServices().replayInfo.showReplayInfo(run.sprRowOf(QStringLiteral("b.spr")),
                                                            false);
    // Cleared so the comparison below sees only what the export adds.
    run.ui.messages.clear();
    const QString target = run.dir.filePath(QStringLiteral("info.html"));
    run.ui.scriptedFileNames.enqueue(target);
    // Answers are taken in order by the next question shown.
    run.ui.scriptedAnswers.enqueue(MessageButton(answer));
    QVERIFY(run.trigger(CommandId::ActReplayInfoExportHTML));
    QVERIFY(readAll(target).contains("/b.spr</td>"));
    QCOMPARE(run.ui.messageTexts(),
             QStringList{QStringLiteral("Grid exported. Open the file in your browser?")});
    // The page is opened only on a Yes answer.
    QCOMPARE(run.ui.opened, opened ? QStringList{target} : QStringList{});
}

QTEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"
