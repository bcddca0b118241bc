// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"
#include "ops/NotesTable.h"
#include "ops/ReplayFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Gives each test fingerprint a distinct 32-character key by zero-padding n in decimal, so md5(5)
// is 31 zeros followed by 5. Keys that differ only by n make it easy to check which notes were
// removed.
QString md5(int n)
{
    return QStringLiteral("%1").arg(n, 32, 10, QLatin1Char('0'));
}

} // namespace

// QTest runs every private slot as a test. A slot ending in _data supplies rows for the slot of
// the same name, and init runs before each test, so no test sees another's files.
class TestReplayFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void deleteRemovesRowsAndNotesOfDeletedFiles();
    void trashedFilesAreRestorableByName();
    void trashKeepsNotesAndStars();
    void fileTheTrashCannotTakeIsAskedFor_data();
    void fileTheTrashCannotTakeIsAskedFor();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void multiplayerDeleteLeavesNotes();
    void renameEnabling_data();
    void renameEnabling();
    void renameKeepsContents();
    void renameTakesTheOldNameAsListed();
    void renameOntoExistingFile_data();
    void renameOntoExistingFile();
    void failedReplaceKeepsTarget();
    void caseOnlyRename();
    void refusedNames_data();
    void refusedNames();

private:
    // Recreated in init, so each test gets a new empty directory and the previous one is removed
    // when the pointer is replaced. The notes file and the spr folder both live here.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // Lives for the whole test case and serves as XDG_DATA_HOME, so trashed files land in its
    // Trash folder, where trashedFilesAreRestorableByName looks for them.
    QTemporaryDir m_share;
};

void TestReplayFiles::initTestCase()
{
    // The trash of a test of its own.
    QVERIFY(m_share.isValid());
    // Set once before any test, so the trash is found under m_share.
    // fileTheTrashCannotTakeIsAskedFor points this variable elsewhere for a while and then sets it
    // back to this path.
    qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
}

void TestReplayFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The trailing slash matters: every path in the tests is m_folder plus a bare name, joined by
    // plain concatenation.
    m_folder = m_dir->path() + QStringLiteral("/spr/");
    QVERIFY(QDir().mkpath(m_folder));
}

void TestReplayFiles::deleteRemovesRowsAndNotesOfDeletedFiles()
{
    NotesTable notes(m_dir->filePath(QStringLiteral("SPRNotes.dat")));
    QVERIFY(notes.open());
    // Six notes, md5(0) to md5(5). md5(4) belongs to no requested file, so it must survive
    // whatever happens.
    for (int n = 0; n < 6; ++n)
        QVERIFY(notes.setNote(md5(n), QStringLiteral("note %1").arg(n)));
    writeFile(m_folder + QStringLiteral("a.spr"), "a");
    writeFile(m_folder + QStringLiteral("c.spr"), "c");
    writeFile(m_folder + QStringLiteral("e.spr"), "e");
    // A folder in place of the file: it cannot be deleted as a replay, whoever runs the test.
    QVERIFY(QDir().mkpath(m_folder + QStringLiteral("stuck.spr/inner")));
    FakeUserInterface ui;
    // The one scripted answer confirms the deletion question. Without it nothing would be deleted.
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    QStringList logged;
    // Names and fingerprints pair by index: e.spr with md5(5), missing.spr with md5(1), stuck.spr
    // with md5(2), a.spr with md5(0), c.spr with md5(3). The lambda records each path it is
    // handed.
    ReplayFiles::DeleteRequest request{m_folder,
                                       {"e.spr", "missing.spr", "stuck.spr", "a.spr", "c.spr"},
                                       {md5(5), md5(1), md5(2), md5(0), md5(3)},
                                       &notes,
                                       [&logged](const QString &path) { logged << path; },
                                       ReplayFiles::DeleteMode::Permanently};

    const QList<int> removed = ReplayFiles::deleteReplays(ui, request);

    // Indices 0, 1, 3 and 4 count as removed, including missing.spr, which was already absent.
    // Only index 2, the folder, stays.
    QCOMPARE(removed, (QList<int>{0, 1, 3, 4}));
    for (const char *name : {"a.spr", "c.spr", "e.spr"})
        QVERIFY(!QFile::exists(m_folder + QLatin1String(name)));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("stuck.spr")).isDir());
    // Three notes went wherever they lay; the missing file's and the stuck file's stay.
    QCOMPARE(notes.fingerprintsWithNotes(), (QSet<QString>{md5(1), md5(2), md5(4)}));
    // The callback ran once per removed index, the missing file included.
    QCOMPARE(logged.size(), 4);
    // Two messages: the confirmation question, then one error naming the stuck path followed by ":
    // ". A file that was already gone is not reported as a failure.
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages.last().kind, MessageKind::Error);
    QVERIFY(ui.messages.last().text.contains(m_folder + QStringLiteral("stuck.spr: ")));
    QVERIFY(!ui.messages.last().text.contains(QStringLiteral("missing.spr")));
}

