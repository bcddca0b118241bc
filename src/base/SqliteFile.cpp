// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SqliteFile.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>

namespace SqliteFile {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only the SQLite driver's handle carries the type name "sqlite3*"; other drivers, or a
    // database with no driver, give null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData points at it and is read through once.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString newConnectionName(const QString &prefix)
{
    // The counter is atomic so that threads opening tables at the same time get distinct names,
    // for example "notes-0" and then "notes-1".
    static std::atomic<int> counter{0};
    return prefix + QLatin1Char('-') + QString::number(counter++);
}

bool isIntact(const QSqlDatabase &db)
{
    return checkHealth(db) == Health::Intact;
}

namespace {

// The primary result code of an error of the SQLite driver (extended codes carry it in their low
// byte); -1 for anything else.
int primaryCode(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    // An extended code such as 267 becomes 267 & 0xff = 11, SQLITE_CORRUPT. A native code that is
    // empty or not a number gives -1, which matches no SQLite code.
    return number ? code & 0xff : -1;
}

} // namespace

Health checkHealth(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA quick_check")) && query.next())
        return query.value(0).toString() == QLatin1String("ok") ? Health::Intact : Health::Damaged;
    if (error)
        *error = query.lastError();
    // The query did not run: only a corrupt or not-a-database error counts as damage; anything
    // else, busy included, gives Unknown.
    return isDamage(query.lastError()) ? Health::Damaged : Health::Unknown;
}

bool isDamage(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool isBusy(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

int userVersion(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return query.value(0).toInt();
    if (error)
        *error = query.lastError();
    return -1;
}

QStringList tableNames(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    QStringList names;
    // The filter leaves out SQLite's own internal tables.
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                  "name NOT LIKE 'sqlite_%'"))) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    // error is written whenever it is given, so after a successful read it holds the query's empty
    // error.
    if (error)
        *error = query.lastError();
    return names;
}

QString moveAside(const QString &filePath)
{
    // The milliseconds keep two moves of the same file within one second from aiming at the same
    // name.
    const QString target =
        filePath + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QFile::rename(filePath, target) ? target : QString();
}

} // namespace SqliteFile
