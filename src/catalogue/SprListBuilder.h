// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/ReplayMarks.h"
#include "catalogue/SprRow.h"
#include "catalogue/UsageCounter.h"

#include <QString>
#include <QStringList>

#include <vector>

class DebugLog;
class IniStore;
class ReferenceData;
class SprReferenceColumns;
class UserInterface;

struct SprList
{
    std::vector<SprRow> rows;
    UsageCharts usage;
};

// Turns the single-player records of a scan into the rows of the single-player list, with the
// lap-time comparison against wr.ini and pb.ini and the usage counts of the trend charts.
class SprListBuilder final
{
public:
    // ui and log may be null (no progress, no log).
    SprListBuilder(ReferenceData &reference, ListBuildOptions options, UserInterface *ui = nullptr,
                   DebugLog *log = nullptr);

    // One row per record text, in order; a text that is no record (a file that could not be
    // read) gives no row. The progress bar is started with the number of texts and stepped once
    // for each. marks: the notes and favourites, which mark the rows and whose note texts the
    // search finds.
    SprList buildSPRList(const QStringList &records, const IniStore &wrIni, const IniStore &pbIni,
                         const ReplayMarks &marks);

    // A row's note and star marks from marks, and, when searchText, its search text, which
    // holds the note.
    static void markRow(SprRow &row, const ReplayMarks &marks, bool searchText);

private:
    // What every row of one build reads.
    struct RowSources
    {
        const IniStore &wrIni;
        const IniStore &pbIni;
        const ReplayMarks &marks;
        bool haveWR;
        bool havePB;
        QString folder;
        QString ownName; // upper case
    };
    // The car and track codes a row counts in the usage charts, when it counts.
    struct UsageCodes
    {
        bool counted = false;
        QString car;
        QString track;
    };

    // The row of one record text; false when the text is no record. Safe to run for several
    // records at once, each with its own references.
    bool buildRow(const QString &text, const RowSources &sources, SprReferenceColumns &references,
                  SprRow &row, UsageCodes &codes) const;
    void log(const QString &message);

    ReferenceData &m_reference;
    ListBuildOptions m_options;
    UserInterface *m_ui;
    DebugLog *m_log;
};