// Each row gives the names selected, the scripted answer and the one message expected. One name is
// spelt out in the question; several give only a count. Permanent deletion adds the line about the
// trash.
void TestReplayFiles::deleteAsksFirst_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QString>("message");
    // With nothing selected, only a notice is shown. No question is asked, so the scripted Yes is
    // never used and nothing is deleted.
    QTest::newRow("nothing selected")
        << QStringList() << MessageButton::Yes << "Please select at least 1 replay to delete.";
    QTest::newRow("answered No, one file")
        << QStringList{"a.spr"} << MessageButton::No
        << "Really delete the selected files?\n\n1 replay file will be moved to the trash: a.spr";
    QTest::newRow("answered No, three files")
        << QStringList{"a.spr", "b.spr", "c.spr"} << MessageButton::No
        << "Really delete the selected files?\n\n3 replay files will be moved to the trash.";
    // None, like No, is not Yes, so a.spr must still exist after this row.
    QTest::newRow("for good, one file")
        << QStringList{"a.spr"} << MessageButton::None
        << "Really delete the selected files permanently?\n\n1 replay file will be deleted: "
           "a.spr\n\nThey cannot be restored from the trash.";
    QTest::newRow("for good, two files")
        << QStringList{"a.spr", "b.spr"} << MessageButton::No
        << "Really delete the selected files permanently?\n\n2 replay files will be deleted."
           "\n\nThey cannot be restored from the trash.";
}

void TestReplayFiles::deleteAsksFirst()
{
    QFETCH(QStringList, names);
    QFETCH(MessageButton, answer);
    QFETCH(QString, message);
    writeFile(m_folder + QStringLiteral("a.spr"), "a");
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(answer);
    // The mode comes from the row's tag. Rows meant for permanent deletion must keep the "for
    // good" prefix, or they would run as trash deletions.
    const ReplayFiles::DeleteMode mode = QByteArray(QTest::currentDataTag()).startsWith("for good")
                                             ? ReplayFiles::DeleteMode::Permanently
                                             : ReplayFiles::DeleteMode::ToTrash;
    // The request has no fingerprints, a null notes table and no callback. Each row either selects
    // nothing or declines, so the result must be empty.
    QVERIFY(ReplayFiles::deleteReplays(ui, {m_folder, names, {}, nullptr, {}, mode}).isEmpty());
    // Exactly one message appears: the question or the notice, with nothing after it.
    QCOMPARE(ui.messageTexts(), QStringList{message});
    // a.spr is the only file made. Rows naming b.spr or c.spr still only show the question,
    // because the answer is not Yes.
    QVERIFY(QFile::exists(m_folder + QStringLiteral("a.spr")));
}

void TestReplayFiles::multiplayerDeleteLeavesNotes()
{
    const QString notesFile = m_dir->filePath(QStringLiteral("SPRNotes.dat"));
    {
        NotesTable notes(notesFile);
        QVERIFY(notes.open());
        QVERIFY(notes.setNote(md5(7), QStringLiteral("kept")));
    }
    const QByteArray before = readAll(notesFile);
    writeFile(m_folder + QStringLiteral("race.mpr"), "r");
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    // An .mpr file is deleted with md5(7) given, but with no notes table. The deletion must go
    // ahead without any table to update.
    QCOMPARE(ReplayFiles::deleteReplays(ui, {m_folder, {"race.mpr"}, {md5(7)}, nullptr, {}}),
             QList<int>{0});
    // Byte-for-byte the same file: deleting the multiplayer replay left its note untouched.
    QCOMPARE(readAll(notesFile), before);
}

