// SPDX-License-Identifier: GPL-3.0-or-later
// Window start-up benchmark: the desktop program under the offscreen platform, timed from the
// start of its process to the first paint of the single-player list filled with 20,000 and with
// 100,000 cached replays. The program tells that moment itself (TARVANE_REPORT_FIRST_LIST_PAINT=1:
// one line "first-list-paint <ms since process start>", then it quits); the bench times it from the
// process start until that line arrives, and prints the program's own figure beside it.
// Baseline, same run and same path: the program on a game folder of a single replay, to the
// first paint of that one-row list - start-up, settings, caches, scan and list machinery without
// the volume, so the ratio is what the rows cost (an empty folder never shows a filled list, so it
// would measure a different moment). A fresh data folder opens on the single-player tab, so that
// list is the one painted. Each case gets one run that fills its caches, then the best of three,
// the cases taking turns. Peak memory: the largest resident size of a case's timed runs
// (/usr/bin/time -f %M, which adds about a millisecond).
#include "BenchSupport.h"
#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int ManyReplays = 20000;
constexpr int MostReplays = 100000;
constexpr int TimedRuns = 3;
// A run that shows no filled list in this time has failed; the bench never waits longer. The run
// that fills the caches scans every file first.
constexpr int RunTimeoutMs = 60000;
constexpr int FillTimeoutMs = 900000;
constexpr double TargetMs = 1000;
constexpr qint64 TargetPeakMb = 150;
constexpr double MostTargetMs = 1500;
constexpr qint64 MostTargetPeakMb = 400;
const QByteArray ReportLine = "first-list-paint ";

QTextStream &out = Bench::out();

struct WindowRun
{
    double ms = 0;          // process start to the report line, as the bench saw it
    qint64 reportedMs = -1; // the program's own figure
    qint64 peakKb = 0;
    QString failure; // empty when the run reported and ended cleanly
};

// A data folder of the program's own under config: settings that point the game folder at game,
// and nothing else, so its caches, layouts and lock are the bench's.
bool prepareConfig(const QString &config, const QString &game)
{
    QDir(config).removeRecursively();
    QString problem;
    const QString dataFolder = AppFolders::createDataFolder(config, &problem);
    if (!problem.isEmpty())
        return false;
    IniStore settings(dataFolder + QStringLiteral("Tarvane.ini"));
    settings.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"),
                          Settings::CurrentVersion);
    settings.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                         AppFolders::withTrailingSeparator(game));
    return settings.save();
}

QString lastLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).trimmed().split('\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join(QStringLiteral("\n    "));
}

WindowRun runWindow(const QString &program, const QString &config, int timeoutMs = RunTimeoutMs)
{
    WindowRun result;
    const QString peakFile = config + QStringLiteral("/peak");
    const QString errorFile = config + QStringLiteral("/stderr.log");
    QFile::remove(peakFile);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARVANE_REPORT_FIRST_LIST_PAINT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(errorFile);
    // A group of their own, so a run that hangs can be ended with the program under it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    const QDeadlineTimer deadline(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"), {QStringLiteral("-f"), QStringLiteral("%M"),
                                                    QStringLiteral("-o"), peakFile, program});
    QByteArray output;
    while (result.reportedMs < 0 && process.waitForReadyRead(int(deadline.remainingTime()))) {
        output += process.readAllStandardOutput();
        for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n')) {
            const QByteArray line = output.left(end);
            output.remove(0, end + 1);
            if (line.startsWith(ReportLine)) {
                result.ms = timer.nsecsElapsed() / 1e6;
                result.reportedMs = line.mid(ReportLine.size()).toLongLong();
                break;
            }
        }
    }
    if (result.reportedMs < 0)
        result.failure = QStringLiteral("no filled list painted within %1 s").arg(timeoutMs / 1000);
    else if (!process.waitForFinished(int(deadline.remainingTime())))
        result.failure = QStringLiteral("the program did not end after its report");
    else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        result.failure = QStringLiteral("the program ended with status %1").arg(process.exitCode());
    if (process.state() != QProcess::NotRunning) {
        // The time command and the program under it, by the group they were started in.
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
    if (!result.failure.isEmpty())
        result.failure += QStringLiteral("; its last messages:\n    ") + lastLines(errorFile);
    QFile peak(peakFile);
    if (peak.open(QIODevice::ReadOnly))
        result.peakKb = peak.readAll().trimmed().toLongLong();
    return result;
}

