// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Files on disk for tests. Each failure is recorded as a test failure naming the file, and the
// functions that return a result let the test stop there with QVERIFY.

// Writes the bytes, making the file's folder first. True when all of it was written.
bool writeFile(const QString &path, const QByteArray &bytes);
// A file whose name holds exactly these bytes, written past Qt's own name handling.
void writeRawName(const QString &folder, const QByteArray &name, const QByteArray &bytes);
// The whole file; empty when it cannot be read.
QByteArray readAll(const QString &path);
void setModified(const QString &path, const QDateTime &time);
// A game folder: "data/spr/" and "data/mpr/", with an empty "LFS.exe" when withExe. The folder
// with a trailing separator.
QString createGameFolder(const QString &path, bool withExe = true);
