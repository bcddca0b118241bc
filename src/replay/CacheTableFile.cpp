// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/CacheTableFile.h"

#include "base/SqliteFile.h"
#include "replay/ReplayFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace {

// 2: rows carry the file's inode and change time; paths keep their bytes and their case.
// 3: the results table keeps each race's result lines.
// 4: multiplayer rows keep the race start; result lines end with the penalty.
// 5: texts are decoded from the game's code pages; tracks are found by their short code.
constexpr int SchemaVersion = 5;

// Paths are stored as the file system's bytes, whatever their encoding.
QByteArray storedPath(const QString &path)
{
    return FileAccess::encodeName(path);
}

} // namespace

CacheTableFile::CacheTableFile(QString filePath, QString tableName, QList<Field> fields,
                               Answer answer)
    : m_filePath(std::move(filePath)), m_tableName(std::move(tableName)),
      m_fields(std::move(fields)), m_answer(answer),
      m_connectionName(SqliteFile::newConnectionName(QStringLiteral("tarvane-cache")))
{
}

CacheTableFile::~CacheTableFile()
{
    close();
}

bool CacheTableFile::openConnection()
{
    m_insert.reset();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    return db.open();
}

bool CacheTableFile::isIntact()
{
    return SqliteFile::isIntact(QSqlDatabase::database(m_connectionName));
}

bool CacheTableFile::hasExpectedSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    query.finish();
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                    "name NOT LIKE 'sqlite_%'")))
        return false;
    QStringList names;
    while (tables.next())
        names.append(tables.value(0).toString());
    tables.finish();
    if (version == SchemaVersion)
        return true;
    // A new file has no tables yet; anything else without a version is not ours.
    if (version == 0)
        return names.isEmpty() && createSchema();
    // A newer program's cache is kept for it: moved aside, not rebuilt.
    if (version > SchemaVersion)
        return false;
    // An older schema of this cache was read without trouble: it is simply rebuilt.
    if (!db.transaction())
        return false;
    for (const QString &name : std::as_const(names)) {
        if (!query.exec(QStringLiteral("DROP TABLE \"%1\"").arg(name))) {
            db.rollback();
            return false;
        }
    }
    return db.commit() && createSchema();
}

bool CacheTableFile::createSchema()
{
    QStringList columns = {QStringLiteral("Id INTEGER PRIMARY KEY AUTOINCREMENT")};
    if (!m_fields.isEmpty()) {
        for (const Field &field : m_fields)
            columns.append(QLatin1String(field.name) +
                           (field.integer ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT")));
        columns.append(QStringLiteral("FileSize INTEGER"));
        columns.append(QStringLiteral("Date TEXT"));
        columns.append(QStringLiteral("PathKey BLOB NOT NULL UNIQUE"));
        columns.append(QStringLiteral("WriteTimeNs INTEGER"));
        columns.append(QStringLiteral("ChangeTimeNs INTEGER"));
        columns.append(QStringLiteral("Inode INTEGER"));
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QSqlQuery query(db);
    return db.transaction() &&
           query.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(m_tableName, columns.join(QStringLiteral(", ")))) &&
           query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)) && db.commit();
}

