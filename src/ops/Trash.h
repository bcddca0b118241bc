// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop trash, from which a file manager restores a file to where it was. On Linux it is
// the freedesktop.org layout: the file goes to Trash/files/ and a Trash/info/<name>.trashinfo
// keeps its original path, under $XDG_DATA_HOME for a file on the home file system and in the
// file system's own .Trash-<uid> elsewhere.
namespace Trash {

// Moves the file at path to the trash; its name there through *trashedAs. False with the reason
// when the trash cannot take it (another file system without a trash, a name the trash cannot
// hold, no permission): the file then stays where it was.
bool moveToTrash(const QString &path, QString *reason = nullptr, QString *trashedAs = nullptr);

} // namespace Trash
