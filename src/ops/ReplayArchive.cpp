// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/ReplayArchive.h"

#include "base/WholeFileWriter.h"
#include "replay/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// The characters of code page 437 from 0x80 to 0xFF; below 0x80 it is ASCII.
const char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

QString zipError(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why an archive could not be made: the replay that failed, else the archive itself. libzip
// reads the replays only when the archive is closed, and its own error names no file.
struct Failure
{
    QString path;
    QString reason;
};

// One replay as an entry's data: opened when libzip reads it, never waiting on a file that was
// replaced by a FIFO, and naming itself in its Failure when it cannot be read.
struct EntryFile
{
    QString path;
    time_t mtime = 0;
    zip_uint64_t size = 0;
    FileAccess::FileReader file;
    Failure *failure = nullptr;
    zip_error_t error;

    zip_int64_t fail(int zipCode, int systemError, const QString &reason)
    {
        zip_error_set(&error, zipCode, systemError);
        if (failure->path.isEmpty())
            *failure = Failure{path, reason};
        return -1;
    }
};

zip_int64_t readEntry(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *entry = static_cast<EntryFile *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!entry->file.open(entry->path))
            return entry->fail(ZIP_ER_OPEN, entry->file.error(), errnoText(entry->file.error()));
        if (!entry->file.stamp().regular) {
            entry->file.close();
            return entry->fail(ZIP_ER_OPEN, 0, QStringLiteral("not a file"));
        }
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = entry->file.read(static_cast<char *>(data),
                                             qint64(std::min<zip_uint64_t>(length, 1 << 20)));
        if (read < 0)
            return entry->fail(ZIP_ER_READ, entry->file.error(), errnoText(entry->file.error()));
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        entry->file.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = entry->size;
        stat->mtime = entry->mtime;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&entry->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&entry->error);
        delete entry;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&entry->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

int isCancelled(zip_t *, void *state)
{
    const auto *cancelled = static_cast<const ReplayArchive::Cancelled *>(state);
    return (*cancelled)() ? 1 : 0;
}

QString fileNameOf(const QString &path)
{
    return path.mid(
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator())) + 1);
}

// The entry texts of the paths: safe ones, and those made safe kept apart from every other.
QStringList entryTexts(const QStringList &paths)
{
    QStringList texts;
    QSet<QString> taken;
    for (const QString &path : paths) {
        texts.append(ReplayArchive::safeEntryText(fileNameOf(path)));
        if (texts.last() == fileNameOf(path))
            taken.insert(texts.last());
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString original = fileNameOf(paths.at(i));
        if (texts.at(i) == original)
            continue; // a plain name keeps it; two alike fail as before
        const QString safe = texts.at(i);
        const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? safe.left(dot) : safe;
        const QString extension = dot > 0 ? safe.mid(dot) : QString();
        QString text = safe;
        for (int n = 2; taken.contains(text); ++n)
            text = stem + QStringLiteral(" (%1)").arg(n) + extension;
        taken.insert(text);
        texts[i] = text;
    }
    return texts;
}

// One archive as it is made, in the four steps of create(): each step is false with failure()
// set when the archive cannot be completed. libzip writes it over a name reserved beside the
// target, or into memory; whatever is left when it goes is removed, the target untouched.
class PartialArchive
{
public:
    PartialArchive(const QString &target, const ReplayArchive::Options &options,
                   const ReplayArchive::Cancelled &cancelled)
        : m_target(target), m_options(options), m_cancelled(cancelled),
          m_partial(target + QStringLiteral(".partial-XXXXXX"))
    {
    }
    ~PartialArchive()
    {
        if (m_memory)
            zip_source_free(m_memory);
    }
    PartialArchive(const PartialArchive &) = delete;
    PartialArchive &operator=(const PartialArchive &) = delete;

    // Reserves the name beside the target and opens libzip's archive over it or in memory.
    bool open();
    // Adds one entry per replay; libzip reads them only when the archive is flushed.
    bool add(const QStringList &paths, const ReplayArchive::Progress &progress);
    // Writes the whole archive to the reserved name.
    bool flush();
    // Gives the archive its mode and the target's name in one step.
    bool place();

    const Failure &failure() const { return m_failure; }

private:
    bool fail(const QString &path, const QString &reason)
    {
        m_failure = Failure{path, reason};
        return false;
    }
    bool stopped()
    {
        return fail(m_target, QStringLiteral("stopped before the archive was complete"));
    }
    bool writeMemory();

    const QString m_target;
    const ReplayArchive::Options m_options;
    const ReplayArchive::Cancelled &m_cancelled;
    QTemporaryFile m_partial;
    zip_source_t *m_memory = nullptr; // this archive's reference to the buffer in memory
    std::unique_ptr<zip_t, ZipCloser> m_archive;
    Failure m_readFailure; // the first replay that failed while libzip read it
    Failure m_failure;
};

bool PartialArchive::open()
{
    QString refusal;
    if (!WholeFileWriter::acceptsTarget(m_target, &refusal))
        return fail(m_target, refusal);
    // The archive is renamed onto the target when complete.
    if (!m_partial.open())
        return fail(m_target, m_partial.errorString());
    m_partial.close();

    zip_error_t error;
    zip_error_init(&error);
    if (m_options.inMemory) {
        m_memory = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (m_memory)
            zip_source_keep(m_memory);
        m_archive.reset(m_memory ? zip_open_from_source(m_memory, ZIP_TRUNCATE, &error) : nullptr);
        if (m_memory && !m_archive)
            zip_source_free(m_memory); // the archive did not take its reference
    } else {
        int code = 0;
        m_archive.reset(zip_open(QFile::encodeName(m_partial.fileName()).constData(),
                                 ZIP_CREATE | ZIP_TRUNCATE, &code));
        zip_error_init_with_code(&error, code);
    }
    if (!m_archive) {
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(m_target, reason);
    }
    zip_error_fini(&error);
    // Asked while libzip writes its own temporary file, which it removes when stopped.
    if (m_cancelled)
        zip_register_cancel_callback_with_state(
            m_archive.get(), isCancelled, nullptr,
            const_cast<ReplayArchive::Cancelled *>(&m_cancelled));
    return true;
}

