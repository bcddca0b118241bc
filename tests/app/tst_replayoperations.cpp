// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "app/ReplayFilesController.h"
#include "app/ReplayInfoController.h"
#include "app/ReplayNotesController.h"
#include "base/IniStore.h"
#include "ops/NotesTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An application root over a game folder of three single-player replays with their lists built: the
// replay commands run without a window, the notes and rename windows answered from a script.
struct Run : AppRootRun
{
    QString spr;
    QStringList notesShown;   // the note each notes window opened with
    QStringList notesToWrite; // what each window saves; empty: Cancel
    QStringList renameOffered;
    QList<QPair<ReplayFilesController::RenameStep, QString>> renameAnswers;

    Run()
        : AppRootRun([](const QString &game) {
              int lap = 0;
              for (const char *name : {"one", "two", "three"}) {
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("Blackwood")
                      .car("XF GTI")
                      .bestLap(++lap)
                      .split(1, 1, 30, 0, 0)
                      .write(game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
              }
          })
    {
        spr = game + QStringLiteral("data/spr/");
        appRoot->windowServices().replayNotes.setEditNote(
            [this](const QString &note, const ReplayNotesController::SaveNote &save) {
                notesShown << note;
                const QString text = notesToWrite.isEmpty() ? QString() : notesToWrite.takeFirst();
                return !text.isEmpty() && save(text);
            });
        appRoot->windowServices().replayFiles.setAskRename(
            [this](const QString &file, int, const ReplayFilesController::Rename &rename,
                   QString *newName) {
                renameOffered << file;
                const auto answer = renameAnswers.takeFirst();
                if (answer.first != ReplayFilesController::RenameStep::Renamed)
                    return answer.first;
                if (!rename(file, answer.second))
                    return ReplayFilesController::RenameStep::NotRenamed;
                *newName = answer.second;
                return ReplayFilesController::RenameStep::Renamed;
            });
        buildLists();
    }

    const std::vector<SprRow> &rows() const
    {
        return appRoot->windowServices().lists.sprList().rows;
    }
    int rowOf(const QString &file) const { return sprRowOf(file); }
    void select(const QStringList &files)
    {
        QList<int> indexes;
        for (const QString &file : files)
            indexes << rowOf(file);
        view.selections.insert(int(ListId::SinglePlayer), indexes);
        view.focused.insert(int(ListId::SinglePlayer), indexes.isEmpty() ? -1 : indexes.first());
    }
    bool trigger(CommandId id) { return appRoot->commands().trigger(id); }
    bool hasNote(const QString &file) const { return rows()[size_t(rowOf(file))].notes; }
    QString md5Of(const QString &file) const { return rows()[size_t(rowOf(file))].md5; }
    QString notesFile() const
    {
        return dir.filePath(QStringLiteral("config/.vnk/Tarvane/DB/")) + NotesTable::FileName;
    }
};

} // namespace

class TestReplayOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void notesRefuseAnUnclearSelection_data();
    void notesRefuseAnUnclearSelection();
    void noteIsWrittenShownAndRemoved();
    void deleteRemovesRowsAndTheirNotes();
    void renameWalk_data();
    void renameWalk();
    void renameOverAListedReplay();
    void replayInfo();
    void infoPanelFollowsNotesWrittenAndRemoved();
    void notesOfAnotherProgramAreFollowed();
    void heldNotesAreToldNotMovedAside();
};

void TestReplayOperations::notesRefuseAnUnclearSelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << false << "Please select a replay.";
    QTest::newRow("two") << QStringList{"one.spr", "two.spr"} << false
                         << "Please select only one replay.";
    QTest::newRow("file gone") << QStringList{"one.spr"} << true << "Replay file not found.";
}

void TestReplayOperations::notesRefuseAnUnclearSelection()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, removeFile);
    QFETCH(QString, message);
    Run run;
    run.select(selected);
    if (removeFile)
        QVERIFY(QFile::remove(run.spr + QStringLiteral("one.spr")));
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QCOMPARE(run.ui.messageTexts(), QStringList{message});
    QVERIFY(run.notesShown.isEmpty());
}

