// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/ProgressController.h"
#include "base/IniStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// An application root over a game folder of three single-player replays, two of one car and track,
// with its lists built: the command handlers run without a window.
struct Run : AppRootRun
{
    // one and two are XF GTI replays, other is an XR GT, all at Blackwood with the same 30-second
    // split, so one and two share a car and track and other does not.
    Run()
        : AppRootRun([](const QString &game) {
              for (const char *name : {"one", "two", "other"}) {
                  // qstrcmp compares the text; comparing the pointers to a literal would not be
                  // reliable.
                  const bool other = qstrcmp(name, "other") == 0;
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("Blackwood")
                      .car(other ? "XR GT" : "XF GTI")
                      .bestLap(1)
                      .split(1, 1, 30, 0, 0)
                      .write(game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
              }
          })
    {
        // The lists are built so rowOf can find each file's row.
        appRoot->windowServices().lists.rebuildAllLists();
    }

    // Row of the named file in the single-player list, as sprRowOf gives it.
    int rowOf(const QString &file) const { return sprRowOf(file); }
};

} // namespace

class TestControllers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lapCompareChecksTheViewSelection_data();
    void lapCompareChecksTheViewSelection();
    void progressChartsOneSelectedReplaysCarAndTrack();
    void calculateOnlyMeRebuildsTheLists();
    void helpAndLinksComeFromTheProgramData();
};

void TestControllers::lapCompareChecksTheViewSelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message"); // empty: nothing said

    const QString tooFew = QStringLiteral("Please select at least 2 replays to compare.");
    QTest::newRow("nothing selected") << QStringList() << tooFew;
    QTest::newRow("one replay") << QStringList{"one.spr"} << tooFew;
    // The two are given out of list order; the check still expects no message.
    QTest::newRow("same car and track") << QStringList{"two.spr", "one.spr"} << QString();
    QTest::newRow("another car")
        << QStringList{"one.spr", "other.spr"}
        << QStringLiteral("Please select replays with the same car and track for comparison.");
}

void TestControllers::lapCompareChecksTheViewSelection()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    Run run;
    QCOMPARE(run.appRoot->windowServices().lists.sprList().rows.size(), size_t(3));
    QList<int> rows;
    for (const QString &file : selected)
        rows.append(run.rowOf(file));
    run.view.selections.insert(int(ListId::SinglePlayer), rows);
    // Messages from building the run are dropped so only the handler's message is compared.
    run.ui.messages.clear();

    // The command starts disabled; what its handler does is tested all the same.
    run.appRoot->commands().setEnabled(CommandId::ActToolsLapCompare, true);
    // The trigger succeeds in every case; only the message differs.
    QVERIFY(run.appRoot->commands().trigger(CommandId::ActToolsLapCompare));
    QCOMPARE(run.ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestControllers::progressChartsOneSelectedReplaysCarAndTrack()
{
    Run run;
    ProgressController &controller = run.appRoot->windowServices().progress;
    QList<LapProgress> ready;
    QList<LapProgress> changed;
    connect(&controller, &ProgressController::progressReady,
            [&ready](const LapProgress &progress) { ready.append(progress); });
    connect(&controller, &ProgressController::progressChanged,
            [&changed](const LapProgress &progress) { changed.append(progress); });
    CommandTable &commands = run.appRoot->commands();
    // The command starts disabled; what its handler does is tested all the same.
    commands.setEnabled(CommandId::ActReplayProgress, true);
    const auto select = [&run](const QStringList &files) {
        QList<int> rows;
        for (const QString &file : files)
            rows.append(run.rowOf(file));
        run.view.selections.insert(int(ListId::SinglePlayer), rows);
    };

    // Only one replay names a car and track to chart.
    for (const QStringList &files : {QStringList(), QStringList{"one.spr", "two.spr"}}) {
        select(files);
        QVERIFY(commands.trigger(CommandId::ActReplayProgress));
        QVERIFY(ready.isEmpty());
    }
    select({"two.spr"});
    QVERIFY(commands.trigger(CommandId::ActReplayProgress));
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.first().car, QStringLiteral("XF GTI"));
    // Two points: one.spr and two.spr share the car and track, other.spr is left out.
    QCOMPARE(ready.first().points.size(), size_t(2));

    // The shown chart follows the list; a closed one does not.
    run.appRoot->windowServices().lists.removeSprRows({run.rowOf(QStringLiteral("one.spr"))});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().points.size(), size_t(1));
    QCOMPARE(changed.first().points.front().file, QStringLiteral("two.spr"));
    // Once the chart is closed, a full rebuild sends no further change, so the count stays at 1.
    controller.progressClosed();
    run.appRoot->windowServices().lists.rebuildAllLists();
    QCOMPARE(changed.size(), 1);
}

void TestControllers::calculateOnlyMeRebuildsTheLists()
{
    Run run;
    CommandTable &commands = run.appRoot->commands();
    QSignalSpy spr(&run.appRoot->windowServices().lists, &ListRebuildController::sprListRebuilt);
    QSignalSpy mpr(&run.appRoot->windowServices().lists, &ListRebuildController::mprListRebuilt);
    // The starting value is read first so the toggle is checked whichever way the setting begins.
    const bool before = run.appRoot->settings().chartTrends.calculateOnlyMe;
    QVERIFY(commands.trigger(CommandId::ActChartCalculateOnlyMe));
    QCOMPARE(run.appRoot->settings().chartTrends.calculateOnlyMe, !before);
    QCOMPARE(commands.isChecked(CommandId::ActChartCalculateOnlyMe), !before);
    // One rebuild of each list follows the toggle, and the busy depth ends back at 0.
    QCOMPARE(spr.count(), 1);
    QCOMPARE(mpr.count(), 1);
    QCOMPARE(run.ui.busyDepth, 0);
}

void TestControllers::helpAndLinksComeFromTheProgramData()
{
    // The build stages data/ beside the programs; the application root finds it there.
    Run run;
    CommandTable &commands = run.appRoot->commands();
    run.ui.messages.clear();
    QVERIFY(commands.trigger(CommandId::ActHelp));
    QVERIFY(commands.trigger(CommandId::ActLinksLFSWorld));
    QVERIFY(run.ui.messages.isEmpty());
    QCOMPARE(run.ui.opened.size(), 2);
    // TARVANE_BINARY_DIR is a compile definition; the opened URL is turned back into a local path
    // to compare with the staged help file.
    QCOMPARE(QUrl(run.ui.opened[0]).toLocalFile(),
             QStringLiteral(TARVANE_BINARY_DIR "/data/help/index.html"));
    // The LFSWorld link opens as a web address, not a file.
    QCOMPARE(run.ui.opened[1], QStringLiteral("https://www.lfsworld.net/"));
    // The VNK link command is kept hidden.
    QVERIFY(!commands.isVisible(CommandId::ActLinksVNK));
}

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestControllers)
#include "tst_controllers.moc"
