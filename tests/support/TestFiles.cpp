// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include "FixtureFiles.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool check(bool ok, const char *what, const QString &path)
{
    return QTest::qVerify(ok, what, qPrintable(path), __FILE__, __LINE__);
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes)
{
    return check(FixtureFiles::write(path, bytes), "writeFile", path);
}

void writeRawName(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!check(fd >= 0, "writeRawName", folder))
        return;
    check(::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()),
          "writeRawName", folder);
    ::close(fd);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setModified(const QString &path, const QDateTime &time)
{
    check(FixtureFiles::setModified(path, time), "setModified", path);
}

QString createGameFolder(const QString &path, bool withExe)
{
    const QString made =
        FixtureFiles::makeGameFolder(path, withExe ? std::optional(QByteArray()) : std::nullopt);
    check(!made.isEmpty(), "createGameFolder", path);
    // The intended folder even on failure, so that nothing lands in the working folder.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
