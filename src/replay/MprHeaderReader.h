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
};

// Reads the fixed header of a multiplayer replay into its record. Touches no cache and no UI,
// so a scan may run it on a thread pool.
class MprHeaderReader final
{
public:
    MprHeaderReader(ReferenceData &reference, QString trackInfoPath);

    MprFileRead read(const QString &path) const;

    static constexpr int HeaderSize = 80;
    // Where the header keeps the game version (8 bytes) and the number of finishers.
    static constexpr int GameVersionOffset = 24;
    static constexpr int GameVersionWidth = 8;
    static constexpr int FinishersOffset = 75;

private:
    ReferenceData &m_reference;
    QString m_trackInfoPath;
};
