#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprRow.h"
#include "gui/mainwindow/ListModel.h"

#include <vector>

class Pictures;

// The multiplayer list: one row per race, the winner named by the driver-name rule as it stands
// when the cell is shown.
class MprTableModel final : public ListModel
{
    Q_OBJECT
public:
    enum Column
    {
        File,
        Filesize,
        Date,
        User,
        Version,
        Car,
        Track,
        Wind,
        Starters,
        Finishers,
        Duration,
        Completed,
        BLT,
        OT,
        PlayerName,
        Username,
        // Added later: at the end, so that stored layouts keep their column numbers.
        RaceStart,
    };

    explicit MprTableModel(const Pictures &pictures, QObject *parent = nullptr);

    void setRows(const std::vector<MprRow> *rows);
    void rowsReset();
    const MprRow *row(int index) const;

    void setDriverNames(const DriverNameOptions &options);
    void setObsoleteHighlight(bool active, const QString &minimumVersion);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No replays found>"); }

    QString text(const MprRow &row, int column) const;

private:
    const Pictures &m_pictures;
    const std::vector<MprRow> *m_rows = nullptr;
    DriverNameOptions m_names;
    bool m_obsoleteActive = false;
    QString m_obsoleteMinimum;
};
