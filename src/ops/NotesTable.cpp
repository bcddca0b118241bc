#include "ops/NotesTable.h"

#include "base/SqliteFile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr int SchemaVersion = 1;

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

NotesTable::NotesTable(QString filePath)
    : m_filePath(std::move(filePath)),
      m_connectionName(SqliteFile::newConnectionName(QStringLiteral("tarvane-notes")))
{
}

NotesTable::~NotesTable()
{
    close();
}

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

bool NotesTable::openFile()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    return db.open() && SqliteFile::isIntact(db) && hasExpectedSchema() && loadNotes();
}

bool NotesTable::hasExpectedSchema()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    const int version = SqliteFile::userVersion(db);
    const QStringList tables = SqliteFile::tableNames(db);
    if (version == SchemaVersion)
        return tables.contains(QStringLiteral("Notes"));
    // A new file has no tables yet; anything else is not a notes table this program can use.
    return version == 0 && tables.isEmpty() && createSchema();
}

bool NotesTable::createSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QSqlQuery query(db);
    return db.transaction() &&
           query.exec(
               QStringLiteral(
                   "CREATE TABLE Notes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Md5 TEXT NOT NULL, "
                   "Notes TEXT NOT NULL CHECK (length(Notes) <= %1))")
                   .arg(MaximumLength)) &&
           query.exec(QStringLiteral("CREATE UNIQUE INDEX NotesMd5 ON Notes (Md5)")) &&
           query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)) && db.commit();
}

bool NotesTable::loadNotes()
{
    m_notes.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Md5, Notes FROM Notes ORDER BY Id")))
        return false;
    while (query.next()) {
        const QString md5 = query.value(0).toString();
        if (!m_notes.contains(md5))
            m_notes.insert(md5, query.value(1).toString());
    }
    return !query.lastError().isValid();
}

bool NotesTable::open(QString *movedAsideTo)
{
    close();
    if (openFile()) {
        m_open = true;
        return true;
    }
    // Damaged, or not a notes table: keep the file for the user, start a fresh one.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    const QString aside =
        QFileInfo::exists(m_filePath) ? SqliteFile::moveAside(m_filePath) : QString();
    if (movedAsideTo)
        *movedAsideTo = aside;
    // A file that could not be moved is never written over.
    m_open = !QFileInfo::exists(m_filePath) && openFile();
    if (!m_open)
        fail(QStringLiteral("the notes table cannot be opened"));
    return m_open;
}

void NotesTable::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_open = false;
    m_notes.clear();
}

QSet<QString> NotesTable::fingerprintsWithNotes() const
{
    QSet<QString> result;
    result.reserve(m_notes.size());
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
        result.insert(it.key());
    return result;
}

bool NotesTable::fail(const QString &reason)
{
    m_errorString = m_filePath + QStringLiteral(": ") + reason;
    return false;
}

bool NotesTable::setNote(const QString &md5, const QString &text)
{
    const QString note = trimmedNote(text);
    if (md5.isEmpty())
        return fail(QStringLiteral("the replay has no fingerprint"));
    if (note.isEmpty())
        return fail(QStringLiteral("a note cannot be empty"));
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
        return fail(query.lastError().text());
    m_notes.insert(md5, note);
    return true;
}

bool NotesTable::removeNote(const QString &md5)
{
    if (!m_open)
        return fail(QStringLiteral("the notes table is not open"));
    if (!m_notes.contains(md5))
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("DELETE FROM Notes WHERE Md5 = ?"));
    query.addBindValue(md5);
    if (!query.exec())
        return fail(query.lastError().text());
    m_notes.remove(md5);
    return true;
}
