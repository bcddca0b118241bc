// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Listing of the game's replay folders and the file facts the lists and caches show.
namespace ReplayFolder {

// Entry names of a folder in the order the file system returns them, without names that begin
// with "." and with only those whose extension (from the last ".", upper-cased) equals the
// given one (".SPR", ".MPR", ".RAF"). Names keep every byte they hold (FileAccess::decodeName); a
// name with a line break cannot be carried in a record and goes, as shown, to *skipped instead. A
// folder that cannot be opened has no entries. With stamps, each listed name's stamp is taken
// beside it, relative to the open folder: a scan of thousands of files walks the path once.
QStringList listEntries(const QString &folder, const QString &extension,
                        QStringList *skipped = nullptr,
                        QList<FileAccess::FileStamp> *stamps = nullptr);

// One listing of a folder as listEntries makes it, kept together so that it can be taken on
// another thread ahead of the scan that uses it.
struct Listing
{
    QString folder;
    QString extension;
    bool stamped = false;
    QStringList names;
    QStringList skipped;
    QList<FileAccess::FileStamp> stamps;
};
Listing listFolder(const QString &folder, const QString &extension, bool withStamps);

// What the user is told about a file listEntries left out.
QString skippedFileText(const QString &shownName);

// The single-player and multiplayer folders of a game folder.
QString sprFolder(const QString &gameFolder);
QString mprFolder(const QString &gameFolder);
// The folder the game saves its analyser laps (RAF files) in.
QString rafFolder(const QString &gameFolder);

// The file name of a record's path, the text after its last separator; no file system look.
QString fileNameOf(const QString &path);

// Number of ".SPR" entries of data/spr plus ".MPR" entries of data/mpr.
int countReplayFiles(const QString &gameFolder);

// Size and last-write time from one look at the file, as the lists show them: size 0 and no
// time when the file is missing.
struct FileFacts
{
    qint64 size = 0;
    QDateTime utc;
};
FileFacts fileFacts(const QString &path);

// The cache's date text: year-month-day in decimal without leading zeros (UTC).
QString dateText(const QDateTime &utc);
// The day of a cache date text; invalid for any other text.
QDate dateOfText(QStringView text);

// The size and UTC day a list shows for a record's file. A record from the cache was checked
// against the file's stamp by the scan that delivered it, so its size and date are the file's
// and need no second look; a fresh record (or one with an unreadable date) looks at the file.
struct ListedFile
{
    qint64 size = 0;
    QDate date;
};
ListedFile listedFile(const QString &path, bool fromCache, qint64 cachedSize,
                      const QString &cachedDate);

} // namespace ReplayFolder
