// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file in one go: the bytes go to a temporary file beside the target, which
// replaces the target only once everything was written, so a failed write leaves neither a
// partial file under the target's name nor a changed old one.
namespace WholeFileWriter {

// Whether a path the user chose may take a new file: one that does not exist yet, or a regular
// file (through links). A device, a FIFO or a folder is refused with *reason, because the
// rename that completes a write would put a file in its place. Every writer of a user-chosen
// output asks this before it writes.
bool acceptsTarget(const QString &path, QString *reason);

// False with *reason saying why (the target itself is untouched then).
bool write(const QString &path, const QByteArray &data, QString *reason);

} // namespace WholeFileWriter
