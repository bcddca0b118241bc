// SPDX-License-Identifier: GPL-3.0-or-later
// Scan benchmark, each case timed against a baseline tool in the same run:
//  - a first scan of 1,500 replays of 200 KB against md5sum over the same files: a whole
//    "tarvane-cli list spr" with a new data folder, as a user meets it, and the scan alone in
//    this process;
//  - a rescan of an unchanged folder of 20,000 replays against find -printf '%s %T@';
//  - the command line's "list spr" on those 20,000 and on 100,000, and "list mpr" on 3,000
//    unchanged races, warm caches, against find over the same folder, with the peak memory of
//    the list.
#include "BenchSupport.h"
#include "app/CatalogueBuild.h"
#include "base/IniStore.h"
#include "base/ports/QuietUserInterface.h"
#include "replay/FileAccess.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFingerprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using Bench::bestOf;
using Bench::ensureFolder;
using Bench::run;

QTextStream &out = Bench::out();

QString cliProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tarvane-cli");
}

// The command line's list of one kind over a game folder, with its own data folder so that the
// caches are its own; the peak resident size (KB) of the last run through peakKb.
double cliListMs(const QString &config, const QString &kind, const QString &game, qint64 *peakKb)
{
    const QString peakFile = config + QStringLiteral("/peak");
    const QString environment = QStringLiteral("XDG_CONFIG_HOME='%1' ").arg(config);
    const QString list =
        QStringLiteral("'%1' list %2 --game-folder '%3'").arg(cliProgram(), kind, game);
    const QString command = environment + list;
    QDir().mkpath(config);
    run(command); // fills the caches
    // The peak comes from a run of its own: timed through /usr/bin/time, a run would carry that
    // program's start, which the baseline does not.
    run(environment + QStringLiteral("/usr/bin/time -f %M -o '%1' ").arg(peakFile) + list);
    const double ms = bestOf(5, [&] { run(command); });
    QFile peak(peakFile);
    if (peakKb && peak.open(QIODevice::ReadOnly))
        *peakKb = peak.readAll().trimmed().toLongLong();
    return ms;
}

// The command line's first list of a game folder: each run with a new data folder, which it
// makes with its caches, made ready outside the time.
double cliFirstListMs(const QString &config, const QString &game)
{
    const QString command = QStringLiteral("XDG_CONFIG_HOME='%1' '%2' list spr --game-folder '%3'")
                                .arg(config, cliProgram(), game);
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QDir(config).removeRecursively();
        QDir().mkpath(config);
        best = std::min(best, bestOf(1, [&] { run(command); }));
    }
    return best;
}

void printRatio(const QString &what, double ms, const QString &baseline, double baseMs,
                double target)
{
    out << QStringLiteral("%1: %2 ms; %3: %4 ms; ratio %5 (target <= %6)\n")
               .arg(what)
               .arg(ms, 0, 'f', 1)
               .arg(baseline)
               .arg(baseMs, 0, 'f', 1)
               .arg(ms / baseMs, 0, 'f', 2)
               .arg(target);
    out.flush();
}

// The catalogue build of a running program: its caches open, each pass a build of its own.
struct Scan
{
    QuietUserInterface ui; // fingerprint failures would show up in the figures
    ReferenceData reference;
    ReplayFingerprint md5{ui};
    QTemporaryDir db;
    ReplayCacheStore caches{db.path() + QLatin1Char('/')};
    const QString dataFolder;
    int filesParsed = 0;
    explicit Scan(const QString &dataFolder) : dataFolder(dataFolder) { caches.open(); }

