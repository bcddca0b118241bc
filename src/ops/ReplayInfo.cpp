// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/ReplayInfo.h"

#include "base/IniStore.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/FileAccess.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"
#include "replay/ValueTexts.h"

#include <QHash>

namespace ReplayInfo {

namespace {

// The four split rows emptyRows adds; rows() gives the Nth split row the Nth piece of the split
// times, so pieces beyond the fourth are never shown.
constexpr int SplitRows = 4;
// Shown in the world record and benchmark rows when there is no world record. As the default for
// the Time key it also makes a missing key fail toLongLong, so worldRecordMs returns -1.
const QString NoTime = QStringLiteral("-");

// A heading row: no value, category set, visible. rows() skips it, so its value stays empty.
Row category(const char *name, const char *caption)
{
    return {QLatin1String(name), QLatin1String(caption), {}, true, true};
}

// A visible, non-category row whose value rows() fills from its map by name.
Row field(const char *name, const char *caption, const QString &value = {})
{
    return {QLatin1String(name), QLatin1String(caption), value, false, true};
}

// The milliseconds wr.ini holds for the car and track, found under a section of exactly that
// name; negative when there is none or it is no number.
qint64 worldRecordMs(const SprRecord &record, Sources &sources)
{
    const QString carCode = sources.reference.getCarCode(sources.carInfoPath, record.car);
    const QString trackCode =
        sources.reference.getTrackCode(sources.trackInfoPath, record.trackFullName);
    const QString section = LFSWorldTables::getLFSWSection(sources.reference, sources.trackInfoPath,
                                                           trackCode, carCode);
    // The section must be listed in wr.ini itself; a name found in the tables but absent from the
    // file counts as no record.
    if (section.isEmpty() || !sources.worldRecords.sections().contains(section))
        return -1;
    bool ok = false;
    const qint64 ms =
        sources.worldRecords.readString(section, QStringLiteral("Time"), NoTime).toLongLong(&ok);
    return ok ? ms : -1;
}

// The weather's name for the track, or its number where the reference data names none.
QString weatherText(const SprRecord &record, Sources &sources)
{
    const QString name =
        sources.reference.getWeatherText(sources.trackInfoPath, record.track, record.weather);
    // Example: weather 3 on a track for which the reference data names none gives "3".
    return name.isEmpty() ? QString::number(record.weather) : name;
}

} // namespace

// The order of the list is the panel's order, and rows() relies on it: it counts the split rows in
// the order met. The Damaged and Theoretical Best rows start hidden, so the empty panel never
// shows them.
QList<Row> emptyRows()
{
    QList<Row> result{
        category("VGridReplayInfoCatGeneralData", "General Data"),
        field("VGridReplayInfoFile", "File"),
        // Shown only for a file that ends inside its header.
        {QStringLiteral("VGridReplayInfoDamage"), QStringLiteral("Damaged"), {}, false, false},
        field("VGridReplayInfoVersion", "Game Version"),
        field("VGridReplayInfoUsername", "Username"),
        field("VGridReplayInfoPlr", "Player Name"),
        field("VGridReplayInfoHLVC", "HLVC Valid"),
        field("VGridReplayInfoTrack", "Track Location and Configuration"),
        field("VGridReplayInfoCar", "Car"),
        field("VGridReplayInfoWeather", "Weather"),
        field("VGridReplayInfoWind", "Wind"),
        field("VGridReplayInfoSkill", "Skill Level"),
        category("VGridReplayInfoCatSessionData", "Session Data"),
        field("VGridReplayInfoTotalLaps", "Total Laps"),
        field("VGridReplayInfoBLT", "Best Lap Time"),
        field("VGridReplayInfoWR", "World Record Lap Time"),
        field("VGridReplayInfoBenchmark", "Benchmark Lap Time"),
        {QStringLiteral("VGridReplayInfoTheoreticalBest"),
         QStringLiteral("Theoretical Best"),
         {},
         false,
         false},
        field("VGridReplayInfoBestLap", "Best Time on Lap"),
        field("VGridReplayInfoNumSplits", "Number of Splits"),
    };
    // Names run VGridReplayInfoSplit1 to VGridReplayInfoSplit4; rows() finds them by that prefix,
    // not by number.
    for (int n = 1; n <= SplitRows; ++n)
        result.append({QStringLiteral("VGridReplayInfoSplit%1").arg(n),
                       QStringLiteral("Split %1").arg(n),
                       {},
                       false,
                       true});
    result.append(category("VGridReplayInfoCategoryRow1", "Extra Data"));
    result.append(field("VGridReplayInfoReplayNotes", "Notes"));
    return result;
}

// Values of the plain rows go into a map keyed by row name first. Then a fresh emptyRows() list is
// walked, and each non-category row takes its value from the map, except the Damaged, Theoretical
// Best and split rows, which also decide whether they are visible.
QList<Row> rows(const SprRecord &record, const QString &hlvc, const QString &note, Sources &sources,
                const QString &theoreticalBest)
{
    const qint64 wr = worldRecordMs(record, sources);
    // A leading blank is an empty first piece: split 1 was not recorded.
    const QStringList splits = record.splitTimes.split(QLatin1Char(' '));
    // The world record and benchmark rows are both "-" when worldRecordMs gave a negative value.
    // HLVC reads "Yes" for any case of "yes", and "No" for anything else, an empty cell included.
    const QHash<QString, QString> values{
        {QStringLiteral("VGridReplayInfoFile"), record.fileName},
        {QStringLiteral("VGridReplayInfoVersion"), record.gameVersion},
        {QStringLiteral("VGridReplayInfoUsername"), record.username},
        {QStringLiteral("VGridReplayInfoPlr"), sources.stripColourCodes
                                                   ? ValueTexts::stripColourCodes(record.playerName)
                                                   : record.playerName},
        {QStringLiteral("VGridReplayInfoHLVC"),
         hlvc.toUpper() == QLatin1String("YES") ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("VGridReplayInfoTrack"), record.trackFullName},
        {QStringLiteral("VGridReplayInfoCar"), record.car},
        {QStringLiteral("VGridReplayInfoWeather"), weatherText(record, sources)},
        {QStringLiteral("VGridReplayInfoWind"), ValueTexts::windText(record.wind)},
        {QStringLiteral("VGridReplayInfoSkill"), ValueTexts::skillText(record.skillLevel)},
        {QStringLiteral("VGridReplayInfoTotalLaps"),
         ValueTexts::raceLengthText(record.numLapsHours)},
        {QStringLiteral("VGridReplayInfoBLT"), record.bestLapTime},
        {QStringLiteral("VGridReplayInfoWR"), wr < 0 ? NoTime : ValueTexts::formatMilliseconds(wr)},
        {QStringLiteral("VGridReplayInfoBenchmark"),
         wr < 0 ? NoTime : LFSWorldTables::formatTimeMs(LFSWorldTables::benchmarkTime(wr))},
        {QStringLiteral("VGridReplayInfoBestLap"), QString::number(record.bestLap)},
        {QStringLiteral("VGridReplayInfoNumSplits"), QString::number(record.numSplits)},
        {QStringLiteral("VGridReplayInfoReplayNotes"), note},
    };
    QList<Row> result = emptyRows();
    // Index into splits of the next split row; it advances once per split row, in panel order.
    int split = 0;
    for (Row &row : result) {
        if (row.category)
            continue;
        if (row.name == QLatin1String("VGridReplayInfoDamage")) {
            // Only a regular file is measured against the single-player header size. Anything else
            // gets a default-constructed extent.
            const FileAccess::FileStamp stamp = FileAccess::stampOf(record.fileName);
            const ReplayFile::HeaderExtent extent =
                stamp.regular
                    ? ReplayFile::HeaderExtent::of(stamp.size, SprHeaderReader::HeaderSize)
                    : ReplayFile::HeaderExtent{};
            // The row appears only when the file ends inside its header; its value is the extent's
            // own text.
            row.visible = extent.cutShort();
            row.value = row.visible ? extent.text() : QString();
            continue;
        }
        if (row.name == QLatin1String("VGridReplayInfoTheoreticalBest")) {
            row.visible = !theoreticalBest.isEmpty();
            row.value = theoreticalBest;
            continue;
        }
        if (row.name.startsWith(QLatin1String("VGridReplayInfoSplit"))) {
            // Splitting an empty string gives one empty piece, so the isEmpty test hides every
            // split row then. Example: "1:02.10 2:05.30" gives two pieces: Split 1 and Split 2 are
            // shown, Split 3 and Split 4 are hidden.
            row.visible = split < splits.size() && !record.splitTimes.isEmpty();
            row.value = row.visible ? splits.at(split) : QString();
            // Counted even for a hidden row, so each split row keeps its own piece.
            ++split;
            continue;
        }
        // Every remaining non-category row name has an entry in values.
        row.value = values.value(row.name);
    }
    return result;
}

} // namespace ReplayInfo
