#include "replay/CacheTableFile.h"

#include "replay/ReplayFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>

namespace {

constexpr int SchemaVersion = 1;

std::atomic<int> connectionCounter{0};

QString pathKey(const QString &path)
{
    return path.toLower();
}

struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 writeTimeMs = 0;
};

FileStamp stampOf(const QString &path)
{
    const ReplayFolder::FileFacts facts = ReplayFolder::fileFacts(path);
    if (!facts.utc.isValid())
        return {};
    return {true, facts.size, facts.utc.toMSecsSinceEpoch()};
}

} // namespace

CacheTableFile::CacheTableFile(QString filePath, QString tableName, QList<Field> fields)
    : m_filePath(std::move(filePath)), m_tableName(std::move(tableName)),
      m_fields(std::move(fields)),
      m_connectionName(QStringLiteral("tarvane-cache-%1").arg(connectionCounter++))
{
}

CacheTableFile::~CacheTableFile()
{
    close();
}

bool CacheTableFile::openConnection()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    return db.open();
}

bool CacheTableFile::hasExpectedSchema()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    if (version == 0) {
        // A new file has no tables yet; anything else without our version is not ours.
        QSqlQuery tables(QSqlDatabase::database(m_connectionName));
        if (!tables.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !tables.next())
            return false;
        return tables.value(0).toInt() == 0 && createSchema();
    }
    return version == SchemaVersion;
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
        columns.append(QStringLiteral("PathKey TEXT NOT NULL UNIQUE"));
        columns.append(QStringLiteral("WriteTimeMs INTEGER"));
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
    QStringList names;
    for (const Field &field : m_fields)
        names.append(QLatin1String(field.name));
    names << QStringLiteral("FileSize") << QStringLiteral("Date") << QStringLiteral("WriteTimeMs");
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Id")
                        .arg(names.join(QStringLiteral(", ")), m_tableName)))
        return false;
    const int recordColumns = static_cast<int>(m_fields.size()) + 2;
    while (query.next()) {
        Row row;
        for (int i = 0; i < recordColumns; ++i) {
            row.record += query.value(i).toString();
            row.record += QLatin1Char('\n');
        }
        row.size = query.value(recordColumns - 2).toLongLong();
        row.writeTimeMs = query.value(recordColumns).toLongLong();
        m_rows.insert(pathKey(query.value(0).toString()), std::move(row));
    }
    return true;
}

QString CacheTableFile::moveAside()
{
    const QString target =
        m_filePath + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QFile::rename(m_filePath, target) ? target : QString();
}

bool CacheTableFile::open(QString *movedAsideTo)
{
    close();
    if (openConnection() && hasExpectedSchema() && loadRows()) {
        m_open = true;
        return true;
    }
    // Not a table of ours: keep the file for the user, start a fresh one.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    const QString aside = QFileInfo::exists(m_filePath) ? moveAside() : QString();
    if (movedAsideTo)
        *movedAsideTo = aside;
    m_open = openConnection() && hasExpectedSchema() && loadRows();
    return m_open;
}

void CacheTableFile::close()
{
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

bool CacheTableFile::recreate()
{
    close();
    QFile::remove(m_filePath);
    return open();
}

QString CacheTableFile::cachedRecord(const QString &path) const
{
    const auto it = m_rows.constFind(pathKey(path));
    if (it == m_rows.cend())
        return {};
    const FileStamp stamp = stampOf(path);
    if (!stamp.exists || stamp.size != it->size || stamp.writeTimeMs != it->writeTimeMs)
        return {};
    return it->record;
}

bool CacheTableFile::writeRow(const QStringList &lines)
{
    if (!m_open || m_fields.isEmpty() || lines.size() < m_fields.size())
        return false;
    const QString path = lines.first();
    const FileStamp stamp = stampOf(path);
    const QString date = ReplayFolder::dateText(
        stamp.exists ? QDateTime::fromMSecsSinceEpoch(stamp.writeTimeMs, Qt::UTC) : QDateTime());

    QStringList names;
    QStringList placeholders;
    for (const Field &field : m_fields) {
        names.append(QLatin1String(field.name));
        placeholders.append(QStringLiteral("?"));
    }
    names << QStringLiteral("FileSize") << QStringLiteral("Date") << QStringLiteral("PathKey")
          << QStringLiteral("WriteTimeMs");
    placeholders << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?")
                 << QStringLiteral("?");

    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // One row per path: a re-read file replaces its row.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                      .arg(m_tableName, names.join(QStringLiteral(", ")),
                           placeholders.join(QStringLiteral(", "))));
    Row row;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString &text = lines.at(i);
        if (m_fields.at(i).integer)
            query.addBindValue(text.toLongLong());
        else
            query.addBindValue(text);
        row.record += m_fields.at(i).integer ? QString::number(text.toLongLong()) : text;
        row.record += QLatin1Char('\n');
    }
    const qint64 size = stamp.exists ? stamp.size : 0;
    query.addBindValue(size);
    query.addBindValue(date);
    query.addBindValue(pathKey(path));
    query.addBindValue(stamp.writeTimeMs);
    if (!query.exec())
        return false;
    row.record += QString::number(size) + QLatin1Char('\n') + date + QLatin1Char('\n');
    row.size = stamp.exists ? stamp.size : -1;
    row.writeTimeMs = stamp.exists ? stamp.writeTimeMs : -1;
    m_rows.insert(pathKey(path), std::move(row));
    return true;
}

void CacheTableFile::beginBatch()
{
    if (m_open && m_batchDepth++ == 0)
        QSqlDatabase::database(m_connectionName).transaction();
}

void CacheTableFile::commitBatch()
{
    if (m_open && m_batchDepth > 0 && --m_batchDepth == 0)
        QSqlDatabase::database(m_connectionName).commit();
}
