// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprRow.h"
#include "catalogue/ReplayMarks.h"
#include "catalogue/UsageCounter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class DebugLog;
class ReferenceData;
class UserInterface;

struct MprList
{
    std::vector<MprRow> rows;
    UsageCharts usage;
};

// Turns the multiplayer records of a scan into the rows of the multiplayer list, each with its
// race result read from the replay file, and counts car and track usage for the trend charts.
class MprListBuilder final
{
public:
    // The result lines of a replay file as MprResultsReader::read gives them.
    using ResultsReader = std::function<QString(const QString &path)>;

    // ui and log may be null. The caller starts the progress bar; the build steps it.
    MprListBuilder(ReferenceData &reference, ListBuildOptions options, UserInterface *ui = nullptr,
                   DebugLog *log = nullptr, ResultsReader readResults = {});

    // One row per record text, in order, except for a text that is no record and a replay whose
    // first result line is not a complete result line. The progress bar steps once per text.
    // marks: the favourites; a race of a favourite's size is fingerprinted to be told apart.
    MprList buildMPRList(const QStringList &records, const ReplayMarks &marks = {});

    // "lap"/"laps" below a race length of 191, "hour"/"hours" from there.
    static QString unitWord(int numLapsHours);

private:
    void log(const QString &message);

    ReferenceData &m_reference;
    ListBuildOptions m_options;
    UserInterface *m_ui;
    DebugLog *m_log;
    ResultsReader m_readResults;
};