bool CacheTableFile::loadRows()
{
    m_rows.clear();
    if (m_fields.isEmpty())
        return true;
    sqlite3 *db = SqliteFile::handleOf(QSqlDatabase::database(m_connectionName));
    if (!db)
        return false;
    // Read with the library itself: tens of thousands of rows through QSqlQuery cost a
    // QVariant per value, more than the scan that uses them.
    QStringList columns;
    for (const Field &field : m_fields)
        columns.append(QLatin1String(field.name));
    columns << QStringLiteral("FileSize") << QStringLiteral("Date") << QStringLiteral("WriteTimeNs")
            << QStringLiteral("ChangeTimeNs") << QStringLiteral("Inode");
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY Id")
                               .arg(columns.join(QStringLiteral(", ")), m_tableName)
                               .toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const int fieldCount = int(m_fields.size());
    const int sizeColumn = fieldCount;
    std::string lines; // appends without the checks of a shared byte array
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        // The path, the record's lines, then its size and date; a missing value is an empty
        // line and integers read as their decimal text.
        const auto *pathBytes = static_cast<const char *>(sqlite3_column_blob(statement, 0));
        const QByteArray pathData =
            QByteArray::fromRawData(pathBytes, sqlite3_column_bytes(statement, 0));
        // A path of plain ASCII converts with the rest in one step; other bytes are carried.
        const bool plainPath =
            std::all_of(pathData.cbegin(), pathData.cend(), [](char c) { return uchar(c) < 0x80; });
        Row row;
        row.stamp.exists = true;
        row.stamp.regular = true;
        row.stamp.size = sqlite3_column_int64(statement, sizeColumn);
        row.stamp.writeTimeNs = sqlite3_column_int64(statement, sizeColumn + 2);
        row.stamp.changeTimeNs = sqlite3_column_int64(statement, sizeColumn + 3);
        row.stamp.inode = quint64(sqlite3_column_int64(statement, sizeColumn + 4));
        if (m_answer == Answer::LastField) {
            const int last = fieldCount - 1;
            row.text = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, last)),
                sqlite3_column_bytes(statement, last));
            const QString path =
                plainPath ? QString::fromLatin1(pathData) : FileAccess::decodeName(pathData);
            m_rows.insert(FileAccess::pathKey(path), std::move(row));
            continue;
        }
        lines.clear();
        if (plainPath)
            lines.append(pathData.constData(), std::size_t(pathData.size())).push_back('\n');
        for (int column = 1; column <= sizeColumn + 1; ++column) {
            // Integers are written as SQLite would write them, without its text conversion.
            if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
                char digits[24];
                const auto [end, error] = std::to_chars(digits, digits + sizeof digits,
                                                        sqlite3_column_int64(statement, column));
                lines.append(digits, std::size_t(end - digits));
            } else if (const auto *text =
                           reinterpret_cast<const char *>(sqlite3_column_text(statement, column))) {
                lines.append(text, std::size_t(sqlite3_column_bytes(statement, column)));
            }
            lines.push_back('\n');
        }
        const QString text = QString::fromUtf8(lines.data(), qsizetype(lines.size()));
        row.text = plainPath ? text : FileAccess::decodeName(pathData) + QLatin1Char('\n') + text;
        const QString path = row.text.left(row.text.indexOf(QLatin1Char('\n')));
        m_rows.insert(FileAccess::pathKey(path), std::move(row));
    }
    sqlite3_finalize(statement);
    // A damaged page also ends the rows early: only a clean end is the whole table.
    return status == SQLITE_DONE;
}

QString CacheTableFile::moveAside()
{
    m_insert.reset();
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    return QFileInfo::exists(m_filePath) ? SqliteFile::moveAside(m_filePath) : QString();
}

bool CacheTableFile::openWhole()
{
    if (!openConnection())
        return false;
    // The usual case, a file of this schema, is only read at open: reading every row finds a
    // damaged table, and the check of the whole file, which reads it all once more, waits for
    // the first write.
    if (SqliteFile::userVersion(QSqlDatabase::database(m_connectionName)) == SchemaVersion) {
        m_checked = false;
        return hasExpectedSchema() && loadRows();
    }
    // A new file or one of an older schema is written at once: a damaged one is found first, so
    // that it is kept as it is.
    m_checked = true;
    return isIntact() && hasExpectedSchema() && loadRows();
}

bool CacheTableFile::checkBeforeWriting()
{
    if (!m_open || m_checked)
        return m_open;
    m_checked = true;
    if (isIntact())
        return true;
    // Damaged where the rows do not show it: kept for the user, and a new file takes its place.
    // Its rows are dropped with it, so the next scan reads those replays again.
    m_rows.clear();
    const QString aside = moveAside();
    if (aside.isEmpty()) {
        m_open = false;
        m_errorString = m_filePath + QStringLiteral(": the file is damaged and could not be "
                                                    "moved aside");
        return false;
    }
    m_movedAside.append(aside);
    m_open = openWhole();
    if (!m_open)
        m_errorString = m_filePath + QStringLiteral(": a new cache file could not be made");
    return m_open;
}

QStringList CacheTableFile::takeMovedAside()
{
    return std::exchange(m_movedAside, {});
}

bool CacheTableFile::open(QString *movedAsideTo)
{
    close();
    if (openWhole()) {
        m_open = true;
        return true;
    }
    // Damaged, or not a table of ours: keep the file for the user, start a fresh one.
    const QString aside = moveAside();
    if (movedAsideTo)
        *movedAsideTo = aside;
    m_open = openWhole();
    return m_open;
}

