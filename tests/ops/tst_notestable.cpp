// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unprivileged.h"
#include "ops/NotesTable.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Md5A = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString Md5B = QStringLiteral("fedcba9876543210fedcba9876543210");

// Opens the file through a separate connection named "peek" and counts its rows for one
// fingerprint, so the result shows what is on disk rather than what NotesTable holds in memory. It
// returns -1 when the file cannot be opened or queried. The inner scope ends the database and
// query objects before removeDatabase, because Qt warns when a connection is removed while still
// in use.
int rowsFor(const QString &file, const QString &md5)
{
    int count = -1;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT COUNT(*) FROM Notes WHERE Md5 = ?"));
            query.addBindValue(md5);
            if (query.exec() && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return count;
}

} // namespace

class TestNotesTable : public QObject
{
    Q_OBJECT

private slots:
    void trimRule_data();
    void trimRule();
    void editsKeepOneRowPerFingerprintAcrossReopen();
    void refusesWhatCannotBeANote();
    void removeLeavesOtherNotes();
    void unreadableFileIsMovedAside_data();
    void unreadableFileIsMovedAside();
    void heldOrUnreadableFileIsLeftAlone_data();
    void heldOrUnreadableFileIsLeftAlone();
    void writeWhileHeldSaysSo();
    void followsAnotherWriter();
    void notesOnlyFileGainsFavouritesKeepingItsNotes();
    void favouritesMarkTheirFingerprintsAndSizes();
    void favouriteSetElsewhereIsAChange();
};

// Spaces, tabs and line breaks at both ends are removed, while breaks between lines are kept. In
// the second row "\n  first line\n\nsecond\t \n" becomes "first line\n\nsecond". The control
// characters \x01 and \x7f around "note" are dropped as well.
void TestNotesTable::trimRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("spaces and breaks only") << " \n\t \r\n "
                                            << "";
    QTest::newRow("inner breaks kept") << "\n  first line\n\nsecond\t \n"
                                       << "first line\n\nsecond";
    QTest::newRow("control characters") << QStringLiteral("\x01note\x7f") << "note";
}

void TestNotesTable::trimRule()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(NotesTable::trimmedNote(text), stored);
    // A text can be saved exactly when its trimmed form is non-empty.
    QCOMPARE(NotesTable::canSave(text), !stored.isEmpty());
}

void TestNotesTable::editsKeepOneRowPerFingerprintAcrossReopen()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    {
        NotesTable notes(file);
        QVERIFY(notes.open());
        QVERIFY(notes.setNote(Md5A, QStringLiteral("  first  ")));
        QVERIFY(notes.setNote(Md5B, QStringLiteral("other")));
        // A second note for Md5A replaces the first rather than adding a row, which is why rowsFor
        // counts only one.
        QVERIFY(notes.setNote(Md5A, QStringLiteral("second\nline\n")));
        QCOMPARE(notes.note(Md5A), QStringLiteral("second\nline"));
        // Letter case counts in the fingerprint.
        QVERIFY(!notes.hasNote(Md5A.toUpper()));
        // No close: a killed program has written every change already.
        QCOMPARE(rowsFor(file, Md5A), 1);
    }
    // The first table is gone by now, so this second table reads only what reached the file.
    NotesTable reopened(file);
    QVERIFY(reopened.open());
    QCOMPARE(reopened.count(), 2);
    QCOMPARE(reopened.note(Md5A), QStringLiteral("second\nline"));
    QCOMPARE(reopened.fingerprintsWithNotes(), (QSet<QString>{Md5A, Md5B}));
}

void TestNotesTable::refusesWhatCannotBeANote()
{
    QTemporaryDir dir;
    NotesTable notes(dir.filePath(QStringLiteral("SPRNotes.dat")));
    QVERIFY(notes.open());
    // A note of exactly MaximumLength is accepted.
    QVERIFY(notes.setNote(Md5A, QString(NotesTable::MaximumLength, QLatin1Char('x'))));
    // A note one character longer is refused, and the refused write leaves the stored note
    // untouched.
    QVERIFY(!notes.setNote(Md5A, QString(NotesTable::MaximumLength + 1, QLatin1Char('y'))));
    QVERIFY(!notes.setNote(Md5B, QStringLiteral(" \n ")));
    // An empty fingerprint is refused too, and after these failures errorString is set while the
    // count stays at 1.
    QVERIFY(!notes.setNote(QString(), QStringLiteral("no fingerprint")));
    QVERIFY(!notes.errorString().isEmpty());
    QCOMPARE(notes.count(), 1);
    QCOMPARE(notes.note(Md5A).size(), NotesTable::MaximumLength);
}

