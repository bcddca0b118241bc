// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ReferenceData;

enum class UsageKind
{
    SinglePlayer,
    Multiplayer
};

// One bar chart: the categories in reference-file order and one value per category.
struct UsageChart
{
    QStringList categories;
    QList<int> values;
};

struct UsageCharts
{
    UsageChart cars;
    UsageChart tracks;
};

// Counts how often each car and track occurs during one list build. The categories are the
// section names of carinfo.ini and trackinfo.ini; a counted code that names no section gets a
// line of its own that no chart shows.
class UsageCounter final
{
public:
    UsageCounter(ReferenceData &reference, QString carInfoPath, QString trackInfoPath);

    // Starts both lists of the kind afresh: one line per section name, count 0.
    void setUpUsage(UsageKind kind);
    // The code is trimmed and upper-cased; an empty code is not counted.
    void countCarUsage(UsageKind kind, const QString &code, int times = 1);
    void countTrackUsage(UsageKind kind, const QString &code);
    UsageCharts publishUsage(UsageKind kind) const;

    // The lines "code=count" in the order they were added.
    QStringList carUsageLines(UsageKind kind) const;
    QStringList trackUsageLines(UsageKind kind) const;

private:
    struct UsageList
    {
        QStringList codes;
        QList<int> counts;
        QHash<QString, int> lineOf; // first line of each code
        qsizetype categoryCount = 0;

        void setUp(const QStringList &categories);
        void count(const QString &code, int times = 1);
        UsageChart chart() const;
        QStringList lines() const;
    };

    UsageList &cars(UsageKind kind);
    UsageList &tracks(UsageKind kind);
    const UsageList &cars(UsageKind kind) const;
    const UsageList &tracks(UsageKind kind) const;

    ReferenceData &m_reference;
    QString m_carInfoPath;
    QString m_trackInfoPath;
    UsageList m_sprCars;
    UsageList m_sprTracks;
    UsageList m_mprCars;
    UsageList m_mprTracks;
};
