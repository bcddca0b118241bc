// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the base layer and those above ask of the system beyond Qt: POSIX calls on Unix (and
// Linux's own where noted), a plain answer elsewhere. Files of the replays go through
// FileAccess instead.
namespace PosixCalls {

// Whether something other than a regular file is at path, through links: a folder, a FIFO or a
// device. False when nothing is there or it cannot be looked at.
bool isOtherThanFile(const QString &path);

// Makes the folder (one level) for its owner only; empty when it was made or a folder is there
// already, else why not.
QString makeOwnerFolder(const QString &path);

// Milliseconds since this process started, from the kernel's start time of it on Linux, so the
// loading of the program and its libraries before main counts too; -1 where it cannot be read.
qint64 msSinceProcessStart();

} // namespace PosixCalls
