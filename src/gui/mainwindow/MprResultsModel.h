// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/ResultColumns.h"
#include "gui/mainwindow/ListModel.h"

class Pictures;

// The result table of one race: the detail of the focused multiplayer row. The columns and
// their numbers are ResultColumns'.
class MprResultsModel final : public ListModel, public ResultColumns
{
    Q_OBJECT
public:
    explicit MprResultsModel(const Pictures &pictures, QObject *parent = nullptr);

    // The race stays owned by the caller; null shows no race.
    void setRace(const MprRow *race);
    const MprRow *race() const { return m_race; }
    void setDriverNames(const DriverNameOptions &options);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    QString emptyText() const override { return QStringLiteral("<No race results found>"); }

private:
    static const ListColumn<MprResultRow> &columnAt(int column) { return all()[size_t(column)]; }

    const Pictures &m_pictures;
    const MprRow *m_race = nullptr;
    DriverNameOptions m_names;
};
