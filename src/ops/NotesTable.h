// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ReplayMarks.h"

#include <QHash>
#include <QSet>
#include <QString>

class QSqlError;

// The notes of single-player replays and the favourites of both kinds, keyed by the fingerprint
// of the file's contents so that they follow their replay through a rename. Kept in an SQLite
// file (table Notes: Id, Md5, Notes, one row per fingerprint; table Favourites: Md5, Size); every
// change is written at once, so it survives a killed program. A file of the first layout, notes
// only, gains the favourites table when it is opened, its notes kept.
class NotesTable final
{
public:
    static constexpr int MaximumLength = 5000;
    // The table's file in the data folder's "DB" folder.
    static constexpr QLatin1String FileName{"SPRNotes.dat"};

    // How long a read or write waits for another program that holds the file.
    static constexpr int DefaultBusyTimeoutMs = 5000;

    explicit NotesTable(QString filePath, int busyTimeoutMs = DefaultBusyTimeoutMs);
    ~NotesTable();
    NotesTable(const NotesTable &) = delete;
    NotesTable &operator=(const NotesTable &) = delete;

    // Opens the file, creating an empty table when it is missing. Only a file that opens and
    // fails its check (damaged, or not a notes table) is moved aside (kept, never deleted) and
    // a new one is made; its new name is returned through movedAsideTo. A file held by another
    // program past the busy timeout, or one that cannot be read (permission, I/O), stays as it
    // is and the table stays closed: false, errorString() says why.
    bool open(QString *movedAsideTo = nullptr);
    // Reads the notes again from the file, which another program may have changed; opens the
    // table first when it is not open. changed says whether any note differs from before. On
    // failure the notes read before are kept and errorString() says why.
    bool reload(bool *changed = nullptr, QString *movedAsideTo = nullptr);
    void close();
    bool isOpen() const { return m_open; }
    QString filePath() const { return m_filePath; }

    // The note of the fingerprint (exact text, letter case counts); empty text when none.
    QString note(const QString &md5) const { return m_notes.value(md5); }
    bool hasNote(const QString &md5) const { return m_notes.contains(md5); }
    // Every fingerprint that has a note, for marking the list's rows.
    QSet<QString> fingerprintsWithNotes() const;
    // The notes with their texts, for a list build.
    ReplayMarks marks() const;
    int count() const { return static_cast<int>(m_notes.size()); }

    // Stores the text, trimmed, as the fingerprint's note, replacing the one it had. Refuses a
    // text that is blank after trimming, longer than MaximumLength, or an empty fingerprint.
    bool setNote(const QString &md5, const QString &text);
    // Removes the fingerprint's note; true also when it had none.
    bool removeNote(const QString &md5);

    bool isFavourite(const QString &md5) const { return m_favourites.contains(md5); }
    // Marks the fingerprint as a favourite or no longer one; size is the file's, which the lists
    // of unfingerprinted replays look for. Refuses an empty fingerprint.
    bool setFavourite(const QString &md5, qint64 size, bool favourite);
    int favouriteCount() const { return static_cast<int>(m_favourites.size()); }
    // Why the last change was refused or could not be written: "<file>: <reason>" for a write.
    QString errorString() const { return m_errorString; }

    // A note is stored without the spaces and control characters around it; inner line breaks
    // stay.
    static QString trimmedNote(const QString &text);
    // Whether a text can be saved as a note: not blank after trimming.
    static bool canSave(const QString &text) { return !trimmedNote(text).isEmpty(); }

private:
    enum class Opened
    {
        Yes,
        Damaged, // opened, and failed its check
        No       // not opened; m_errorString says why
    };
    Opened openFile();
    Opened checkedSchema();
    bool createSchema(QSqlError *error);
    bool addFavourites(QSqlError *error);
    bool loadNotes(QHash<QString, QString> &notes, QHash<QString, qint64> &favourites,
                   QSqlError *error);
    // Damaged when the error says so; otherwise m_errorString says why.
    Opened refused(const QSqlError &error);
    void closeConnection();
    bool fail(const QString &reason);
    bool fail(const QSqlError &error);

    QString m_filePath;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    QString m_connectionName;
    bool m_open = false;
    QString m_errorString;
    QHash<QString, QString> m_notes;
    QHash<QString, qint64> m_favourites; // fingerprint → file size
};
