// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a realistic game folder for the demo and the benchmarks: an "LFS.exe" placeholder,
// single-player replays across cars, tracks, versions and lap times, and multiplayer replays
// with their race results, the path files of a few tracks for their drawn maps, and a few
// analyser laps (RAF files) on one of those tracks. The output depends only on the options
// (fixed random seed).
#include "DemoRecordTimes.h"
#include "FixtureFiles.h"
#include "PathFileBuilder.h"
#include "RafBuilder.h"
#include "ReplayBuilder.h"
#include "base/IniStore.h"
#include "replay/ValueTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

struct Venue
{
    const char *name; // as the game writes it into replays
    const char *code;
};

const Venue Venues[] = {
    {"Blackwood", "BL"}, {"South City", "SO"}, {"Fern Bay", "FE"},
    {"AUTOCROSS", "AU"}, {"Kyoto Ring", "KY"}, {"Westhill", "WE"},
    {"Aston", "AS"},     {"Rockingham", "RO"}, {"Layout Square", "LA"},
};

struct TrackConfig
{
    QByteArray venue;
    int config;
    bool reversed;
    QString code;
    QByteArray lfswCode; // empty: the statistics do not list the configuration
};

struct Car
{
    QString code;
    QByteArray fullName;
};

const char *const SprVersions[] = {"0.5Z28", "0.6B", "0.6E", "0.6V", "0.7A", "0.7F"};
const char *const MprVersions[] = {"0.5X", "0.5Z28", "0.6B", "0.6E", "0.7A", "0.7F"};

struct Driver
{
    QByteArray username;
    QByteArray playerName;
};

const Driver Drivers[] = {
    {"demo_racer", "^1Demo ^7Racer"},
    {"quickfox", "^4Quick^7Fox"},
    {"apex_hunter", "Apex Hunter"},
    {"late_braker", "^3Late^0Braker"},
    {"smooth_op", "^2Smooth Operator"},
    {"kerb_rider", "Kerb^5Rider"},
    // Names in the game's code pages: Cyrillic then Czech, and Japanese.
    {"ivan_c", "^C\xc8\xe2\xe0\xed ^E\xc8\x65\xf8ovsk\xfd"},
    {"yuki_t", "^J\x83\x86\x83\x4c ^7Tanaka"},
};

QList<TrackConfig> readTracks(const QString &trackInfo)
{
    IniStore ini(trackInfo);
    ini.load();
    QList<TrackConfig> tracks;
    for (const QString &section : ini.sections()) {
        for (const Venue &venue : Venues) {
            if (!section.startsWith(QLatin1String(venue.code)))
                continue;
            QString rest = section.mid(2);
            const bool reversed = rest.endsWith(QLatin1Char('R'));
            if (reversed)
                rest.chop(1);
            bool ok = false;
            const int config = rest.toInt(&ok);
            if (ok)
                tracks.append({QByteArray(venue.name), config, reversed, section,
                               ini.readString(section, QStringLiteral("LFSWCode")).toLatin1()});
        }
    }
    return tracks;
}

QList<Car> readCars(const QString &carInfo)
{
    IniStore ini(carInfo);
    ini.load();
    QList<Car> cars;
    for (const QString &section : ini.sections())
        cars.append({section, ini.readString(section, QStringLiteral("FullName")).toLatin1()});
    return cars;
}

// Four split bytes of a time in milliseconds.
struct SplitBytes
{
    int minutes, seconds, hundredths, thousandths;
};

SplitBytes splitOf(int ms)
{
    return {ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10, ms % 10};
}

// Laps a little above the demo service's world record, a few of them equal to it, so the
// comparison columns and the world-record picture have something to show.
int demoLapMs(const TrackConfig &track, const Car &car, QRandomGenerator &random)
{
    if (track.lfswCode.isEmpty())
        return 45000 + int(random.bounded(90000));
    const int record = DemoRecordTimes::worldRecordMs(track.lfswCode, car.code.toLatin1());
    if (random.bounded(100) < 4)
        return record;
    return record + int(random.bounded(record / 12 + 1));
}

// A driver's practice on a few cars and tracks: replays spread over the two years whose laps
// come down towards the record, with the odd slower one, so the progress chart has a story.
struct Progression
{
    const char *car;
    const char *track;
    int replays;
};

