// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/MprListBuilder.h"

#include "base/DebugLog.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "catalogue/DriverNames.h"
#include "catalogue/ReplayVersions.h"
#include "catalogue/RowSearch.h"
#include "replay/MprHeaderReader.h"
#include "replay/MprResultsReader.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"
#include "replay/ValueTexts.h"

#include <QHash>

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

// What every result line of one race is read against.
struct Race
{
    QString unit;               // "lap(s)" or "hour(s)" after the completed count
    bool extended = false;      // grid position, handicap mass and intake restriction recorded
    bool withFinishers = false; // a race without finishers names no driver
};

// Car codes and their full names, as looked up during one build.
using CarNames = QHash<QString, QString>;

// Makes the lines of a race's result table. The rows may be made long after the build, so the
// maker keeps what it reads: the car names the build looked up and how drivers are named.
class ResultRowMaker final
{
public:
    ResultRowMaker(std::shared_ptr<const CarNames> carNames, DriverNameOptions names)
        : m_carNames(std::move(carNames)), m_names(names)
    {
    }

    std::vector<MprResultRow> rows(QStringView results, const Race &race) const
    {
        const QList<QStringView> lines = ResultLine::splitViews(results);
        std::vector<MprResultRow> rows;
        rows.reserve(size_t(lines.size()));
        for (qsizetype j = 0; j < lines.size(); ++j)
            rows.push_back(resultRow(j, ResultLine::fromText(lines.at(j)), race));
        return rows;
    }

    Finisher finisher(const ResultLine &line, const QString &unit) const
    {
        Finisher f;
        f.user = DriverNames::mprDriverName(line.username.trimmed(), line.playerName, m_names);
        f.car = m_carNames->value(line.car);
        if (f.car.isEmpty())
            f.car = ValueTexts::NoTime;
        if (line.lapsCompleted >= 2) {
            f.blt = line.bestLapTime;
            f.ot = line.overallTime;
        }
        f.completed = QString::number(line.lapsCompleted) + QLatin1Char(' ') + unit;
        return f;
    }

private:
    MprResultRow resultRow(qsizetype index, const std::optional<ResultLine> &line,
                           const Race &race) const
    {
        MprResultRow result;
        result.position = int(index) + 1;
        if (!line) {
            // A damaged later line still holds its place in the order.
            result.user = ValueTexts::NoTime;
            result.car = ValueTexts::NoTime;
            result.completed = ValueTexts::NoTime;
            result.diff = ValueTexts::NoTime;
            return result;
        }
        result.playerName = line->playerName;
        result.username = line->username.trimmed();
        if (race.withFinishers) {
            const Finisher f = finisher(*line, race.unit);
            result.hasDriver = true;
            result.user = f.user;
            result.car = f.car.trimmed();
            result.completed = f.completed.trimmed();
            result.blt = f.blt.trimmed();
            result.ot = f.ot.trimmed();
            result.pitStops = line->pitStops;
            result.award = index < 3 ? int(index) + 1 : 0;
        } else {
            result.user = QStringLiteral("No finishers");
            result.car = ValueTexts::NoTime;
            result.completed = ValueTexts::NoTime;
        }
        if (race.extended) {
            result.startPos = line->startPosition;
            result.handicapMass = line->handicapMass;
            result.intakeRestriction = line->intakeRestriction;
            result.moved = result.startPos >= 1 ? result.startPos - result.position : 0;
        }
        result.diff = line->difference.trimmed();
        result.penalty = line->penalty;
        result.penaltySeconds = line->penaltySeconds;
        return result;
    }

    std::shared_ptr<const CarNames> m_carNames;
    DriverNameOptions m_names;
};

// The rows of one build. The car and track look-ups repeat across races, so they are asked of
// the reference data once per code and build. A race's result table is made when first shown;
// the build itself only reads each line's driver and car, for the usage counts.
class MprRowMaker final
{
public:
    using Log = std::function<void(const QString &)>;

    MprRowMaker(ReferenceData &reference, const ListBuildOptions &options, UsageCounter &usage,
                const MprListBuilder::ResultsReader &readResults, const ReplayMarks &marks, Log log)
        : m_reference(reference), m_options(options), m_usage(usage), m_readResults(readResults),
          m_marks(marks), m_log(std::move(log)),
          m_folder(ReplayFolder::mprFolder(options.gameFolder)),
          m_ownName(options.lfswUsername.toUpper()), m_carNames(std::make_shared<CarNames>()),
          m_resultRows(m_carNames, options.names)
    {
    }

