// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// The readers take paths, so each input is written to one scratch file per process.
class FuzzInput final
{
public:
    static const QString &writeFile(const uint8_t *data, size_t size)
    {
        static const QString path =
            QStringLiteral("/tmp/tarvane-fuzz-%1.input").arg(qint64(::getpid()));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char *>(data), qint64(size));
        return path;
    }

    static QByteArray bytes(const uint8_t *data, size_t size)
    {
        return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    }

    static QString referenceFile(const char *name)
    {
        return QStringLiteral(TARVANE_SOURCE_DIR "/data/") + QLatin1String(name);
    }
};
