#pragma once

#include <QByteArray>
#include <QString>

// How the replay code names, looks at and reads files: names keep every byte the file system
// holds, nothing waits on a file that is not a regular one, and a read reports the file's stamp
// before and after so that a file rewritten meanwhile is noticed.
namespace FileAccess {

// File names carry their bytes losslessly: valid UTF-8 decodes as usual, every other byte b
// becomes the lone surrogate U+DC00 + b, which encodeName turns back into b.
QString decodeName(const QByteArray &bytes);
QByteArray encodeName(const QString &name);
// A text as shown: every carried byte becomes U+FFFD.
QString shownText(const QString &text);
// A name as shown on one line: carried bytes and control characters become U+FFFD.
QString displayName(const QString &name);

// The paths one cache row answers, by the file system's case rule.
QString pathKey(const QString &path);

// What one look at a file tells: identity, size and times. Two stamps are equal only when the
// same file (inode) has the same size, write time and change time.
struct FileStamp
{
    bool exists = false;
    bool regular = false;
    bool directory = false;
    qint64 size = 0;
    qint64 writeTimeNs = 0;
    qint64 changeTimeNs = 0;
    quint64 inode = 0;

    bool sameFileState(const FileStamp &other) const;
    qint64 writeTimeMs() const { return writeTimeNs / 1000000; }
};

// One stat; the errno of a failed one through *error.
FileStamp stampOf(const QString &path, int *error = nullptr);
// The same for an entry name of an open folder.
FileStamp stampAt(int folderFd, const char *name);

struct FileContent
{
    int error = 0;        // errno of the failed open or read; 0 otherwise
    bool regular = false; // false: nothing was read (a folder, a FIFO, a device)
    bool changed = false; // the file was rewritten or replaced while it was read
    QByteArray head;      // the first bytes, as many as asked for
    QByteArray md5;       // the digest of the whole content, when asked for
    FileStamp stamp;      // taken from the opened file before reading
};

// Opens without waiting (a FIFO in place of a file does not block), reads only a regular file:
// its first headSize bytes, and with hash the whole content into an MD5 digest. Stats the path
// again afterwards and sets changed when the stamp moved.
FileContent read(const QString &path, qint64 headSize, bool hash);
// Renames without ever replacing: false with errno EEXIST when anything (a dangling link
// included) is at the new name, even one that appeared a moment before.
bool renameNoReplace(const QString &from, const QString &to);
// The permission bits a new file gets when it is created readable and writable for all: the
// process's file-creation mask applied. Read without changing the mask, so that no other
// thread ever creates a file under a mask of 0.
unsigned newFileMode();

// How many files read() has opened in this process, from any thread: what a scan answered from
// its caches shows as no change here.
quint64 openCount();

} // namespace FileAccess
