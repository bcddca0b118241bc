#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The notes of single-player replays, keyed by the fingerprint of the file's contents so that a
// note follows its replay through a rename. Kept in an SQLite file (fields Id, Md5, Notes; one
// row per fingerprint); every change is written at once, so a note survives a killed program.
class NotesTable final
{
public:
    static constexpr int MaximumLength = 5000;
    // The table's file in the data folder's "DB" folder.
    static constexpr QLatin1String FileName{"SPRNotes.dat"};

    explicit NotesTable(QString filePath);
    ~NotesTable();
    NotesTable(const NotesTable &) = delete;
    NotesTable &operator=(const NotesTable &) = delete;

    // Opens the file, creating an empty table when it is missing. A file that cannot be read
    // whole as a notes table is moved aside (kept, never deleted) and a new one is made; its new
    // name is returned through movedAsideTo.
    bool open(QString *movedAsideTo = nullptr);
    void close();
    bool isOpen() const { return m_open; }
    QString filePath() const { return m_filePath; }

    // The note of the fingerprint (exact text, letter case counts); empty text when none.
    QString note(const QString &md5) const { return m_notes.value(md5); }
    bool hasNote(const QString &md5) const { return m_notes.contains(md5); }
    // Every fingerprint that has a note, for marking the list's rows.
    QSet<QString> fingerprintsWithNotes() const;
    int count() const { return static_cast<int>(m_notes.size()); }

    // Stores the text, trimmed, as the fingerprint's note, replacing the one it had. Refuses a
    // text that is blank after trimming, longer than MaximumLength, or an empty fingerprint.
    bool setNote(const QString &md5, const QString &text);
    // Removes the fingerprint's note; true also when it had none.
    bool removeNote(const QString &md5);
    // Why the last change was refused or could not be written: "<file>: <reason>" for a write.
    QString errorString() const { return m_errorString; }

    // A note is stored without the spaces and control characters around it; inner line breaks
    // stay.
    static QString trimmedNote(const QString &text);
    // Whether a text can be saved as a note: not blank after trimming.
    static bool canSave(const QString &text) { return !trimmedNote(text).isEmpty(); }

private:
    bool openFile();
    bool hasExpectedSchema();
    bool createSchema();
    bool loadNotes();
    bool fail(const QString &reason);

    QString m_filePath;
    QString m_connectionName;
    bool m_open = false;
    QString m_errorString;
    QHash<QString, QString> m_notes;
};
