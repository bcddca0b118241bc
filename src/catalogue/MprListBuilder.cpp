#include "catalogue/MprListBuilder.h"

#include "base/DebugLog.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/ReplayVersions.h"
#include "replay/MprResultsReader.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/ValueTexts.h"

#include <QFileInfo>
#include <QHash>

#include <optional>
#include <utility>

namespace {

const QString Category = LogCategory::DataModule + LogCategory::Replay;

// What a result line's driver, car and times show; the same for the winner and every finisher.
struct Finisher
{
    QString user;
    QString car;
    QString completed;
    QString blt = ValueTexts::NoTime;
    QString ot = ValueTexts::NoTime;
};

} // namespace

MprListBuilder::MprListBuilder(ReferenceData &reference, ListBuildOptions options,
                               UserInterface *ui, DebugLog *log, ResultsReader readResults)
    : m_reference(reference), m_options(std::move(options)), m_ui(ui), m_log(log),
      m_readResults(readResults ? std::move(readResults) : ResultsReader(MprResultsReader::read))
{
}

QString MprListBuilder::unitWord(int numLapsHours)
{
    if (numLapsHours < 191)
        return numLapsHours == 1 ? QStringLiteral("lap") : QStringLiteral("laps");
    return numLapsHours == 191 ? QStringLiteral("hour") : QStringLiteral("hours");
}

MprList MprListBuilder::BuildMPRList(const QStringList &records)
{
    UsageCounter usage(m_reference, m_options.carInfoPath, m_options.trackInfoPath);
    log(QStringLiteral("Loading replay list"));
    log(QStringLiteral("Reading car codes"));
    usage.SetUpUsage(UsageKind::Multiplayer);
    log(QStringLiteral("Reading track codes"));
    log(QStringLiteral("Reading MPR files"));

    const QString folder = ReplayFolder::mprFolder(m_options.gameFolder);
    const QString ownName = m_options.lfswUsername.toUpper();
    QHash<QString, QString> carNames;
    const auto carFullName = [&](const QString &code) {
        auto it = carNames.constFind(code);
        if (it == carNames.constEnd())
            it = carNames.insert(code, m_reference.GetCarFullName(m_options.carInfoPath, code));
        return *it;
    };
    const auto finisher = [&](const ResultLine &line, const QString &unit) {
        Finisher f;
        f.user =
            DriverNames::mprDriverName(line.username.trimmed(), line.playerName, m_options.names);
        f.car = carFullName(line.car);
        if (f.car.isEmpty())
            f.car = ValueTexts::NoTime;
        if (line.lapsCompleted >= 2) {
            f.blt = line.bestLapTime;
            f.ot = line.overallTime;
        }
        f.completed = QString::number(line.lapsCompleted) + QLatin1Char(' ') + unit;
        return f;
    };

    QHash<QString, QString> trackCodes;
    const auto trackCode = [&](const QString &fullName) {
        auto it = trackCodes.constFind(fullName);
        if (it == trackCodes.constEnd())
            it = trackCodes.insert(fullName,
                                   m_reference.GetTrackCode(m_options.trackInfoPath, fullName));
        return *it;
    };

    // The row of one record; none for a text that is no record or a damaged first result line.
    const auto buildRow = [&](const QString &text) -> std::optional<MprRow> {
        const std::optional<MprRecord> record = MprRecord::fromText(text);
        if (!record)
            return std::nullopt;

        MprRow row;
        row.file = QFileInfo(record->fileName).fileName();
        const QString path = folder + row.file;
        const QStringList lines = ResultLine::splitText(m_readResults(path));
        const QString unit = unitWord(record->numLapsHours);
        const bool extended = ReplayVersions::hasExtendedResults(record->gameVersion);
        const bool withFinishers = record->numRaceFinishers >= 1;
        log(QStringLiteral("Populating main grid"));

        row.user = QStringLiteral("No winner");
        std::optional<ResultLine> first;
        if (!lines.isEmpty()) {
            first = ResultLine::fromText(lines.first());
            if (!first)
                return std::nullopt;
            if (withFinishers) {
                const Finisher winner = finisher(*first, unit);
                row.hasWinner = true;
                row.playerName = first->playerName;
                row.username = first->username.trimmed();
                row.user = winner.user;
                row.car = winner.car;
                row.completed = winner.completed;
                row.blt = winner.blt;
                row.ot = winner.ot;
            } else {
                row.user = QStringLiteral("No finishers");
                row.completed.clear();
            }
        }

        // One look at the file gives both size and date.
        const ReplayFolder::FileFacts facts = ReplayFolder::fileFacts(path);
        row.filesize = facts.size;
        if (facts.utc.isValid())
            row.date = facts.utc.date();
        row.version = record->gameVersion;
        row.track = record->trackFullName;
        row.wind = ValueTexts::WindText(record->wind);
        row.starters = record->numRaceStarters;
        row.finishers = record->numRaceFinishers;
        row.duration = ValueTexts::RaceLengthText(record->numLapsHours);

        log(QStringLiteral("Populating MPR results grid"));
        bool carCounted = false;
        row.results.reserve(size_t(lines.size()));
        for (qsizetype j = 0; j < lines.size(); ++j) {
            MprResultRow result;
            result.position = int(j) + 1;
            const std::optional<ResultLine> line =
                j == 0 ? first : ResultLine::fromText(lines.at(j));
            if (!line) {
                // A damaged later line still holds its place in the order.
                result.user = ValueTexts::NoTime;
                result.car = ValueTexts::NoTime;
                result.completed = ValueTexts::NoTime;
                result.diff = ValueTexts::NoTime;
                row.results.push_back(std::move(result));
                continue;
            }
            result.playerName = line->playerName;
            result.username = line->username.trimmed();
            if (withFinishers) {
                const Finisher f = finisher(*line, unit);
                result.hasDriver = true;
                result.user = f.user;
                result.car = f.car.trimmed();
                result.completed = f.completed.trimmed();
                result.blt = f.blt.trimmed();
                result.ot = f.ot.trimmed();
                result.pitStops = line->pitStops;
                result.award = j < 3 ? int(j) + 1 : 0;
                // Counting only the user's races counts only the user's own car in them.
                if (!m_options.calculateOnlyMe || f.user.toUpper() == ownName) {
                    const QString code = line->car.trimmed();
                    usage.CountCarUsage(UsageKind::Multiplayer, code);
                    carCounted = carCounted || !code.isEmpty();
                }
            } else {
                result.user = QStringLiteral("No finishers");
                result.car = ValueTexts::NoTime;
                result.completed = ValueTexts::NoTime;
            }
            if (extended) {
                result.startPos = line->startPosition;
                result.handicapMass = line->handicapMass;
                result.intakeRestriction = line->intakeRestriction;
                result.moved = result.startPos >= 1 ? result.startPos - result.position : 0;
            }
            result.diff = line->difference.trimmed();
            row.results.push_back(std::move(result));
        }
        if (carCounted)
            usage.CountTrackUsage(UsageKind::Multiplayer, trackCode(row.track));
        return row;
    };

    MprList list;
    list.rows.reserve(size_t(records.size()));
    for (const QString &text : records) {
        if (m_log && m_log->isEnabled())
            log(QStringLiteral("Loading MPR bits: ") +
                QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')));
        if (std::optional<MprRow> row = buildRow(text))
            list.rows.push_back(std::move(*row));
        if (m_ui)
            m_ui->stepProgress(1);
    }

    list.usage = usage.PublishUsage(UsageKind::Multiplayer);
    return list;
}

void MprListBuilder::log(const QString &message)
{
    if (m_log)
        m_log->write(Category, message);
}
