// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"
#include "replay/ReplayFile.h"

#include <QString>
#include <QStringList>

class ReferenceData;

// One multiplayer header read without cache.
struct MprFileRead
{
    ReplayReadStatus status = ReplayReadStatus::Missing;
    QString record;
    QStringList lines;
    FileAccess::FileStamp stamp;
    // The header and the result entries it announces, against what the file holds.
    ReplayFile::HeaderExtent extent;
};

// Reads the fixed header of a multiplayer replay into its record. Touches no cache and no UI,
// so a scan may run it on a thread pool.
class MprHeaderReader final
{
public:
    MprHeaderReader(ReferenceData &reference, QString trackInfoPath);

    MprFileRead read(const QString &path) const;

    static constexpr int HeaderSize = 80;
    // Each finisher's result entry follows the header.
    static constexpr int EntrySize = 80;
    // The bytes a file announcing this many finishers needs whole.
    static qint64 bytesWanted(int finishers);
    // Where the header keeps the game version (8 bytes) and the number of finishers.
    static constexpr int GameVersionOffset = 24;
    static constexpr int GameVersionWidth = 8;
    static constexpr int FinishersOffset = 75;

private:
    ReferenceData &m_reference;
    QString m_trackInfoPath;
};
