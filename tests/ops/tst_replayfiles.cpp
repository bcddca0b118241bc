// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"
#include "ops/NotesTable.h"
#include "ops/ReplayFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString md5(int n)
{
    return QStringLiteral("%1").arg(n, 32, 10, QLatin1Char('0'));
}

} // namespace

class TestReplayFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deleteRemovesRowsAndNotesOfDeletedFiles();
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
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestReplayFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + QStringLiteral("/spr/");
    QVERIFY(QDir().mkpath(m_folder));
}

void TestReplayFiles::deleteRemovesRowsAndNotesOfDeletedFiles()
{
    NotesTable notes(m_dir->filePath(QStringLiteral("SPRNotes.dat")));
    QVERIFY(notes.open());
    for (int n = 0; n < 6; ++n)
        QVERIFY(notes.setNote(md5(n), QStringLiteral("note %1").arg(n)));
    writeFile(m_folder + QStringLiteral("a.spr"), "a");
    writeFile(m_folder + QStringLiteral("c.spr"), "c");
    writeFile(m_folder + QStringLiteral("e.spr"), "e");
    // A folder in place of the file: it cannot be deleted as a replay, whoever runs the test.
    QVERIFY(QDir().mkpath(m_folder + QStringLiteral("stuck.spr/inner")));
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(MessageButton::Yes);
    QStringList logged;
    ReplayFiles::DeleteRequest request{m_folder,
                                       {"e.spr", "missing.spr", "stuck.spr", "a.spr", "c.spr"},
                                       {md5(5), md5(1), md5(2), md5(0), md5(3)},
                                       &notes,
                                       [&logged](const QString &path) { logged << path; }};

    const QList<int> removed = ReplayFiles::deleteReplays(ui, request);

    QCOMPARE(removed, (QList<int>{0, 1, 3, 4}));
    for (const char *name : {"a.spr", "c.spr", "e.spr"})
        QVERIFY(!QFile::exists(m_folder + QLatin1String(name)));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("stuck.spr")).isDir());
    // Three notes went wherever they lay; the missing file's and the stuck file's stay.
    QCOMPARE(notes.fingerprintsWithNotes(), (QSet<QString>{md5(1), md5(2), md5(4)}));
    QCOMPARE(logged.size(), 4);
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages.last().kind, MessageKind::Error);
    QVERIFY(ui.messages.last().text.contains(m_folder + QStringLiteral("stuck.spr: ")));
    QVERIFY(!ui.messages.last().text.contains(QStringLiteral("missing.spr")));
}

void TestReplayFiles::deleteAsksFirst_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected")
        << QStringList() << MessageButton::Yes << "Please select at least 1 replay to delete.";
    QTest::newRow("answered No, one file")
        << QStringList{"a.spr"} << MessageButton::No
        << "Really delete the selected files?\n\n1 replay file will be deleted: a.spr";
    QTest::newRow("answered No, three files")
        << QStringList{"a.spr", "b.spr", "c.spr"} << MessageButton::No
        << "Really delete the selected files?\n\n3 replay files will be deleted.";
}

void TestReplayFiles::deleteAsksFirst()
{
    QFETCH(QStringList, names);
    QFETCH(MessageButton, answer);
    QFETCH(QString, message);
    writeFile(m_folder + QStringLiteral("a.spr"), "a");
    FakeUserInterface ui;
    ui.scriptedAnswers.enqueue(answer);
    QVERIFY(ReplayFiles::deleteReplays(ui, {m_folder, names, {}, nullptr, {}}).isEmpty());
    QCOMPARE(ui.messageTexts(), QStringList{message});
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
    QCOMPARE(ReplayFiles::deleteReplays(ui, {m_folder, {"race.mpr"}, {md5(7)}, nullptr, {}}),
             QList<int>{0});
    QCOMPARE(readAll(notesFile), before);
}

