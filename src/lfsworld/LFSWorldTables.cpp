// SPDX-License-Identifier: GPL-3.0-or-later
#include "lfsworld/LFSWorldTables.h"

#include "base/IniStore.h"
#include "replay/ReferenceData.h"
#include "replay/ValueTexts.h"

qint64 LFSWorldTables::benchmarkTime(qint64 ms)
{
    // Integer division drops the remainder: 65432 ms gives 65432 + 3 × 654 = 67394.
    return ms + 3 * (ms / 100);
}

QString LFSWorldTables::formatTimeMs(qint64 ms)
{
    return ValueTexts::formatMilliseconds(ms);
}

QString LFSWorldTables::getLFSWSection(ReferenceData &reference, const QString &trackInfoPath,
                                       const QString &trackCode, const QString &carCode)
{
    if (trackCode.isEmpty())
        return {};
    // The track code names a section of the track info file; a section without LFSWCode means the
    // track has no statistics.
    const QString lfswCode = reference.value(trackInfoPath, trackCode, QStringLiteral("LFSWCode"));
    if (lfswCode.isEmpty())
        return {};
    return lfswCode + QLatin1Char('.') + carCode;
}

LFSWorldTables::WorldRecord LFSWorldTables::worldRecord(const IniStore &wrIni,
                                                        const QString &section)
{
    WorldRecord record;
    if (section.isEmpty())
        return record;
    // Absent times fall back to NoTime, and absent id and name to empty text.
    record.time = wrIni.readString(section, QStringLiteral("Time"), ValueTexts::NoTime);
    record.benchmark = wrIni.readString(section, QStringLiteral("Benchmark"), ValueTexts::NoTime);
    record.id = wrIni.readString(section, QStringLiteral("ID"));
    record.username = wrIni.readString(section, QStringLiteral("Username"));
    return record;
}

QString LFSWorldTables::personalBest(const IniStore &pbIni, const QString &section)
{
    if (section.isEmpty())
        return ValueTexts::NoTime;
    const QString time = pbIni.readString(section, QStringLiteral("Time"), ValueTexts::NoTime);
    // A stored "0" counts as no time, the same as an absent one.
    return time == QLatin1String("0") ? ValueTexts::NoTime : time;
}

QList<qint64> LFSWorldTables::worldRecordSplits(const IniStore &splitsIni, const QString &section,
                                                const WorldRecord &record)
{
    QList<qint64> splits;
    // The splits are used only when the splits file's ID and Time both equal those read from
    // wr.ini.
    if (section.isEmpty() || !splitsIni.hasSection(section) ||
        splitsIni.readString(section, QStringLiteral("ID")) != record.id ||
        splitsIni.readString(section, QStringLiteral("Time")) != record.time)
        return splits;
    // Reads Split1, Split2 and on until the first value that is absent or not a time, so a Split3
    // after a missing Split2 is never read.
    for (int n = 1;; ++n) {
        const QString split = splitsIni.readString(section, QStringLiteral("Split%1").arg(n));
        if (!isTime(split))
            break;
        splits.append(split.toLongLong());
    }
    return splits;
}
