// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class IniStore;
class ReferenceData;
struct SprRecord;

// The rows of the "Replay Info" panel for one single-player replay: general data, session data
// with the world record and benchmark of its car and track, the split times and the note.
namespace ReplayInfo {

struct Row
{
    QString name;    // the row's identifier, e.g. "VGridReplayInfoFile"
    QString caption; // e.g. "File"
    QString value;
    bool category = false;
    bool visible = true;
};

struct Sources
{
    ReferenceData &reference;
    QString carInfoPath;
    QString trackInfoPath;
    const IniStore &worldRecords; // wr.ini
    bool stripColourCodes = true;
};

// Every row in panel order with empty values: what the panel shows before the first replay.
QList<Row> emptyRows();
// Every row in panel order; a split row whose piece the replay lacks is hidden. hlvc is the
// list row's HLVC cell ("Yes" upper-cased counts). theoreticalBest: the list row's theoretical
// best and its lap's difference to it; the row is hidden without one.
QList<Row> rows(const SprRecord &record, const QString &hlvc, const QString &note, Sources &sources,
                const QString &theoreticalBest = {});

} // namespace ReplayInfo
