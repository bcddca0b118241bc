/*
 * Maps folder names to per-user paths in two steps: a name is first turned into a folder number by
 * an exact, case-sensitive lookup in a fixed table, and that number is then turned into a
 * QStandardPaths writable location. Several names share a number and so give the same path. A
 * number with no case in standardLocationFor yields an empty location. GetShellFolderPath is the
 * only entry point that reaches a path; folderNumber can also be used on its own.
 */
#include "base/TKxShellFoldersEx.h"

#include "base/AppFolders.h"

#include <QStandardPaths>

namespace {

struct KnownFolder
{
    const char *name;
    int number;
};

// The lookup walks this table in order and stops at the first exact match. Aliases map to the same
// number, for example "Personal", "My Documents" and "My Docs" all give 5, and "BitBucket" and
// "Recycle Bin" both give 10.
constexpr KnownFolder KnownFolders[] = {
    {"AdminTools", 48},
    {"AltStartup", 29},
    {"AppData", 26},
    {"BitBucket", 10},
    {"Recycle Bin", 10},
    {"CD Burning", 59},
    {"Common AdminTools", 47},
    {"Common AltStartup", 30},
    {"Common AppData", 35},
    {"Common Desktop Directory", 25},
    {"Common Desktop Dir", 25},
    {"Common Documents", 46},
    {"Common Docs", 46},
    {"Common Favourites", 31},
    {"Common Music", 53},
    {"Common Pictures", 54},
    {"Common Programs", 23},
    {"Common StartMenu", 22},
    {"Common Startup", 24},
    {"Common Templates", 45},
    {"Common Video", 55},
    {"Controls", 3},
    {"Control Panel", 3},
    {"Cookies", 33},
    {"Desktop Virtual", 0},
    {"Desktop", 16},
    {"Desktop Directory", 16},
    {"Desktop Dir", 16},
    {"Drives", 17},
    {"Favourites", 6},
    {"Fonts", 20},
    {"History", 34},
    {"Internet", 1},
    {"Internet Cache", 32},
    {"Local AppData", 28},
    {"My Documents Virtual", 5},
    {"My Docs Virtual", 5},
    {"My Music", 13},
    {"My Pictures", 39},
    {"My Video", 14},
    {"NetHood", 19},
    {"Network", 18},
    {"Personal", 5},
    {"My Documents", 5},
    {"My Docs", 5},
    {"Printers", 4},
    {"PrintHood", 27},
    {"Profile", 40},
    {"Program Files", 38},
    {"Program File Common", 43},
    {"Programs", 2},
    {"Recent", 8},
    {"SendTo", 9},
    {"Start Menu", 11},
    {"Startup", 7},
    {"System", 37},
    {"Templates", 21},
    {"Windows", 36},
};

// Folder numbers that have a standard location on this platform.
QString standardLocationFor(int number)
{
    // Only ten numbers have a location. Every other number, for instance the 46 that "Common
    // Documents" gives, falls to the default and returns empty text.
    switch (number) {
    case 26:
        // 26, reached through "AppData", is the configuration location. 28 ("Local AppData") is
        // the generic data location, not the configuration one.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case 28:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case 5:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 16:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case 13:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case 39:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case 14:
        return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    case 20:
        return QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    case 32:
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    case 40:
        return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    default:
        return {};
    }
}

} // namespace

int TKxShellFoldersEx::folderNumber(const QString &name)
{
    for (const auto &folder : KnownFolders)
        if (name == QLatin1String(folder.name))
            return folder.number;
    // -1 can stand for no folder, since every number in the table is 0 or greater.
    return -1;
}

QString TKxShellFoldersEx::GetShellFolderPath(const QString &name) const
{
    const int number = folderNumber(name);
    // An unknown name returns empty at once, without going through withTrailingSeparator.
    if (number < 0)
        return {};
    return AppFolders::withTrailingSeparator(standardLocationFor(number));
}
