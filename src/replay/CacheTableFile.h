// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// One cache table kept in its own SQLite file. Rows are keyed by the path as the file system
// compares it (one row per path) and remember the stamp of the bytes they were read from, so a
// file rewritten or replaced under the same name is read again. All rows are indexed in memory
// at open for fast look-ups during a scan.
class CacheTableFile final
{
public:
    struct Field
    {
        const char *name;
        bool integer;
    };

    // What a row answers: the whole record, or only the text of its last field, for a table
    // that keeps one long text per file and is asked for nothing else.
    enum class Answer
    {
        Record,
        LastField
    };

    // `fields` are the record's fields in line order (FileName first); FileSize and Date follow
    // them in every row. An empty list makes a table with only its Id.
    CacheTableFile(QString filePath, QString tableName, QList<Field> fields,
                   Answer answer = Answer::Record);
    ~CacheTableFile();
    CacheTableFile(const CacheTableFile &) = delete;
    CacheTableFile &operator=(const CacheTableFile &) = delete;

    // Opens the file, creating an empty table when it is missing and rebuilding one of an older
    // schema. A file that cannot be read whole as this table (damaged, or not ours) is moved
    // aside (kept, never deleted) and a new one is made; its new name is returned through
    // movedAsideTo. The rows of a file of this schema are read whole at open; the rest of the
    // file is checked before the first row is written, and a damaged file is then moved aside
    // the same way (see takeMovedAside).
    bool open(QString *movedAsideTo = nullptr);
    // The new names of files found damaged before a write and moved aside since the last call.
    QStringList takeMovedAside();
    void close();
    bool isOpen() const { return m_open; }
    // Empties the table at the user's request: closes it, deletes its file and opens a new empty
    // one. False, with errorString() saying why, when the file could not be deleted; the table is
    // then opened again as it was.
    bool clear();

    QString filePath() const { return m_filePath; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The cached record text (every field followed by LF; the last field's text alone in a
    // LastField table) while the file still has the stored stamp; empty text otherwise.
    QString cachedRecord(const QString &path) const;
    // The same against a stamp of the file the caller has just taken.
    QString cachedRecord(const QString &path, const FileAccess::FileStamp &stamp) const;
    // What the row answers (see Answer), empty text included, while the file has the stored
    // stamp; nothing otherwise.
    std::optional<QString> cachedText(const QString &path) const;
    std::optional<QString> cachedText(const QString &path,
                                      const FileAccess::FileStamp &stamp) const;
    // Stores a freshly read record (its lines in field order) under the stamp of the bytes it was
    // read from; size and date come from that stamp. Nothing is stored without a stamp.
    bool writeRow(const QStringList &lines, const FileAccess::FileStamp &stamp);

    // Rows written between begin and commit reach the file in one transaction. False when the
    // file could not take them; errorString() says why.
    void beginBatch();
    bool commitBatch();
    // Why the last row or commit could not be written: "<file>: <reason>"; empty otherwise.
    QString errorString() const { return m_errorString; }

private:
    struct Row
    {
        FileAccess::FileStamp stamp;
        QString text; // what the row answers
    };

    // Opens the connection and reads every row; false when the file is not whole or not ours.
    bool openWhole();
    bool openConnection();
    // The whole-file check a file opened without it gets before its first write. False when the
    // table cannot be written; errorString() says why.
    bool checkBeforeWriting();
    bool isIntact();
    bool hasExpectedSchema();
    bool createSchema();
    bool loadRows();
    // Closes the connection and renames the file so that a new one can take its place; the new
    // name, or empty text when there was no file or it could not be moved.
    QString moveAside();

    QString m_filePath;
    QString m_tableName;
    QList<Field> m_fields;
    Answer m_answer;
    QString m_connectionName;
    bool m_open = false;
    bool m_checked = false; // the whole file passed its check since it was opened
    QStringList m_movedAside;
    int m_batchDepth = 0;
    QString m_errorString;
    QHash<QString, Row> m_rows;
    std::optional<QSqlQuery> m_insert; // while the connection is open
};
