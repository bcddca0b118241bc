// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// What the user keeps about replays besides their files, keyed by the fingerprint of a file's
// contents: read once per list build, not once per row.
struct ReplayMarks
{
    QHash<QString, QString> notes; // fingerprint → note text
    QSet<QString> favourites;      // fingerprints
    // The sizes of the favourite files: the multiplayer scan does not fingerprint its files, so
    // a build fingerprints only the races of those sizes.
    QSet<qint64> favouriteSizes;

    bool operator==(const ReplayMarks &other) const
    {
        return notes == other.notes && favourites == other.favourites &&
               favouriteSizes == other.favouriteSizes;
    }
};
