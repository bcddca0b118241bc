// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Writes one debug-log entry: the full category (module and tag, see base/LogCategories.h) and the
// message.
using LFSWLog = std::function<void(const QString &category, const QString &message)>;

// How converting one statistics answer into its INI table ended. Only Converted writes the
// table; every other status leaves the previous file as it was.
struct LFSWConversion
{
    enum class Status
    {
        Converted,
        NotData,     // a line of another format, e.g. one of the service's error texts
        NoRecords,   // nothing but blank lines: no table at all
        TooLarge,    // more bytes or records than any real table has
        ReadFailed,  // the answer file cannot be read
        WriteFailed, // the table cannot be written
    };

    Status status = Status::ReadFailed;
    int lines = 0;      // lines of the answer
    int records = 0;    // sections in the new table
    int badLine = 0;    // 1-based line that is not data
    QString badText;    // that line as received
    QString failedPath; // the file that could not be written (WriteFailed)

    bool converted() const { return status == Status::Converted; }
};
