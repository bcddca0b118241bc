// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace Bench {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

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

bool ensureFolder(const QString &generator, const QString &folder, int count, int minKb, int maxKb,
                  bool races)
{
    const QString kind = races ? QStringLiteral("mpr") : QStringLiteral("spr");
    if (QDir(folder + QStringLiteral("/data/") + kind).entryList(QDir::Files).size() == count)
        return true;
    out() << "Generating " << count << " replays in " << folder << "...\n";
    out().flush();
    QDir(folder).removeRecursively();
    return run(QStringLiteral("'%1' --spr %2 --mpr %3 --min-kb %4 --max-kb %5 '%6'")
                   .arg(generator)
                   .arg(races ? 0 : count)
                   .arg(races ? count : 0)
                   .arg(minKb)
                   .arg(maxKb)
                   .arg(folder));
}

} // namespace Bench