const Progression Progressions[] = {
    {"XFG", "BL1", 18},
    {"FXO", "SO1", 14},
    {"RB4", "FE1", 12},
};

// The laps of a progression for the k-th of its replays: from about 7% off the record to
// within a few tenths of it, by smaller steps as the driver gets closer.
int progressionLapMs(int record, int k, int count, QRandomGenerator &random)
{
    const double done = count > 1 ? double(k) / double(count - 1) : 1.0;
    const double gap = 0.07 * std::pow(1.0 - done, 1.6) + 0.003;
    // Every fourth replay or so is an off day, slower than the ones before it.
    const double offDay = random.bounded(4) == 0 ? 0.012 * random.generateDouble() : 0.0;
    const double noise = 0.004 * (random.generateDouble() - 0.5);
    return int(record * (1.0 + gap + offDay + noise));
}

// Replays written over the two years before a fixed day, so the dates, their grouping and the
// "Latest" column differ while the folder stays the same for the same options.
void spreadDate(const QString &path, int index, int count, QRandomGenerator &random)
{
    const QDateTime lastDay(QDate(2026, 11, 30), QTime(21, 0), Qt::UTC);
    const qint64 span = 730LL * 24 * 3600;
    const qint64 back = span - span * (index + 1) / qMax(1, count) + random.bounded(3600 * 6);
    FixtureFiles::setModified(path, lastDay.addSecs(-back));
}

// Loops of different shapes for a few of the tracks the replays use; the game's own path files
// are the real shapes, these only give the track window something to draw. Most are in the
// current layout, with split lines and a pit lane, as a current install has them.
struct DemoPath
{
    const char *code;
    double width, height, radius;
    float roadHalfWidth;
    PathFileBuilder::Layout layout;
};

constexpr auto Current = PathFileBuilder::Layout::Srpath;
constexpr auto Older = PathFileBuilder::Layout::Lfspth;

const DemoPath DemoPaths[] = {
    {"BL1", 700, 350, 60, 6, Current}, {"SO1", 520, 260, 130, 5, Current},
    {"FE1", 450, 450, 120, 7, Older},  {"AS1", 1400, 320, 90, 8, Current},
    {"KY1", 900, 500, 250, 6, Older},
};

// A pit lane beside the middle half of the bottom straight, on the loop's inside.
void addPitLane(PathFileBuilder &builder, const DemoPath &path)
{
    const double y = -path.height / 2 + 3 * path.roadHalfWidth;
    for (double x = -path.width / 4; x <= path.width / 4; x += 4) {
        PathFileBuilder::Node node;
        node.x = x;
        node.y = y;
        node.dirX = 1;
        node.dirY = 0;
        node.roadLeft = node.roadRight = 3;
        node.outerLeft = node.outerRight = 4;
        builder.addPitNode(0, node);
    }
}

bool writePathFiles(const QString &game, const QList<TrackConfig> &tracks)
{
    for (const DemoPath &path : DemoPaths) {
        const QString code = QLatin1String(path.code);
        if (std::none_of(tracks.begin(), tracks.end(),
                         [&code](const TrackConfig &t) { return t.code == code; }))
            continue;
        PathFileBuilder builder = PathFileBuilder::roundedRectangle(
            path.width, path.height, path.radius, 4, path.roadHalfWidth);
        builder.layout(path.layout).finishNode(0);
        if (path.layout == Current) {
            const int count = int(builder.nodes().size());
            builder.splitNode(1, count / 3).splitNode(2, 2 * count / 3);
            addPitLane(builder, path);
        }
        if (builder.write(game + QStringLiteral("data/smx/") + code + QStringLiteral(".pth"))
                .isEmpty())
            return false;
    }
    return true;
}

// Analyser laps of one car on one of the drawn tracks, driven along its path so that the line
// lies on the map: a steady lap, one that brakes early and loses time in the second corner, and
// a quicker one that carries more speed through every corner.
struct DemoLap
{
    double grip;             // sideways m/s² the corners are taken at
    double slowCornerFactor; // the second corner's speed, against what the grip allows
    QDateTime savedAt;
};

constexpr char RafCar[] = "XFG";
constexpr char RafTrack[] = "BL1";