    // The row of one record; none for a text that is no record or a damaged first result line.
    std::optional<MprRow> row(const QString &text);
    // Hands the cars counted over all rows to the usage counter, in the order they were first
    // counted.
    void publishCarCounts();

private:
    // A car code as the result lines write it, with what the build needs of it.
    struct SeenCar
    {
        QString written;
        QString code; // trimmed
        int times = 0;
    };
    void fillWinner(MprRow &row, const ResultLine &first, const Race &race);
    // Counts the cars of the race's finishers (only the user's own with "only me"); true once a
    // car was counted, so that the race's track is counted too.
    bool countCars(const QList<QStringView> &lines, const Race &race);
    bool isOwnDriver(const ResultLine::Texts &line) const;
    // Looks up the full name of a car code once per build, for the rows made later.
    void learnCar(const QString &code);
    QString trackCode(const QString &fullName);

    ReferenceData &m_reference;
    const ListBuildOptions &m_options;
    UsageCounter &m_usage;
    const MprListBuilder::ResultsReader &m_readResults;
    const ReplayMarks &m_marks;
    Log m_log;
    const QString m_folder;
    const QString m_ownName;
    std::shared_ptr<CarNames> m_carNames;
    ResultRowMaker m_resultRows;
    QHash<QString, QString> m_trackCodes;
    // Every line of every race names a car: they are told apart by views of the lines, with no
    // text made per line. The keys point into the texts of seenCars.
    std::vector<SeenCar> m_seenCars;
    std::unordered_map<std::u16string_view, std::size_t> m_seenCarOf;
    std::vector<std::size_t> m_countOrder;
};

std::optional<MprRow> MprRowMaker::row(const QString &text)
{
    const std::optional<MprRecord> record = MprRecord::fromText(text);
    if (!record)
        return std::nullopt;

    MprRow row;
    row.file = ReplayFolder::fileNameOf(record->fileName);
    const QString path = m_folder + row.file;
    const QString results = m_readResults(path);
    const QList<QStringView> lines = ResultLine::splitViews(results);
    Race race;
    race.unit = MprListBuilder::unitWord(record->numLapsHours);
    race.extended = ReplayVersions::hasExtendedResults(record->gameVersion);
    race.withFinishers = record->numRaceFinishers >= 1;
    m_log(QStringLiteral("Populating main grid"));

    row.user = QStringLiteral("No winner");
    if (!lines.isEmpty()) {
        const std::optional<ResultLine> first = ResultLine::fromText(lines.first());
        if (!first)
            return std::nullopt;
        learnCar(first->car);
        fillWinner(row, *first, race);
    }

    const ReplayFolder::ListedFile file =
        ReplayFolder::listedFile(path, record->fromCache, record->fileSize, record->date);
    row.filesize = file.size;
    row.date = file.date;
    // Only a file whose size is known (it has a date) can be found cut short.
    if (file.date.isValid())
        row.header = ReplayFile::HeaderExtent::of(
            file.size, MprHeaderReader::bytesWanted(record->numRaceFinishers));
    row.raceStart = record->raceStart;
    row.version = record->gameVersion;
    row.track = record->trackFullName;
    row.wind = ValueTexts::windText(record->wind);
    row.starters = record->numRaceStarters;
    row.finishers = record->numRaceFinishers;
    row.duration = ValueTexts::raceLengthText(record->numLapsHours);
    // Favourites are few: only a file of one of their sizes is read whole.
    if (m_marks.favouriteSizes.contains(row.filesize))
        row.favourite = m_marks.favourites.contains(ReplayFingerprint::hashOfFile(path));
    if (m_options.searchTexts)
        row.searchText = RowSearch::mprText(row, lines);

    m_log(QStringLiteral("Populating MPR results grid"));
    if (countCars(lines, race))
        m_usage.countTrackUsage(UsageKind::Multiplayer, trackCode(row.track));
    if (!lines.isEmpty()) {
        row.results = MprResults::madeOnUse(
            [maker = m_resultRows, results, race] { return maker.rows(results, race); });
    }
    return row;
}

