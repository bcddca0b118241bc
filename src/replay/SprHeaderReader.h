// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"
#include "replay/ReplayFile.h"

#include <QString>
#include <QStringList>

class ReferenceData;

// One single-player file read without cache or UI.
struct SprFileRead
{
    ReplayReadStatus status = ReplayReadStatus::Missing;
    QString record;              // the record text; empty unless status is Ok
    QStringList lines;           // the same record as lines, for a cache row
    QString fingerprintError;    // the message of a failed fingerprint, to be shown by the caller
    FileAccess::FileStamp stamp; // of the bytes read; unset when the read may not be cached
    ReplayFile::HeaderExtent extent;
};

// Reads the fixed header of a single-player replay into its record, with the fingerprint of the
// whole file. Touches no cache and no UI, so a scan may run it on a thread pool.
class SprHeaderReader final
{
public:
    // A file shorter than this is cut short: listed, but with no lap.
    static constexpr int HeaderSize = 192;

    SprHeaderReader(ReferenceData &reference, QString trackInfoPath);

    SprFileRead read(const QString &path) const;

private:
    ReferenceData &m_reference;
    QString m_trackInfoPath;
};