bool CacheTableFile::clear()
{
    close();
    m_errorString.clear();
    QFile file(m_filePath);
    const bool removed = !file.exists() || file.remove();
    if (!removed)
        m_errorString = m_filePath + QStringLiteral(": ") + file.errorString();
    open();
    return removed;
}

void CacheTableFile::close()
{
    m_insert.reset();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (m_batchDepth > 0 && db.isOpen())
                db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_batchDepth = 0;
    m_open = false;
    m_rows.clear();
}

QString CacheTableFile::cachedRecord(const QString &path) const
{
    return cachedText(path).value_or(QString());
}

std::optional<QString> CacheTableFile::cachedText(const QString &path) const
{
    if (!m_rows.contains(FileAccess::pathKey(path)))
        return std::nullopt;
    return cachedText(path, FileAccess::stampOf(path));
}

QString CacheTableFile::cachedRecord(const QString &path, const FileAccess::FileStamp &stamp) const
{
    return cachedText(path, stamp).value_or(QString());
}

std::optional<QString> CacheTableFile::cachedText(const QString &path,
                                                  const FileAccess::FileStamp &stamp) const
{
    const auto it = m_rows.constFind(FileAccess::pathKey(path));
    if (it == m_rows.cend() || !it->stamp.sameFileState(stamp))
        return std::nullopt;
    return it->text;
}

bool CacheTableFile::writeRow(const QStringList &lines, const FileAccess::FileStamp &stamp)
{
    if (!m_open || m_fields.isEmpty() || lines.size() < m_fields.size() || !stamp.regular ||
        !checkBeforeWriting())
        return false;
    const QString path = lines.first();
    const QString date =
        ReplayFolder::dateText(QDateTime::fromMSecsSinceEpoch(stamp.writeTimeMs(), Qt::UTC));

    // Prepared once per connection: a first scan writes thousands of rows.
    if (!m_insert) {
        QStringList names;
        QStringList placeholders;
        for (const Field &field : m_fields) {
            names.append(QLatin1String(field.name));
            placeholders.append(QStringLiteral("?"));
        }
        for (const char *name :
             {"FileSize", "Date", "PathKey", "WriteTimeNs", "ChangeTimeNs", "Inode"}) {
            names.append(QLatin1String(name));
            placeholders.append(QStringLiteral("?"));
        }
        m_insert.emplace(QSqlDatabase::database(m_connectionName));
        // One row per path: a re-read file replaces its row.
        if (!m_insert->prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                   .arg(m_tableName, names.join(QStringLiteral(", ")),
                                        placeholders.join(QStringLiteral(", "))))) {
            m_errorString = m_filePath + QStringLiteral(": ") + m_insert->lastError().text();
            m_insert.reset();
            return false;
        }
    }
    QSqlQuery &query = *m_insert;
    Row row;
    row.text = path + QLatin1Char('\n');
    query.addBindValue(storedPath(path));
    for (int i = 1; i < m_fields.size(); ++i) {
        const QString &text = lines.at(i);
        if (m_fields.at(i).integer)
            query.addBindValue(text.toLongLong());
        else
            query.addBindValue(text);
        row.text += m_fields.at(i).integer ? QString::number(text.toLongLong()) : text;
        row.text += QLatin1Char('\n');
    }
    query.addBindValue(stamp.size);
    query.addBindValue(date);
    query.addBindValue(storedPath(FileAccess::pathKey(path)));
    query.addBindValue(stamp.writeTimeNs);
    query.addBindValue(stamp.changeTimeNs);
    query.addBindValue(qint64(stamp.inode));
    if (!query.exec()) {
        m_errorString = m_filePath + QStringLiteral(": ") + query.lastError().text();
        return false;
    }
    row.text += QString::number(stamp.size) + QLatin1Char('\n') + date + QLatin1Char('\n');
    row.stamp = stamp;
    if (m_answer == Answer::LastField)
        row.text = lines.at(m_fields.size() - 1);
    m_rows.insert(FileAccess::pathKey(path), std::move(row));
    return true;
}

void CacheTableFile::beginBatch()
{
    if (m_open && m_batchDepth++ == 0 && checkBeforeWriting())
        QSqlDatabase::database(m_connectionName).transaction();
}

bool CacheTableFile::commitBatch()
{
    if (!m_open || m_batchDepth == 0 || --m_batchDepth > 0)
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    if (db.commit())
        return true;
    m_errorString = m_filePath + QStringLiteral(": ") + db.lastError().text();
    db.rollback();
    return false;
}
