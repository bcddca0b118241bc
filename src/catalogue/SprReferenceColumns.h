// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/SprRow.h"

#include <QHash>
#include <QString>

#include <vector>

class IniStore;
class ReferenceData;

// Fills the world-record, benchmark and personal-best columns of single-player rows from wr.ini
// and pb.ini, for a list build and for the refreshes after a statistics update. Car codes, track
// codes, LFSWorld sections and the stored times of each section are looked up once per distinct
// name (and store) for the object's lifetime, so make one per build or refresh.
class SprReferenceColumns final
{
public:
    SprReferenceColumns(ReferenceData &reference, QString carInfoPath, QString trackInfoPath);

    QString carCode(const QString &carFullName);
    QString trackCode(const QString &trackFullName);
    // getLFSWSection of the codes of a car and a track full name.
    QString lfswSection(const QString &carFullName, const QString &trackFullName);

    // Reads the row's references by its car and track and sets the columns from its best lap.
    void fillWorldRecord(SprRow &row, const IniStore &wrIni);
    void fillPersonalBest(SprRow &row, const IniStore &pbIni);

    // Recompute every row from its own Car, Track and Best Lap Time cells; nothing changes when
    // the store's file does not exist.
    void refreshWRColumns(std::vector<SprRow> &rows, const IniStore &wrIni);
    void refreshPBColumns(std::vector<SprRow> &rows, const IniStore &pbIni);

    // The cells a refresh of the kind sets, from a row refreshed elsewhere.
    static void copyWRColumns(SprRow &row, const SprRow &refreshed);
    static void copyPBColumns(SprRow &row, const SprRow &refreshed);

    // Whether the file behind a store exists, as the build and the refreshes check.
    static bool storeFileExists(const IniStore &store);

private:
    // A section's stored values as the columns show them.
    struct ShownRecord
    {
        QString worldRecord;
        QString benchmark;
    };
    ShownRecord shownWorldRecord(const QString &section, const IniStore &wrIni);
    QString shownPersonalBest(const QString &section, const IniStore &pbIni);
    static void applyShownWorldRecord(SprRow &row, const ShownRecord &record);
    static void applyShownPersonalBest(SprRow &row, const QString &personalBest);

    ReferenceData &m_reference;
    QString m_carInfoPath;
    QString m_trackInfoPath;
    QHash<QString, QString> m_carCodes;
    QHash<QString, QString> m_trackCodes;
    QHash<QString, QString> m_sections; // track code + TAB + car code
    const IniStore *m_wrStore = nullptr;
    const IniStore *m_pbStore = nullptr;
    QHash<QString, ShownRecord> m_worldRecords; // by section, from m_wrStore
    QHash<QString, QString> m_personalBests;    // by section, from m_pbStore
};
