// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/WholeFileWriter.h"

#include "base/PosixCalls.h"

#include <QSaveFile>

namespace WholeFileWriter {

bool acceptsTarget(const QString &path, QString *reason)
{
    if (!PosixCalls::isOtherThanFile(path))
        return true; // a new file, or one only the write itself can report on
    if (reason)
        *reason = QStringLiteral("not a regular file; it is left as it is");
    return false;
}

bool write(const QString &path, const QByteArray &data, QString *reason)
{
    if (!acceptsTarget(path, reason))
        return false;
    QSaveFile file(path);
    const auto failed = [&file, reason] {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // A small file only reaches the disk when the buffer is flushed, and commit() would replace
    // the target even when that flush wrote part of it: flush and check first.
    if (file.write(data) != data.size() || !file.flush())
        return failed();
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace WholeFileWriter
