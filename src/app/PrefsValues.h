// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the Preferences window shows and hands back on apply: one value per control.
struct PrefsValues
{
    // The window's pages are General, Display, LFS, LFSWorld, Grid and Trends Charts, in this
    // order; the setting "LastPage" holds the one to open on.
    static constexpr int LFSWorldPage = 3;

    // The "Compression level" list, in its order.
    enum class Compression
    {
        Maximum,
        Normal,
        Fastest,
        None,
    };

    // One row of the executable table.
    struct Executable
    {
        QString version;
        QString path;
        friend bool operator==(const Executable &a, const Executable &b)
        {
            return a.version == b.version && a.path == b.path;
        }
    };

    // General
    bool rememberFormState = true;
    bool closeOnLaunch = true;
    Compression compression = Compression::Fastest;
    bool zipInMemory = false;
    bool cacheSPRFiles = true;
    bool cacheMPRFiles = true;
    // Display
    bool useLocalPlrName = false;
    bool stripPlrColourCodes = true;
    // LFS
    QString lfsRootPath;
    QList<Executable> executables; // sorted by version
    QString windowsRunner;         // starts the game where it is a Windows program
    // LFSWorld
    QString username;
    QString identKey; // never logged
    bool usePremiumStats = false;
    // Grid
    bool allowGrouping = false;
    bool showLines = true;
    bool showNavigator = true;
    bool fitInWindow = false;
    bool showFooterSummaries = true;
    bool highlightBenchmarkComparison = true;
    int styleSheet = 0;
    // Trends Charts
    bool varyValueColours = true;
    bool calculateOnlyMe = false;

    // A stored level shows as Maximum (9), Fastest (1), None (0) or, for any other, Normal.
    static Compression compressionFor(int level);
    // Maximum 9, Fastest 1, None 0, anything else 6.
    static int levelOf(Compression compression);
    // The list's captions, in the list's order.
    static QStringList compressionCaptions();
    // The captions of the style sheets the lists can take, in the list's order.
    static QStringList styleSheetCaptions();
    // "Calculate only my replays" is offered only for a user name that is not blank.
    static bool calculateOnlyMeOffered(const QString &username)
    {
        return !username.trimmed().isEmpty();
    }
};
