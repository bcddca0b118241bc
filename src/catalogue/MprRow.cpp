// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MprRow.h"

#include "base/DisplayTexts.h"
#include "catalogue/DriverNames.h"

// With a driver, the name is made again from the username and player name under the options passed
// in. Without one, the stored text ("No finishers" or "-") is shown.
QString MprResultRow::shownUser(const DriverNameOptions &options) const
{
    return hasDriver ? DriverNames::mprDriverName(username, playerName, options) : user;
}

QString MprRow::shownUser(const DriverNameOptions &options) const
{
    return hasWinner ? DriverNames::mprDriverName(username, playerName, options) : user;
}

QString MprRow::raceStartText() const
{
    // 0 stands for an unknown start and shows as "-".
    return raceStart == 0 ? ValueTexts::NoTime : DisplayTexts::formatListDateTime(raceStart);
}

MprResults MprResults::madeOnUse(Maker maker)
{
    // The table starts with no rows and a pending maker; the first rows() call runs the maker.
    MprResults results;
    results.m_table = std::make_shared<Table>();
    results.m_table->maker = std::move(maker);
    return results;
}

const std::vector<MprResultRow> &MprResults::rows() const
{
    static const std::vector<MprResultRow> none;
    // A default-made MprResults has no table and reads as empty.
    if (!m_table)
        return none;
    Table &table = *m_table;
    // call_once runs the maker a single time even when several threads ask together; the others
    // wait, then read the same rows.
    std::call_once(table.made, [&table] {
        if (table.maker)
            table.rows = table.maker();
        // What the maker held (the race's result text) is not needed any more.
        table.maker = nullptr;
    });
    return table.rows;
}

void MprResults::push_back(MprResultRow row)
{
    // Copy on write: an absent or shared table is first copied into a table of its own, and its
    // once flag is spent so that rows() never calls a maker on it.
    if (!m_table || m_table.use_count() > 1) {
        auto own = std::make_shared<Table>();
        own->rows = rows();
        std::call_once(own->made, [] {});
        m_table = std::move(own);
    } else {
        rows(); // a maker still pending makes its rows first
    }
    m_table->rows.push_back(std::move(row));
}
