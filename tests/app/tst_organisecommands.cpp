// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayNotesController.h"
#include "app/TidyUpController.h"
#include "ops/NotesTable.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three laps of one car and track, the first the best, and one race; the replay commands run
// without a window, its questions answered from a script.
struct Run : AppRootRun
{
    // The data/spr folder of the game, with a trailing slash, so a file name can be appended
    // directly.
    QString spr;
    QList<QStringList> tidyShown; // the files each Tidy Up preview listed
    // What the Tidy Up hook answers; true lets the tidy go ahead.
    bool tidyAnswer = true;
    // The text the edit-note hook saves when the notes command runs.
    QString noteToWrite;

    // Writes three replays for one car and track; the value passed to split grows 30, 31, 32 in
    // the order one, two, three.
    Run()
        : AppRootRun([](const QString &game) {
              int seconds = 0;
              for (const char *name : {"one", "two", "three"}) {
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("Blackwood")
                      .car("XF GTI")
                      .username(name)
                      .bestLap(1)
                      .split(1, 1, 30 + seconds++, 0, 0)
                      .write(game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
              }
          })
    {
        spr = game + QStringLiteral("data/spr/");
        // Both hooks replace dialogs: the note hook saves noteToWrite through the given callback
        // and returns its result, and the Tidy Up hook records the files it lists.
        const WindowServices services = appRoot->windowServices();
        services.replayNotes.setEditNote(
            [this](const QString &, const ReplayNotesController::SaveNote &save) {
                return save(noteToWrite);
            });
        services.tidyUp.setAskTidy([this](const TidyPlan &plan, int) {
            tidyShown << plan.files;
            return tidyAnswer;
        });
        // The lists are built only once the hooks are in place, so rows exist before any select().
        buildLists();
    }

    // The rows are read from the live list each time, so they follow every rebuild.
    const std::vector<SprRow> &rows() const
    {
        return appRoot->windowServices().lists.sprList().rows;
    }
    // Maps names to rows through sprRowOf and sets them as the single-player selection, focused on
    // the first, or on -1 when the selection is empty.
    void select(const QStringList &files)
    {
        QList<int> indexes;
        for (const QString &file : files)
            indexes << sprRowOf(file);
        view.selections.insert(int(ListId::SinglePlayer), indexes);
        view.focused.insert(int(ListId::SinglePlayer), indexes.isEmpty() ? -1 : indexes.first());
    }
    bool trigger(CommandId id) { return appRoot->commands().trigger(id); }
    // Sorted, so comparisons do not depend on the order of the rows.
    QStringList favourites() const
    {
        QStringList files;
        for (const SprRow &row : rows()) {
            if (row.favourite)
                files << row.file;
        }
        files.sort();
        return files;
    }
    // What is really on disk in data/spr, sorted by name.
    QStringList files() const { return QDir(spr).entryList(QDir::Files, QDir::Name); }
};

} // namespace

class TestOrganiseCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_share;