// A file manager restores a trashed file by its entry: files/<name>, and info/<name>.trashinfo
// with the path it came from. Two files of one name get two entries.
void TestReplayFiles::trashedFilesAreRestorableByName()
{
    // A second folder holding a file with the same name, so the two trash entries must not
    // collide.
    const QString other = m_dir->filePath(QStringLiteral("mpr/"));
    writeFile(m_folder + QStringLiteral("lap one.spr"), "first");
    writeFile(other + QStringLiteral("lap one.spr"), "second");
    FakeUserInterface ui;
    // Each file is discarded in its own call. The second call must choose a new entry name,
    // because the first "lap one.spr" is already in the trash.
    for (const QString &folder : {m_folder, other}) {
        const QList<ReplayFiles::DeleteResult> results = ReplayFiles::discardFiles(
            ui, folder, {QStringLiteral("lap one.spr")}, ReplayFiles::DeleteMode::ToTrash, {});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().state, ReplayFiles::DeleteState::Deleted);
        QVERIFY(results.first().trashed);
    }
    // Moving to the trash asked nothing and reported nothing.
    QVERIFY(ui.messages.isEmpty());

    const QDir trash(m_share.filePath(QStringLiteral("Trash")));
    const QStringList infos =
        QDir(trash.filePath(QStringLiteral("info"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(infos.size(), 2);
    QSet<QString> restored;
    for (const QString &info : infos) {
        // An info entry's name minus ".trashinfo" is the name of its file under files/, which may
        // differ from "lap one.spr" for the second entry.
        const QString name = info.chopped(int(qstrlen(".trashinfo")));
        const QStringList lines =
            QString::fromUtf8(readAll(trash.filePath(QStringLiteral("info/") + info)))
                .split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("[Trash Info]"));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("Path=")));
        // The path is stored percent-encoded, so the space in "lap one.spr" must be decoded before
        // the path can be used.
        const QString original = QUrl::fromPercentEncoding(lines.value(1).mid(5).toUtf8());
        QVERIFY(lines.value(2).startsWith(QStringLiteral("DeletionDate=")));
        // The original place must be empty, otherwise restoring would overwrite a file.
        QVERIFY(!QFile::exists(original));
        QVERIFY(QFile::rename(trash.filePath(QStringLiteral("files/") + name), original));
        // Pairing content with path checks that each file comes back to its own folder. A set is
        // used because the order of the info entries is not fixed.
        restored.insert(QString::fromUtf8(readAll(original)) + QLatin1Char(' ') + original);
    }
    QCOMPARE(restored, (QSet<QString>{"first " + m_folder + "lap one.spr",
                                      "second " + other + "lap one.spr"}));
}

// A trashed replay may come back: its note and its star wait for it. Deleted for good, they go.
void TestReplayFiles::trashKeepsNotesAndStars()
{
    NotesTable notes(m_dir->filePath(QStringLiteral("SPRNotes.dat")));
    QVERIFY(notes.open());
    for (int n = 0; n < 2; ++n) {
        QVERIFY(notes.setNote(md5(n), QStringLiteral("note")));
        // The file gets both a note and a favourite flag, so both can be checked after deletion.
        QVERIFY(notes.setFavourite(md5(n), 1, true));
        writeFile(m_folder + QStringLiteral("%1.spr").arg(n), "x");
    }
    FakeUserInterface ui;
    // One Yes for each deleteReplays call below, since each asks its own question.
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    // This call gives no mode, and its notes survive. The call after it passes Permanently, and
    // its notes go.
    QCOMPARE(ReplayFiles::deleteReplays(ui, {m_folder, {"0.spr"}, {md5(0)}, &notes, {}}),
             QList<int>{0});
    QCOMPARE(
        ReplayFiles::deleteReplays(
            ui, {m_folder, {"1.spr"}, {md5(1)}, &notes, {}, ReplayFiles::DeleteMode::Permanently}),
        QList<int>{0});
    QVERIFY(notes.hasNote(md5(0)) && notes.isFavourite(md5(0)));
    QVERIFY(!notes.hasNote(md5(1)) && !notes.isFavourite(md5(1)));
    QCOMPARE(ui.messages.size(), 2); // the two questions
}

// Where the trash cannot take a file, the user is asked, with the path and the reason, before it
// is deleted for good; a file left stays with its row.
void TestReplayFiles::fileTheTrashCannotTakeIsAskedFor_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << int(MessageButton::Yes) << true;
    QTest::newRow("no") << int(MessageButton::No) << false;
}