void TestReplayFiles::renameEnabling_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("new name") << "a.spr"
                              << "b.spr" << true;
    QTest::newRow("blank") << "a.spr"
                           << " \t " << false;
    QTest::newRow("same but for spaces") << "a.spr"
                                         << "  a.spr " << false;
    QTest::newRow("letter case differs") << "a.spr"
                                         << "A.spr" << true;
    // The listed name is the file's own: dropping its blank is a change.
    QTest::newRow("old name with a leading blank") << " a.spr"
                                                   << "a.spr" << true;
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
    QCOMPARE(ReplayFiles::canRename(oldName, newName), enabled);
}

void TestReplayFiles::renameKeepsContents()
{
    writeFile(m_folder + QStringLiteral("a.spr"), "replay bytes");
    FakeUserInterface ui;
    QVERIFY(ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"),
                                      QStringLiteral(" best lap.spr ")));
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("a.spr")));
    QCOMPARE(readAll(m_folder + QStringLiteral("best lap.spr")), QByteArray("replay bytes"));
}

void TestReplayFiles::renameTakesTheOldNameAsListed()
{
    writeFile(m_folder + QStringLiteral(" a.spr"), "listed");
    writeFile(m_folder + QStringLiteral("a.spr"), "another replay");
    FakeUserInterface ui;
    QVERIFY(
        ReplayFiles::renameReplay(ui, m_folder, QStringLiteral(" a.spr"), QStringLiteral("b.spr")));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(readAll(m_folder + QStringLiteral("b.spr")), QByteArray("listed"));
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
    ui.scriptedAnswers.enqueue(answer);
    QCOMPARE(
        ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"), QStringLiteral("b.spr")),
        renamed);
    // The question names the file that goes and the one that takes its name.
    QCOMPARE(ui.messages.first().text,
             QStringLiteral("Filename already exists. Overwrite?\n\n\"b.spr\" will be deleted, "
                            "and \"a.spr\" renamed to \"b.spr\"."));
    if (renamed) {
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("a.spr")));
        QCOMPARE(readAll(m_folder + QStringLiteral("b.spr")), QByteArray("mine"));
    } else {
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
    QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("b.spr/inner")));
    QCOMPARE(readAll(m_folder + QStringLiteral("a.spr")), QByteArray("mine"));
}

void TestReplayFiles::caseOnlyRename()
{
    writeFile(m_folder + QStringLiteral("lap.spr"), "mine");
    FakeUserInterface ui;
    QVERIFY(ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("lap.spr"),
                                      QStringLiteral("Lap.spr")));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(readAll(m_folder + QStringLiteral("Lap.spr")), QByteArray("mine"));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"Lap.spr"});
}

void TestReplayFiles::refusedNames_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("controlCharacter");
    QTest::newRow("parent folder") << "../a.spr" << false;
    QTest::newRow("absolute") << "/tmp/a.spr" << false;
    QTest::newRow("backslash") << "sub\\a.spr" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("too long") << QString(300, QLatin1Char('x')) << false;
    // Such a file would be one the lists cannot show as it is.
    QTest::newRow("pasted line break") << "best\nlap.spr" << true;
    QTest::newRow("carriage return") << "best\rlap.spr" << true;
    QTest::newRow("escape character") << "best\x1b[0mlap.spr" << true;
    QTest::newRow("next line") << "best\u0085lap.spr" << true;
}

void TestReplayFiles::refusedNames()
{
    QFETCH(QString, newName);
    QFETCH(bool, controlCharacter);
    writeFile(m_folder + QStringLiteral("a.spr"), "mine");
    FakeUserInterface ui;
    QVERIFY(!ReplayFiles::renameReplay(ui, m_folder, QStringLiteral("a.spr"), newName));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().kind, MessageKind::Error);
    QVERIFY(ui.messages.first().text.startsWith(QStringLiteral("Could not rename replay.")));
    QCOMPARE(ui.messages.first().text.contains(QStringLiteral("control characters")),
             controlCharacter);
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"a.spr"});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"spr"});
}

QTEST_GUILESS_MAIN(TestReplayFiles)
#include "tst_replayfiles.moc"
