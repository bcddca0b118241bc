// SPDX-License-Identifier: GPL-3.0-or-later
// Times a single-player list build of 20,000 records against merely parsing the same record
// texts, so a build that goes back to the reference files or walks the notes per record shows
// up as a large ratio. Fresh records look at their files; records from the cache carry their
// size and date, as a warm scan hands them over. A search over the built rows (one keystroke
// in the search field) and the personal records made from them (made anew after every build
// and change of the list) are timed against the build.

#include "FixtureFiles.h"
#include "base/IniStore.h"
#include "catalogue/PersonalRecords.h"
#include "catalogue/RowSearch.h"
#include "catalogue/SprListBuilder.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

constexpr int RecordCount = 20000;
constexpr int CarCount = 20;
constexpr int TrackCount = 80;
constexpr int Runs = 3;

QString carName(int i)
{
    return QStringLiteral("Car Model %1").arg(i);
}

QString trackName(int i)
{
    return QStringLiteral("Venue %1 Layout %2").arg(i / 4).arg(i % 4);
}

// Reference files and statistics of the size the program ships and downloads.
bool writeReferenceData(const QString &folder)
{
    QByteArray cars, tracks, wr, pb;
    for (int c = 0; c < CarCount; ++c)
        cars += QStringLiteral("[C%1]\nFullName=%2\nCarCode=C%1\n")
                    .arg(c, 2, 10, QLatin1Char('0'))
                    .arg(carName(c))
                    .toLatin1();
    for (int t = 0; t < TrackCount; ++t) {
        tracks += QStringLiteral("[T%1]\nFullName=%2\nTrackCode=T%1\nLFSWCode=%3\n")
                      .arg(t, 2, 10, QLatin1Char('0'))
                      .arg(trackName(t))
                      .arg(t * 10)
                      .toLatin1();
        for (int c = 0; c < CarCount; ++c) {
            const QByteArray section =
                QStringLiteral("[%1.C%2]\n").arg(t * 10).arg(c, 2, 10, QLatin1Char('0')).toLatin1();
            const int time = 60000 + 37 * t + 11 * c;
            wr += section + "Time=" + QByteArray::number(time) + "\nBenchmark=1:02.000\n";
            pb += section + "Time=" + QByteArray::number(time + 1500) + "\n";
        }
    }
    return FixtureFiles::write(folder + QStringLiteral("/carinfo.ini"), cars) &&
           FixtureFiles::write(folder + QStringLiteral("/trackinfo.ini"), tracks) &&
           FixtureFiles::write(folder + QStringLiteral("/wr.ini"), wr) &&
           FixtureFiles::write(folder + QStringLiteral("/pb.ini"), pb);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString gameFolder = dir.filePath(QStringLiteral("game")) + QLatin1Char('/');
    if (!dir.isValid() || !writeReferenceData(dir.path()) ||
        FixtureFiles::makeGameFolder(gameFolder, std::nullopt).isEmpty()) {
        out << "cannot prepare the benchmark folder\n";
        return 1;
    }

    QStringList texts;
    QStringList cachedTexts;
    ReplayMarks notes;
    texts.reserve(RecordCount);
    cachedTexts.reserve(RecordCount);
    for (int i = 0; i < RecordCount; ++i) {
        SprRecord r;
        r.fileName = ReplayFolder::sprFolder(gameFolder) + QStringLiteral("r%1.spr").arg(i);
        r.isHLVC = i % 2;
        r.username = QStringLiteral("driver%1").arg(i % 7);
        r.car = carName(i % CarCount);
        r.gameVersion = QStringLiteral("0.6B");
        r.track = QStringLiteral("Venue");
        r.trackFullName = trackName((i * 7) % TrackCount);
        r.bestLapTime = i % 50 == 0 ? QStringLiteral("-")
                                    : QStringLiteral("1:%1.%2")
                                          .arg(i % 60, 2, 10, QLatin1Char('0'))
                                          .arg(i % 1000, 3, 10, QLatin1Char('0'));
        r.splitTimes = r.bestLapTime;
        r.playerName = QStringLiteral("^1Player^7%1").arg(i);
        r.md5 = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        if (i % 10 == 0)
            notes.notes.insert(r.md5, QStringLiteral("Kept for the line through Turn %1").arg(i));
        texts.append(r.toText());
        r.fromCache = true;
        r.fileSize = 64 + i % 512;
        r.date = QStringLiteral("2026-3-5");
        cachedTexts.append(r.toText());
        // Every row looks up its file's size and date, as a real build does.
        if (!FixtureFiles::write(r.fileName, QByteArray(64 + i % 512, 'x'))) {
            out << "cannot write " << r.fileName << "\n";
            return 1;
        }
    }

    ReferenceData reference;
    IniStore wr(dir.filePath(QStringLiteral("wr.ini")));
    IniStore pb(dir.filePath(QStringLiteral("pb.ini")));
    wr.load();
    pb.load();
    ListBuildOptions options;
    options.gameFolder = gameFolder;
    options.carInfoPath = dir.filePath(QStringLiteral("carinfo.ini"));
    options.trackInfoPath = dir.filePath(QStringLiteral("trackinfo.ini"));

    qint64 parseNs = std::numeric_limits<qint64>::max();
    qint64 filesNs = std::numeric_limits<qint64>::max();
    qint64 buildNs = std::numeric_limits<qint64>::max();
    qint64 cachedNs = std::numeric_limits<qint64>::max();
    qint64 searchNs = std::numeric_limits<qint64>::max();
    qint64 recordsNs = std::numeric_limits<qint64>::max();
    int parsed = 0;
    size_t rows = 0;
    size_t found = 0;
    size_t records = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        parsed = 0;
        for (const QString &text : texts)
            parsed += SprRecord::fromText(text) ? 1 : 0;
        parseNs = std::min(parseNs, timer.nsecsElapsed());

        // The file system's share: the size and date every row needs.
        timer.restart();
        qint64 bytes = 0;
        for (int i = 0; i < RecordCount; ++i) {
            const QString path =
                ReplayFolder::sprFolder(gameFolder) + QStringLiteral("r%1.spr").arg(i);
            bytes += ReplayFolder::fileFacts(path).size;
        }
        filesNs = std::min(filesNs, timer.nsecsElapsed());
        if (bytes == 0)
            out << "no replay files found\n";

        timer.restart();
        SprListBuilder builder(reference, options);
        const SprList list = builder.buildSPRList(texts, wr, pb, notes);
        buildNs = std::min(buildNs, timer.nsecsElapsed());
        rows = list.rows.size();

        timer.restart();
        const SprList cachedList = builder.buildSPRList(cachedTexts, wr, pb, notes);
        cachedNs = std::min(cachedNs, timer.nsecsElapsed());
        if (cachedList.rows.size() != rows)
            out << "the cached records gave another number of rows\n";

        // Two words, one of them in a note, so every row's text is looked through.
        timer.restart();
        found = RowSearch::matchingRows(list.rows, QStringLiteral("Driver3 turn")).size();
        searchNs = std::min(searchNs, timer.nsecsElapsed());

        // Equal best laps of one day ask for their files' times, as in a real folder.
        timer.restart();
        records = PersonalRecords::of(
                      list.rows, PersonalRecords::fileTimesIn(ReplayFolder::sprFolder(gameFolder)))
                      .size();
        recordsNs = std::min(recordsNs, timer.nsecsElapsed());
    }

    out << "records:            " << RecordCount << " (" << parsed << " parsed, " << rows
        << " rows)\n";
    out << "parse only:         " << QString::number(parseNs / 1e6, 'f', 1) << " ms\n";
    out << "file size and date: " << QString::number(filesNs / 1e6, 'f', 1) << " ms\n";
    out << "SprListBuilder::buildSPRList:       " << QString::number(buildNs / 1e6, 'f', 1)
        << " ms\n";
    out << "SprListBuilder::buildSPRList, records from the cache: "
        << QString::number(cachedNs / 1e6, 'f', 1) << " ms (target <= 150)\n";
    out << "RowSearch::matchingRows, 2 words:   " << QString::number(searchNs / 1e6, 'f', 1)
        << " ms (" << found << " rows found; target <= 50)\n";
    out << "search / build:     " << QString::number(double(searchNs) / double(buildNs), 'f', 3)
        << "\n";
    out << "build / parse:      " << QString::number(double(buildNs) / double(parseNs), 'f', 1)
        << "\n";
    out << "(build - files) / parse: "
        << QString::number(double(buildNs - filesNs) / double(parseNs), 'f', 1) << "\n";
    out << "PersonalRecords::of: " << QString::number(recordsNs / 1e6, 'f', 1) << " ms (" << records
        << " records)\n";
    out << "records / build:    " << QString::number(double(recordsNs) / double(buildNs), 'f', 3)
        << "\n";
    out << "records / build from the cache: "
        << QString::number(double(recordsNs) / double(cachedNs), 'f', 3) << "\n";
    return 0;
}
