// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprListBuilder.h"

#include "base/DebugLog.h"
#include "base/LogCategories.h"
#include "base/ParallelSlices.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprReferenceColumns.h"
#include "catalogue/SprTheoreticalBests.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Every line this builder writes to the log uses this single category.
const QString Category = LogCategory::DataModule + LogCategory::Replay;

} // namespace

// The builder keeps a reference to the ReferenceData, which must outlive it. The ui and log may be
// null, and every use checks them first.
SprListBuilder::SprListBuilder(ReferenceData &reference, ListBuildOptions options,
                               UserInterface *ui, DebugLog *log)
    : m_reference(reference), m_options(std::move(options)), m_ui(ui), m_log(log)
{
}

SprList SprListBuilder::buildSPRList(const QStringList &records, const IniStore &wrIni,
                                     const IniStore &pbIni, const ReplayMarks &marks)
{
    // Each build gets its own usage counter, whose published result goes into the returned list.
    UsageCounter usage(m_reference, m_options.carInfoPath, m_options.trackInfoPath);

    log(QStringLiteral("Loading replay list"));
    log(QStringLiteral("Reading car codes"));
    // Usage is set up before any car or track is counted, which happens only after all rows are
    // built.
    usage.setUpUsage(UsageKind::SinglePlayer);
    log(QStringLiteral("Reading track codes"));
    log(QStringLiteral("Reading SPR files"));

    const int count = int(records.size());
    if (m_ui)
        m_ui->startProgress(count);

    // The rows are built in slices at once, each with the codes its rows count for the charts;
    // the log keeps the records' order, so a logged build stays on one thread.
    struct Slice
    {
        std::vector<SprRow> rows;
        std::vector<UsageCodes> codes;
    };
    const bool logged = m_log && m_log->isEnabled();
    // A logged build uses one slice, so the log lines come out in the order of the records.
    std::vector<Slice> slices(std::size_t(logged ? 1 : ParallelSlices::sliceCount(count)));
    // The sources are read by every slice and never written. The own name is upper-cased so that
    // buildRow can compare it with an upper-cased username.
    const RowSources sources{wrIni,
                             pbIni,
                             marks,
                             SprReferenceColumns::storeFileExists(wrIni),
                             SprReferenceColumns::storeFileExists(pbIni),
                             ReplayFolder::sprFolder(m_options.gameFolder),
                             m_options.lfswUsername.toUpper()};
    // Only slice 0 reports progress, so only that slice changes this count.
    int stepped = 0;
    const auto buildSlice = [&](int index, int begin, int end) {
        // Each slice creates its own SprReferenceColumns, so no two slices share one.
        SprReferenceColumns references(m_reference, m_options.carInfoPath, m_options.trackInfoPath);
        // The first slice's rows become the list's, so it has room for every row.
        Slice &slice = slices[std::size_t(index)];
        // Slice 0 reserves room for every record so that the other slices' rows can be appended
        // later without reallocating.
        slice.rows.reserve(std::size_t(index == 0 ? count : end - begin));
        slice.codes.reserve(std::size_t(end - begin));
        // The calling thread's slice stands for every slice, which run at the same pace.
        const bool reports = m_ui && index == 0;
        for (int i = begin; i < end; ++i) {
            SprRow row;
            UsageCodes codes;
            if (buildRow(records.at(i), sources, references, row, codes)) {
                slice.rows.push_back(std::move(row));
                slice.codes.push_back(std::move(codes));
            }
            if (reports) {
                // The progress of slice 0 is scaled to the whole count. For example, with a count
                // of 1000 and slice 0 covering records 0 to 250, its 125th row reaches 125 * 1000
                // / 250 = 500. The product is taken in qint64 so that it cannot overflow an int.
                const int reached = int(qint64(i - begin + 1) * count / (end - begin));
                m_ui->stepProgress(reached - stepped);
                stepped = reached;
            }
        }
    };
    if (logged)
        buildSlice(0, 0, count);
    else
        ParallelSlices::run(count, buildSlice);
    // This makes the total reported progress equal the count, whatever slice 0 reported along the
    // way.
    if (m_ui && stepped < count)
        m_ui->stepProgress(count - stepped);

    // The charts count in the records' order.
    SprList list;
    list.rows = std::move(slices.front().rows);
    for (Slice &slice : slices) {
        for (const UsageCodes &codes : slice.codes) {
            // Codes exist only for rows that were built, and counted is false for rows outside the
            // own-name filter.
            if (codes.counted) {
                usage.countCarUsage(UsageKind::SinglePlayer, codes.car);
                usage.countTrackUsage(UsageKind::SinglePlayer, codes.track);
            }
        }
        // Slices after the first are appended in slice order and then emptied, which frees their
        // memory before the next slice is moved.
        if (&slice != &slices.front()) {
            std::move(slice.rows.begin(), slice.rows.end(), std::back_inserter(list.rows));
            slice = Slice();
        }
    }

    // The theoretical bests compare laps across rows, so they are filled only once all slices have
    // been joined.
    SprTheoreticalBests::fill(list.rows);
    list.usage = usage.publishUsage(UsageKind::SinglePlayer);
    return list;
}