bool writeRafLaps(const QString &game, const QList<TrackConfig> &tracks, const QList<Car> &cars)
{
    const auto car = std::find_if(cars.begin(), cars.end(),
                                  [](const Car &c) { return c.code == QLatin1String(RafCar); });
    const auto path =
        std::find_if(std::begin(DemoPaths), std::end(DemoPaths),
                     [](const DemoPath &p) { return qstrcmp(p.code, RafTrack) == 0; });
    if (car == cars.end() || path == std::end(DemoPaths) ||
        std::none_of(tracks.begin(), tracks.end(),
                     [](const TrackConfig &t) { return t.code == QLatin1String(RafTrack); }))
        return true;
    const QList<PathFileBuilder::Node> nodes =
        PathFileBuilder::roundedRectangle(path->width, path->height, path->radius, 4,
                                          path->roadHalfWidth)
            .nodes();
    const int count = int(nodes.size());
    // Where each node is along the loop, and how tight the path turns there.
    QList<double> along(count + 1, 0.0);
    QList<double> radius(count, 1e9);
    for (int i = 0; i < count; ++i) {
        const PathFileBuilder::Node &a = nodes.at(i);
        const PathFileBuilder::Node &b = nodes.at((i + 1) % count);
        const double step = std::hypot(b.x - a.x, b.y - a.y);
        along[i + 1] = along[i] + step;
        const double turn = std::abs(
            std::remainder(std::atan2(b.dirY, b.dirX) - std::atan2(a.dirY, a.dirX), 2 * M_PI));
        if (turn > 1e-6)
            radius[i] = step / turn;
    }
    const double length = along.back();
    // The corners in driving order: the second is the one the slow lap loses time in.
    QList<int> cornerOf(count, -1);
    for (int i = 0, corner = -1; i < count; ++i) {
        if (radius.at(i) < 1e8 && (i == 0 || radius.at(i - 1) >= 1e8))
            ++corner;
        if (radius.at(i) < 1e8)
            cornerOf[i] = corner;
    }

    const DemoLap laps[] = {
        {11.0, 1.0, QDateTime(QDate(2026, 11, 20), QTime(19, 30), Qt::UTC)},
        {11.0, 0.85, QDateTime(QDate(2026, 11, 22), QTime(20, 10), Qt::UTC)},
        {12.5, 1.0, QDateTime(QDate(2026, 11, 28), QTime(18, 45), Qt::UTC)},
    };
    constexpr double TopSpeed = 46;  // m/s
    constexpr double Accelerate = 4; // m/s²
    constexpr double Brake = 9;
    constexpr int IntervalMs = 10;
    for (const DemoLap &lap : laps) {
        // The fastest speed at each node: the corner's, then what braking into the next corner
        // and accelerating out of the last allow.
        QList<double> limit(count);
        for (int i = 0; i < count; ++i) {
            const double corner = std::sqrt(lap.grip * radius.at(i)) *
                                  (cornerOf.at(i) == 1 ? lap.slowCornerFactor : 1.0);
            limit[i] = std::min(TopSpeed, corner);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 2 * count - 1; i >= 0; --i) {
                const int n = i % count;
                const double step = along.at(n + 1) - along.at(n);
                limit[n] = std::min(limit.at(n), std::sqrt(std::pow(limit.at((n + 1) % count), 2) +
                                                           2 * Brake * step));
            }
            for (int i = 1; i < 2 * count; ++i) {
                const int n = i % count;
                const int before = (n + count - 1) % count;
                const double step = along.at(n) - along.at(before) + (n == 0 ? length : 0);
                limit[n] = std::min(
                    limit.at(n), std::sqrt(std::pow(limit.at(before), 2) + 2 * Accelerate * step));
            }
        }
        // Driven frame by frame from the line until it comes round again.
        RafBuilder raf;
        raf.interval(IntervalMs)
            .trackCode(RafTrack)
            .trackLength(float(length))
            .player("^1Demo ^7Racer")
            .car(car->fullName)
            .venue("Blackwood")
            .config("GP TRACK")
            .weather("Clear")
            .version("0.7F")
            .hotlap(1);
        QList<qint32> splits;
        double s = 0;
        double speed = limit.at(0);
        int node = 0;
        for (int frame = 0; s < length; ++frame) {
            while (node + 1 < count && along.at(node + 1) <= s)
                ++node;
            const double t = (s - along.at(node)) / (along.at(node + 1) - along.at(node));
            const PathFileBuilder::Node &a = nodes.at(node);
            const PathFileBuilder::Node &b = nodes.at((node + 1) % count);
            const double target =
                limit.at(node) + (limit.at((node + 1) % count) - limit.at(node)) * t;
            const double change = std::clamp(target - speed, -Brake * IntervalMs / 1000.0,
                                             Accelerate * IntervalMs / 1000.0);
            RafBuilder::Frame f;
            f.throttle = change > 0.001 ? 1.0f : (change < -0.001 ? 0.0f : 0.45f);
            f.brake = change < -0.001 ? float(std::min(1.0, -change / (Brake * 0.01))) : 0.0f;
            f.steer = float(std::clamp(2.5 / radius.at(node), -1.0, 1.0));
            f.gear = 2 + std::min(4, int(speed / 10));
            const double band = speed - 10 * std::min(4, int(speed / 10));
            f.engineSpeed = float(330 + 40 * band);
            f.speed = float(speed);
            f.distance = float(s);
            f.indexDistance = float(s);
            f.x = a.x + (b.x - a.x) * t;
            f.y = a.y + (b.y - a.y) * t;
            raf.addFrame(f);
            speed += change;
            const double next = s + speed * IntervalMs / 1000.0;
            // The path file's split nodes are a third and two thirds of the way round.
            for (const int split : {count / 3, 2 * count / 3})
                if (s < along.at(split) && next >= along.at(split))
                    splits.append((frame + 1) * IntervalMs);
            s = next;
        }
        const qint32 lapMs = qint32(raf.frames().size()) * IntervalMs;
        splits.append(lapMs);
        raf.splits(splits);
        const QString name =
            QStringLiteral("demo_racer_%1_%2_%3.raf")
                .arg(QLatin1String(RafTrack), QLatin1String(RafCar), ValueTexts::lapDigits(lapMs));
        const QString written = raf.write(game + QStringLiteral("data/raf/") + name);
        if (written.isEmpty())
            return false;
        FixtureFiles::setModified(written, lap.savedAt);
    }
    return true;
}

