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
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString newConnectionName(const QString &prefix)
{
    static std::atomic<int> counter{0};
    return prefix + QLatin1Char('-') + QString::number(counter++);
}

bool isIntact(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
           query.value(0).toString() == QLatin1String("ok");
}

int userVersion(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QStringList tableNames(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    QStringList names;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "name NOT LIKE 'sqlite_%'")))
        return names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QString moveAside(const QString &filePath)
{
    const QString target =
        filePath + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QFile::rename(filePath, target) ? target : QString();
}

} // namespace SqliteFile
