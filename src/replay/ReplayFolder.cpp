#include "replay/ReplayFolder.h"

#include "app/AppFolders.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace ReplayFolder {

QStringList listEntries(const QString &folder, const QString &extension)
{
    QStringList names;
    if (folder.isEmpty())
        return names; // never the working folder
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || name.mid(dot).toUpper() != extension)
            continue;
        names.append(name);
    }
    return names;
}

QString sprFolder(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    return AppFolders::withTrailingSeparator(gameFolder) + QStringLiteral("data/spr/");
}

QString mprFolder(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    return AppFolders::withTrailingSeparator(gameFolder) + QStringLiteral("data/mpr/");
}

int CountReplayFiles(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return 0;
    return static_cast<int>(listEntries(sprFolder(gameFolder), QStringLiteral(".SPR")).size() +
                            listEntries(mprFolder(gameFolder), QStringLiteral(".MPR")).size());
}

qint64 GetFileSizeBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

namespace {

// The file's status, or the system's error number.
int statFile(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? 0 : errno;
}

QDateTime writeTimeOf(const struct stat &info)
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

WriteTime GetFileWriteTime(const QString &path)
{
    WriteTime result;
    struct stat info = {};
    result.status = statFile(path, info);
    if (result.status == 0)
        result.utc = writeTimeOf(info);
    return result;
}

FileFacts fileFacts(const QString &path)
{
    FileFacts facts;
    struct stat info = {};
    if (statFile(path, info) != 0 || !S_ISREG(info.st_mode))
        return facts;
    facts.size = info.st_size;
    facts.utc = writeTimeOf(info);
    return facts;
}

QString dateText(const QDateTime &utc)
{
    if (!utc.isValid())
        return {};
    const QDate date = utc.toUTC().date();
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace ReplayFolder
