// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/PersonalRecordColumns.h"
#include "gui/mainwindow/RowListModel.h"

#include <vector>

// The personal records level of the single-player grid: the best lap of each car and track,
// its comparison cells coloured as the list colours them and its version marked while the
// obsolete highlight is active. The columns and their numbers are PersonalRecordColumns'.
class PersonalRecordsModel final : public RowListModel<PersonalRecord>, public PersonalRecordColumns
{
    Q_OBJECT
public:
    struct Highlights
    {
        bool laptimes = true;
        bool obsolete = false;
        QString obsoleteMinVersion;
    };

    explicit PersonalRecordsModel(QObject *parent = nullptr);

    void setHighlights(const Highlights &highlights);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int compareRows(int a, int b, int column) const override;
    bool lacksValue(int row, int column) const override;
    QString summary(int column, const QList<int> *rows) const override;
    QString emptyText() const override { return QStringLiteral("<No lap times found>"); }
    QString groupCountText() const override { return QStringLiteral("Number of records: "); }

private:
    static const ListColumn<PersonalRecord> &columnAt(int column) { return all()[size_t(column)]; }
    CellStyle cellStyle(const PersonalRecord &record, int column) const;

    Highlights m_highlights;
};