// Two files must both fail to reach the trash, and the second answer decides whether they are
// deleted anyway.
void TestReplayFiles::fileTheTrashCannotTakeIsAskedFor()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    writeFile(m_folder + QStringLiteral("a.spr"), "a");
    writeFile(m_folder + QStringLiteral("b.spr"), "b");
    // A regular file used as XDG_DATA_HOME: no Trash folder can be made beneath it, so every move
    // to the trash fails.
    const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
    writeFile(blocked, "no folder can be made under a file");
    qputenv("XDG_DATA_HOME", blocked.toUtf8());
    FakeUserInterface ui;
    // The first Yes confirms the deletion. The second entry answers the question about the files
    // the trash refused.
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    ui.scriptedAnswers.enqueue(MessageButton(answer));
    const QList<int> removed =
        ReplayFiles::deleteReplays(ui, {m_folder, {"a.spr", "b.spr"}, {}, nullptr, {}});
    // Set back before any check, because a failed QCOMPARE returns at once and would leave the
    // blocked path for every later test.
    qputenv("XDG_DATA_HOME", m_share.path().toUtf8());
    // All or nothing: the answer decides for both files, and a declined file keeps its row.
    QCOMPARE(removed, deleted ? (QList<int>{0, 1}) : QList<int>{});
    QCOMPARE(QFile::exists(m_folder + QStringLiteral("a.spr")), !deleted);
    QCOMPARE(QFile::exists(m_folder + QStringLiteral("b.spr")), !deleted);
    QCOMPARE(ui.messages.size(), 2);
    const QString question = ui.messages.last().text;
    // The question starts with the header, then lists each refused path on its own line with its
    // reason after ": ", and ends by asking.
    QVERIFY2(question.startsWith(QStringLiteral("These replays cannot be moved to the trash:\n") +
                                 m_folder + QStringLiteral("a.spr: ")),
             qPrintable(question));
    QVERIFY(question.contains(QLatin1Char('\n') + m_folder + QStringLiteral("b.spr: ")));
    QVERIFY(question.endsWith(QStringLiteral("Delete them for good?")));
}

// canRename trims the new name but not the old one and compares with letter case. Whitespace at
// the ends is allowed, but a control or line-separator character inside the name disables
// renaming.
void TestReplayFiles::renameEnabling_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("new name") << "a.spr"
                              << "b.spr" << true;
    QTest::newRow("blank") << "a.spr"
                           << " \t " << false;
    // Trimmed, "  a.spr " equals the old name, so there is nothing to rename.
    QTest::newRow("same but for spaces") << "a.spr"
                                         << "  a.spr " << false;
    QTest::newRow("letter case differs") << "a.spr"
                                         << "A.spr" << true;
    // The listed name is the file's own: dropping its blank is a change.
    QTest::newRow("old name with a leading blank") << " a.spr"
                                                   << "a.spr" << true;
    // The trailing \r\n trims away, leaving b.spr, a real change.
    QTest::newRow("line break pasted at the end") << "a.spr"
                                                  << "b.spr\r\n"
                                                  << true;
    QTest::newRow("line break inside") << "a.spr"
                                       << "b\n.spr" << false;
    QTest::newRow("tab inside") << "a.spr"
                                << "b\tc.spr" << false;
    QTest::newRow("line separator inside") << "a.spr"
                                           << "b\u2028c.spr" << false;
}

void TestReplayFiles::renameEnabling()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, enabled);
    // Only the two strings are compared; no file is read.
    QCOMPARE(ReplayFiles::canRename(oldName, newName), enabled);
}

void TestReplayFiles::renameKeepsContents()
{
    writeFile(m_folder + QStringLiteral("a.spr"), "replay bytes");
    FakeUserInterface ui;
    // The blanks around " best lap.spr " are trimmed, so the file on disk becomes "best lap.spr".
    QVERIFY(ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"),
                                      QStringLiteral(" best lap.spr ")));
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("a.spr")));
    QCOMPARE(readAll(m_folder + QStringLiteral("best lap.spr")), QByteArray("replay bytes"));
}

void TestReplayFiles::renameTakesTheOldNameAsListed()
{
    // Two files whose names differ by one leading blank. If the old name were trimmed, the wrong
    // file would move.
    writeFile(m_folder + QStringLiteral(" a.spr"), "listed");
    writeFile(m_folder + QStringLiteral("a.spr"), "another replay");
    FakeUserInterface ui;
    QVERIFY(
        ReplayFiles::renameReplay(ui, m_folder, QStringLiteral(" a.spr"), QStringLiteral("b.spr")));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(readAll(m_folder + QStringLiteral("b.spr")), QByteArray("listed"));
    // The untrimmed a.spr keeps its content, so it was not the file renamed.
    QCOMPARE(readAll(m_folder + QStringLiteral("a.spr")), QByteArray("another replay"));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral(" a.spr")));
}

void TestReplayFiles::renameOntoExistingFile_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("Yes replaces") << MessageButton::Yes << true;
    QTest::newRow("No keeps both") << MessageButton::No << false;
}

