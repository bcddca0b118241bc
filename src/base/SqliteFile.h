// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// What every table kept in an SQLite file of the data folder needs when it opens: a connection
// of its own, a check that the file reads whole, and a way to keep a file it cannot use.
struct sqlite3;

namespace SqliteFile {

// The SQLite connection under an open Qt one, for reads too large for a row-by-row QSqlQuery;
// null when the driver is not SQLite's.
sqlite3 *handleOf(const QSqlDatabase &db);
// A connection name no other table of this process uses.
QString newConnectionName(const QString &prefix);
// PRAGMA quick_check found nothing wrong; a damaged page would otherwise end a read early.
bool isIntact(const QSqlDatabase &db);

// What PRAGMA quick_check found. A check that could not run (the file locked by another
// program, an I/O or permission failure) says nothing about the file: Unknown, why in *error.
enum class Health
{
    Intact,
    Damaged,
    Unknown
};
Health checkHealth(const QSqlDatabase &db, QSqlError *error = nullptr);
// The error says the bytes themselves are not a whole database (not a database, damaged).
bool isDamage(const QSqlError &error);
// The error says another connection holds a lock the busy timeout did not outlast.
bool isBusy(const QSqlError &error);
// PRAGMA user_version, or -1 when it cannot be read (why in *error).
int userVersion(const QSqlDatabase &db, QSqlError *error = nullptr);
// The names of the file's own tables; when they cannot all be read, error says why.
QStringList tableNames(const QSqlDatabase &db, QSqlError *error = nullptr);
// Renames the file to "<file>.unreadable-<UTC time>" so that a fresh one can take its place;
// the new name, or empty text when it could not be moved.
QString moveAside(const QString &filePath);

} // namespace SqliteFile