void MprRowMaker::fillWinner(MprRow &row, const ResultLine &first, const Race &race)
{
    if (!race.withFinishers) {
        row.user = QStringLiteral("No finishers");
        row.completed.clear();
        return;
    }
    const Finisher winner = m_resultRows.finisher(first, race.unit);
    row.hasWinner = true;
    row.playerName = first.playerName;
    row.username = first.username.trimmed();
    row.user = winner.user;
    row.car = winner.car;
    row.completed = winner.completed;
    row.blt = winner.blt;
    row.ot = winner.ot;
}

bool MprRowMaker::countCars(const QList<QStringView> &lines, const Race &race)
{
    if (!race.withFinishers)
        return false;
    bool carCounted = false;
    for (const QStringView text : lines) {
        const std::optional<ResultLine::Texts> line = ResultLine::textsOf(text);
        if (!line)
            continue;
        const std::u16string_view written(line->car.utf16(), std::size_t(line->car.size()));
        auto seen = m_seenCarOf.find(written);
        if (seen == m_seenCarOf.end()) {
            SeenCar car;
            car.written = line->car.toString();
            car.code = car.written.trimmed();
            learnCar(car.written);
            m_seenCars.push_back(std::move(car));
            const QString &kept = m_seenCars.back().written;
            seen =
                m_seenCarOf
                    .emplace(std::u16string_view(reinterpret_cast<const char16_t *>(kept.utf16()),
                                                 std::size_t(kept.size())),
                             m_seenCars.size() - 1)
                    .first;
        }
        // Counting only the user's races counts only the user's own car in them.
        if (!m_options.calculateOnlyMe || isOwnDriver(*line)) {
            SeenCar &car = m_seenCars[seen->second];
            if (car.times++ == 0)
                m_countOrder.push_back(seen->second);
            carCounted = carCounted || !car.code.isEmpty();
        }
    }
    return carCounted;
}

void MprRowMaker::publishCarCounts()
{
    for (const std::size_t index : m_countOrder)
        m_usage.countCarUsage(UsageKind::Multiplayer, m_seenCars[index].code,
                              m_seenCars[index].times);
}

bool MprRowMaker::isOwnDriver(const ResultLine::Texts &line) const
{
    return DriverNames::mprDriverName(line.username.trimmed().toString(),
                                      line.playerName.toString(), m_options.names)
               .toUpper() == m_ownName;
}

void MprRowMaker::learnCar(const QString &code)
{
    if (!m_carNames->contains(code))
        m_carNames->insert(code, m_reference.getCarFullName(m_options.carInfoPath, code));
}

QString MprRowMaker::trackCode(const QString &fullName)
{
    auto it = m_trackCodes.constFind(fullName);
    if (it == m_trackCodes.constEnd())
        it = m_trackCodes.insert(fullName,
                                 m_reference.getTrackCode(m_options.trackInfoPath, fullName));
    return *it;
}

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

MprList MprListBuilder::buildMPRList(const QStringList &records, const ReplayMarks &marks)
{
    UsageCounter usage(m_reference, m_options.carInfoPath, m_options.trackInfoPath);
    log(QStringLiteral("Loading replay list"));
    log(QStringLiteral("Reading car codes"));
    usage.setUpUsage(UsageKind::Multiplayer);
    log(QStringLiteral("Reading track codes"));
    log(QStringLiteral("Reading MPR files"));

    MprRowMaker rows(m_reference, m_options, usage, m_readResults, marks,
                     [this](const QString &message) { log(message); });
    MprList list;
    list.rows.reserve(size_t(records.size()));
    for (const QString &text : records) {
        if (m_log && m_log->isEnabled())
            log(QStringLiteral("Loading MPR bits: ") +
                QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')));
        if (std::optional<MprRow> row = rows.row(text))
            list.rows.push_back(std::move(*row));
        if (m_ui)
            m_ui->stepProgress(1);
    }

    rows.publishCarCounts();
    list.usage = usage.publishUsage(UsageKind::Multiplayer);
    return list;
}

void MprListBuilder::log(const QString &message)
{
    if (m_log)
        m_log->write(Category, message);
}