bool SprListBuilder::buildRow(const QString &text, const RowSources &sources,
                              SprReferenceColumns &references, SprRow &row, UsageCodes &codes) const
{
    // The log check is repeated here because buildRow is a separate method. It only writes when
    // the log is enabled, and then the build runs on one thread.
    if (m_log && m_log->isEnabled())
        m_log->write(Category, QStringLiteral("Loading SPR bits: ") +
                                   QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')));
    const std::optional<SprRecord> record = SprRecord::fromText(text);
    // A record that cannot be read gives no row, and the caller keeps neither its row nor its
    // codes.
    if (!record)
        return false;
    row.md5 = record->md5;
    row.playerName = record->playerName;
    row.username = record->username;
    row.file = ReplayFolder::fileNameOf(record->fileName);
    const QString path = sources.folder + row.file;
    const ReplayFolder::ListedFile file =
        ReplayFolder::listedFile(path, record->fromCache, record->fileSize, record->date);
    row.filesize = file.size;
    row.date = file.date;
    // Only a file whose size is known (it has a date) can be found cut short.
    if (file.date.isValid())
        row.header = ReplayFile::HeaderExtent::of(file.size, SprHeaderReader::HeaderSize);
    // Only a stored value of exactly 1 shows "Yes".
    row.hlvc = record->isHLVC == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    row.user = DriverNames::sprDriverName(record->username, record->playerName, m_options.names);
    row.version = record->gameVersion;
    row.car = record->car;
    row.track = record->trackFullName;
    row.blt = record->bestLapTime;
    row.splitCount = record->numSplits;
    row.splitTimes = record->splitTimes;

    // Every row counts for the charts unless calculateOnlyMe is set. Then only rows whose username
    // matches the own name, ignoring case, are counted.
    codes.counted = !m_options.calculateOnlyMe || record->username.toUpper() == sources.ownName;
    if (codes.counted) {
        codes.car = references.carCode(row.car);
        codes.track = references.trackCode(row.track);
    }
    // The personal best and world record columns are filled only when their store files exist.
    if (sources.havePB)
        references.fillPersonalBest(row, sources.pbIni);
    if (sources.haveWR)
        references.fillWorldRecord(row, sources.wrIni);
    markRow(row, sources.marks, m_options.searchTexts);
    return true;
}

// Notes and favourites are both looked up by the row's MD5. The text of a found note is added to
// the search text.
void SprListBuilder::markRow(SprRow &row, const ReplayMarks &marks, bool searchText)
{
    const auto note = marks.notes.constFind(row.md5);
    row.notes = note != marks.notes.cend();
    row.favourite = marks.favourites.contains(row.md5);
    if (searchText)
        row.searchText = RowSearch::sprText(row, row.notes ? *note : QString());
}

void SprListBuilder::log(const QString &message)
{
    if (m_log)
        m_log->write(Category, message);
}
