// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/NotesTable.h"

#include "base/SqliteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// 1: notes only; 2: favourites too.
constexpr int NotesOnlyVersion = 1;
constexpr int SchemaVersion = 2;

// Shared by createSchema and addFavourites so a new file and an upgraded one get the same table;
// Md5 as primary key allows one favourite row per fingerprint, which the ON CONFLICT (Md5) upsert
// in setFavourite relies on.
const QString FavouritesTable =
    QStringLiteral("CREATE TABLE Favourites (Md5 TEXT PRIMARY KEY, Size INTEGER NOT NULL)");

// Control characters count as well as whitespace, so a note of nothing but stray control
// characters trims to blank and is refused.
bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

// Only the connection name is taken here; the file is not touched until open() runs.
NotesTable::NotesTable(QString filePath, int busyTimeoutMs)
    : m_filePath(std::move(filePath)), m_busyTimeoutMs(busyTimeoutMs),
      m_connectionName(SqliteFile::newConnectionName(QStringLiteral("tarvane-notes")))
{
}

// Closing also removes the named connection, so it does not outlive the object.
NotesTable::~NotesTable()
{
    close();
}

// Walks inward from both ends and keeps the middle, so "  line one\nline two\t" becomes "line
// one\nline two"; a text made only of trimmable characters gives an empty string.
QString NotesTable::trimmedNote(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Sorts an error into Damaged, which makes open() move the file aside, or No, which records the
// reason through fail() and leaves the file untouched.
NotesTable::Opened NotesTable::refused(const QSqlError &error)
{
    if (SqliteFile::isDamage(error))
        return Opened::Damaged;
    fail(error);
    return Opened::No;
}

NotesTable::Opened NotesTable::openFile()
{
    // A file that cannot be read at all (permission) is no damaged table: it is left alone and
    // the user is told why.
    QFile file(m_filePath);
    // A missing file passes this check, because opening it through SQLite creates it; only an
    // existing file that refuses to be read stops here.
    if (file.exists() && !file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        return Opened::No;
    }
    file.close();
    // The connection is registered under this object's own name, which every other method uses to
    // look it up; closeConnection() removes it on each failure path.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!db.open())
        return refused(db.lastError());
    QSqlError error;
    // An Unknown result goes through refused(), which decides from the returned error whether the
    // file counts as damaged.
    switch (SqliteFile::checkHealth(db, &error)) {
    case SqliteFile::Health::Intact:
        break;
    case SqliteFile::Health::Damaged:
        return Opened::Damaged;
    case SqliteFile::Health::Unknown:
        return refused(error);
    }
    const Opened schema = checkedSchema();
    if (schema != Opened::Yes)
        return schema;
    // Rows go into locals and move into the members only after both queries succeed, so a failed
    // read never leaves half the notes in place.
    QHash<QString, QString> notes;
    QHash<QString, qint64> favourites;
    if (!loadNotes(notes, favourites, &error))
        return refused(error);
    m_notes = std::move(notes);
    m_favourites = std::move(favourites);
    return Opened::Yes;
}

NotesTable::Opened NotesTable::checkedSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QSqlError error;
    // A negative version is how a failed read shows; refused() then judges the error.
    const int version = SqliteFile::userVersion(db, &error);
    if (version < 0)
        return refused(error);
    const QStringList tables = SqliteFile::tableNames(db, &error);
    if (error.isValid())
        return refused(error);
    const bool hasNotes = tables.contains(QStringLiteral("Notes"));
    // The current layout needs both tables; a version 2 file lacking either falls through to
    // Damaged below.
    if (version == SchemaVersion && hasNotes && tables.contains(QStringLiteral("Favourites")))
        return Opened::Yes;
    // The notes of the first layout stay as they are; the favourites table is added beside them.
    if (version == NotesOnlyVersion && hasNotes && !tables.contains(QStringLiteral("Favourites")))
        return addFavourites(&error) ? Opened::Yes : refused(error);
    // A new file has no tables yet; anything else is not a notes table this program can use.
    if (version != 0 || !tables.isEmpty())
        return Opened::Damaged;
    // Reached only for version 0 with no tables, which is what a newly created file looks like.
    if (createSchema(&error))
        return Opened::Yes;
    return refused(error);
}