bool writeWithStream(const QString &path, const QByteArray &header, int streamBytes,
                     QRandomGenerator &random)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (streamBytes > 0) {
        const int n = qMin(streamBytes, int(chunk.size()));
        random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        file.write(chunk.constData(), n);
        streamBytes -= n;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a demo game folder for Tarvane."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The game folder."));
    const QCommandLineOption sprOption(QStringLiteral("spr"), QStringLiteral("SPR files."),
                                       QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption mprOption(QStringLiteral("mpr"), QStringLiteral("MPR files."),
                                       QStringLiteral("n"), QStringLiteral("40"));
    const QCommandLineOption minKb(QStringLiteral("min-kb"),
                                   QStringLiteral("Smallest replay stream, KB."),
                                   QStringLiteral("kb"), QStringLiteral("4"));
    const QCommandLineOption maxKb(QStringLiteral("max-kb"),
                                   QStringLiteral("Largest replay stream, KB."),
                                   QStringLiteral("kb"), QStringLiteral("24"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Program data folder with carinfo/trackinfo.ini."),
        QStringLiteral("folder"), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    parser.addOptions({sprOption, mprOption, minKb, maxKb, dataOption});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QTextStream err(stderr);
    const QString game =
        QDir(parser.positionalArguments().first()).absolutePath() + QLatin1Char('/');
    const QString data = parser.value(dataOption) + QLatin1Char('/');
    const QList<TrackConfig> tracks = readTracks(data + QStringLiteral("trackinfo.ini"));
    const QList<Car> cars = readCars(data + QStringLiteral("carinfo.ini"));
    if (tracks.isEmpty() || cars.isEmpty()) {
        err << "No reference data in " << data << "\n";
        return 1;
    }
    if (FixtureFiles::makeGameFolder(game, QByteArray("demo placeholder\n")).isEmpty()) {
        err << "Cannot create " << game << "\n";
        return 1;
    }

    if (!writePathFiles(game, tracks)) {
        err << "Cannot write the path files in " << game << "data/smx/\n";
        return 1;
    }

    if (!writeRafLaps(game, tracks, cars)) {
        err << "Cannot write the analyser laps in " << game << "data/raf/\n";
        return 1;
    }

    QRandomGenerator random(20261215);
    const int minBytes = parser.value(minKb).toInt() * 1024;
    const int maxBytes = qMax(minBytes + 1, parser.value(maxKb).toInt() * 1024);

    // The progressions take the first replays of a folder big enough to hold them besides the
    // others.
    QList<std::pair<const Progression *, int>> practice;
    const auto byCode = [](const auto &list, const char *code) {
        return std::find_if(list.begin(), list.end(), [code](const auto &entry) {
            return entry.code == QLatin1String(code);
        });
    };
    for (const Progression &progression : Progressions) {
        if (byCode(tracks, progression.track) == tracks.end() ||
            byCode(cars, progression.car) == cars.end())
            continue;
        for (int k = 0; k < progression.replays; ++k)
            practice.append({&progression, k});
    }
    const int sprCount = parser.value(sprOption).toInt();
    if (sprCount < 3 * practice.size())
        practice.clear();
    for (int i = 0; i < sprCount; ++i) {
        const Progression *planned = i < practice.size() ? practice.at(i).first : nullptr;
        // A few favourite combinations make the usage charts and comparisons interesting.
        const TrackConfig &track =
            planned
                ? *byCode(tracks, planned->track)
                : tracks.at(random.bounded(100) < 60 ? random.bounded(qMin(6, int(tracks.size())))
                                                     : random.bounded(int(tracks.size())));
        const Car &car =
            planned ? *byCode(cars, planned->car)
                    : cars.at(random.bounded(100) < 50 ? random.bounded(qMin(4, int(cars.size())))
                                                       : random.bounded(int(cars.size())));
        // Any other replay of a practised car and track is the same driver's, on the same way
        // down: where it falls in the two years says how far along.
        const Progression *practised = planned;
        for (const Progression &progression : Progressions)
            if (!practised && !practice.isEmpty() &&
                track.code == QLatin1String(progression.track) &&
                car.code == QLatin1String(progression.car))
                practised = &progression;
        const int step = planned ? practice.at(i).second : i;
        const int steps = planned ? planned->replays : sprCount;
        const Driver &driver =
            practised ? Drivers[0] : Drivers[random.bounded(int(std::size(Drivers)))];
        const int lapMs = practised ? progressionLapMs(DemoRecordTimes::worldRecordMs(
                                                           track.lfswCode, car.code.toLatin1()),
                                                       step, steps, random)
                                    : demoLapMs(track, car, random);
        // Mostly valid hotlaps; the planned practice always sets a lap.
        const int validity = planned ? 0 : random.bounded(100);
        const bool noLap = validity >= 95;
        // The split points belong to the layout, as in the game: the tracks with records have
        // two before the line, as the statistics stand-in's records do.
        const int splits = track.lfswCode.isEmpty() ? 2 : 3;

        // The practice follows the game's releases over the two years.
        const int version = practised ? qMin(int(std::size(SprVersions)) - 1, 2 + 4 * step / steps)
                                      : int(random.bounded(int(std::size(SprVersions))));
        ReplayBuilder spr = ReplayBuilder::spr();
        spr.version(SprVersions[version])
            .track(track.venue)
            .trackCode(track.code.toLatin1())
            .config(track.config)
            .reversed(track.reversed ? 1 : 0)
            .weather(random.bounded(3))
            .laps(0)
            .skill(random.bounded(5))
            .wind(random.bounded(3))
            .hlvc(validity < 80 ? 1 : 3)
            .username(driver.username)
            .car(car.fullName)
            .numCars(1)
            .bestLap(noLap ? 0 : 1 + random.bounded(8))
            .numSplits(splits)
            .playerName(driver.playerName);
        if (!noLap) {
            // Each lap is quicker in one part of the track and slower in another, so that the
            // best sectors add up to less than the best lap.
            const int jitter = lapMs / 120;
            for (int s = 1; s <= splits; ++s) {
                const int shift = s == splits ? 0 : int(random.bounded(2 * jitter + 1)) - jitter;
                const SplitBytes b = splitOf(s == splits ? lapMs : lapMs * s / splits + shift);
                spr.split(s, b.minutes, b.seconds, b.hundredths, b.thousandths);
            }
        }
        const QString name = QStringLiteral("%1_%2_%3_%4_%5.spr")
                                 .arg(QString::fromLatin1(driver.username), track.code, car.code,
                                      ValueTexts::lapDigits(lapMs))
                                 .arg(i);
        const QString path = game + QStringLiteral("data/spr/") + name;
        if (!writeWithStream(path, spr.data(), minBytes + int(random.bounded(maxBytes - minBytes)),
                             random)) {
            err << "Cannot write " << name << "\n";
            return 1;
        }
        spreadDate(path, step, steps, random);
    }

    // A replay whose copy broke off inside the header: listed, marked, without a lap.
    if (sprCount > 0) {
        const QString cut = game + QStringLiteral("data/spr/demo_racer_BL1_XFG_cut.spr");
        const TrackConfig &track = tracks.first();
        const QByteArray bytes = ReplayBuilder::spr()
                                     .version("0.7F")
                                     .track(track.venue)
                                     .trackCode(track.code.toLatin1())
                                     .username("demo_racer")
                                     .truncate(100)
                                     .data();
        QFile file(cut);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            err << "Cannot write " << cut << "\n";
            return 1;
        }
    }

    const int mprCount = parser.value(mprOption).toInt();
    for (int i = 0; i < mprCount; ++i) {
        const TrackConfig &track = tracks.at(random.bounded(int(tracks.size())));
        const int starters = 1 + random.bounded(32);
        const int finishers = i % 7 == 3 ? 0 : qMin(starters, random.bounded(31));
        const int laps = 1 + random.bounded(20);
        ReplayBuilder mpr = ReplayBuilder::mpr();
        mpr.version(MprVersions[random.bounded(int(std::size(MprVersions)))])
            .track(track.venue)
            .trackCode(track.code.toLatin1())
            .config(track.config)
            .reversed(track.reversed ? 1 : 0)
            .weather(random.bounded(3))
            .laps(laps)
            .skill(random.bounded(5))
            .wind(random.bounded(3))
            .midRaceJoin(random.bounded(10) == 0 ? 1 : 0)
            .starters(starters);
        int overall = laps * (60000 + int(random.bounded(30000)));
        for (int f = 0; f < finishers; ++f) {
            ReplayBuilder::MprEntry entry;
            const Driver &driver = Drivers[f % int(std::size(Drivers))];
            entry.playerName = QByteArray("Racer ") + QByteArray::number(f + 1);
            if (f < int(std::size(Drivers)))
                entry.playerName = driver.playerName;
            entry.username = f < int(std::size(Drivers))
                                 ? driver.username
                                 : QByteArray("guest") + QByteArray::number(f);
            entry.plate = QByteArray("DEMO") + QByteArray::number(1000 + f);
            entry.car = cars.at(random.bounded(qMin(5, int(cars.size())))).code.toLatin1();
            entry.lapsCompleted = laps;
            entry.pitStops = random.bounded(3);
            overall += f == 0 ? 0 : int(random.bounded(9000));
            entry.overallTime = ReplayBuilder::msTime(overall);
            entry.bestLapTime = ReplayBuilder::msTime(overall / laps - int(random.bounded(2000)));
            entry.startPosition = 1 + random.bounded(qMax(1, starters));
            entry.handicapMass = random.bounded(4) == 0 ? 10 * random.bounded(5) : 0;
            entry.intakeRestriction = random.bounded(4) == 0 ? 5 * random.bounded(5) : 0;
            mpr.addEntry(entry);
        }
        const QString name =
            QStringLiteral("race_%1_%2.mpr").arg(track.code).arg(i, 3, 10, QLatin1Char('0'));
        const QString path = game + QStringLiteral("data/mpr/") + name;
        if (!writeWithStream(path, mpr.data(), minBytes + int(random.bounded(maxBytes - minBytes)),
                             random)) {
            err << "Cannot write " << name << "\n";
            return 1;
        }
        spreadDate(path, i, mprCount, random);
    }
    QTextStream(stdout) << "Wrote " << sprCount << " SPR and " << mprCount << " MPR replays to "
                        << game << "\n";
    return 0;
}