private Q_SLOTS:
    void initTestCase()
    {
        // The trash of a test of its own.
        QVERIFY(m_share.isValid());
        qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
    }

    // Each test looks at a trash of its own.
    void init() { QVERIFY(QDir(m_share.filePath(QStringLiteral("Trash"))).removeRecursively()); }

    // As a star: a selection of favourites only is unmarked, any other is marked whole.
    void favouriteMarksOrUnmarksTheSelection_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("none marked") << QStringList{} << QStringList{"one.spr", "two.spr"}
                                     << QStringList{"one.spr", "two.spr"};
        QTest::newRow("some marked")
            << QStringList{"one.spr"} << QStringList{"one.spr", "three.spr"}
            << QStringList{"one.spr", "three.spr"};
        QTest::newRow("all marked") << QStringList{"one.spr", "two.spr"}
                                    << QStringList{"two.spr", "one.spr"} << QStringList{};
        QTest::newRow("others stay") << QStringList{"one.spr", "two.spr"} << QStringList{"two.spr"}
                                     << QStringList{"one.spr"};
    }

    // When before is not empty, those rows are marked first; the second trigger then sees a mixed
    // or fully marked selection.
    void favouriteMarksOrUnmarksTheSelection()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, selected);
        Run run;
        if (!before.isEmpty()) {
            run.select(before);
            QVERIFY(run.trigger(CommandId::ActReplayFavourite));
        }
        run.select(selected);
        QVERIFY(run.trigger(CommandId::ActReplayFavourite));
        QTEST(run.favourites(), "after");
        // Marking or unmarking shows no message.
        QVERIFY(run.ui.messages.isEmpty());
        // Kept with the notes: a rebuild reads them back.
        run.appRoot->windowServices().lists.rebuildAllLists();
        QTEST(run.favourites(), "after");
    }

    // The star is the contents': a replay renamed keeps it.
    void favouriteSurvivesARename()
    {
        Run run;
        run.select({QStringLiteral("two.spr")});
        QVERIFY(run.trigger(CommandId::ActReplayFavourite));
        // The rename happens behind the app's back; the rebuild must find the mark again for the
        // new name.
        QVERIFY(QFile::rename(run.spr + QStringLiteral("two.spr"),
                              run.spr + QStringLiteral("kept.spr")));
        run.appRoot->windowServices().lists.rebuildAllLists();
        QCOMPARE(run.favourites(), QStringList{"kept.spr"});
    }

    // Delete moves to the trash and keeps the note for a replay that comes back; Delete
    // Permanently says it cannot be restored.
    void deleteToTheTrashOrForGood()
    {
        Run run;
        run.select({QStringLiteral("one.spr")});
        run.noteToWrite = QStringLiteral("the line at the hairpin");
        // The note is written through the hook before the delete, so it exists when the file goes
        // to the trash.
        QVERIFY(run.trigger(CommandId::ActReplayNotes));
        // The delete confirmation is answered Yes.
        run.ui.scriptedAnswers.enqueue(MessageButton::Yes);
        QVERIFY(run.trigger(CommandId::ActReplayDelete));
        QCOMPARE(run.files(), (QStringList{"three.spr", "two.spr"}));
        QCOMPARE(run.ui.messageTexts().last(),
                 QStringLiteral("Really delete the selected files?\n\n1 replay file will be moved "
                                "to the trash: one.spr"));
        // Bringing the file back from the trash and rebuilding must show the note again.
        const QString trashed = m_share.filePath(QStringLiteral("Trash/files/one.spr"));
        QVERIFY(QFile::rename(trashed, run.spr + QStringLiteral("one.spr")));
        run.appRoot->windowServices().lists.rebuildAllLists();
        QVERIFY(run.rows()[size_t(run.sprRowOf(QStringLiteral("one.spr")))].notes);

        run.select({QStringLiteral("two.spr")});
        run.ui.scriptedAnswers.enqueue(MessageButton::Yes);
        // The permanent delete asks too, leaves nothing in the trash and drops the row, so
        // sprRowOf gives -1.
        QVERIFY(run.trigger(CommandId::ActReplayDeletePermanently));
        QVERIFY(run.ui.messageTexts().last().endsWith(
            QStringLiteral("They cannot be restored from the trash.")));
        QCOMPARE(run.files(), (QStringList{"one.spr", "three.spr"}));
        QVERIFY(!QFile::exists(m_share.filePath(QStringLiteral("Trash/files/two.spr"))));
        QCOMPARE(run.sprRowOf(QStringLiteral("two.spr")), -1);
    }

    // The best lap, the favourite and the noted replay stay; the window is shown what goes first.
    void tidyUpKeepsTheBestAndTheKept_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("go ahead") << true;
        QTest::newRow("cancelled") << false;
    }

    void tidyUpKeepsTheBestAndTheKept()
    {
        QFETCH(bool, answer);
        Run run;
        // With tidyKeepBest at 1, one.spr stays as the best lap and three.spr stays as a
        // favourite, so the preview lists only two.spr.
        run.appRoot->settings().application.tidyKeepBest = 1;
        QVERIFY(run.appRoot->commands().isEnabled(CommandId::ActReplayTidyUp));
        run.select({QStringLiteral("three.spr")});
        QVERIFY(run.trigger(CommandId::ActReplayFavourite));
        run.tidyAnswer = answer;
        QVERIFY(run.trigger(CommandId::ActReplayTidyUp));
        QCOMPARE(run.tidyShown, QList<QStringList>{QStringList{"two.spr"}});
        // two.spr keeps its row only when the tidy was cancelled.
        QCOMPARE(run.sprRowOf(QStringLiteral("two.spr")) >= 0, !answer);
        const QStringList left = answer ? QStringList{"one.spr", "three.spr"}
                                        : QStringList{"one.spr", "three.spr", "two.spr"};
        QCOMPARE(run.files(), left);
        QCOMPARE(QFile::exists(m_share.filePath(QStringLiteral("Trash/files/two.spr"))), answer);
        // Only a tidy that goes ahead shows a message; cancelling shows none.
        QCOMPARE(run.ui.messages.size(), answer ? 1 : 0);

        // With the note of the second, nothing is left to go.
        if (answer)
            return;
        // two.spr gets a note, so the second Tidy Up finds nothing to remove: no new preview is
        // recorded and the message says so.
        run.select({QStringLiteral("two.spr")});
        run.noteToWrite = QStringLiteral("kept for the start");
        QVERIFY(run.trigger(CommandId::ActReplayNotes));
        QVERIFY(run.trigger(CommandId::ActReplayTidyUp));
        QCOMPARE(run.tidyShown.size(), 1);
        QVERIFY(run.ui.messageTexts().last().startsWith(QStringLiteral("Nothing to tidy up")));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestOrganiseCommands)
#include "tst_organisecommands.moc"
