#include "ops/ReplayArchive.h"

#include "replay/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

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

} // namespace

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
                           const Progress &progress)
{
    m_errorString.clear();
    // Reserves a name beside the target; the archive is renamed onto the target when complete.
    QTemporaryFile partial(target + QStringLiteral(".partial-XXXXXX"));
    if (!partial.open())
        return fail(target, partial.errorString());
    partial.close();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *memory = nullptr;
    std::unique_ptr<zip_t, ZipCloser> archive;
    if (options.inMemory) {
        memory = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (memory)
            zip_source_keep(memory);
        archive.reset(memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr);
        if (memory && !archive)
            zip_source_free(memory); // the archive did not take its reference
    } else {
        int code = 0;
        archive.reset(zip_open(QFile::encodeName(partial.fileName()).constData(),
                               ZIP_CREATE | ZIP_TRUNCATE, &code));
        zip_error_init_with_code(&error, code);
    }
    const auto freeMemory = qScopeGuard([&memory] {
        if (memory)
            zip_source_free(memory);
    });
    if (!archive) {
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(target, reason);
    }
    zip_error_fini(&error);

    for (int i = 0; i < paths.size(); ++i) {
        if (progress)
            progress(i, int(paths.size()));
        const QString &path = paths.at(i);
        int statError = 0;
        const FileAccess::FileStamp stamp = FileAccess::stampOf(path, &statError);
        if (!stamp.exists)
            return fail(path, QString::fromLocal8Bit(std::strerror(statError)));
        if (!stamp.regular)
            return fail(path, QStringLiteral("not a file"));
        // The file is read when the archive is closed, straight into its entry.
        zip_source_t *source =
            zip_source_file(archive.get(), FileAccess::encodeName(path).constData(), 0, 0);
        bool utf8 = false;
        const QByteArray name = entryName(path.mid(std::max(path.lastIndexOf(QLatin1Char('/')),
                                                            path.lastIndexOf(QDir::separator())) +
                                                   1),
                                          &utf8);
        const zip_int64_t index = source ? zip_file_add(archive.get(), name.constData(), source,
                                                        utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            return fail(path, zipError(archive.get()));
        }
        const bool stored = options.level <= 0;
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index),
                                     stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : zip_uint32_t(qMin(options.level, 9))) != 0)
            return fail(path, zipError(archive.get()));
    }

    if (zip_close(archive.get()) != 0)
        return fail(target, zipError(archive.get()));
    archive.release(); // closed: nothing left to discard

    if (memory) {
        QByteArray bytes;
        zip_stat_t stat;
        if (zip_source_stat(memory, &stat) != 0 || zip_source_open(memory) != 0)
            return fail(target, QStringLiteral("the archive could not be read from memory"));
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(memory, bytes.data(), stat.size);
        zip_source_close(memory);
        if (read != zip_int64_t(stat.size))
            return fail(target, QStringLiteral("the archive could not be read from memory"));
        QFile out(partial.fileName());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size() || !out.flush()) {
            const QString reason = out.errorString();
            out.close();
            return fail(target, reason);
        }
        out.close();
    }

    // A new file as any other program makes it, not as private as the temporary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(partial.fileName()).constData(), 0666 & ~mask);
    // One step replaces the target; until here it was untouched.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return fail(target, QString::fromLocal8Bit(std::strerror(errno)));
    partial.setAutoRemove(false);
    return true;
}
