#include "base/WholeFileWriter.h"

#include <QSaveFile>

namespace WholeFileWriter {

bool write(const QString &path, const QByteArray &data, QString *reason)
{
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