struct Case
{
    QString config;
    WindowRun best;
    qint64 peakKb = 0;
    bool failed = false;

    // Keeps the fastest run and the largest peak; a failed run is told and ends the case.
    void add(const WindowRun &run, const QString &name)
    {
        if (failed)
            return;
        if (!run.failure.isEmpty()) {
            failed = true;
            out << name << ": " << run.failure << "\n";
            out.flush();
            return;
        }
        if (best.reportedMs < 0 || run.ms < best.ms)
            best = run;
        peakKb = std::max(peakKb, run.peakKb);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_window WORK_FOLDER DEMO_FOLDER_GENERATOR\n";
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString generator = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvane");
    if (!QFileInfo(program).isExecutable() ||
        !QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable()) {
        QTextStream(stderr) << "bench_window needs " << program << " and /usr/bin/time\n";
        return 1;
    }

    // The 20,000- and 100,000-replay folders are the scan benchmark's.
    const QString many = work + QStringLiteral("/rescan");
    const QString most = work + QStringLiteral("/rescan-100000");
    const QString one = work + QStringLiteral("/window-one");
    if (!Bench::ensureFolder(generator, many, ManyReplays, 1, 2) ||
        !Bench::ensureFolder(generator, most, MostReplays, 1, 2) ||
        !Bench::ensureFolder(generator, one, 1, 1, 2)) {
        QTextStream(stderr) << "could not generate the benchmark folders\n";
        return 1;
    }
    Case manyCase{work + QStringLiteral("/window-config-many"), {}, 0, false};
    Case mostCase{work + QStringLiteral("/window-config-most"), {}, 0, false};
    Case oneCase{work + QStringLiteral("/window-config-one"), {}, 0, false};
    if (!prepareConfig(manyCase.config, many) || !prepareConfig(mostCase.config, most) ||
        !prepareConfig(oneCase.config, one)) {
        QTextStream(stderr) << "could not write the program's settings under " << work << "\n";
        return 1;
    }

    const QString manyName = QStringLiteral("window, %1 replays").arg(ManyReplays);
    const QString mostName = QStringLiteral("window, %1 replays").arg(MostReplays);
    const QString oneName = QStringLiteral("window, 1 replay");
    // The first runs fill the caches and are not timed.
    for (const auto &[c, name] : {std::pair{&manyCase, manyName}, std::pair{&mostCase, mostName},
                                  std::pair{&oneCase, oneName}}) {
        const WindowRun fill = runWindow(program, c->config, FillTimeoutMs);
        if (!fill.failure.isEmpty()) {
            out << name << ", filling the caches: " << fill.failure << "\n";
            return 1;
        }
    }
    for (int i = 0; i < TimedRuns; ++i) {
        oneCase.add(runWindow(program, oneCase.config), oneName);
        manyCase.add(runWindow(program, manyCase.config), manyName);
        mostCase.add(runWindow(program, mostCase.config), mostName);
    }
    if (manyCase.failed || mostCase.failed || oneCase.failed)
        return 1;

    const auto report = [&](int replays, const Case &c, double targetMs, qint64 targetPeakMb) {
        out << QStringLiteral("window, %1 cached replays, start to first list paint: %2 ms (the "
                              "program's own figure %3 ms) (target <= %4); 1 replay: %5 ms; ratio "
                              "%6\n")
                   .arg(replays)
                   .arg(c.best.ms, 0, 'f', 1)
                   .arg(c.best.reportedMs)
                   .arg(targetMs, 0, 'f', 0)
                   .arg(oneCase.best.ms, 0, 'f', 1)
                   .arg(c.best.ms / oneCase.best.ms, 0, 'f', 2);
        out << QStringLiteral("  peak memory: %1 MB (target <= %2); 1 replay: %3 MB\n")
                   .arg(c.peakKb / 1024)
                   .arg(targetPeakMb)
                   .arg(oneCase.peakKb / 1024);
    };
    report(ManyReplays, manyCase, TargetMs, TargetPeakMb);
    report(MostReplays, mostCase, MostTargetMs, MostTargetPeakMb);
    return 0;
}
