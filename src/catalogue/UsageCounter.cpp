// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/UsageCounter.h"

#include "replay/ReferenceData.h"

#include <utility>

// A repeated category gets a second line but lineOf keeps the first, so its counts go only to the
// first line; categoryCount covers both, so the chart shows both.
void UsageCounter::UsageList::setUp(const QStringList &categories)
{
    codes.clear();
    counts.clear();
    lineOf.clear();
    for (const QString &category : categories) {
        if (!lineOf.contains(category))
            lineOf.insert(category, int(codes.size()));
        codes.append(category);
        counts.append(0);
    }
    categoryCount = categories.size();
}

void UsageCounter::UsageList::count(const QString &code, int times)
{
    // Categories are stored as given while counted codes are upper-cased, so a section name that
    // is not upper case is never matched by a count.
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return;
    const auto it = lineOf.constFind(key);
    if (it != lineOf.constEnd()) {
        counts[*it] += times;
        return;
    }
    // An unknown code is appended after the categories, beyond categoryCount, so lines() lists it
    // and chart() does not.
    lineOf.insert(key, int(codes.size()));
    codes.append(key);
    counts.append(times);
}

UsageChart UsageCounter::UsageList::chart() const
{
    UsageChart chart;
    // The first categoryCount lines are exactly the set-up categories, in reference-file order.
    chart.categories = codes.mid(0, categoryCount);
    chart.values = counts.mid(0, categoryCount);
    return chart;
}

QStringList UsageCounter::UsageList::lines() const
{
    QStringList result;
    result.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i)
        result.append(codes.at(i) + QLatin1Char('=') + QString::number(counts.at(i)));
    return result;
}

UsageCounter::UsageCounter(ReferenceData &reference, QString carInfoPath, QString trackInfoPath)
    : m_reference(reference), m_carInfoPath(std::move(carInfoPath)),
      m_trackInfoPath(std::move(trackInfoPath))
{
}

void UsageCounter::setUpUsage(UsageKind kind)
{
    // Without this call categoryCount stays 0, so every counted code becomes an extra line and
    // both charts are empty.
    cars(kind).setUp(m_reference.sections(m_carInfoPath));
    tracks(kind).setUp(m_reference.sections(m_trackInfoPath));
}

void UsageCounter::countCarUsage(UsageKind kind, const QString &code, int times)
{
    cars(kind).count(code, times);
}

void UsageCounter::countTrackUsage(UsageKind kind, const QString &code)
{
    tracks(kind).count(code);
}

UsageCharts UsageCounter::publishUsage(UsageKind kind) const
{
    return UsageCharts{cars(kind).chart(), tracks(kind).chart()};
}

QStringList UsageCounter::carUsageLines(UsageKind kind) const
{
    return cars(kind).lines();
}

QStringList UsageCounter::trackUsageLines(UsageKind kind) const
{
    return tracks(kind).lines();
}

UsageCounter::UsageList &UsageCounter::cars(UsageKind kind)
{
    // Any kind other than SinglePlayer selects the multiplayer lists.
    return kind == UsageKind::SinglePlayer ? m_sprCars : m_mprCars;
}

UsageCounter::UsageList &UsageCounter::tracks(UsageKind kind)
{
    return kind == UsageKind::SinglePlayer ? m_sprTracks : m_mprTracks;
}

const UsageCounter::UsageList &UsageCounter::cars(UsageKind kind) const
{
    return kind == UsageKind::SinglePlayer ? m_sprCars : m_mprCars;
}

const UsageCounter::UsageList &UsageCounter::tracks(UsageKind kind) const
{
    return kind == UsageKind::SinglePlayer ? m_sprTracks : m_mprTracks;
}
