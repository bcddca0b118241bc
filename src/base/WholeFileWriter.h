#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file in one go: the bytes go to a temporary file beside the target, which
// replaces the target only once everything was written, so a failed write leaves neither a
// partial file under the target's name nor a changed old one.
namespace WholeFileWriter {

// False with *reason saying why (the target itself is untouched then).
bool write(const QString &path, const QByteArray &data, QString *reason);

} // namespace WholeFileWriter