void TestReplayOperations::noteIsWrittenShownAndRemoved()
{
    Run run;
    CommandTable &commands = run.appRoot->commands();
    run.select({QStringLiteral("two.spr")});
    run.notesToWrite = {QStringLiteral("  brake later \n"), QString()};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QVERIFY(run.hasNote(QStringLiteral("two.spr")));
    QVERIFY(commands.isEnabled(CommandId::ActRemoveReplayNotes));
    // The next window opens with the stored text; Cancel changes nothing.
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QCOMPARE(run.notesShown, (QStringList{QString(), QStringLiteral("brake later")}));

    // A rebuild finds the note again by the file's contents.
    run.appRoot->windowServices().lists.rebuildAllLists();
    QVERIFY(run.hasNote(QStringLiteral("two.spr")));
    QVERIFY(!run.hasNote(QStringLiteral("one.spr")));

    run.select({QStringLiteral("two.spr")});
    run.ui.scriptedTaskAnswers.enqueue(1); // No
    QVERIFY(run.trigger(CommandId::ActRemoveReplayNotes));
    QVERIFY(run.hasNote(QStringLiteral("two.spr")));
    QCOMPARE(run.ui.taskDialogs.last().text,
             QStringLiteral("Really delete the notes for this replay?"));
    run.ui.scriptedTaskAnswers.enqueue(0); // Yes
    QVERIFY(run.trigger(CommandId::ActRemoveReplayNotes));
    QVERIFY(!run.hasNote(QStringLiteral("two.spr")));
    run.appRoot->windowServices().lists.rebuildAllLists();
    QVERIFY(!run.hasNote(QStringLiteral("two.spr")));
}

void TestReplayOperations::deleteRemovesRowsAndTheirNotes()
{
    Run run;
    for (const char *file : {"one.spr", "three.spr"}) {
        run.select({QLatin1String(file)});
        run.notesToWrite = {QStringLiteral("note")};
        QVERIFY(run.trigger(CommandId::ActReplayNotes));
    }
    run.select({QStringLiteral("three.spr"), QStringLiteral("one.spr")});
    run.ui.scriptedAnswers.enqueue(MessageButton::Yes);
    QSignalSpy rebuilt(&run.appRoot->windowServices().lists,
                       &ListRebuildController::sprListRebuilt);
    // A replay in the trash keeps its note; one deleted for good does not.
    QVERIFY(run.trigger(CommandId::ActReplayDeletePermanently));
    QCOMPARE(run.rows().size(), size_t(1));
    QCOMPARE(run.rows().front().file, QStringLiteral("two.spr"));
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(QDir(run.spr).entryList(QDir::Files), QStringList{"two.spr"});
    QCOMPARE(run.ui.statusText(StatusPanel::ReplayCounts),
             QStringLiteral("Replays: 1, (SPR: 1, MPR: 0)"));

    // Copies of the deleted replays come back without their notes.
    ReplayBuilder::spr()
        .version("0.7F")
        .track("Blackwood")
        .car("XF GTI")
        .bestLap(1)
        .split(1, 1, 30, 0, 0)
        .write(run.spr + QStringLiteral("one again.spr"));
    run.appRoot->windowServices().lists.rebuildAllLists();
    QVERIFY(!run.hasNote(QStringLiteral("one again.spr")));
}

void TestReplayOperations::renameWalk_data()
{
    using S = ReplayFilesController::RenameStep;
    QTest::addColumn<QList<int>>("steps"); // per offered replay
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("skip the second")
        << QList<int>{int(S::Renamed), int(S::NotRenamed), int(S::Renamed)}
        << QStringList{"one.spr", "two.spr", "three.spr"}
        << QStringList{"new one.spr", "two.spr", "new three.spr"};
    QTest::newRow("abort on the second")
        << QList<int>{int(S::Renamed), int(S::Aborted)} << QStringList{"one.spr", "two.spr"}
        << QStringList{"new one.spr", "two.spr", "three.spr"};
}

