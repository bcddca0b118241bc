// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayFolder.h"

#include "base/AppFolders.h"

#include "replay/FileAccess.h"

namespace ReplayFolder {

QStringList listEntries(const QString &folder, const QString &extension, QStringList *skipped,
                        QList<FileAccess::FileStamp> *stamps)
{
    QStringList names;
    if (folder.isEmpty())
        return names; // never the working folder
    FileAccess::listFolder(
        folder,
        [&](const QByteArray &bytes) {
            // The callback returns true only for the names it appends, and false for every entry
            // it drops.
            if (bytes.startsWith('.'))
                return false;
            const qsizetype dot = bytes.lastIndexOf('.');
            // Only the text after the last dot is compared, after upper-casing. So "lap.spr"
            // matches ".SPR" but "lap.spr.bak" does not. The extension argument must therefore be
            // given in upper case.
            if (dot < 0 || QString::fromLatin1(bytes.mid(dot)).toUpper() != extension)
                return false;
            const QString name = FileAccess::decodeName(bytes);
            // A record is one path per line: a name with a line break cannot be carried.
            if (bytes.contains('\n')) {
                if (skipped)
                    skipped->append(FileAccess::displayName(name));
                return false;
            }
            names.append(name);
            return true;
        },
        stamps);
    return names;
}

Listing listFolder(const QString &folder, const QString &extension, bool withStamps)
{
    Listing listing;
    listing.folder = folder;
    listing.extension = extension;
    listing.stamped = withStamps;
    // Skipped names are always collected, while stamps are taken only when asked for.
    listing.names =
        listEntries(folder, extension, &listing.skipped, withStamps ? &listing.stamps : nullptr);
    return listing;
}

QString skippedFileText(const QString &shownName)
{
    return shownName +
           QStringLiteral(": left out, a replay name with a line break cannot be listed");
}

QString sprFolder(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    // An empty game folder gives an empty path, which listEntries answers with no entries instead
    // of a path relative to the working folder.
    return AppFolders::withTrailingSeparator(gameFolder) + QStringLiteral("data/spr/");
}

QString mprFolder(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    return AppFolders::withTrailingSeparator(gameFolder) + QStringLiteral("data/mpr/");
}

QString rafFolder(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return {};
    return AppFolders::withTrailingSeparator(gameFolder) + QStringLiteral("data/raf/");
}

int countReplayFiles(const QString &gameFolder)
{
    if (gameFolder.isEmpty())
        return 0;
    // Names skipped for holding a line break are not counted.
    return static_cast<int>(listEntries(sprFolder(gameFolder), QStringLiteral(".SPR")).size() +
                            listEntries(mprFolder(gameFolder), QStringLiteral(".MPR")).size());
}

QString fileNameOf(const QString &path)
{
    // With no '/', lastIndexOf gives -1, so the whole path is returned. "a/b/c.spr" gives "c.spr".
    // A backslash is not treated as a separator.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

FileFacts fileFacts(const QString &path)
{
    FileFacts facts;
    const FileAccess::FileStamp stamp = FileAccess::stampOf(path);
    // A missing file or a non-regular path leaves size 0 and an invalid time.
    if (!stamp.regular)
        return facts;
    facts.size = stamp.size;
    facts.utc = QDateTime::fromMSecsSinceEpoch(stamp.writeTimeMs(), Qt::UTC);
    return facts;
}

QString dateText(const QDateTime &utc)
{
    if (!utc.isValid())
        return {};
    const QDate date = utc.toUTC().date();
    // The numbers carry no padding, so month 3 is written "3", not "03"; dateOfText reads this
    // form back.
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QDate dateOfText(QStringView text)
{
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (QStringView part : text.tokenize(u'-')) {
        bool ok = false;
        // A fourth part, or any part that is not an integer, makes the text invalid. "1-2" stops
        // at two parts and gives an invalid date. QDate also rejects impossible values such as
        // month 13.
        if (count == 3 || (parts[count++] = part.toInt(&ok), !ok))
            return {};
    }
    return count == 3 ? QDate(parts[0], parts[1], parts[2]) : QDate();
}

ListedFile listedFile(const QString &path, bool fromCache, qint64 cachedSize,
                      const QString &cachedDate)
{
    ListedFile file;
    // Size and date are taken from the cache only when the cached date parses. Otherwise both come
    // from a fresh look at the file.
    if (fromCache) {
        file.date = dateOfText(cachedDate);
        if (file.date.isValid()) {
            file.size = cachedSize;
            return file;
        }
    }
    const FileFacts facts = fileFacts(path);
    file.size = facts.size;
    // A file that has gone missing shows size 0 and no date.
    if (facts.utc.isValid())
        file.date = facts.utc.date();
    return file;
}

} // namespace ReplayFolder
