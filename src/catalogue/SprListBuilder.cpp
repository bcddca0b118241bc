// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/SprListBuilder.h"

#include "base/DebugLog.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprReferenceColumns.h"
#include "catalogue/SprTheoreticalBests.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/SprHeaderReader.h"

#include <utility>

namespace {

const QString Category = LogCategory::DataModule + LogCategory::Replay;

} // namespace

SprListBuilder::SprListBuilder(ReferenceData &reference, ListBuildOptions options,
                               UserInterface *ui, DebugLog *log)
    : m_reference(reference), m_options(std::move(options)), m_ui(ui), m_log(log)
{
}

SprList SprListBuilder::buildSPRList(const QStringList &records, const IniStore &wrIni,
                                     const IniStore &pbIni, const ReplayMarks &marks)
{
    const bool haveWR = SprReferenceColumns::storeFileExists(wrIni);
    const bool havePB = SprReferenceColumns::storeFileExists(pbIni);
    SprReferenceColumns references(m_reference, m_options.carInfoPath, m_options.trackInfoPath);
    UsageCounter usage(m_reference, m_options.carInfoPath, m_options.trackInfoPath);

    log(QStringLiteral("Loading replay list"));
    log(QStringLiteral("Reading car codes"));
    usage.setUpUsage(UsageKind::SinglePlayer);
    log(QStringLiteral("Reading track codes"));
    log(QStringLiteral("Reading SPR files"));

    if (m_ui)
        m_ui->startProgress(int(records.size()));
    const QString folder = ReplayFolder::sprFolder(m_options.gameFolder);
    const QString ownName = m_options.lfswUsername.toUpper();

    SprList list;
    list.rows.reserve(size_t(records.size()));
    for (const QString &text : records) {
        if (m_log && m_log->isEnabled())
            log(QStringLiteral("Loading SPR bits: ") +
                QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')));
        const std::optional<SprRecord> record = SprRecord::fromText(text);
        if (record) {
            SprRow row;
            row.md5 = record->md5;
            row.playerName = record->playerName;
            row.username = record->username;
            row.file = ReplayFolder::fileNameOf(record->fileName);
            const QString path = folder + row.file;
            const ReplayFolder::ListedFile file =
                ReplayFolder::listedFile(path, record->fromCache, record->fileSize, record->date);
            row.filesize = file.size;
            row.date = file.date;
            // Only a file whose size is known (it has a date) can be found cut short.
            if (file.date.isValid())
                row.header = ReplayFile::HeaderExtent::of(file.size, SprHeaderReader::HeaderSize);
            row.hlvc = record->isHLVC == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
            row.user =
                DriverNames::sprDriverName(record->username, record->playerName, m_options.names);
            row.version = record->gameVersion;
            row.car = record->car;
            row.track = record->trackFullName;
            row.blt = record->bestLapTime;
            row.splitCount = record->numSplits;
            row.splitTimes = record->splitTimes;

            if (!m_options.calculateOnlyMe || record->username.toUpper() == ownName) {
                usage.countCarUsage(UsageKind::SinglePlayer, references.carCode(row.car));
                usage.countTrackUsage(UsageKind::SinglePlayer, references.trackCode(row.track));
            }
            if (havePB)
                references.fillPersonalBest(row, pbIni);
            if (haveWR)
                references.fillWorldRecord(row, wrIni);
            const auto note = marks.notes.constFind(row.md5);
            row.notes = note != marks.notes.cend();
            row.favourite = marks.favourites.contains(row.md5);
            if (m_options.searchTexts)
                row.searchText = RowSearch::sprText(row, row.notes ? *note : QString());
            list.rows.push_back(std::move(row));
        }
        if (m_ui)
            m_ui->stepProgress(1);
    }

    SprTheoreticalBests::fill(list.rows);
    list.usage = usage.publishUsage(UsageKind::SinglePlayer);
    return list;
}

void SprListBuilder::log(const QString &message)
{
    if (m_log)
        m_log->write(Category, message);
}