void TestReplayOperations::renameWalk()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, files);
    Run run;
    run.select({QStringLiteral("one.spr")});
    run.notesToWrite = {QStringLiteral("kept through the rename")};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));

    run.appRoot->commands().setEnabled(CommandId::ActReplayRename, true);
    run.select({QStringLiteral("one.spr"), QStringLiteral("two.spr"), QStringLiteral("three.spr")});
    for (int i = 0; i < steps.size(); ++i)
        run.renameAnswers.append({ReplayFilesController::RenameStep(steps.at(i)),
                                  QStringLiteral("new ") + offered.at(i)});
    QVERIFY(run.trigger(CommandId::ActReplayRename));
    QCOMPARE(run.renameOffered, offered);
    QStringList shown;
    for (const SprRow &row : run.rows())
        shown << row.file;
    shown.sort();
    files.sort();
    QCOMPARE(shown, files);
    QCOMPARE(QDir(run.spr).entryList(QDir::Files), files);
    QVERIFY(run.hasNote(QStringLiteral("new one.spr")));
    run.appRoot->windowServices().lists.rebuildAllLists();
    QVERIFY(run.hasNote(QStringLiteral("new one.spr")));
}

void TestReplayOperations::renameOverAListedReplay()
{
    using S = ReplayFilesController::RenameStep;
    Run run;
    run.appRoot->commands().setEnabled(CommandId::ActReplayRename, true);
    // The replaced row lies before the next one of the walk, whose place moves up.
    QVERIFY(run.rowOf(QStringLiteral("one.spr")) < run.rowOf(QStringLiteral("two.spr")));
    run.select({QStringLiteral("three.spr"), QStringLiteral("two.spr")});
    run.renameAnswers = {{S::Renamed, QStringLiteral("one.spr")},
                         {S::Renamed, QStringLiteral("new two.spr")}};
    run.ui.scriptedAnswers.enqueue(MessageButton::Yes);
    QSignalSpy changed(&run.appRoot->windowServices().lists,
                       &ListRebuildController::sprListRebuilt);
    QVERIFY(run.trigger(CommandId::ActReplayRename));
    QVERIFY(run.ui.messages.first().text.startsWith(
        QStringLiteral("Filename already exists. Overwrite?")));
    QCOMPARE(run.renameOffered, (QStringList{"three.spr", "two.spr"}));
    // One row per file at once, without waiting for a rescan.
    QStringList shown;
    for (const SprRow &row : run.rows())
        shown << row.file;
    shown.sort();
    QCOMPARE(shown, (QStringList{"new two.spr", "one.spr"}));
    QCOMPARE(QDir(run.spr).entryList(QDir::Files), shown);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(run.ui.statusText(StatusPanel::ReplayCounts),
             QStringLiteral("Replays: 2, (SPR: 2, MPR: 0)"));
}

void TestReplayOperations::replayInfo()
{
    Run run;
    QSignalSpy ready(&run.appRoot->windowServices().replayInfo,
                     &ReplayInfoController::replayInfoReady);
    run.select({QStringLiteral("two.spr")});
    run.notesToWrite = {QStringLiteral("a note")};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    run.appRoot->windowServices().replayInfo.showReplayInfo(run.rowOf(QStringLiteral("two.spr")),
                                                            true);
    QCOMPARE(ready.count(), 1);
    const auto rows = ready.first().at(0).value<QList<ReplayInfo::Row>>();
    QCOMPARE(rows.at(1).value, run.spr + QStringLiteral("two.spr"));
    QCOMPARE(rows.last().value, QStringLiteral("a note"));
    QCOMPARE(ready.first().at(1).toBool(), true);

    QVERIFY(QFile::remove(run.spr + QStringLiteral("one.spr")));
    run.appRoot->windowServices().replayInfo.showReplayInfo(run.rowOf(QStringLiteral("one.spr")),
                                                            true);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(run.ui.messageTexts().last(), QStringLiteral("Could not obtain replay information."));
}

