// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppFolders.h"

#include "base/PosixCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppFolders {

QString withTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

QString configFolder()
{
    return withTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

namespace {

// Makes one level for the owner only; empty text on success, else why not.
QString makeLevel(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("a file of that name is in the way");
    return PosixCalls::makeOwnerFolder(path);
}

} // namespace

QString createDataFolder(const QString &appDataPath, QString *problem)
{
    const QString folder = withTrailingSeparator(appDataPath) + QLatin1String(MakerFolder) +
                           QLatin1Char('/') + QLatin1String(ProductFolder) + QLatin1Char('/');
    // The missing levels, nearest to the root first; the base itself may be missing too.
    QStringList missing;
    for (QString level = QDir::cleanPath(QDir::fromNativeSeparators(folder));
         !level.isEmpty() && !QFileInfo(level).isDir();) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    QString failure;
    for (const QString &level : std::as_const(missing)) {
        const QString reason = makeLevel(level);
        if (!reason.isEmpty()) {
            failure = QDir::toNativeSeparators(level) + QStringLiteral(": ") + reason;
            break;
        }
    }
    if (problem)
        *problem = failure;
    return folder;
}

QString programDataFolder(const QString &executableDir)
{
    const QString beside = withTrailingSeparator(executableDir) + QStringLiteral("data/");
    const QString installed = QDir::cleanPath(withTrailingSeparator(executableDir) +
                                              QStringLiteral("../share/tarvane/data")) +
                              QLatin1Char('/');
    if (!QFileInfo(beside).isDir() && QFileInfo(installed).isDir())
        return installed;
    return beside;
}

bool isValidGameFolder(const QString &candidate)
{
    return !candidate.isEmpty() &&
           QFileInfo(withTrailingSeparator(candidate) + QStringLiteral("LFS.exe")).isFile();
}

} // namespace AppFolders
