// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PosixCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PosixCalls {

#ifdef Q_OS_UNIX

bool isOtherThanFile(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

QString makeOwnerFolder(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    return QString();
}

#else

bool isOtherThanFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

QString makeOwnerFolder(const QString &path)
{
    return QDir().mkdir(path) || QFileInfo(path).isDir() ? QString()
                                                         : QStringLiteral("it could not be made");
}

#endif

qint64 msSinceProcessStart()
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The program name in brackets may hold spaces; the fields after it do not. The first of
    // them is the third field, so the start time (the 22nd) is the 20th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const qulonglong startTicks = fields.value(19).toULongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    // The start time counts whole clock ticks since boot: the figure may be up to one tick long.
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - qint64(startTicks * 1000 / qulonglong(ticksPerSecond));
#else
    return -1;
#endif
}

} // namespace PosixCalls
