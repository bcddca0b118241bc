// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QFile;

// How the replay code and the layers above it name, look at and read files: names keep every
// byte the file system holds, nothing waits on a file that is not a regular one, and a read
// reports the file's stamp before and after so that a file rewritten meanwhile is noticed. The
// calls of the system behind it are POSIX ones; elsewhere Qt's stand in, without inodes.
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
// Whether anything is at path, a dangling link included.
bool nameTaken(const QString &path);
// Whether the two paths name one file (the same device and inode).
bool isSameFile(const QString &first, const QString &second);

// Offers the name of every entry of the folder, as the bytes the file system holds, to wanted
// ("." and ".." included), in the system's order. With stamps, each entry wanted gets its stamp
// there (through links); an entry gone meanwhile gets an empty one. False when the folder cannot
// be read.
bool listFolder(const QString &folder, const std::function<bool(const QByteArray &name)> &wanted,
                QList<FileStamp> *stamps = nullptr);

// One file opened for reading as read() opens it: without waiting (a FIFO in place of a file
// does not block), and read only when it is a regular file. Closed when it goes.
class FileReader final
{
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // Opens path and looks at what it opened; false with error() set when either fails.
    bool open(const QString &path);
    // What open() found: not regular for a folder, a FIFO or a device, which reads nothing.
    const FileStamp &stamp() const { return m_stamp; }
    // Up to size bytes into data; 0 at the end, -1 with error() set.
    qint64 read(char *data, qint64 size);
    void close();
    // The errno of the failed open or read; 0 otherwise.
    int error() const { return m_error; }

private:
    FileStamp m_stamp;
    int m_error = 0;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QFile> m_file;
#endif
};

struct FileContent
{
    int error = 0;        // errno of the failed open or read; 0 otherwise
    bool regular = false; // false: nothing was read (a folder, a FIFO, a device)
    bool changed = false; // the file was rewritten or replaced while it was read
    QByteArray head;      // the first bytes, as many as asked for
    QByteArray md5;       // the digest of the whole content, when asked for
    FileStamp stamp;      // taken from the opened file before reading
};

// Opens as FileReader does and reads only a regular file: its first headSize bytes, and with
// hash the whole content into an MD5 digest. Stats the path again afterwards and sets changed
// when the stamp moved.
FileContent read(const QString &path, qint64 headSize, bool hash);
// Renames without ever replacing: false with errno EEXIST when anything (a dangling link
// included) is at the new name, even one that appeared a moment before.
bool renameNoReplace(const QString &from, const QString &to);
// Removes the file (or link) at path; false with its errno through *error.
bool remove(const QString &path, int *error = nullptr);
// The permission bits a new file gets when it is created readable and writable for all: the
// process's file-creation mask applied. Read without changing the mask, so that no other
// thread ever creates a file under a mask of 0.
unsigned newFileMode();
// Gives the file at path those bits, as if it had been created now; false when it cannot.
bool giveNewFileMode(const QString &path);
// The working folder, bytes kept as decodeName keeps them; empty when it cannot be read.
QString currentFolder();

// How many files read() has opened in this process, from any thread: what a scan answered from
// its caches shows as no change here.
quint64 openCount();

} // namespace FileAccess