    CatalogueBuild build(const QString &game, bool spr, bool mpr)
    {
        ListBuildOptions options;
        options.gameFolder = game;
        options.carInfoPath = dataFolder + QStringLiteral("carinfo.ini");
        options.trackInfoPath = dataFolder + QStringLiteral("trackinfo.ini");
        CatalogueBuild::Scope scope;
        scope.spr = scope.sprCache = spr;
        scope.mpr = scope.mprCache = mpr;
        return CatalogueBuild(reference, md5, caches, options, scope);
    }
    // The scan half of a single-player pass, what the baselines compare with; the list build
    // has a benchmark of its own.
    void scan(const QString &game)
    {
        CatalogueBuild pass = build(game, true, false);
        pass.collect();
        pass.storeSpr();
        filesParsed = pass.filesParsed();
    }
    // A whole pass over both folders, lists included.
    void buildLists(const QString &game, const QString &races)
    {
        CatalogueBuild sprPass = build(game, true, false);
        sprPass.collect();
        sprPass.storeSpr();
        const IniStore none;
        sprPass.buildSprList(none, none, {});
        CatalogueBuild mprPass = build(races, false, true);
        mprPass.collect();
        mprPass.storeMpr();
        mprPass.buildMprList();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_scan WORK_FOLDER DEMO_FOLDER_GENERATOR\n";
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString generator = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString dataFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/data/");

    const QString large = work + QStringLiteral("/first-scan");
    const QString many = work + QStringLiteral("/rescan");
    const QString most = work + QStringLiteral("/rescan-100000");
    const QString races = work + QStringLiteral("/races");
    if (!ensureFolder(generator, large, 1500, 200, 200) ||
        !ensureFolder(generator, many, 20000, 1, 2) ||
        !ensureFolder(generator, most, 100000, 1, 2) ||
        !ensureFolder(generator, races, 3000, 1, 2, true)) {
        QTextStream(stderr) << "could not generate the benchmark folders\n";
        return 1;
    }

    // First scan against md5sum, both over a warm page cache.
    const QString md5sum =
        QStringLiteral("find '%1/data/spr' -name '*.spr' -print0 | xargs -0 md5sum").arg(large);
    run(md5sum);
    const double md5Ms = bestOf(3, [&] { run(md5sum); });
    const double firstListMs =
        cliFirstListMs(work + QStringLiteral("/cli-first-config"), large + QLatin1Char('/'));
    printRatio(QStringLiteral("first scan, tarvane-cli list spr with a new data folder, 1500 "
                              "files of 200 KB"),
               firstListMs, QStringLiteral("md5sum"), md5Ms, 0.6);
    const double firstMs = bestOf(3, [&] {
        Scan scan(dataFolder);
        scan.scan(large + QLatin1Char('/'));
    });
    out << QStringLiteral("  the scan alone, in this process: %1 ms; ratio %2\n")
               .arg(firstMs, 0, 'f', 1)
               .arg(firstMs / md5Ms, 0, 'f', 2);

    // Rescan of an unchanged folder, the cache open as in a running program.
    const QString find = QStringLiteral("find '%1/data/spr' -printf '%s %T@\\n'").arg(many);
    run(find);
    const double findMs = bestOf(5, [&] { run(find); });
    Scan scan(dataFolder);
    scan.scan(many + QLatin1Char('/'));
    const double rescanMs = bestOf(5, [&] { scan.scan(many + QLatin1Char('/')); });
    out << QStringLiteral("rescan, 20000 unchanged files: %1 ms (%2 files opened); find: %3 ms; "
                          "ratio %4 (target <= 4)\n")
               .arg(rescanMs, 0, 'f', 1)
               .arg(scan.filesParsed)
               .arg(findMs, 0, 'f', 1)
               .arg(rescanMs / findMs, 0, 'f', 2);
    const double openMs = bestOf(3, [&] {
        ReplayCacheStore reopened(scan.db.path() + QLatin1Char('/'));
        reopened.open();
    });
    out << QStringLiteral("opening a cache of 20000 rows: %1 ms\n").arg(openMs, 0, 'f', 1);

    // The command line over warm caches: a rescan that opens no replay, and the list build.
    const QString config = work + QStringLiteral("/cli-config");
    qint64 sprPeakKb = 0;
    const double listSprMs = cliListMs(config, QStringLiteral("spr"), many, &sprPeakKb);
    printRatio(QStringLiteral("tarvane-cli list spr, 20000 unchanged replays"), listSprMs,
               QStringLiteral("find"), findMs, 1.5);
    out << QStringLiteral("  peak memory: %1 MB (target <= 150)\n").arg(sprPeakKb / 1024);
    const QString findMost = QStringLiteral("find '%1/data/spr' -printf '%s %T@\\n'").arg(most);
    run(findMost);
    const double findMostMs = bestOf(5, [&] { run(findMost); });
    qint64 mostPeakKb = 0;
    const double listMostMs = cliListMs(work + QStringLiteral("/cli-config-100000"),
                                        QStringLiteral("spr"), most, &mostPeakKb);
    printRatio(QStringLiteral("tarvane-cli list spr, 100000 unchanged replays"), listMostMs,
               QStringLiteral("find"), findMostMs, 1.5);
    out << QStringLiteral("  peak memory: %1 MB (target <= 250)\n").arg(mostPeakKb / 1024);
    const QString findRaces = QStringLiteral("find '%1/data/mpr' -printf '%s %T@\\n'").arg(races);
    run(findRaces);
    const double findRacesMs = bestOf(5, [&] { run(findRaces); });
    qint64 mprPeakKb = 0;
    const double listMprMs = cliListMs(config, QStringLiteral("mpr"), races, &mprPeakKb);
    printRatio(QStringLiteral("tarvane-cli list mpr, 3000 unchanged races"), listMprMs,
               QStringLiteral("find"), findRacesMs, 2);
    out << QStringLiteral("  peak memory: %1 MB\n").arg(mprPeakKb / 1024);

    // A rebuild of both lists answered from the caches opens no replay.
    Scan both(dataFolder);
    both.buildLists(many + QLatin1Char('/'), races + QLatin1Char('/'));
    const quint64 opensBefore = FileAccess::openCount();
    both.buildLists(many + QLatin1Char('/'), races + QLatin1Char('/'));
    out << QStringLiteral("replay files opened by a rescan of both folders: %1 (target 0)\n")
               .arg(FileAccess::openCount() - opensBefore);
    return 0;
}
