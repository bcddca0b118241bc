#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprRow.h"
#include "gui/mainwindow/ListModel.h"

class Pictures;

// The result table of one race: the detail of the focused multiplayer row.
class MprResultsModel final : public ListModel
{
    Q_OBJECT
public:
    enum Column
    {
        Award,
        StartPos,
        Position,
        Moved,
        User,
        Car,
        Completed,
        PitStops,
        HandicapMass,
        IntakeRestriction,
        BLT,
        OT,
        Diff,
        PlayerName,
        Username,
        // Added later: at the end, so that stored layouts keep their column numbers.
        Penalty,
        PenaltySeconds,
    };

    explicit MprResultsModel(const Pictures &pictures, QObject *parent = nullptr);

    // The race stays owned by the caller; null shows no race.
    void setRace(const MprRow *race);
    const MprRow *race() const { return m_race; }
    void setDriverNames(const DriverNameOptions &options);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    QString emptyText() const override { return QStringLiteral("<No race results found>"); }

    QString text(const MprResultRow &row, int column) const;

private:
    const Pictures &m_pictures;
    const MprRow *m_race = nullptr;
    DriverNameOptions m_names;
};
