#include "app/AppFolders.h"

#include <QDir>
#include <QFileInfo>

namespace AppFolders {

QString withTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

QString createDataFolder(const QString &appDataPath)
{
    QString base = withTrailingSeparator(appDataPath);
    for (const char *piece : {MakerFolder, ProductFolder}) {
        base += QLatin1String(piece);
        if (!QFileInfo(base).isDir())
            QDir().mkdir(base);
        base += QLatin1Char('/');
    }
    return base;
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