void TestReplayOperations::infoPanelFollowsNotesWrittenAndRemoved()
{
    Run run;
    QSignalSpy refreshed(&run.appRoot->windowServices().replayInfo,
                         &ReplayInfoController::replayInfoRefreshed);
    const auto shownNote = [&refreshed] {
        return refreshed.last().at(0).value<QList<ReplayInfo::Row>>().last().value;
    };
    run.appRoot->windowServices().replayInfo.showReplayInfo(run.rowOf(QStringLiteral("two.spr")),
                                                            true);
    run.select({QStringLiteral("two.spr")});
    run.notesToWrite = {QStringLiteral("brake later")};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(shownNote(), QStringLiteral("brake later"));

    run.ui.scriptedTaskAnswers.enqueue(0); // Yes
    QVERIFY(run.trigger(CommandId::ActRemoveReplayNotes));
    QCOMPARE(refreshed.count(), 2);
    QCOMPARE(shownNote(), QString());
}

void TestReplayOperations::notesOfAnotherProgramAreFollowed()
{
    Run run;
    run.select({QStringLiteral("two.spr")});
    run.notesToWrite = {QStringLiteral("from the window")};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QSignalSpy refreshed(&run.appRoot->windowServices().replayInfo,
                         &ReplayInfoController::replayInfoRefreshed);
    run.appRoot->windowServices().replayInfo.showReplayInfo(run.rowOf(QStringLiteral("one.spr")),
                                                            true);

    NotesTable commandLine(run.notesFile());
    QVERIFY(commandLine.open());
    QVERIFY(commandLine.setNote(run.md5Of(QStringLiteral("two.spr")),
                                QStringLiteral("from the command line")));
    QVERIFY(commandLine.setNote(run.md5Of(QStringLiteral("one.spr")),
                                QStringLiteral("added meanwhile")));
    // The window opens with the stored note, not the one read before.
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QCOMPARE(run.notesShown.last(), QStringLiteral("from the command line"));
    QVERIFY(run.hasNote(QStringLiteral("one.spr")));
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(refreshed.last().at(0).value<QList<ReplayInfo::Row>>().last().value,
             QStringLiteral("added meanwhile"));

    // Without any command, the list and the panel follow a change of the file.
    QVERIFY(commandLine.removeNote(run.md5Of(QStringLiteral("one.spr"))));
    QTRY_VERIFY(!run.hasNote(QStringLiteral("one.spr")));
    QCOMPARE(refreshed.count(), 2);
    QCOMPARE(refreshed.last().at(0).value<QList<ReplayInfo::Row>>().last().value, QString());
    QVERIFY(run.hasNote(QStringLiteral("two.spr")));
    QVERIFY(run.ui.messages.isEmpty());
}

void TestReplayOperations::heldNotesAreToldNotMovedAside()
{
    Run run;
    run.select({QStringLiteral("two.spr")});
    run.notesToWrite = {QStringLiteral("kept")};
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(run.notesFile());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        run.notesToWrite = {QStringLiteral("not written")};
        QVERIFY(run.trigger(CommandId::ActReplayNotes));
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(holder);
    QCOMPARE(run.notesShown.size(), 1);
    QCOMPARE(run.ui.messageTexts(),
             QStringList{QStringLiteral("The replay notes cannot be read.\n") + run.notesFile() +
                         QStringLiteral(": the notes are in use by another program")});
    QCOMPARE(QDir(QFileInfo(run.notesFile()).path())
                 .entryList({NotesTable::FileName + QLatin1Char('*')}, QDir::Files),
             QStringList{NotesTable::FileName});
    // The notes stay in view, and open again once the other program is done.
    QVERIFY(run.hasNote(QStringLiteral("two.spr")));
    run.notesToWrite.clear();
    QVERIFY(run.trigger(CommandId::ActReplayNotes));
    QCOMPARE(run.notesShown.last(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestReplayOperations)
#include "tst_replayoperations.moc"
