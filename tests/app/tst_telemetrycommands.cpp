// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "RafBuilder.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/PreferencesController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayNotesController.h"
#include "app/TelemetryController.h"
#include "commands/CommandEnabling.h"
#include "replay/ReplayCacheStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A lap of the XF GTI on Blackwood driven straight at 50 m/s.
RafBuilder lap(int frames)
{
    // The frame count sets the lap's length; the tests expect the 300-frame lap to read as
    // 0:03.000 and the 320-frame one to be the slower.
    RafBuilder builder = RafBuilder::straightLap(50, frames);
    // Every lap gets the same header, so the rows differ only by their frames and file name.
    builder.trackCode("BL1").car("XF GTI").player("driver").version("0.7G");
    return builder;
}

// Two laps and a file cut short in the game's analyser folder, one single-player replay; the
// commands run on the Telemetry level without a window.
struct Run : AppRootRun
{
    // The game's RAF folder, ending in a slash, so file names can be appended to build paths.
    QString raf;
    // Text the scripted note editor saves; the notes test later searches the row for a word from
    // it.
    QString noteToWrite = QStringLiteral("braking too early");

    // The lambda fills the game folder before the app is built, so the first list build already
    // sees the three laps and the replay.
    Run()
        : AppRootRun([](const QString &game) {
              const QString folder = game + QStringLiteral("data/raf/");
              lap(300).write(folder + QStringLiteral("fast.raf"));
              lap(320).write(folder + QStringLiteral("slow.raf"));
              // The lap the tests expect to be flagged damaged and refused for traces.
              lap(300).truncate(1500).write(folder + QStringLiteral("cut.raf"));
              // The only single-player replay, so the single-player list has one row and row 0 is
              // always this replay.
              ReplayBuilder::spr()
                  .track("Blackwood")
                  .config(1)
                  .car("XF GTI")
                  .bestLap(1)
                  .split(1, 0, 3, 0, 0)
                  .write(game + QStringLiteral("data/spr/replay.spr"));
          })
    {
        raf = game + QStringLiteral("data/raf/");
        const WindowServices services = appRoot->windowServices();
        // Stands in for the note editor: instead of asking, it saves noteToWrite at once, and the
        // save's result is what the notes command gets back.
        services.replayNotes.setEditNote(
            [this](const QString &, const ReplayNotesController::SaveNote &save) {
                return save(noteToWrite);
            });
        // Rows must exist before rowOf and select can find any lap.
        buildLists();
        // Puts the single-player tab on its telemetry level, so the row commands act on the RAF
        // list; the narrowing test sets it back to 0.
        view.levels.insert(int(MainTab::SinglePlayer), CommandEnabling::SprTelemetry);
    }
    ListRebuildController &lists() { return appRoot->windowServices().lists; }
    // Linear search by file name; -1 means the lap has no row, which the tests use to prove a file
    // was removed.
    int rowOf(const QString &file)
    {
        const std::vector<RafRow> &rows = lists().rafRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == file)
                return int(i);
        }
        return -1;
    }
    // A missing file turns -1 into a huge index, so at() throws instead of returning a wrong row.
    const RafRow &row(const QString &file) { return lists().rafRows().at(size_t(rowOf(file))); }
    // The order of the names is kept as the selection order, which the traces test relies on;
    // focus goes to the first pick, or -1 when nothing is picked.
    void select(const QStringList &files)
    {
        QList<int> indexes;
        for (const QString &file : files)
            indexes << rowOf(file);
        view.selections.insert(int(ListId::Telemetry), indexes);
        view.focused.insert(int(ListId::Telemetry), indexes.isEmpty() ? -1 : indexes.first());
    }
    // Enabling first means a test checks what the command does, not whether the enabling rules
    // allow it; the result is whatever trigger reports.
    bool trigger(CommandId id)
    {
        appRoot->commands().setEnabled(id, true);
        return appRoot->commands().trigger(id);
    }
    // Files only, sorted by name, so comparisons against literal lists do not depend on the
    // directory's own order.
    QStringList files() const { return QDir(raf).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// The commands on the rows of the Telemetry level act on the RAF laps and their files, never on
// the single-player replays behind the level.
class TestTelemetryCommands : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user's data home, so the trash used by delete lands inside this folder.
    QTemporaryDir m_share;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_share.isValid());
        // Set once before any Run is built, so every app in this test case trashes into m_share.
        qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
    }

    void lapsAreListedWithTheDamagedOne()
    {
        Run run;
        // Three rows: both good laps and the cut one, which is listed rather than skipped.
        QCOMPARE(int(run.lists().rafRows().size()), 3);
        QVERIFY(run.row(QStringLiteral("cut.raf")).damaged());
        QVERIFY(!run.row(QStringLiteral("fast.raf")).damaged());
        QCOMPARE(run.row(QStringLiteral("fast.raf")).lapTime, QStringLiteral("0:03.000"));
        // A new lap comes with the next scan of the single-player list.
        lap(310).write(run.raf + QStringLiteral("new.raf"));
        // Rebuilding the single-player list rescans the RAF folder as well.
        run.lists().rebuildSPRList();
        QVERIFY(run.rowOf(QStringLiteral("new.raf")) >= 0);
    }

    void notesAndFavouritesMarkTheLap()
    {
        Run run;
        run.select({QStringLiteral("slow.raf")});
        // The note is saved by the scripted editor set up in Run, with no dialog.
        QVERIFY(run.trigger(CommandId::ActReplayNotes));
        QVERIFY(run.trigger(CommandId::ActReplayFavourite));
        QVERIFY2(run.ui.messages.isEmpty(), qPrintable(run.ui.messageTexts().join('\n')));
        QVERIFY(run.row(QStringLiteral("slow.raf")).notes);
        QVERIFY(run.row(QStringLiteral("slow.raf")).favourite);
        QVERIFY(!run.row(QStringLiteral("fast.raf")).favourite);
        // The replay row stays untouched, so the marks went to the lap and not to the replay.
        QVERIFY(!run.lists().sprList().rows.front().favourite);
        QVERIFY(!run.lists().sprList().rows.front().notes);
        // Kept with the notes by the lap's fingerprint: a rebuild reads them back, and the search
        // finds the note's words.
        run.lists().rebuildSPRList();
        QVERIFY(run.row(QStringLiteral("slow.raf")).favourite);
        QVERIFY(run.row(QStringLiteral("slow.raf")).searchText.contains(QStringLiteral("braking")));
    }

    void deleteAndRenameMoveTheLapsFile()
    {
        Run run;
        run.select({QStringLiteral("slow.raf")});
        // Answers the delete confirmation; without it the command would have no reply to read.
        run.ui.scriptedAnswers.enqueue(MessageButton::Yes);
        QVERIFY(run.trigger(CommandId::ActReplayDelete));
        QCOMPARE(run.files(), (QStringList{"cut.raf", "fast.raf"}));
        // Deleted laps go to the trash under m_share rather than being removed.
        QVERIFY(QFile::exists(m_share.filePath(QStringLiteral("Trash/files/slow.raf"))));
        QCOMPARE(run.rowOf(QStringLiteral("slow.raf")), -1);
        QCOMPARE(int(run.lists().sprList().rows.size()), 1);
        // The replay file is left in place when a lap is deleted.
        QVERIFY(QFile::exists(run.game + QStringLiteral("data/spr/replay.spr")));

        // The hook sets the new name and calls rename with the old and new names itself, mapping
        // its success to the step the controller expects.
        run.appRoot->windowServices().replayFiles.setAskRename(
            [](const QString &, int, const ReplayFilesController::Rename &rename,
               QString *newName) {
                *newName = QStringLiteral("best.raf");
                return rename(QStringLiteral("fast.raf"), *newName)
                           ? ReplayFilesController::RenameStep::Renamed
                           : ReplayFilesController::RenameStep::NotRenamed;
            });
        run.select({QStringLiteral("fast.raf")});
        QVERIFY(run.trigger(CommandId::ActReplayRename));
        QCOMPARE(run.files(), (QStringList{"best.raf", "cut.raf"}));
        const RafRow &renamed = run.row(QStringLiteral("best.raf"));
        // The row's path follows the new name, not only its file field.
        QCOMPARE(renamed.path, run.raf + QStringLiteral("best.raf"));
    }

    void clearingTheSinglePlayerCacheClearsTheLaps()
    {
        Run run;
        // Each call opens a fresh cache on the app's database folder, so the count is what is
        // stored on disk and not what is held in memory.
        const auto cachedLaps = [&run] {
            RafCache stored(run.appRoot->dataFolder() + QStringLiteral("DB/"));
            stored.table().open();
            return stored.table().rowCount();
        };
        // All three laps are cached, the damaged one included.
        QCOMPARE(cachedLaps(), 3);
        PreferencesController &preferences = run.appRoot->windowServices().preferences;
        // Queued so the clear's prompt gets an answer instead of blocking the test.
        run.ui.scriptedTaskAnswers.enqueue(0);
        QVERIFY(preferences.clearCache(CacheKind::SinglePlayer));
        QVERIFY(!preferences.cacheHasRecords(CacheKind::SinglePlayer));
        // Clearing the single-player cache empties the lap cache too.
        QCOMPARE(cachedLaps(), 0);
    }

    void tracesReadTheSelectedLapsAndRefuseADamagedOne()
    {
        Run run;
        // Counts tracesReady emissions, so a refused request shows as no emission at all.
        QSignalSpy ready(&run.appRoot->windowServices().telemetry,
                         &TelemetryController::tracesReady);
        run.select({QStringLiteral("slow.raf"), QStringLiteral("fast.raf")});
        QVERIFY(run.trigger(CommandId::ActTelemetryTraces));
        QCOMPARE(ready.size(), 1);
        const auto traces = ready.takeFirst().at(0).value<TelemetryController::Traces>();
        QCOMPARE(int(traces.laps.size()), 2);
        // In the order picked: the first is the one the other is timed against.
        QCOMPARE(traces.laps[0].name, QStringLiteral("slow.raf"));
        // All 320 frames of the slow lap come through, so the whole file was read.
        QCOMPARE(int(traces.laps[0].lap.frames.size()), 320);

        run.select({QStringLiteral("fast.raf"), QStringLiteral("cut.raf")});
        QVERIFY(run.trigger(CommandId::ActTelemetryTraces));
        // One damaged lap in the pick stops the whole request; the good lap is not sent alone.
        QCOMPARE(ready.size(), 0);
        // The error names the damaged file followed by its reason.
        QVERIFY2(run.ui.messageTexts().last().contains(QStringLiteral("cut.raf: ")),
                 qPrintable(run.ui.messageTexts().last()));
    }

    void aReplayNarrowsTheLevelToItsCarAndTrack()
    {
        Run run;
        QSignalSpy requested(&run.appRoot->windowServices().telemetry,
                             &TelemetryController::telemetryRequested);
        // Level 0 shows the replays, so the command acts on the single-player list instead of the
        // laps.
        run.view.levels.insert(int(MainTab::SinglePlayer), 0);
        run.view.selections.insert(int(ListId::SinglePlayer), {0});
        run.view.focused.insert(int(ListId::SinglePlayer), 0);
        QVERIFY(run.trigger(CommandId::ActReplayTelemetry));
        QCOMPARE(requested.size(), 1);
        // The filter is built from the replay's own car and track, not from any RAF lap.
        QCOMPARE(requested.first().at(0).toString(), QStringLiteral("XFG BL1"));
    }
};

QTEST_GUILESS_MAIN(TestTelemetryCommands)
#include "tst_telemetrycommands.moc"