void TestNotesTable::removeLeavesOtherNotes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    NotesTable notes(file);
    QVERIFY(notes.open());
    QVERIFY(notes.setNote(Md5A, QStringLiteral("a")));
    QVERIFY(notes.setNote(Md5B, QStringLiteral("b")));
    QVERIFY(notes.removeNote(Md5A));
    // Removing a fingerprint that has no row still reports success.
    QVERIFY(notes.removeNote(Md5A)); // nothing left to remove is no failure
    QCOMPARE(rowsFor(file, Md5A), 0);
    QCOMPARE(notes.note(Md5B), QStringLiteral("b"));
}

void TestNotesTable::unreadableFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    // An empty content is a marker for the second case: an SQLite file holding only a Laps table.
    // It does not stand for an empty file.
    QTest::newRow("not a database") << QByteArray("my own notes, not a table\n");
    QTest::newRow("a database of something else") << QByteArray();
}

void TestNotesTable::unreadableFileIsMovedAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    if (content.isEmpty()) {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Laps (Time INTEGER)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // The bytes are taken before open, so they can be compared with the copy that open moves
    // aside.
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    NotesTable notes(file);
    QString aside;
    // Open succeeds and reports where the old file was moved. The moved file keeps every byte, and
    // the new table accepts notes at once.
    QVERIFY(notes.open(&aside));
    QVERIFY(!aside.isEmpty());
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QVERIFY(notes.setNote(Md5A, QStringLiteral("fresh")));
}

void TestNotesTable::heldOrUnreadableFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("reason");
    QTest::newRow("held by another program") << true << "the notes are in use by another program";
    QTest::newRow("unreadable by permission") << false << "Permission denied";
}

void TestNotesTable::heldOrUnreadableFileIsLeftAlone()
{
    QFETCH(bool, held);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Writable by anyone: the folder itself would let the file be moved aside.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    {
        // The first open creates the file, with one note, before the file is locked or made
        // unreadable.
        NotesTable notes(file);
        QVERIFY(notes.open());
        QVERIFY(notes.setNote(Md5A, QStringLiteral("kept")));
    }
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    // Returns 0 when all goes as expected, or else a code naming the first expectation that
    // failed, so the QCOMPARE shows which step broke. The expectations are: open fails; nothing is
    // moved aside; the table is not open and is empty; the error begins with the file path and ":
    // " and contains the row's reason; and the folder still holds only SPRNotes.dat.
    const auto check = [&]() -> int {
        NotesTable notes(file, 50);
        QString aside;
        if (notes.open(&aside))
            return 1;
        if (!aside.isEmpty() || notes.isOpen() || notes.count() != 0)
            return 2;
        if (!notes.errorString().startsWith(file + QStringLiteral(": ")) ||
            !notes.errorString().contains(reason))
            return 3;
        if (QDir(dir.path()).entryList(QDir::Files) != QStringList{QStringLiteral("SPRNotes.dat")})
            return 4;
        return 0;
    };
    const QString holder = QStringLiteral("holder");
    if (held) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            // An exclusive SQLite transaction blocks other connections from reading or writing the
            // file until it ends.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QCOMPARE(check(), 0);
            // The lock is released before the connection closes, so the checks that follow can
            // open the file.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(holder);
    } else {
        // All permission bits are cleared. A process with administrative rights can still read
        // such a file, so the check is run through runUnprivileged.
        QVERIFY(QFile::setPermissions(file, QFile::Permissions()));
        QCOMPARE(runUnprivileged(check), 0);
        // Owner read and write are restored so that the byte check and the reopen below can read
        // the file.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    }
    // Unchanged bytes show that the failed open wrote nothing to the file.
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes);
    // Once free again, the same table opens with its note.
    NotesTable notes(file);
    QVERIFY(notes.open());
    QCOMPARE(notes.note(Md5A), QStringLiteral("kept"));
}

void TestNotesTable::writeWhileHeldSaysSo()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    NotesTable notes(file, 50);
    QVERIFY(notes.open());
    QVERIFY(notes.setNote(Md5A, QStringLiteral("before")));
    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // The write fails while the lock is held, and the error is the path, a colon, and the
        // in-use text.
        QVERIFY(!notes.setNote(Md5A, QStringLiteral("after")));
        QCOMPARE(notes.errorString(),
                 file + QStringLiteral(": the notes are in use by another program"));
        // A reload that cannot read keeps what was read before.
        bool changed = true;
        QVERIFY(!notes.reload(&changed));
        QVERIFY(!changed);
        QCOMPARE(notes.note(Md5A), QStringLiteral("before"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(holder);
    // Once the lock is released, both the reload and the write that failed before succeed.
    QVERIFY(notes.reload());
    QVERIFY(notes.setNote(Md5A, QStringLiteral("after")));
}

void TestNotesTable::followsAnotherWriter()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    // Two tables on one file: "window" is opened first, and "commandLine" writes while it is open
    // and closes at the end of its scope.
    NotesTable window(file);
    QVERIFY(window.open());
    QVERIFY(window.setNote(Md5A, QStringLiteral("from the window")));
    {
        NotesTable commandLine(file);
        QVERIFY(commandLine.open());
        QVERIFY(commandLine.setNote(Md5A, QStringLiteral("from the command line")));
        QVERIFY(commandLine.setNote(Md5B, QStringLiteral("added meanwhile")));
    }
    // A note the window has not read yet is still removed from the file.
    QVERIFY(window.removeNote(Md5B));
    // Reading the file directly shows that the removal reached the disk.
    QCOMPARE(rowsFor(file, Md5B), 0);

    // The reload reports a change because Md5A's text changed on disk and Md5B is gone. The second
    // reload finds nothing new and reports no change.
    bool changed = false;
    QVERIFY(window.reload(&changed));
    QVERIFY(changed);
    QCOMPARE(window.note(Md5A), QStringLiteral("from the command line"));
    QVERIFY(!window.hasNote(Md5B));
    QVERIFY(window.reload(&changed));
    QVERIFY(!changed);
}