void TestReplayFiles::renameOntoExistingFile()
{
    QFETCH(MessageButton, answer);
    QFETCH(bool, renamed);
    writeFile(m_folder + QStringLiteral("a.spr"), "mine");
    writeFile(m_folder + QStringLiteral("b.spr"), "other");
    FakeUserInterface ui;
    // Yes lets b.spr be replaced. No leaves both files as they were and reports the rename as
    // failed.
    ui.scriptedAnswers.enqueue(answer);
    QCOMPARE(
        ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"), QStringLiteral("b.spr")),
        renamed);
    // The question names the file that goes and the one that takes its name.
    QCOMPARE(ui.messages.first().text,
             QStringLiteral("Filename already exists. Overwrite?\n\n\"b.spr\" will be deleted, "
                            "and \"a.spr\" renamed to \"b.spr\"."));
    if (renamed) {
        // On success the question is the only message.
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("a.spr")));
        QCOMPARE(readAll(m_folder + QStringLiteral("b.spr")), QByteArray("mine"));
    } else {
        // Declining is reported as a failed rename with a second message.
        QCOMPARE(ui.messages.last().text, QStringLiteral("Could not rename replay."));
        QCOMPARE(readAll(m_folder + QStringLiteral("a.spr")), QByteArray("mine"));
        QCOMPARE(readAll(m_folder + QStringLiteral("b.spr")), QByteArray("other"));
    }
}

void TestReplayFiles::failedReplaceKeepsTarget()
{
    // A folder cannot be replaced by a file: the rename fails after Yes, and the target stays.
    writeFile(m_folder + QStringLiteral("a.spr"), "mine");
    QVERIFY(QDir().mkpath(m_folder + QStringLiteral("b.spr/inner")));
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    QVERIFY(
        !ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"), QStringLiteral("b.spr")));
    QCOMPARE(ui.messages.last().text, QStringLiteral("Could not rename replay."));
    // The rename failed and the target folder, with its contents, is still there.
    QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("b.spr/inner")));
    // The source keeps its name and content after the failed replace.
    QCOMPARE(readAll(m_folder + QStringLiteral("a.spr")), QByteArray("mine"));
}

void TestReplayFiles::caseOnlyRename()
{
    writeFile(m_folder + QStringLiteral("lap.spr"), "mine");
    FakeUserInterface ui;
    QVERIFY(ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("lap.spr"),
                                      QStringLiteral("Lap.spr")));
    // A change of letter case alone asks no overwrite question, even on a file system that treats
    // the two names as one.
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(readAll(m_folder + QStringLiteral("Lap.spr")), QByteArray("mine"));
    // Exactly one file is left, carrying the new case, so no copy or leftover stays behind.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"Lap.spr"});
}

// Each row is a name renameReplay must refuse. The flag says whether the error should mention
// control characters, which only names holding such a character do.
void TestReplayFiles::refusedNames_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("controlCharacter");
    QTest::newRow("parent folder") << "../a.spr" << false;
    QTest::newRow("absolute") << "/tmp/a.spr" << false;
    QTest::newRow("backslash") << "sub\\a.spr" << false;
    QTest::newRow("dot dot") << ".." << false;
    // 300 characters, longer than common file systems allow in one name.
    QTest::newRow("too long") << QString(300, QLatin1Char('x')) << false;
    // Such a file would be one the lists cannot show as it is.
    QTest::newRow("pasted line break") << "best\nlap.spr" << true;
    QTest::newRow("carriage return") << "best\rlap.spr" << true;
    QTest::newRow("escape character") << "best\x1b[0mlap.spr" << true;
    // U+0085 is a control character too, not just the ASCII ones.
    QTest::newRow("next line") << "best\u0085lap.spr" << true;
}

void TestReplayFiles::refusedNames()
{
    QFETCH(QString, newName);
    QFETCH(bool, controlCharacter);
    writeFile(m_folder + QStringLiteral("a.spr"), "mine");
    FakeUserInterface ui;
    QVERIFY(!ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"), newName));
    // A single error message, with no question before it.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().kind, MessageKind::Error);
    QVERIFY(ui.messages.first().text.startsWith(QStringLiteral("Could not rename replay.")));
    QCOMPARE(ui.messages.first().text.contains(QStringLiteral("control characters")),
             controlCharacter);
    // Nothing in the folder changed: a.spr was neither moved nor copied.
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"a.spr"});
    // Nothing was created next to the spr folder either, so "../a.spr" and ".." wrote nothing
    // outside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"spr"});
}

// Provides main() for the test without a GUI application. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReplayFiles)
#include "tst_replayfiles.moc"
