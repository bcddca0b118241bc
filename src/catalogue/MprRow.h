// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "replay/ReplayFile.h"
#include "replay/ValueTexts.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One line of a race result under a multiplayer row, fields named after the result columns.
struct MprResultRow
{
    int award = 0;    // 1, 2 or 3 for the first three places of a race with finishers, else 0
    int startPos = 0; // 0 when not recorded (shown as "-")
    int position = 0;
    int moved = 0; // places gained (positive) or lost; 0 when the grid position is unknown
    QString user;  // stored driver text; see shownUser()
    QString car;
    QString completed;
    int pitStops = 0;
    int handicapMass = 0;
    int intakeRestriction = 0;
    QString blt = ValueTexts::NoTime;
    QString ot = ValueTexts::NoTime;
    QString diff;
    QString playerName;
    QString username;
    bool hasDriver = false;               // false in a race without finishers
    QString penalty = ValueTexts::NoTime; // the penalties named by the confirm flags
    int penaltySeconds = 0;

    // The driver cell as shown now: the driver-name rule, or the stored text without a driver.
    QString shownUser(const DriverNameOptions &options) const;
};

// The result table of one race. A list holds thousands of races but shows the results of the few
// looked at or exported, so a build may leave the rows to be made on first use; copies of a race
// share its table.
class MprResults
{
public:
    using Maker = std::function<std::vector<MprResultRow>()>;

    MprResults() = default;
    // A table whose rows `maker` makes when they are first asked for, on whichever thread asks.
    static MprResults madeOnUse(Maker maker);

    const std::vector<MprResultRow> &rows() const;
    std::size_t size() const { return rows().size(); }
    bool empty() const { return rows().empty(); }
    const MprResultRow &operator[](std::size_t index) const { return rows()[index]; }
    const MprResultRow &at(std::size_t index) const { return rows().at(index); }
    std::vector<MprResultRow>::const_iterator begin() const { return rows().begin(); }
    std::vector<MprResultRow>::const_iterator end() const { return rows().end(); }
    // Adds a row to this table alone; copies taken before keep the rows they had.
    void push_back(MprResultRow row);

private:
    struct Table
    {
        std::once_flag made;
        Maker maker;
        std::vector<MprResultRow> rows;
    };
    std::shared_ptr<Table> m_table;
};

// One multiplayer replay: the race summary and its result table.
struct MprRow
{
    QString file;
    qint64 filesize = 0;
    QDate date;
    QString user; // stored winner text: the driver-name rule at build, "No winner", "No finishers"
    QString version;
    QString car = ValueTexts::NoTime;
    QString track;
    QString wind;
    int starters = 0;
    int finishers = 0;
    QString duration;
    QString completed = ValueTexts::NoTime;
    QString blt = ValueTexts::NoTime;
    QString ot = ValueTexts::NoTime;
    QString playerName;
    QString username;
    bool hasWinner = false;
    qint64 raceStart = 0;   // seconds since 1970 UTC; 0 when not known
    bool favourite = false; // the file's fingerprint is among the favourites
    // The shown texts and the drivers of the result, folded for the search (RowSearch::mprText).
    QString searchText;
    // The header and the result entries it announces against the file's size.
    ReplayFile::HeaderExtent header;

    MprResults results;

    bool cutShort() const { return header.cutShort(); }
    // The race start in local time, "-" when not known.
    QString raceStartText() const;

    QString shownUser(const DriverNameOptions &options) const;
};