// The first layout held notes only; a program that keeps favourites too never loses them.
void TestNotesTable::notesOnlyFileGainsFavouritesKeepingItsNotes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Builds the first layout by hand: a Notes table with a unique index on Md5, two rows, and
        // user_version 1 to mark the layout.
        for (const char *statement :
             {"CREATE TABLE Notes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Md5 TEXT NOT NULL, "
              "Notes TEXT NOT NULL CHECK (length(Notes) <= 5000))",
              "CREATE UNIQUE INDEX NotesMd5 ON Notes (Md5)",
              "INSERT INTO Notes (Md5, Notes) VALUES ('0123456789abcdef0123456789abcdef', 'a')",
              "INSERT INTO Notes (Md5, Notes) VALUES ('fedcba9876543210fedcba9876543210', 'b')",
              "PRAGMA user_version = 1"})
            QVERIFY2(query.exec(QLatin1String(statement)), statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));

    {
        NotesTable notes(file);
        QString aside;
        // Open upgrades this file in place: no aside path is reported, both notes are kept, and
        // favourites can then be set.
        QVERIFY(notes.open(&aside));
        QVERIFY(aside.isEmpty());
        QCOMPARE(notes.count(), 2);
        QCOMPARE(notes.note(Md5B), QStringLiteral("b"));
        QVERIFY(notes.setFavourite(Md5B, 1234, true));
    }
    NotesTable reopened(file);
    QVERIFY(reopened.open());
    QCOMPARE(reopened.note(Md5A), QStringLiteral("a"));
    QVERIFY(reopened.isFavourite(Md5B));
    QVERIFY(!reopened.isFavourite(Md5A));
    // After the upgrade the folder holds only the one file, with no copy left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SPRNotes.dat")});
}

void TestNotesTable::favouritesMarkTheirFingerprintsAndSizes()
{
    QTemporaryDir dir;
    NotesTable notes(dir.filePath(QStringLiteral("SPRNotes.dat")));
    QVERIFY(notes.open());
    QVERIFY(notes.setNote(Md5A, QStringLiteral("noted")));
    QVERIFY(notes.setFavourite(Md5A, 100, true));
    QVERIFY(notes.setFavourite(Md5B, 200, true));
    // Marking Md5B again with 300 replaces its earlier size of 200, so favouriteSizes holds only
    // the latest size.
    QVERIFY(notes.setFavourite(Md5B, 300, true)); // the file grew: its size follows
    QVERIFY(notes.setFavourite(Md5A, 100, false));
    // Unmarking a fingerprint that is no longer a favourite still reports success.
    QVERIFY(notes.setFavourite(Md5A, 100, false)); // none left to unmark is no failure
    // An empty fingerprint is refused here too.
    QVERIFY(!notes.setFavourite(QString(), 1, true));
    const ReplayMarks marks = notes.marks();
    // Md5A was unmarked, so only Md5B remains, and only with its size of 300; the earlier sizes
    // 100 and 200 are gone.
    QCOMPARE(marks.favourites, QSet<QString>{Md5B});
    QCOMPARE(marks.favouriteSizes, QSet<qint64>{300});
    // A favourite's note is its own: unmarking leaves it.
    QCOMPARE(marks.notes.value(Md5A), QStringLiteral("noted"));
}

void TestNotesTable::favouriteSetElsewhereIsAChange()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SPRNotes.dat"));
    NotesTable window(file);
    QVERIFY(window.open());
    {
        NotesTable commandLine(file);
        QVERIFY(commandLine.open());
        QVERIFY(commandLine.setFavourite(Md5A, 10, true));
    }
    // A favourite written through another table counts as a change on reload, just as a note does.
    bool changed = false;
    QVERIFY(window.reload(&changed));
    QVERIFY(changed);
    QVERIFY(window.isFavourite(Md5A));
}

QTEST_GUILESS_MAIN(TestNotesTable)
#include "tst_notestable.moc"
