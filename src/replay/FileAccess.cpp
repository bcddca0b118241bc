// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/FileAccess.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#endif

namespace FileAccess {

namespace {

// A byte that starts no valid UTF-8 sequence is carried in a name as this base plus the byte. Only
// bytes 0x80 to 0xFF are carried, so carried units fall in U+DC80 to U+DCFF. These are lone low
// surrogates that decoded valid text never holds. For example, byte 0xFF becomes U+DCFF.
constexpr char16_t EscapeBase = 0xDC00;
// One megabyte per read while a digest is taken over the whole file.
constexpr qint64 BlockSize = 1024 * 1024;

// Length of the valid UTF-8 sequence at data[i], or 0 when the byte there starts none.
int validSequence(const unsigned char *data, qsizetype size, qsizetype i, char32_t &code)
{
    // C0 and C1 are rejected as leads because they could only begin overlong two-byte forms. F5
    // and above are rejected because they would pass U+10FFFF. For example, E2 82 AC gives 0x2,
    // then 0x82, then 0x20AC with length 3, which is above the minimum 0x800.
    const unsigned char lead = data[i];
    int length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is no sequence, so its lead byte gets carried.
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = data[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not text.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// True only for the units decodeName writes for a carried byte. Any other surrogate is left to the
// UTF-16 conversion.
bool isCarriedByte(char16_t unit)
{
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

} // namespace

// Turns a name's file system bytes into text that encodeName turns back into the same bytes. Valid
// UTF-8 is decoded, and every other byte is carried one unit per byte.
QString decodeName(const QByteArray &bytes)
{
    // Most names are plain ASCII: nothing to validate or carry.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString name;
    // Each byte yields at most one unit, and a four-byte sequence yields two, so the text never
    // outgrows the byte count.
    name.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (data[i] < 0x80) {
            name.append(QChar(char16_t(data[i])));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = validSequence(data, size, i, code);
        // For example, "a\xFFb" becomes 'a', U+DCFF, 'b'.
        if (length == 0) {
            name.append(QChar(char16_t(EscapeBase + data[i])));
            ++i;
            continue;
        }
        // A code point above the BMP takes a surrogate pair; for example, U+1F600 becomes D83D
        // DE00.
        if (code > 0xFFFF) {
            name.append(QChar(QChar::highSurrogate(code)));
            name.append(QChar(QChar::lowSurrogate(code)));
        } else {
            name.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return name;
}

// The reverse of decodeName. Text without any surrogate has nothing carried, so plain UTF-8 gives
// the same bytes.
QByteArray encodeName(const QString &name)
{
    // Without surrogates there is no carried byte and no pair to keep: one conversion does.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSurrogate(); }))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = name.at(i).unicode();
        // A carried unit gives back its single byte, so U+DCFF writes 0xFF.
        if (isCarriedByte(unit)) {
            bytes.append(char(unit - EscapeBase));
            continue;
        }
        // A well-formed pair is converted together so that it becomes one four-byte sequence. Any
        // other surrogate is converted on its own.
        qsizetype units = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && name.at(i + 1).isLowSurrogate())
            units = 2;
        bytes.append(QStringView(name).mid(i, units).toUtf8());
        i += units - 1;
    }
    return bytes;
}

// Text for showing to the user, with every carried byte replaced by U+FFFD. The stored text keeps
// its carried bytes for encodeName.
QString shownText(const QString &text)
{
    // Writing through a copy would duplicate every text; most carry no byte at all.
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar c) { return isCarriedByte(c.unicode()); }))
        return text;
    QString shown = text;
    for (QChar &c : shown) {
        if (isCarriedByte(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

// Like shownText, but control characters and DEL are replaced too, so a name cannot break the line
// it is shown on.
QString displayName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || unit == 0x7F || isCarriedByte(unit))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

// The key two paths share when the file system takes them for one file. On case-sensitive systems
// the path itself is the key.
QString pathKey(const QString &path)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // Their file systems ignore letter case.
    return path.toLower();
#else
    return path;
#endif
}

// Two stamps of missing files never match, so a row never answers for a file that is gone. The
// non-Unix stampFrom sets no inode, so there the comparison rests on size and times.
bool FileStamp::sameFileState(const FileStamp &other) const
{
    return exists && other.exists && inode == other.inode && size == other.size &&
           writeTimeNs == other.writeTimeNs && changeTimeNs == other.changeTimeNs;
}

// The mode a newly created file gets under the process's umask. For example, "Umask:\t0077" gives
// 0666 & ~077 = 0600, and the default 022 gives 0644.
unsigned newFileMode()
{
    // Linux shows the mask in the process status; 022 is the usual one where it does not.
    unsigned mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("\nUmask:");
        if (at >= 0) {
            bool ok = false;
            const unsigned read =
                text.mid(at + 7, text.indexOf('\n', at + 1) - at - 7).trimmed().toUInt(&ok, 8);
            if (ok)
                mask = read;
        }
    }
    return 0666 & ~mask;
}

namespace {
// Counts every call to read, whether the open succeeds or not. It is only a tally, so relaxed
// ordering is enough.
std::atomic<quint64> opens{0};
} // namespace

quint64 openCount()
{
    return opens.load(std::memory_order_relaxed);
}

// Reads the first headSize bytes and, when asked, the MD5 of the whole file. The stamp comes from
// the opened file, and changed tells whether the name showed other state once reading ended.
FileContent read(const QString &path, qint64 headSize, bool hash)
{
    FileContent content;
    opens.fetch_add(1, std::memory_order_relaxed);
    FileReader file;
    if (!file.open(path)) {
        content.error = file.error();
        return content;
    }
    content.stamp = file.stamp();
    content.regular = content.stamp.regular;
    // A FIFO, device or folder gives no head, no digest and no changed flag.
    if (!content.regular)
        return content;

    QCryptographicHash digest(QCryptographicHash::Md5);
    // Without a digest only the head is wanted: read no more than that.
    QByteArray block(hash ? BlockSize : std::max<qint64>(headSize, 1), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            content.error = file.error();
            break;
        }
        if (got == 0)
            break;
        // For example, with headSize 100 and a digest, the first 1 MiB block adds 100 bytes to the
        // head and the whole block to the digest.
        if (content.head.size() < headSize)
            content.head.append(block.constData(),
                                std::min<qsizetype>(got, headSize - content.head.size()));
        if (!hash) {
            if (content.head.size() >= headSize)
                break;
            continue;
        }
        digest.addData(QByteArrayView(block.constData(), got));
    }
    file.close();
    // A failed read leaves md5 empty and changed unset.
    if (content.error != 0)
        return content;
    if (hash)
        content.md5 = digest.result();
    // A second stamp by name catches a file rewritten or replaced while it was read.
    content.changed = !content.stamp.sameFileState(stampOf(path));
    return content;
}

FileReader::~FileReader()
{
    close();
}

#ifdef Q_OS_UNIX

namespace {

// Times become nanoseconds, seconds times 1e9 plus the nanosecond part.
FileStamp stampFrom(const struct stat &info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.directory = S_ISDIR(info.st_mode);
    stamp.size = info.st_size;
    stamp.writeTimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changeTimeNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

} // namespace

// Follows links. On failure, error gets errno and the stamp is the default one, which does not
// exist.
FileStamp stampOf(const QString &path, int *error)
{
    struct stat info = {};
    if (::stat(encodeName(path).constData(), &info) != 0) {
        if (error)
            *error = errno;
        return {};
    }
    if (error)
        *error = 0;
    return stampFrom(info);
}

// lstat counts a dangling link as taken, so a rename cannot land on it.
bool nameTaken(const QString &path)
{
    struct stat info = {};
    return ::lstat(encodeName(path).constData(), &info) == 0;
}

// One file when both resolve to the same device and inode, whatever names lead there.
bool isSameFile(const QString &first, const QString &second)
{
    struct stat one = {};
    struct stat other = {};
    return ::stat(encodeName(first).constData(), &one) == 0 &&
           ::stat(encodeName(second).constData(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// wanted sees every entry's bytes, "." and ".." included. A stamp is appended only for a wanted
// name, and a default stamp stands in where fstatat fails, so the stamps stay in step with the
// wanted names. False only when the folder cannot be opened.
bool listFolder(const QString &folder, const std::function<bool(const QByteArray &name)> &wanted,
                QList<FileStamp> *stamps)
{
    // Read with the system's own listing: it hands over every name's bytes, valid text or not.
    DIR *dir = ::opendir(encodeName(folder).constData());
    if (!dir)
        return false;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (!wanted(QByteArray(entry->d_name)) || !stamps)
            continue;
        struct stat info = {};
        stamps->append(::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 ? stampFrom(info)
                                                                             : FileStamp());
    }
    ::closedir(dir);
    return true;
}

bool FileReader::open(const QString &path)
{
    close();
    m_stamp = {};
    m_error = 0;
    // O_NONBLOCK keeps a FIFO from blocking the open. O_CLOEXEC keeps the descriptor out of
    // started processes.
    m_fd = ::open(encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat info = {};
    // Stamped through the descriptor, so the stamp describes the bytes read even if the name is
    // replaced meanwhile.
    if (::fstat(m_fd, &info) != 0) {
        m_error = errno;
        close();
        return false;
    }
    m_stamp = stampFrom(info);
    return true;
}

qint64 FileReader::read(char *data, qint64 size)
{
    if (!m_stamp.regular)
        return 0;
    // A read broken by a signal is tried again; any other failure is kept as m_error and returns
    // -1.
    for (;;) {
        const ssize_t got = ::read(m_fd, data, size_t(size));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = encodeName(from);
    const QByteArray target = encodeName(to);
#ifdef RENAME_NOREPLACE
    // The flag makes the check and the rename one step. EINVAL or ENOSYS mean the file system or
    // kernel lacks it, so the fallback below is used.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: the look before leaves only a short window.
    if (nameTaken(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

bool remove(const QString &path, int *error)
{
    const bool removed = ::unlink(encodeName(path).constData()) == 0;
    if (error)
        *error = removed ? 0 : errno;
    return removed;
}

bool giveNewFileMode(const QString &path)
{
    return ::chmod(encodeName(path).constData(), mode_t(newFileMode())) == 0;
}

QString currentFolder()
{
    QByteArray cwd(4096, '\0');
    // The buffer doubles while the path does not fit: 4096, then 8192 and so on. Any other failure
    // gives empty text.
    while (!::getcwd(cwd.data(), size_t(cwd.size()))) {
        if (errno != ERANGE)
            return {};
        cwd.resize(cwd.size() * 2);
    }
    return decodeName(cwd.constData());
}

#else // Qt's calls: no inodes, no FIFOs to guard against, names as Qt carries them.

namespace {

// Qt gives milliseconds, scaled here to nanoseconds, so changes within one millisecond compare
// equal.
FileStamp stampFrom(const QFileInfo &info)
{
    FileStamp stamp;
    stamp.exists = info.exists();
    stamp.regular = info.isFile();
    stamp.directory = info.isDir();
    stamp.size = info.size();
    stamp.writeTimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changeTimeNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return stamp;
}

} // namespace

FileStamp stampOf(const QString &path, int *error)
{
    const FileStamp stamp = stampFrom(QFileInfo(path));
    if (error)
        *error = stamp.exists ? 0 : ENOENT;
    return stamp;
}

bool nameTaken(const QString &path)
{
    // exists follows a link, so isSymLink is needed to count a dangling one.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

bool isSameFile(const QString &first, const QString &second)
{
    // A missing file has an empty canonical path, so two missing files are never the same.
    const QString one = QFileInfo(first).canonicalFilePath();
    return !one.isEmpty() && one == QFileInfo(second).canonicalFilePath();
}

bool listFolder(const QString &folder, const std::function<bool(const QByteArray &name)> &wanted,
                QList<FileStamp> *stamps)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // Hidden and system entries are listed too. Each name is turned into bytes so wanted sees the
    // same form as on Unix.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (wanted(encodeName(name)) && stamps)
            stamps->append(stampOf(dir.filePath(name)));
    }
    return true;
}

bool FileReader::open(const QString &path)
{
    close();
    // A missing file sets ENOENT. Anything else that exists but is not a file opens with no QFile,
    // and read then gives 0.
    m_stamp = stampOf(path, &m_error);
    if (!m_stamp.exists)
        return false;
    if (!m_stamp.regular)
        return true;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        // Any failure to open is reported as EACCES.
        m_error = EACCES;
        close();
        return false;
    }
    return true;
}

qint64 FileReader::read(char *data, qint64 size)
{
    if (!m_file)
        return 0;
    const qint64 got = m_file->read(data, size);
    if (got < 0)
        m_error = EIO;
    return got;
}

void FileReader::close()
{
    m_file.reset();
}

bool renameNoReplace(const QString &from, const QString &to)
{
    // The name is checked first and renamed after, and a failed rename is reported as EACCES.
    if (nameTaken(to)) {
        errno = EEXIST;
        return false;
    }
    if (QFile::rename(from, to))
        return true;
    errno = EACCES;
    return false;
}

bool remove(const QString &path, int *error)
{
    const bool removed = QFile::remove(path);
    // A name still present after a failed removal is taken as refused (EACCES); otherwise it was
    // missing (ENOENT).
    if (error)
        *error = removed ? 0 : (nameTaken(path) ? EACCES : ENOENT);
    return removed;
}

bool giveNewFileMode(const QString &)
{
    return true; // no permission bits to give
}

QString currentFolder()
{
    return QDir::currentPath();
}

#endif

} // namespace FileAccess