bool PartialArchive::add(const QStringList &paths, const ReplayArchive::Progress &progress)
{
    const QStringList texts = entryTexts(paths);
    for (int i = 0; i < paths.size(); ++i) {
        if (progress)
            progress(i, int(paths.size()));
        if (m_cancelled && m_cancelled())
            return stopped();
        const QString &path = paths.at(i);
        int statError = 0;
        const FileAccess::FileStamp stamp = FileAccess::stampOf(path, &statError);
        if (!stamp.exists)
            return fail(path, errnoText(statError));
        if (!stamp.regular)
            return fail(path, QStringLiteral("not a file"));
        // The file is read when the archive is closed, straight into its entry.
        auto *entry = new EntryFile;
        entry->path = path;
        entry->mtime = time_t(stamp.writeTimeNs / 1000000000);
        entry->size = zip_uint64_t(stamp.size);
        entry->failure = &m_readFailure;
        zip_error_init(&entry->error);
        zip_source_t *source = zip_source_function(m_archive.get(), readEntry, entry);
        if (!source) {
            zip_error_fini(&entry->error);
            delete entry;
            return fail(path, zipError(m_archive.get()));
        }
        bool utf8 = false;
        const QByteArray name = ReplayArchive::entryName(texts.at(i), &utf8);
        const zip_int64_t index = zip_file_add(m_archive.get(), name.constData(), source,
                                               utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437);
        if (index < 0) {
            zip_source_free(source);
            return fail(path, zipError(m_archive.get()));
        }
        const bool stored = m_options.level <= 0;
        if (zip_set_file_compression(m_archive.get(), zip_uint64_t(index),
                                     stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : zip_uint32_t(qMin(m_options.level, 9))) != 0)
            return fail(path, zipError(m_archive.get()));
    }
    return true;
}

bool PartialArchive::flush()
{
    if (zip_close(m_archive.get()) != 0) {
        if (!m_readFailure.path.isEmpty())
            return fail(m_readFailure.path, m_readFailure.reason);
        if (zip_error_code_zip(zip_get_error(m_archive.get())) == ZIP_ER_CANCELLED)
            return stopped();
        return fail(m_target, zipError(m_archive.get()));
    }
    m_archive.release(); // closed: nothing left to discard
    return !m_memory || writeMemory();
}

// The archive made in memory goes to the reserved name as a whole.
bool PartialArchive::writeMemory()
{
    const QString unreadable = QStringLiteral("the archive could not be read from memory");
    zip_stat_t stat;
    if (zip_source_stat(m_memory, &stat) != 0 || zip_source_open(m_memory) != 0)
        return fail(m_target, unreadable);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(m_memory, bytes.data(), stat.size);
    zip_source_close(m_memory);
    if (read != zip_int64_t(stat.size))
        return fail(m_target, unreadable);
    QFile out(m_partial.fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush()) {
        const QString reason = out.errorString();
        out.close();
        return fail(m_target, reason);
    }
    out.close();
    return true;
}

bool PartialArchive::place()
{
    // A new file as any other program makes it, not as private as the temporary one.
    FileAccess::giveNewFileMode(m_partial.fileName());
    // Looked at again: the target may have become a device or FIFO while the archive was made.
    QString refusal;
    if (!WholeFileWriter::acceptsTarget(m_target, &refusal))
        return fail(m_target, refusal);
    // One step replaces the target; until here it was untouched.
    if (std::rename(QFile::encodeName(m_partial.fileName()).constData(),
                    QFile::encodeName(m_target).constData()) != 0)
        return fail(m_target, errnoText(errno));
    m_partial.setAutoRemove(false);
    return true;
}

} // namespace

QString ReplayArchive::safeEntryText(const QString &fileName)
{
    QString text;
    text.reserve(fileName.size());
    const auto escape = [&text](const QByteArray &bytes) {
        for (const char byte : bytes)
            text += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
    };
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.isHighSurrogate() && i + 1 < fileName.size() && fileName.at(i + 1).isLowSurrogate()) {
            text += QStringView(fileName).mid(i, 2);
            ++i;
        } else if (c.isSurrogate()) {
            escape(FileAccess::encodeName(QString(c))); // a byte the name holds that is no UTF-8
        } else if (c.category() == QChar::Other_Control) {
            escape(QString(c).toUtf8());
        } else {
            text += c;
        }
    }
    return text;
}

QByteArray ReplayArchive::entryName(const QString &name, bool *utf8)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80) {
            bytes.append(char(u));
            continue;
        }
        const char16_t *end = Cp437High + 128;
        const char16_t *found = std::find(Cp437High, end, u);
        if (found == end) {
            *utf8 = true;
            return FileAccess::encodeName(name);
        }
        bytes.append(char(0x80 + (found - Cp437High)));
    }
    *utf8 = false;
    return bytes;
}

bool ReplayArchive::fail(const QString &path, const QString &reason)
{
    m_errorString = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
    return false;
}

bool ReplayArchive::create(const QString &target, const QStringList &paths, const Options &options,
                           const Progress &progress, const Cancelled &cancelled)
{
    m_errorString.clear();
    PartialArchive archive(target, options, cancelled);
    if (archive.open() && archive.add(paths, progress) && archive.flush() && archive.place())
        return true;
    return fail(archive.failure().path, archive.failure().reason);
}