bool NotesTable::createSchema(QSqlError *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    // All statements share one transaction, so a failure rolls back to a file without tables and
    // with user_version still 0.
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    QSqlQuery query(db);
    // The CHECK puts into the file the same MaximumLength cap that setNote enforces, and the
    // unique index on Md5 is what the ON CONFLICT (Md5) clause in setNote needs.
    for (const QString &statement :
         {QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Md5 TEXT NOT "
                         "NULL, Notes TEXT NOT NULL CHECK (length(Notes) <= %1))")
              .arg(MaximumLength),
          QStringLiteral("CREATE UNIQUE INDEX NotesMd5 ON Notes (Md5)"), FavouritesTable,
          QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)}) {
        if (!query.exec(statement)) {
            *error = query.lastError();
            db.rollback();
            return false;
        }
    }
    // A failed commit is rolled back too, so the connection is not left inside an open
    // transaction.
    if (db.commit())
        return true;
    *error = db.lastError();
    db.rollback();
    return false;
}

bool NotesTable::addFavourites(QSqlError *error)
{
    // The table and the new user_version land together or not at all, so a failed upgrade leaves a
    // version 1 file that the next open upgrades again.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement :
         {FavouritesTable, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)}) {
        if (!query.exec(statement)) {
            *error = query.lastError();
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    *error = db.lastError();
    db.rollback();
    return false;
}

bool NotesTable::loadNotes(QHash<QString, QString> &notes, QHash<QString, qint64> &favourites,
                           QSqlError *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.setForwardOnly(true);
    // Ordered by Id with first-wins insertion, so if the file ever held two rows for one
    // fingerprint the oldest row's note would be kept.
    if (!query.exec(QStringLiteral("SELECT Md5, Notes FROM Notes ORDER BY Id"))) {
        *error = query.lastError();
        return false;
    }
    while (query.next()) {
        const QString md5 = query.value(0).toString();
        if (!notes.contains(md5))
            notes.insert(md5, query.value(1).toString());
    }
    // next() returning false means either the end or a read error; lastError() tells them apart.
    if (query.lastError().isValid()) {
        *error = query.lastError();
        return false;
    }
    if (!query.exec(QStringLiteral("SELECT Md5, Size FROM Favourites"))) {
        *error = query.lastError();
        return false;
    }
    while (query.next())
        favourites.insert(query.value(0).toString(), query.value(1).toLongLong());
    *error = query.lastError();
    // The last error is always passed out; an invalid one means both reads finished.
    return !error->isValid();
}

void NotesTable::closeConnection()
{
    // The check lets close() run any number of times, also before any open; the database is closed
    // before its name is removed.
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Closes first and clears the old reason, tries the file, and on Damaged moves it aside and tries
// once more on the freed path; a second failure leaves the table closed with a reason.
bool NotesTable::open(QString *movedAsideTo)
{
    close();
    m_errorString.clear();
    const Opened opened = openFile();
    if (opened == Opened::Yes) {
        m_open = true;
        return true;
    }
    // A failed attempt may leave an open connection and partly filled members; both are cleared
    // before the file is moved or the call returns.
    closeConnection();
    m_notes.clear();
    m_favourites.clear();
    if (opened == Opened::No)
        return false;
    // Damaged, or not a notes table: keep the file for the user, start a fresh one.
    const QString aside =
        QFileInfo::exists(m_filePath) ? SqliteFile::moveAside(m_filePath) : QString();
    // The name from moveAside is passed out as is; it is empty when no file existed to move.
    if (movedAsideTo)
        *movedAsideTo = aside;
    // A file that could not be moved is never written over.
    if (QFileInfo::exists(m_filePath))
        return fail(QStringLiteral("the notes table is damaged and could not be moved aside"));
    // The path is free now, so this openFile creates a new empty table; its result is final, there
    // is no third try.
    m_open = openFile() == Opened::Yes;
    if (!m_open) {
        closeConnection();
        m_notes.clear();
        m_favourites.clear();
        // Keeps a more specific reason already set by fail() inside openFile.
        if (m_errorString.isEmpty())
            fail(QStringLiteral("the notes table cannot be opened"));
    }
    return m_open;
}

bool NotesTable::reload(bool *changed, QString *movedAsideTo)
{
    // Copies are needed because open() starts with close(), which empties both members.
    const QHash<QString, QString> before = m_notes;
    const QHash<QString, qint64> favouritesBefore = m_favourites;
    const bool opened = open(movedAsideTo);
    // Held or unreadable for now: the notes shown stay as they were read last.
    if (!opened) {
        m_notes = before;
        m_favourites = favouritesBefore;
    }
    // Whole maps are compared, so a note added, edited or removed elsewhere, or a changed
    // favourite size, all count as a change.
    if (changed)
        *changed = m_notes != before || m_favourites != favouritesBefore;
    return opened;
}

void NotesTable::close()
{
    closeConnection();
    m_open = false;
    m_notes.clear();
    m_favourites.clear();
}

// Built from the cached keys only; it reflects the last open, reload or successful change, not the
// file now.
QSet<QString> NotesTable::fingerprintsWithNotes() const
{
    QSet<QString> result;
    result.reserve(m_notes.size());
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
        result.insert(it.key());
    return result;
}

// The favourites split into a set of fingerprints and a set of sizes, so two favourites of equal
// size leave one size entry.
ReplayMarks NotesTable::marks() const
{
    ReplayMarks marks;
    marks.notes = m_notes;
    marks.favourites.reserve(m_favourites.size());
    for (auto it = m_favourites.cbegin(); it != m_favourites.cend(); ++it) {
        marks.favourites.insert(it.key());
        marks.favouriteSizes.insert(it.value());
    }
    return marks;
}

bool NotesTable::fail(const QString &reason)
{
    // Every reason carries the file path in front; returning false lets callers write return
    // fail(...).
    m_errorString = m_filePath + QStringLiteral(": ") + reason;
    return false;
}

bool NotesTable::fail(const QSqlError &error)
{
    // A busy file gets its own wording; otherwise the driver's text is preferred over Qt's, and an
    // error with no text at all still gives a readable reason.
    if (SqliteFile::isBusy(error))
        return fail(QStringLiteral("the notes are in use by another program"));
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return fail(text.isEmpty() ? QStringLiteral("the notes table cannot be read") : text);
}

bool NotesTable::setNote(const QString &md5, const QString &text)
{
    // Checks run on the trimmed text in the order fingerprint, blank, length, open, so the first
    // broken rule is the one reported.
    const QString note = trimmedNote(text);
    if (md5.isEmpty())
        return fail(QStringLiteral("the replay has no fingerprint"));
    if (note.isEmpty())
        return fail(QStringLiteral("a note cannot be empty"));
    // Counted in UTF-16 units of the trimmed text: with MaximumLength 5000, a 5001-unit note is
    // refused before any write.
    if (note.size() > MaximumLength)
        return fail(QStringLiteral("a note holds at most %1 characters").arg(MaximumLength));
    if (!m_open)
        return fail(QStringLiteral("the notes table is not open"));
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // The row of a fingerprint keeps its Id when its note changes.
    query.prepare(QStringLiteral("INSERT INTO Notes (Md5, Notes) VALUES (?, ?) "
                                 "ON CONFLICT (Md5) DO UPDATE SET Notes = excluded.Notes"));
    query.addBindValue(md5);
    query.addBindValue(note);
    if (!query.exec())
        return fail(query.lastError());
    // The cache changes only after the row was written, so a refused write leaves note() as it
    // was.
    m_notes.insert(md5, note);
    return true;
}

bool NotesTable::removeNote(const QString &md5)
{
    if (!m_open)
        return fail(QStringLiteral("the notes table is not open"));
    // Another program may have given it a note since the table was read.
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // Deleting no rows is no error, which is why removing a note that never existed still returns
    // true.
    query.prepare(QStringLiteral("DELETE FROM Notes WHERE Md5 = ?"));
    query.addBindValue(md5);
    if (!query.exec())
        return fail(query.lastError());
    m_notes.remove(md5);
    return true;
}

bool NotesTable::setFavourite(const QString &md5, qint64 size, bool favourite)
{
    if (md5.isEmpty())
        return fail(QStringLiteral("the replay has no fingerprint"));
    if (!m_open)
        return fail(QStringLiteral("the notes table is not open"));
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // Marking again only updates the stored size through the upsert; unmarking deletes, and
    // deleting an absent row also succeeds.
    if (favourite) {
        query.prepare(QStringLiteral("INSERT INTO Favourites (Md5, Size) VALUES (?, ?) "
                                     "ON CONFLICT (Md5) DO UPDATE SET Size = excluded.Size"));
        query.addBindValue(md5);
        query.addBindValue(size);
    } else {
        query.prepare(QStringLiteral("DELETE FROM Favourites WHERE Md5 = ?"));
        query.addBindValue(md5);
    }
    if (!query.exec())
        return fail(query.lastError());
    // As in setNote, the cache follows only a successful write.
    if (favourite)
        m_favourites.insert(md5, size);
    else
        m_favourites.remove(md5);
    return true;
}
