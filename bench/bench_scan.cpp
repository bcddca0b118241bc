// Scan benchmark, each case timed against a baseline tool in the same run:
//  - a first scan (empty cache) of 2,000 replays of 100-500 KB against md5sum over the same files;
//  - a rescan of an unchanged folder of 20,000 replays against find -printf '%s %T@'.
#include "base/ports/QuietUserInterface.h"
#include "replay/KxLFS.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/TKxMD5.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

bool run(const QString &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

bool ensureFolder(const QString &generator, const QString &folder, int count, int minKb, int maxKb)
{
    if (QDir(folder + QStringLiteral("/data/spr")).entryList(QDir::Files).size() == count)
        return true;
    out << "Generating " << count << " replays in " << folder << "...\n";
    out.flush();
    QDir(folder).removeRecursively();
    return run(QStringLiteral("'%1' --spr %2 --mpr 0 --min-kb %3 --max-kb %4 '%5'")
                   .arg(generator)
                   .arg(count)
                   .arg(minKb)
                   .arg(maxKb)
                   .arg(folder));
}

struct Scan
{
    QuietUserInterface ui; // fingerprint failures would show up in the figures
    ReferenceData reference;
    TKxMD5 md5{ui};
    QTemporaryDir db;
    ReplayCacheStore caches{db.path() + QLatin1Char('/')};
    KxLFS reader;
    QStringList files;
    explicit Scan(const QString &trackInfo) : reader(reference, md5, caches, trackInfo)
    {
        caches.open();
    }
    void scan(const QString &game) { reader.ScanSPRFolder(game, nullptr, true, files); }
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
    const QString trackInfo =
        QCoreApplication::applicationDirPath() + QStringLiteral("/data/trackinfo.ini");

    const QString large = work + QStringLiteral("/first-scan");
    const QString many = work + QStringLiteral("/rescan");
    if (!ensureFolder(generator, large, 2000, 100, 500) ||
        !ensureFolder(generator, many, 20000, 1, 2)) {
        QTextStream(stderr) << "could not generate the benchmark folders\n";
        return 1;
    }

    // First scan against md5sum, both over a warm page cache.
    const QString md5sum =
        QStringLiteral("find '%1/data/spr' -name '*.spr' -print0 | xargs -0 md5sum").arg(large);
    run(md5sum);
    const double md5Ms = bestOf(3, [&] { run(md5sum); });
    const double firstMs = bestOf(3, [&] {
        Scan scan(trackInfo);
        scan.scan(large + QLatin1Char('/'));
    });
    out << QStringLiteral("first scan, 2000 files of 100-500 KB: %1 ms; md5sum: %2 ms; ratio %3 "
                          "(target <= 0.8)\n")
               .arg(firstMs, 0, 'f', 1)
               .arg(md5Ms, 0, 'f', 1)
               .arg(firstMs / md5Ms, 0, 'f', 2);

    // Rescan of an unchanged folder, the cache open as in a running program.
    const QString find = QStringLiteral("find '%1/data/spr' -printf '%s %T@\\n'").arg(many);
    run(find);
    const double findMs = bestOf(5, [&] { run(find); });
    Scan scan(trackInfo);
    scan.scan(many + QLatin1Char('/'));
    const double rescanMs = bestOf(5, [&] { scan.scan(many + QLatin1Char('/')); });
    out << QStringLiteral("rescan, 20000 unchanged files: %1 ms (%2 files opened); find: %3 ms; "
                          "ratio %4 (target <= 4)\n")
               .arg(rescanMs, 0, 'f', 1)
               .arg(scan.reader.filesParsed())
               .arg(findMs, 0, 'f', 1)
               .arg(rescanMs / findMs, 0, 'f', 2);
    const double openMs = bestOf(3, [&] {
        ReplayCacheStore reopened(scan.db.path() + QLatin1Char('/'));
        reopened.open();
    });
    out << QStringLiteral("opening a cache of 20000 rows: %1 ms\n").arg(openMs, 0, 'f', 1);
    return 0;
}
