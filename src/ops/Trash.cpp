// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/Trash.h"

#include "replay/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Trash {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The trash the freedesktop.org layout gives the file, made when it is missing; empty when there
// is none. QFile::moveToTrash follows the same layout, but where it cannot make the trash it
// would take the working folder for one: a file must never go there.
QString trashFolderOf(const QString &path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage != QStorageInfo(QDir::home())) {
        const QString top = storage.rootPath() + QLatin1Char('/');
        const QString uid = QString::number(::getuid());
        // The administrator's shared trash: a real folder with the sticky bit.
        struct stat shared = {};
        const QByteArray admin = QFile::encodeName(top + QStringLiteral(".Trash"));
        if (::lstat(admin.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
            (shared.st_mode & S_ISVTX) != 0) {
            const QString own = top + QStringLiteral(".Trash/") + uid;
            if (QFileInfo(own).isDir() || QDir().mkdir(own))
                return own;
        }
        const QString own = top + QStringLiteral(".Trash-") + uid;
        if ((QFileInfo(own).isDir() && !QFileInfo(own).isSymLink()) || QDir().mkdir(own))
            return own;
        return {};
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    const QString home = data + QStringLiteral("/Trash");
    return QDir().mkpath(home) && QFileInfo(home).isDir() ? home : QString();
}
#endif

} // namespace

bool moveToTrash(const QString &path, QString *reason, QString *trashedAs)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // QFile names files by the locale's encoding: a name of other bytes would name another file.
    if (QFile::encodeName(path) != FileAccess::encodeName(path))
        return refuse(QStringLiteral("the trash cannot hold this file name"));
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString trash = trashFolderOf(path);
    if (trash.isEmpty())
        return refuse(QStringLiteral("no trash can be used on its file system"));
#endif
    QFile file(path);
    if (!file.moveToTrash()) {
        const QString error = file.errorString();
        return refuse(error.isEmpty() || error == QLatin1String("Unknown error")
                          ? QStringLiteral("the trash did not take it")
                          : error);
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Only the trash found above: a file put anywhere else goes back where it was.
    const QString expected = QFileInfo(trash + QStringLiteral("/files")).canonicalFilePath();
    if (QFileInfo(file.fileName()).canonicalPath() != expected) {
        FileAccess::renameNoReplace(file.fileName(), path);
        return refuse(QStringLiteral("the trash could not be used"));
    }
#endif
    if (trashedAs)
        *trashedAs = file.fileName();
    return true;
}

} // namespace Trash
